/*
 * Welding runs in two passes that share only the map. The first starts with each vertex standing
 * for itself, then matches the weld points of each seam's two bones and redirects the matched
 * vertices. The second moves polygon corners along the map and blends the normals on both sides.
 * The normals that each vertex uses must be gathered before the first corner moves, because moved
 * corners would mix the normals of both sides under one vertex.
 */
#include "figure/accumulators/welding.h"

#include <cmath>
#include <numeric>
#include <optional>

#include "figure/accumulators/vector3.h"
#include "figure/accumulators/weld_point_tree.h"
#include "geometry/polygon.h"

namespace {

constexpr float kUnitLengthTolerance = 1e-4f;

bool IsIndex(int index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count;
}

/// Calls `visit` with each polygon, the number of each of its corners, and that corner's indices.
template <class Visit>
void ForEachCorner(std::span<ICioPolygon* const> polygons, Visit visit) {
  for (ICioPolygon* polygon : polygons) {
    // Fetched once per polygon and read on while `visit` runs, so a visit may change a corner but
    // mustn't make the polygon move its indices.
    const int* indices = polygon->GetCornerIndices();
    for (int k = 0, count = polygon->GetCornerCount(); k < count; ++k, indices += kCornerWidth) {
      visit(*polygon, k, indices[0], indices[1], indices[2]);
    }
  }
}

/// For each vertex, the one normal that its corners use. Negative when they use several, none, or
/// one that doesn't exist.
std::vector<int> SoleNormals(std::span<ICioPolygon* const> polygons, std::size_t vertex_count,
                             std::size_t normal_count) {
  constexpr int kUnseen = -1;
  // Kept apart from kUnseen so that a conflict sticks: normals 5, 7, 7 give 5, then -2, and the
  // last 7 can't pass for a first one.
  constexpr int kUnusable = -2;
  std::vector<int> normals(vertex_count, kUnseen);
  ForEachCorner(polygons, [&](ICioPolygon&, int, int position, int normal, int) {
    if (!IsIndex(position, vertex_count)) return;
    int& sole = normals[position];
    const bool agrees = sole == kUnseen || sole == normal;
    sole = agrees && IsIndex(normal, normal_count) ? normal : kUnusable;
  });
  return normals;
}

void AverageNormals(std::span<float> normals, int first, int second) {
  TVec3 average = (PointAt(normals, first) + PointAt(normals, second)) * 0.5f;
  const float square = Dot(average, average);
  // Normals (1,0,0) and (0,1,0) average to (0.5,0.5,0) with square 0.5, and are scaled up to
  // length 1. Opposite normals cancel to zero, which has no direction to scale, and are stored as
  // zero.
  if (std::abs(square - 1) >= kUnitLengthTolerance && square != 0) {
    average = average / std::sqrt(square);
  }
  SetPointAt(normals, first, average);
  SetPointAt(normals, second, average);
}

}  // namespace

std::vector<int> MakeWeldingMap(int vertex_count, std::span<const TBoneVertices> bones,
                                std::span<const TSeam> seams, float tolerance) {
  std::vector<int> map(vertex_count);
  std::iota(map.begin(), map.end(), 0);
  // One tree serves all the bones that weld to the same partner.
  std::vector<std::optional<TWeldPointTree>> trees(bones.size());
  for (const TSeam& seam : seams) {
    const TBoneVertices& bone = bones[seam.bone];
    const TBoneVertices& partner = bones[seam.partner];
    std::optional<TWeldPointTree>& tree = trees[seam.partner];
    if (!tree) tree.emplace(partner.points);
    for (const TWeldMatch& match : tree->Match(bone.points, tolerance)) {
      // The indices run parallel to the points: one mesh vertex for every three floats.
      const int from = bone.indices[match.bone_point];
      const int to = partner.indices[match.partner_point];
      if (IsIndex(from, map.size()) && IsIndex(to, map.size())) map[from] = to;
    }
  }
  return map;
}

void WeldCorners(std::span<const int> welding_map, std::span<ICioPolygon* const> polygons,
                 std::span<float> normals) {
  const std::vector<int> sole = SoleNormals(polygons, welding_map.size(), normals.size() / 3);
  ForEachCorner(polygons, [&](ICioPolygon& polygon, int corner, int from, int normal, int uv) {
    // The range check must come first, as a corner may name any number.
    if (!IsIndex(from, welding_map.size()) || welding_map[from] == from) return;
    const int to = welding_map[from];
    polygon.SetCorner(corner, to, normal, uv);
    // `to` is used unchecked, so each entry of the map must itself lie within the map. A pair met
    // again at another corner is already equal, and averaging it changes nothing.
    if (sole[from] >= 0 && sole[to] >= 0) AverageNormals(normals, sole[from], sole[to]);
  });
}
