/*
 * Keeps the deltas of one morph target as parallel arrays, three floats in `deltas_` for each
 * entry of `indices_`, together with its weight keys. Deltas come in through SetDeltas,
 * AppendDeltas or Join, and go out either sparsely or added to a base mesh. A vertex may occur in
 * several entries, and an index outside the mesh may be stored, so the methods that use indices
 * check them. WeldVertices works on the old vertex numbers, so it has to run before
 * RenumberVertices replaces them.
 */
#include "figure/accumulators/morph_target.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "figure/accumulators/vector3.h"

namespace {

// The upper limit keeps `count * 3` within an int. An empty batch is refused as well, so SetDeltas
// can't clear a target.
bool AreDeltas(int count, const int* indices, const float* deltas) {
  return count >= 1 && count <= INT_MAX / 3 && indices && deltas;
}

/// An index that would overflow stays outside every mesh.
int Shifted(int index, int offset) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{index} + offset, INT_MIN, INT_MAX));
}

}  // namespace

TWeightKey WeightKeyOf(ICioMorphTarget& target, int index) {
  TWeightKey key;
  target.GetWeightKey(index, &key.interpolation, &key.time, &key.value, key.parameters.data());
  return key;
}

TMorphTarget::TMorphTarget(const char* id, const char* name, ICioDocument* document)
    : id_(document ? document->MakeUniqueId(id) : id), name_(name ? name : "") {}

bool TMorphTarget::AddDelta(int index, float x, float y, float z) {
  const float delta[] = {x, y, z};
  return AppendDeltas(1, &index, delta, 0);
}

bool TMorphTarget::SetDeltas(int count, const int* indices, const float* deltas) {
  if (!AreDeltas(count, indices, deltas)) return false;
  indices_.Assign(count, indices);
  deltas_.Assign(count * 3, deltas);
  return true;
}

bool TMorphTarget::AppendDeltas(int count, const int* indices, const float* deltas,
                                int index_offset) {
  if (!AreDeltas(count, indices, deltas)) return false;
  deltas_.Push(count * 3, deltas);
  indices_.Push(count, indices);
  // Shifts just the entries added by this call: indices 0 and 2 with offset 100 are stored as 100
  // and 102, while earlier ones stay.
  for (int& index : indices_.Span().last(count)) index = Shifted(index, index_offset);
  return true;
}

// The positions written are the bare deltas, the i-th belonging to the i-th index. The indices are
// written after the positions were accepted.
bool TMorphTarget::WriteSparseTarget(ICioGeometry* target, ICioIntSource* indices) {
  ICioFloat3Source* positions = target && indices ? target->GetPositions() : nullptr;
  if (!positions || positions->SetValues(indices_.Count(), deltas_.Data()) != CioOk) return false;
  indices->SetValues(indices_.Count(), indices_.Data());
  return true;
}

bool TMorphTarget::WriteTargetPositions(ICioGeometry* target, ICioGeometry* base) {
  if (!target || !base) return false;
  ICioFloat3Source* to = target->GetPositions();
  ICioFloat3Source* from = base->GetPositions();
  if (!to || !from) return false;

  const int count = from->GetValueCount();
  const std::span<const float> unmoved = Points(from->GetValues(), count);
  // Works on a copy, so the base stays as it is. Deltas of a repeated vertex add up: (1, 0, 0)
  // with (0, 2, 0) and (0, 0, 3) ends at (1, 2, 3).
  std::vector<float> positions(unmoved.begin(), unmoved.end());
  for (int i = 0; i < indices_.Count(); ++i) {
    const int vertex = indices_[i];
    if (vertex < 0 || vertex >= count) continue;
    SetPointAt(positions, vertex, PointAt(positions, vertex) + PointAt(deltas_.Span(), i));
  }
  return to->SetValues(count, positions.data()) == CioOk;
}

// An index without a key appends instead, whatever its value: with two keys, index 7 makes key 2.
// Null parameters become zeros; otherwise five floats are read.
void TMorphTarget::SetWeightKey(int index, int interpolation, float time, float value,
                                const float* parameters) {
  TWeightKey key{interpolation, time, value};
  if (parameters) std::copy_n(parameters, key.parameters.size(), key.parameters.begin());
  if (keys_.HasIndex(index)) {
    keys_[index] = key;
  } else {
    keys_.Push(key);
  }
}

void TMorphTarget::AddWeightKey(int interpolation, float time, float value,
                                const float* parameters) {
  SetWeightKey(keys_.Count(), interpolation, time, value, parameters);
}

// When there is no such key, the outputs are left untouched. `parameters` alone may be null.
bool TMorphTarget::GetWeightKey(int index, int* interpolation, float* time, float* value,
                                float* parameters) {
  if (!keys_.HasIndex(index)) return false;
  const TWeightKey& key = keys_[index];
  *interpolation = key.interpolation;
  *time = key.time;
  *value = key.value;
  if (parameters) std::ranges::copy(key.parameters, parameters);
  return true;
}

void TMorphTarget::Join(ICioMorphTarget& source, int index_offset) {
  AppendDeltas(source.GetDeltaCount(), source.GetDeltaIndices(), source.GetDeltas(), index_offset);
  if (keys_.IsEmpty()) {
    for (int i = 0; i < source.GetWeightKeyCount(); ++i) keys_.Push(WeightKeyOf(source, i));
  }
  if (const auto* own = dynamic_cast<TMorphTarget*>(&source)) {
    for (const std::string& origin : own->origins_) AddOrigin(origin);
  }
}

// The first pass makes each vertex with deltas its own giver, so a replacing vertex that has some
// accepts none from others. With map {0, 0, 0} and deltas at 1 and 2, vertex 1 becomes the giver
// of 0 and its deltas move there, while those of 2 stay.
void TMorphTarget::WeldVertices(std::span<const int> welding_map, std::span<int> givers) {
  const auto in_map = [&](int vertex) { return vertex >= 0 && vertex < std::ssize(welding_map); };
  for (const int vertex : indices_) {
    if (in_map(vertex)) givers[vertex] = vertex;
  }
  // Of several vertices that give way to one, the first to have a delta gives it its deltas.
  std::vector<int> moved_from;
  for (int& vertex : indices_) {
    if (!in_map(vertex) || welding_map[vertex] == vertex || !in_map(welding_map[vertex])) continue;
    int& giver = givers[welding_map[vertex]];
    if (giver == kNoGiver) giver = vertex;
    if (giver != vertex) continue;
    moved_from.push_back(vertex);
    vertex = welding_map[vertex];
  }
  for (const int vertex : indices_) {
    if (in_map(vertex)) givers[vertex] = kNoGiver;
  }
  // The moved entries no longer name their old vertices, so the loop above can't reach these
  // marks.
  for (const int vertex : moved_from) givers[vertex] = kNoGiver;
}

// Compacts in place; `kept` never passes `i`, so no unread entry is overwritten. Map {2, -1, 0}
// turns indices {0, 1, 2} into {2, 0}, with the first and third deltas.
void TMorphTarget::RenumberVertices(std::span<const int> vertex_map) {
  int kept = 0;
  for (int i = 0; i < indices_.Count(); ++i) {
    const int vertex = indices_[i];
    if (vertex < 0 || vertex >= std::ssize(vertex_map) || vertex_map[vertex] < 0) continue;
    indices_[kept] = vertex_map[vertex];
    SetPointAt(deltas_.Span(), kept++, PointAt(deltas_.Span(), i));
  }
  indices_.RemoveRange(kept, indices_.Count());
  deltas_.RemoveRange(kept * 3, deltas_.Count());
}
