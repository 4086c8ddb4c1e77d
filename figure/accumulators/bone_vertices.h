#pragma once

#include <cio/figure.h>

#include <algorithm>
#include <span>

#include "figure/accumulators/vector3.h"

/// A view of a bone's weld lists, valid until they change.
struct TBoneVertices {
  static TBoneVertices Of(ICioBoneAccumulator& bone) {
    const int count = bone.GetWeldIndexCount();
    return {{bone.GetWeldIndices(), static_cast<std::size_t>(count)},
            Points(bone.GetWeldPoints(), std::min(count, bone.GetWeldPointCount()))};
  }

  /// Where each vertex lies in the merged mesh, before compaction. The host may have set them, so
  /// they may lie outside it.
  std::span<const int> indices;
  /// The weld points of the first vertices; never more points than indices.
  std::span<const float> points;
};
