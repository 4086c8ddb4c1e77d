/*
 * Keeps one polygon's material index, its groups and its corners, the last as a flat list with
 * three ints to a corner. Corner i therefore starts at int 3 * i, and SetCorner and GetCorner both
 * rely on FindCorner for the range check. SplitOffTriangle shortens the polygon from its end, so
 * repeated calls cut it into a fan.
 */
#include "geometry/polygon.h"

#include <algorithm>
#include <array>

TPolygon::TPolygon(int material, std::span<const int> groups, std::span<const int> corners)
    : material_(material) {
  groups_.Append(groups);
  corners_.Append(corners);
}

CioResult TPolygon::SetMaterialIndex(int material) {
  if (material < 0) return CioErrInvalidArg;
  material_ = material;
  material_is_stale_ = false;
  return CioOk;
}

CioResult TPolygon::AddGroup(int group) {
  if (std::ranges::count(groups_.Span(), group) == 0) groups_.Append({&group, 1});
  return CioOk;
}

int TPolygon::GetGroup(int index) {
  return index >= 0 && index < groups_.Count() ? groups_.Data()[index] : -1;
}

int TPolygon::AddCorner(int position, int normal, int uv) {
  corners_.Append(std::array{position, normal, uv});
  return GetCornerCount() - 1;
}

CioResult TPolygon::SetCorner(int corner, int position, int normal, int uv) {
  int* indices = FindCorner(corner);
  if (!indices) return CioErrRange;
  indices[0] = position;
  indices[1] = normal;
  indices[2] = uv;
  return CioOk;
}

CioResult TPolygon::GetCorner(int corner, int* position, int* normal, int* uv) {
  const int* indices = FindCorner(corner);
  if (!indices) return CioErrRange;
  *position = indices[0];
  *normal = indices[1];
  *uv = indices[2];
  return CioOk;
}

void TPolygon::Clear() {
  material_ = -1;
  // Truncating keeps the storage, so refilling allocates only beyond the earlier capacity.
  groups_.Truncate(0);
  corners_.Truncate(0);
}

bool TPolygon::SplitOffTriangle(CioSmartPtr<ICioPolygon>& out) {
  TPolygon* triangle = nullptr;
  // With corners 0 to 4, the first call hands out (0, 3, 4) and leaves 0 to 3, the second hands
  // out (0, 2, 3) and leaves 0 to 2, and the third answers false with `out` null.
  if (GetCornerCount() > 3) {
    triangle = new TPolygon(material_, groups_.Span(), corners_.Span().first(kCornerWidth));
    triangle->material_is_stale_ = material_is_stale_;
    triangle->corners_.Append(corners_.Span().last(2 * kCornerWidth));
    corners_.Truncate(corners_.Count() - kCornerWidth);
  }
  // This comes last, since `out` may hold the only reference to this polygon.
  out = triangle;
  return triangle != nullptr;
}

int* TPolygon::FindCorner(int corner) {
  return corner >= 0 && corner < GetCornerCount() ? corners_.Data() + corner * kCornerWidth
                                                  : nullptr;
}

ICioPolygon* CioCreatePolygon() { return new TPolygon; }
