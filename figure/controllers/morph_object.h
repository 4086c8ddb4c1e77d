#pragma once

#include <cio/cio.h>

#include <string>
#include <string_view>

#include "core/array.h"
#include "core/extra_object.h"

/// The sparse targets of a morph: the content of `<morph_extra>`.
///
/// Target i has entry i of each of four lists. A file may leave them unequal in length, so each
/// getter goes by its own list.
class TMorphObject final : public TExtraObject {
 public:
  static constexpr int kNoVertexCount = -1;

  /// The id that those of the element's sources are made from.
  void SetMorphId(std::string_view id) { morph_id_ = id; }
  /// Finds the geometries of the targets that were read.
  void Resolve(ICioDocument& document);

  void AddTarget(ICioGeometry* geometry, ICioIntSource* indices, float weight, int vertex_count);
  int GetTargetCount() const { return targets_.Count(); }
  ICioGeometry* GetTarget(int index) const { return targets_.Get(index).geometry; }
  ICioIntSource* GetIndices(int index) const { return indices_.Get(index); }
  int GetVertexCount(int index) const;
  float GetWeight(int index) const { return weights_.Get(index); }
  /// False for an index out of range.
  bool SetWeight(int index, float weight);

  void WriteExtra(FCDENode* element) override;
  void ReadExtra(FCDENode* element) override;
  TExtraObject* CreateNew() override { return new TMorphObject; }

 private:
  class Reader;
  class Writer;

  struct Target {
    ICioGeometry* geometry = nullptr;
    std::string id_in_file;  // Holds the place of a geometry that the document lacks.
  };

  std::string morph_id_;
  TArray<Target> targets_;
  bool needs_resolving_ = false;
  TArray<CioSmartPtr<ICioIntSource>> indices_;  // Null where a file named a source that it lacks.
  TArray<float> weights_;
  TArray<int> vertex_counts_;
  std::string vertex_counts_id_;  // Empty unless a file gave one.
};
