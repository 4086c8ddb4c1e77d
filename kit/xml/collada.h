// What several parts of the kit know of COLLADA's elements: the reader, the entities, the writer
// and the animations all take it from here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "kit/matrix.h"

class FCDENode;

namespace kit {

inline constexpr std::string_view kTranslate = "translate";
inline constexpr std::string_view kRotate = "rotate";
inline constexpr std::string_view kScale = "scale";
inline constexpr std::string_view kMatrix = "matrix";
inline constexpr std::string_view kLookAt = "lookat";
inline constexpr std::string_view kSkew = "skew";

/// One of the elements that a node lists first, after its `<asset>`, to place itself.
struct TransformKind {
  std::string_view name;
  std::size_t size;    ///< How many numbers it holds.
  FMMatrix44 neutral;  ///< The numbers of one that does nothing; the first `size` count.
};

/// In the order of FCDTransform::Type.
inline constexpr TransformKind kTransforms[] = {
    {kTranslate, 3, {0, 0, 0}},
    {kRotate, 4, {1, 0, 0, 0}},
    {kScale, 3, {1, 1, 1}},
    {kMatrix, 16, kIdentity},
    {kLookAt, 9, {0, 0, 0, 0, 0, -1, 0, 1, 0}},
    {kSkew, 7, {0, 0, 1, 0, 1, 0, 0}},
};

/// The kind of transform of that name, or null.
constexpr const TransformKind* FindTransform(std::string_view name) {
  const TransformKind* kind = std::ranges::find(kTransforms, name, &TransformKind::name);
  return kind == std::end(kTransforms) ? nullptr : kind;
}

/// How many indices make one corner of a primitive set, or one influence of `<vertex_weights>`:
/// one for each offset up to the largest that its inputs name.
std::size_t IndicesPerCorner(const FCDENode& set);

/// How many corners each face of `<triangles>` has; a `<polylist>` lists them in its `<vcount>`.
inline constexpr int kCornersOfTriangle = 3;

}  // namespace kit
