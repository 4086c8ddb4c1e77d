// Dropping the values of a mesh that no corner uses, and renumbering the corners to match.
#pragma once

#include <cio/mesh_tools.h>

#include <array>
#include <cstddef>
#include <span>
#include <vector>

/// One of something for the positions, the normals and the texture coordinates, in that order.
template <class T>
using TPerAttribute = std::array<T, 3>;

/// Numbers the values that the polygons' corners use from 0, in their old order, and rewrites the
/// corners with those numbers. An index that names no value becomes -1.
///
/// Each table of `numbers` has an entry for every value, which must be -1; a used value's entry
/// receives its new number. Answers the old indices of the used values, ascending. The cost doesn't
/// depend on the size of the tables. No polygon may be listed twice.
TPerAttribute<std::vector<int>> CompactCorners(std::span<ICioPolygon* const> polygons,
                                               const TPerAttribute<std::span<int>>& numbers);

/// The values at `indices` among `values`, which are `width` floats each.
std::vector<float> GatherValues(const float* values, std::size_t width,
                                std::span<const int> indices);
