/*
 * Shrinks a mesh to the values its polygons use, and returns the position map so that the caller
 * can renumber whatever else refers to its vertices.
 */
#include "figure/accumulators/mesh_compaction.h"

#include "geometry/compaction.h"

std::vector<int> CompactMesh(ICioGeometryAccumulator& mesh,
                             std::span<ICioPolygon* const> polygons) {
  // All entries start at -1, which is what remains for a value that no corner uses.
  std::vector<int> positions(mesh.GetPositionCount(), -1);
  std::vector<int> normals(mesh.GetNormalCount(), -1);
  std::vector<int> uvs(mesh.GetUVCount(), -1);
  const auto [used_positions, used_normals, used_uvs] =
      CompactCorners(polygons, {positions, normals, uvs});

  const auto count = [](const std::vector<int>& used) { return static_cast<int>(used.size()); };
  // When every value is in use there is nothing to drop, and the list isn't rewritten.
  if (used_positions.size() < positions.size()) {
    mesh.SetPositions(count(used_positions),
                      GatherValues(mesh.GetPositions(), 3, used_positions).data());
  }
  if (used_normals.size() < normals.size()) {
    mesh.SetNormals(count(used_normals), GatherValues(mesh.GetNormals(), 3, used_normals).data());
  }
  if (used_uvs.size() < uvs.size()) {
    mesh.SetUVs(count(used_uvs), GatherValues(mesh.GetUVs(), 2, used_uvs).data());
  }
  return positions;
}
