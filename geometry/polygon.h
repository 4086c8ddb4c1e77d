#pragma once

#include <cstddef>
#include <span>

#include "core/object.h"
#include "geometry/small_list.h"

/// The ints that make a corner: a position, a normal and a texture-coordinate index.
inline constexpr int kCornerWidth = 3;

class TPolygon final : public TUnknown<ICioPolygon> {
 public:
  TPolygon() = default;
  /// No group may be listed twice.
  TPolygon(int material, std::span<const int> groups, std::span<const int> corners);

  CioResult SetMaterialIndex(int material) override;
  CioResult AddGroup(int group) override;
  int AddCorner(int position, int normal, int uv) override;
  CioResult SetCorner(int corner, int position, int normal, int uv) override;
  void Clear() override;
  bool SplitOffTriangle(CioSmartPtr<ICioPolygon>& out) override;

  int GetMaterialIndex() override { return material_; }
  int GetGroupCount() override { return groups_.Count(); }
  int GetGroup(int index) override;
  int GetCornerCount() override { return corners_.Count() / kCornerWidth; }
  CioResult GetCorner(int corner, int* position, int* normal, int* uv) override;
  const int* GetCornerIndices() override { return corners_.Data(); }
  const int* GetGroupIndices() override { return groups_.Data(); }

  /// The list of materials has shifted under the polygon, so that its index, which the host still
  /// reads, stands for nothing until it is set again.
  void MarkMaterialStale() { material_is_stale_ = true; }
  bool IsMaterialStale() const { return material_is_stale_; }

 private:
  /// Null when there is no such corner.
  int* FindCorner(int corner);

  int material_ = -1;
  bool material_is_stale_ = false;
  TSmallList<2> groups_;
  TSmallList<4 * kCornerWidth> corners_;
};

/// A polygon's corners, kCornerWidth ints each, until it changes.
inline std::span<const int> CornersOf(ICioPolygon& polygon) {
  return {polygon.GetCornerIndices(),
          static_cast<std::size_t>(polygon.GetCornerCount()) * kCornerWidth};
}

/// A polygon's groups, until it changes.
inline std::span<const int> GroupsOf(ICioPolygon& polygon) {
  return {polygon.GetGroupIndices(), static_cast<std::size_t>(polygon.GetGroupCount())};
}
