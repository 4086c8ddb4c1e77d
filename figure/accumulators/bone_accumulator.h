/*
 * Holds what a bone brings to a figure merge besides its base class: two weld lists, and a flag
 * that keeps it out of the merge. Merging the bone sets the flag and replaces the weld indices by
 * its vertices' places in the merged mesh.
 */
#pragma once

#include "core/array.h"
#include "figure/accumulators/node_accumulator.h"

class TBoneAccumulator final : public TNodeAccumulator<ICioBoneAccumulator> {
 public:
  using TNodeAccumulator::TNodeAccumulator;

  void AddMaterial(ICioMaterial* material, const char* symbol) override;
  void SetSkipMerge(bool skip) override { skip_merge_ = skip; }
  bool GetSkipMerge() override { return skip_merge_; }

  void AddWeldIndex(int index) override { weld_indices_.Push(index); }
  void SetWeldIndices(int count, const int* indices) override;
  int GetWeldIndexCount() override { return weld_indices_.Count(); }
  const int* GetWeldIndices() override { return weld_indices_.Data(); }
  int GetWeldIndex(int index) override { return weld_indices_.Get(index); }

  void SetWeldPoints(int count, const float* xyz) override;
  /* The list holds single floats, so 6 of them make 2 points. */
  int GetWeldPointCount() override { return weld_points_.Count() / 3; }
  const float* GetWeldPoints() override { return weld_points_.Data(); }

 private:
  bool skip_merge_ = false;
  TArray<int> weld_indices_{1024};
  TArray<float> weld_points_;
};
