#pragma once

#include <cio/base.h>

#include <span>
#include <vector>

/// Drops the positions, normals and texture coordinates that none of the mesh's `polygons` uses,
/// and renumbers the corners. Answers each old position's new index, or -1.
std::vector<int> CompactMesh(ICioGeometryAccumulator& mesh, std::span<ICioPolygon* const> polygons);
