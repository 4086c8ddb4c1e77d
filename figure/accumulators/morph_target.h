#pragma once

#include <array>
#include <set>
#include <span>
#include <string>

#include "core/array.h"
#include "core/object.h"

struct TWeightKey {
  int interpolation = 0;
  float time = 0;
  float value = 0;
  std::array<float, 5> parameters{};
};

/// Key `index` of any target.
TWeightKey WeightKeyOf(ICioMorphTarget& target, int index);

class TMorphTarget final : public TUnknown<ICioMorphTarget> {
 public:
  TMorphTarget(const char* id, const char* name, ICioDocument* document);

  bool AddDelta(int index, float x, float y, float z) override;
  bool SetDeltas(int count, const int* indices, const float* deltas) override;
  bool AppendDeltas(int count, const int* indices, const float* deltas, int index_offset) override;
  const char* GetId() override { return id_.c_str(); }
  bool HasDeltas() override { return !indices_.IsEmpty(); }
  int GetDeltaCount() override { return indices_.Count(); }
  const float* GetDeltas() override { return deltas_.Data(); }
  const int* GetDeltaIndices() override { return indices_.Data(); }
  bool WriteSparseTarget(ICioGeometry* target, ICioIntSource* indices) override;
  bool WriteTargetPositions(ICioGeometry* target, ICioGeometry* base) override;
  const char* GetName() override { return name_.c_str(); }
  int GetWeightKeyCount() override { return keys_.Count(); }
  void SetWeightKey(int index, int interpolation, float time, float value,
                    const float* parameters) override;
  void AddWeightKey(int interpolation, float time, float value, const float* parameters) override;
  bool GetWeightKey(int index, int* interpolation, float* time, float* value,
                    float* parameters) override;

  /// Takes in the deltas of `source`, which may be this target, and its keys if this one has none.
  void Join(ICioMorphTarget& source, int index_offset);
  /// Gives the deltas of each vertex that the welding map replaces to the vertex that replaces it,
  /// where that has none of its own; the others stay where they are. So a morph keeps its seams
  /// closed. `givers` has an entry for each vertex of the map, all kNoGiver, and so has afterwards:
  /// the targets of a figure share it, so that each costs only as much as it has deltas.
  static constexpr int kNoGiver = -1;
  void WeldVertices(std::span<const int> welding_map, std::span<int> givers);
  /// Moves each delta to the vertex that the map names, and drops those for which it names none.
  void RenumberVertices(std::span<const int> vertex_map);

  /// The ids by which the host knows the targets whose deltas have ended up in this one.
  const std::set<std::string>& Origins() const { return origins_; }
  void AddOrigin(std::string id) { origins_.insert(std::move(id)); }

 private:
  const std::string id_;
  const std::string name_;
  TArray<int> indices_;
  TArray<float> deltas_;
  TArray<TWeightKey> keys_;
  std::set<std::string> origins_;
};
