#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/array.h"
#include "core/object.h"
#include "figure/accumulators/morph_target.h"

class TMorphAccumulator final : public TUnknown<ICioMorphAccumulator> {
 public:
  explicit TMorphAccumulator(ICioDocument* document) : document_(document) {}

  CioResult SetMethod(int method) override;
  CioResult AddTarget(const char* id, const char* name, CioSmartPtr<ICioMorphTarget>& out,
                      float weight, int vertex_count) override;
  CioResult SetVertexCount(int count) override;
  bool Merge(ICioMorphAccumulator* other) override;
  int GetVertexCount() override { return vertex_count_; }
  int GetTargetCount() override { return entries_.Count(); }
  ICioMorphTarget* GetTarget(int index) override { return entries_.Get(index).target.Get(); }
  float GetTargetWeight(int index) override { return entries_.Get(index).weight; }
  int GetTargetVertexCount(int index) override { return entries_.Get(index).vertex_count; }
  bool WriteToMorph(ICioMorph* morph) override;
  const char* GetMappedName(const char* key) override;
  bool GetMergeByName() override { return merge_by_name_; }
  void SetMergeByName(bool merge_by_name) override { merge_by_name_ = merge_by_name; }

  /// Merge for a caller that knows better than the two vertex counts where the other's mesh lies:
  /// from vertex `base` on. It leaves the vertex count alone.
  void MergeAt(ICioMorphAccumulator& other, int base);
  /// As TMorphTarget::WeldVertices and TMorphTarget::RenumberVertices, for every target.
  void WeldVertices(std::span<const int> welding_map);
  void RenumberVertices(std::span<const int> vertex_map);

 private:
  struct Entry {
    CioSmartPtr<TMorphTarget> target;
    float weight = 0;
    int vertex_count = -1;
  };

  TMorphTarget& Add(Entry entry);
  /// The first target with that name, or null.
  TMorphTarget* FindTarget(std::string_view name) const;
  static void WriteSparse(const Entry& entry, ICioGeometry& geometry, ICioMorph& morph);
  static void WriteFull(const Entry& entry, ICioGeometry& geometry, ICioMorph& morph);

  ICioDocument* document_;
  int method_ = CioMorphRelative;
  int vertex_count_ = 0;
  bool merge_by_name_ = true;
  TArray<Entry> entries_;
  /// The keys view the targets' names, which never change.
  std::unordered_map<std::string_view, TMorphTarget*> first_by_name_;
  std::unordered_map<std::string, std::string> name_map_;
};
