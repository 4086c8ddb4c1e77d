/*
 * Renumbers mesh corners so that only the values in use remain. A first pass marks and collects
 * the used indices for each attribute, sorting puts them back in their old order, and a second
 * pass over the polygons writes the new numbers. The caller's tables carry the marks between the
 * passes, and GatherValues can then pick the values by the returned indices.
 */
#include "geometry/compaction.h"

#include <algorithm>

#include "geometry/polygon.h"

namespace {

bool NamesValue(int index, std::span<const int> numbers) {
  // The sign is tested first, since the cast would turn a negative index into a huge one.
  return index >= 0 && static_cast<std::size_t>(index) < numbers.size();
}

/// Lists each value once, in order of first use, and gives it a number other than -1.
TPerAttribute<std::vector<int>> MarkUsedValues(std::span<ICioPolygon* const> polygons,
                                               const TPerAttribute<std::span<int>>& numbers) {
  TPerAttribute<std::vector<int>> used;
  for (ICioPolygon* polygon : polygons) {
    const std::span<const int> corners = CornersOf(*polygon);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      // Corners lie flat in groups of three, so position 4 is the second corner's normal.
      const std::size_t attribute = i % kCornerWidth;
      const int index = corners[i];
      if (!NamesValue(index, numbers[attribute]) || numbers[attribute][index] >= 0) continue;
      // Zero only marks the value as seen, so that it is listed once; the real number comes after
      // sorting.
      numbers[attribute][index] = 0;
      used[attribute].push_back(index);
    }
  }
  return used;
}

void Renumber(ICioPolygon& polygon, const TPerAttribute<std::span<int>>& numbers) {
  const std::span<const int> corners = CornersOf(polygon);
  for (int corner = 0, count = polygon.GetCornerCount(); corner < count; ++corner) {
    const auto number = [&](int attribute) {
      // All three old indices are read before SetCorner replaces the corner.
      const int index = corners[corner * kCornerWidth + attribute];
      return NamesValue(index, numbers[attribute]) ? numbers[attribute][index] : -1;
    };
    polygon.SetCorner(corner, number(0), number(1), number(2));
  }
}

}  // namespace

TPerAttribute<std::vector<int>> CompactCorners(std::span<ICioPolygon* const> polygons,
                                               const TPerAttribute<std::span<int>>& numbers) {
  TPerAttribute<std::vector<int>> used = MarkUsedValues(polygons, numbers);
  for (std::size_t attribute = 0; attribute < used.size(); ++attribute) {
    std::sort(used[attribute].begin(), used[attribute].end());
    int next = 0;
    // Corners using 7, 2 and 7 list {7, 2}, sorted to {2, 7}: value 2 becomes 0 and value 7
    // becomes 1.
    for (const int index : used[attribute]) numbers[attribute][index] = next++;
  }
  for (ICioPolygon* polygon : polygons) Renumber(*polygon, numbers);
  return used;
}

std::vector<float> GatherValues(const float* values, std::size_t width,
                                std::span<const int> indices) {
  std::vector<float> gathered(indices.size() * width);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // For index 5 and a width of 3 this copies floats 15 to 17. The index isn't checked.
    std::copy_n(values + indices[i] * width, width, &gathered[i * width]);
  }
  return gathered;
}
