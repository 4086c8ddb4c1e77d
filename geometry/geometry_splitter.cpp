#include "geometry/geometry_splitter.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "geometry/compaction.h"
#include "geometry/polygon.h"

namespace {

// Every listing of a polygon gets a copy, so a small file that lists a huge polygon over and over
// could ask for any amount of memory. Copies that are small, or among the first few of their
// polygon, stay in proportion to the file; all others share a fixed number of corners.
constexpr int kFreeCorners = 16;
constexpr int kFreeCopies = 16;
constexpr std::size_t kMaxExcessCorners = 1 << 23;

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
  for (int i = 0; source && i < source->GetPolygonsCount(); ++i) {
    ICioPolygons& set = *source->GetPolygons(i);
    CollectPolygons(set);
    set.ClearPolygonCache();
    if (HasGivenUp()) return;
  }
  if (!parts_.IsEmpty()) CollectValues();
}

bool TGeometrySplitter::HasGivenUp() const { return excess_corners_ > kMaxExcessCorners; }

int TGeometrySplitter::GetPartVertexMapEntry(int part, int index) {
  const TArray<int>& map = parts_.Get(part).vertex_map;
  return map.HasIndex(index) ? map[index] : -1;
}

void TGeometrySplitter::CollectPolygons(ICioPolygons& set) {
  const char* symbol = set.GetMaterialSymbol();
  const int material = symbol ? materials_.FindOrAdd(symbol) : 0;
  ICioFacetGroupList* groups = set.GetFacetGroupList();
  std::unordered_map<const ICioPolygon*, int> copies;
  for (int i = 0; groups && i < groups->GetGroupCount(); ++i) {
    ICioFacetGroup& group = *groups->GetGroup(i);
    TGeometryInfo& part = RequirePart(group.GetName());
    for (int facet = 0; facet < group.GetFacetCount(); ++facet) {
      CioSmartPtr<ICioPolygon> polygon;
      if (set.GetPolygon(group.GetFacet(facet), polygon) != CioOk) continue;
      const int corners = polygon->GetCornerCount();
      if (corners > kFreeCorners && ++copies[polygon] > kFreeCopies) excess_corners_ += corners;
      if (HasGivenUp()) return;
      auto* copy = new TPolygon(material, GroupsOf(*polygon), CornersOf(*polygon));
      polygons_.Push(copy);
      part.polygons.Push(copy);
    }
  }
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
  auto splitter = std::make_unique<TGeometrySplitter>(geometry);
  // Not null, which would crash a host that counts on factories to succeed.
  return splitter->HasGivenUp() ? new TGeometrySplitter(nullptr) : splitter.release();
}
