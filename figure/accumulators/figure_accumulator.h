/*
 * Keeps the bones, welds and settings that a figure is merged from, along with the vertex map and
 * weights that the merge produces. The merge settings are read while MergeBones runs, and once it
 * has succeeded it does nothing more, so they must be set before that.
 */
#pragma once

#include <span>
#include <vector>

#include "core/array.h"
#include "figure/accumulators/node_accumulator.h"
#include "figure/accumulators/welding.h"

class TFigureAccumulator final : public TNodeAccumulator<ICioFigureAccumulator> {
 public:
  using TNodeAccumulator::TNodeAccumulator;

  void AddMaterial(ICioMaterial* material, const char* symbol) override;
  bool AddBone(ICioBoneAccumulator* bone) override;
  bool MergeBones() override;
  bool CreateFigure(CioSmartPtr<ICioMorph>& morph, CioSmartPtr<ICioSkin>& skin,
                    CioSmartPtr<ICioSkinInstance>& skin_instance, bool with_weights) override;
  int GetBoneCount() override { return bones_.Count(); }
  ICioBoneAccumulator* GetBone(int index) override { return bones_.Get(index); }
  void SetBoneFacetGroups(bool enabled) override { bone_facet_groups_ = enabled; }
  bool GetBoneFacetGroups() override { return bone_facet_groups_; }
  CioResult AddWeld(ICioNode* first, ICioNode* second) override;
  void SetWeldTolerance(float tolerance) override { weld_tolerance_ = tolerance; }
  void SetWeldVertices(bool enabled) override { weld_vertices_ = enabled; }
  void SetCompactGeometry(bool enabled) override { compact_geometry_ = enabled; }
  int GetVertexMapCount() override { return vertex_map_.Count(); }
  const int* GetVertexMap() override { return vertex_map_.Data(); }

 private:
  /* The order counts: FindSeams looks a bone's partner up by `first`, so the pair (A, B) gives A
     the partner B but not the reverse. */
  struct WeldPair {
    CioSmartPtr<ICioNode> first;
    CioSmartPtr<ICioNode> second;
  };

  void ReserveMesh();
  bool MergeBone(ICioBoneAccumulator& bone);
  std::vector<TSeam> FindSeams() const;
  void Weld(std::span<ICioPolygon* const> polygons);
  void Compact(std::span<ICioPolygon* const> polygons);

  void WriteWeights(ICioSkin& skin);
  void BindMaterials(ICioSkinInstance& instance);

  /* Set only when MergeBones has got through all its steps. */
  bool merged_ = false;
  bool bone_facet_groups_ = true;
  bool weld_vertices_ = true;
  bool compact_geometry_ = true;
  float weld_tolerance_ = 1e-4f;
  TArray<CioSmartPtr<ICioBoneAccumulator>> bones_;
  TArray<WeldPair> weld_pairs_;
  /* For each vertex of the merged mesh its index after compaction, or -1 if it was dropped. Stays
     empty when compaction is off. */
  TArray<int> vertex_map_;
  /* Null until MergeBones has finished welding and compaction. WriteWeights relies on its being
     set. */
  CioSmartPtr<ICioWeightAccumulator> weights_;
};
