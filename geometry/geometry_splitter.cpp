#include "geometry/geometry_splitter.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "geometry/compaction.h"
#include "geometry/polygon.h"

namespace {

/// The values of one source, from which part after part takes those it uses.
template <class Value>
class TValuePool {
 public:
  template <class Source>
  explicit TValuePool(Source* source)
      : values_(source ? source->GetValues() : nullptr),
        numbers_(source ? source->GetValueCount() : 0, -1) {}

  /// The table for CompactCorners.
  std::span<int> GetNumbers() { return numbers_; }

  /// Copies the used values, and resets just their numbers, so that a part costs no more than its
  /// own size.
  TArray<Value> Take(std::span<const int> used) {
    constexpr std::size_t kWidth = sizeof(Value) / sizeof(float);
    TArray<Value> taken;
    taken.Reserve(static_cast<int>(used.size()));
    for (const int index : used) {
      Value value;
      std::memcpy(&value, values_ + index * kWidth, sizeof value);
      taken.Add(value);
      numbers_[index] = -1;
    }
    return taken;
  }

 private:
  const float* values_;
  std::vector<int> numbers_;
};

}  // namespace

TGeometrySplitter::TGeometrySplitter(ICioGeometry* source) : source_(source) {
  if (!source) return;
  for (int i = 0; i < source->GetPolygonsCount(); ++i) CollectPolygons(*source->GetPolygons(i));
  if (!parts_.IsEmpty()) CollectValues();
}

int TGeometrySplitter::GetPartVertexMapEntry(int part, int index) {
  const TArray<int>& map = parts_.Get(part).vertex_map;
  return map.HasIndex(index) ? map[index] : -1;
}

void TGeometrySplitter::CollectPolygons(ICioPolygons& set) {
  const char* symbol = set.GetMaterialSymbol();
  const int material = symbol ? materials_.FindOrAdd(symbol) : 0;
  ICioFacetGroupList* groups = set.GetFacetGroupList();
  for (int i = 0; groups && i < groups->GetGroupCount(); ++i) {
    ICioFacetGroup& group = *groups->GetGroup(i);
    TGeometryInfo& part = RequirePart(group.GetName());
    for (int facet = 0; facet < group.GetFacetCount(); ++facet) {
      CioSmartPtr<ICioPolygon> polygon;
      if (set.GetPolygon(group.GetFacet(facet), polygon) != CioOk) continue;
      auto* copy = new TPolygon(material, GroupsOf(*polygon), CornersOf(*polygon));
      polygons_.Push(copy);
      part.polygons.Push(copy);
    }
  }
  set.ClearPolygonCache();
}

TGeometrySplitter::TGeometryInfo& TGeometrySplitter::RequirePart(const char* name) {
  const int index = part_names_.FindOrAdd(name);
  if (!parts_.HasIndex(index)) parts_.Push({});
  return parts_[index];
}

void TGeometrySplitter::CollectValues() {
  TValuePool<TVec3> positions(source_->GetPositions());
  TValuePool<TVec3> normals(source_->GetNormals());
  TValuePool<SimpleUV> uvs(source_->GetUVs());
  for (TGeometryInfo& part : parts_) {
    const auto [used_positions, used_normals, used_uvs] = CompactCorners(
        part.polygons.Span(), {positions.GetNumbers(), normals.GetNumbers(), uvs.GetNumbers()});
    part.vertex_map.Append(static_cast<int>(used_positions.size()), used_positions.data());
    part.positions = positions.Take(used_positions);
    part.normals = normals.Take(used_normals);
    part.uvs = uvs.Take(used_uvs);
  }
}

ICioGeometrySplitter* CioCreateGeometrySplitter(ICioGeometry* geometry) {
  return new TGeometrySplitter(geometry);
}
