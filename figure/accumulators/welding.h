// Closing the seams between the bones of a merged mesh.
#pragma once

#include <span>
#include <vector>

#include "figure/accumulators/bone_vertices.h"

/// A bone that gives up its vertices along a seam to those of its partner. Both index the bones.
struct TSeam {
  int bone;
  int partner;
};

/// For each of the mesh's vertices, the one that replaces it, or itself. Of several partner points
/// that match the same point of a bone, the last wins. Each entry is one step: a vertex is replaced
/// by its partner's even when that is welded away in turn.
std::vector<int> MakeWeldingMap(int vertex_count, std::span<const TBoneVertices> bones,
                                std::span<const TSeam> seams, float tolerance);

/// Moves the corners to the vertices that replace theirs. Where both vertices have just one normal,
/// the two become their average, so that the seam doesn't show; a crease keeps its normals. A
/// corner's indices may lie outside the map and the normals.
void WeldCorners(std::span<const int> welding_map, std::span<ICioPolygon* const> polygons,
                 std::span<float> normals);
