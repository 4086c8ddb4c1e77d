/*
 * Moves faces between the host and the kit's primitive set. Faces go in through AddPolygon or
 * SetPolygons, which pass flat corner indices together with the geometry's sources. They come out
 * through GetPolygon, which reads the kit's indices into cached polygon objects. Those objects are
 * copies, so editing one leaves the kit's faces as they were.
 */
#include "geometry/polygons.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/polygon.h"

namespace {

/// Whether no polygon is null, and their corners add up to `total`.
bool HaveCorners(std::span<ICioPolygon* const> polygons, std::int64_t total) {
  // The 64-bit total cannot wrap, however many int counts are taken from it. A total of 7 less a
  // triangle and a quad gives 0, and a polygon listed twice counts twice.
  for (ICioPolygon* polygon : polygons) {
    if (!polygon) return false;
    total -= polygon->GetCornerCount();
  }
  return total == 0;
}

}  // namespace

void TPolygons::Bind(FCDGeometryPolygons& set) {
  TPrimitiveSet::Bind(set);
  sources_ = owner_.GetKitSources();
  groups_ = AdoptExtraObject<TFacetGroupObject>(set)->GetList();
}

CioResult TPolygons::AddPolygon(int corner_count, const int* corners) {
  if (corner_count < 3 || !corners) return CioErrInvalidArg;
  if (!set_) return CioErrFailed;
  set_->AddFace({corners, static_cast<std::size_t>(corner_count) * kCornerWidth}, sources_);
  return CioOk;
}

CioResult TPolygons::SetPolygons(int count, int corner_count, ICioPolygon* const* polygons) {
  if (count < 0 || corner_count < 0 || (count > 0 && !polygons)) return CioErrInvalidArg;
  if (!set_) return CioErrFailed;
  if (GetPolygonCount() > 0) return CioErrState;
  const std::span<ICioPolygon* const> given(polygons, count);
  // This is the last check before the set is touched, so a refused list adds no faces.
  if (!HaveCorners(given, corner_count)) return CioErrInvalidArg;

  // A polygon that comes straight from its factory ends with this call, however often it is listed.
  std::vector<CioSmartPtr<ICioPolygon>> held;
  held.reserve(count);
  set_->ReserveFaces(count, corner_count);
  for (ICioPolygon* polygon : given)
    set_->AddFace(CornersOf(*held.emplace_back(polygon)), sources_);
  return CioOk;
}

int TPolygons::GetPolygonCount() {
  return set_ ? static_cast<int>(set_->GetFaceSizes().size()) : 0;
}

CioResult TPolygons::GetPolygon(int index, CioSmartPtr<ICioPolygon>& out) {
  if (set_ && cache_.IsEmpty()) FillCache();
  if (!cache_.HasIndex(index)) return CioErrRange;
  out = cache_[index];
  return CioOk;
}

void TPolygons::FillCache() {
  const FCDIndexList positions = set_->GetIndices(FUSemantic::kPosition, sources_[0]);
  const FCDIndexList normals = set_->GetIndices(FUSemantic::kNormal, sources_[1]);
  const FCDIndexList uvs = set_->GetIndices(FUSemantic::kTexCoord, sources_[2]);
  cache_.Reserve(GetPolygonCount());
  std::size_t next = 0;
  for (const int size : set_->GetFaceSizes()) {
    auto* polygon = new TPolygon;
    // The cache takes its reference before any corner is added, so the polygon has an owner if an
    // allocation throws.
    cache_.Push(polygon);
    // `next` runs on from face to face: sizes 3 and 4 take entries 0 to 2 and then 3 to 6.
    for (const std::size_t end = next + size; next < end; ++next) {
      polygon->AddCorner(positions[next], normals[next], uvs[next]);
    }
  }
}

int TPolygons::FindOrAddFacetGroup(const char* name) {
  return groups_ ? groups_->FindOrAddGroup(name) : -1;
}

CioResult TPolygons::AddFacetToGroup(int group, int facet) {
  return groups_ ? groups_->AddFacetToGroup(group, facet) : CioErrFailed;
}

bool TPolygons::Equals(ICioPolygons& other) {
  // Corners are not compared, so sets that differ only in them count as equal.
  return TPrimitiveSet::Equals(other) && GetPolygonCount() == other.GetPolygonCount() &&
         AreEqual(groups_, other.GetFacetGroupList());
}
