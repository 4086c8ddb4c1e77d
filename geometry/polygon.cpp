#include "geometry/polygon.h"

#include <algorithm>

TPolygon::TPolygon(int material, std::span<const int> groups, std::span<const int> corners)
    : material_(material) {
  groups_.Append(static_cast<int>(groups.size()), groups.data());
  corners_.Append(static_cast<int>(corners.size()), corners.data());
}

CioResult TPolygon::SetMaterialIndex(int material) {
  if (material < 0) return CioErrInvalidArg;
  material_ = material;
  return CioOk;
}

CioResult TPolygon::AddGroup(int group) {
  if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.Push(group);
  return CioOk;
}

int TPolygon::AddCorner(int position, int normal, int uv) {
  const int corner[] = {position, normal, uv};
  corners_.Push(kCornerWidth, corner);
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
  groups_.Clear();
  corners_.Clear();
}

bool TPolygon::SplitOffTriangle(CioSmartPtr<ICioPolygon>& out) {
  TPolygon* triangle = nullptr;
  if (GetCornerCount() > 3) {
    triangle = new TPolygon(material_, groups_.Span(), corners_.Span().first(kCornerWidth));
    triangle->corners_.Append(2 * kCornerWidth, corners_.end() - 2 * kCornerWidth);
    corners_.RemoveRange(corners_.Count() - kCornerWidth, kCornerWidth);
  }
  // This comes last, since `out` may hold the only reference to this polygon.
  out = triangle;
  return triangle != nullptr;
}

int* TPolygon::FindCorner(int corner) {
  return corner >= 0 && corner < GetCornerCount() ? &corners_[corner * kCornerWidth] : nullptr;
}

ICioPolygon* CioCreatePolygon() { return new TPolygon; }
