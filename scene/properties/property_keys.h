// A property's animation keys. In a file they are curves aimed at the elements that hold the
// components of its value.
#pragma once

#include <array>
#include <cstddef>

#include "core/array.h"

class FCDAnimationCurve;
class FCDENode;

template <std::size_t Components>
struct TPropertyKey {
  int interpolation;  ///< A CioPropertyInterpolation.
  float time;
  std::array<float, Components> values;
};

using TPropertyNumericKey = TPropertyKey<1>;
using TPropertyColorKey = TPropertyKey<4>;

/// Makes one animation, with a curve for each component. Nothing when there are no keys.
template <std::size_t Components>
void WriteKeys(const TArray<TPropertyKey<Components>>& keys,
               const std::array<FCDENode*, Components>& elements);

/// Appends the keys of the elements' first curves, with the times and interpolations of the first
/// element's, and answers those curves. Nothing unless each element is there and has a curve, and
/// all curves are equally long.
template <std::size_t Components>
std::array<const FCDAnimationCurve*, Components> ReadKeys(
    const std::array<FCDENode*, Components>& elements, TArray<TPropertyKey<Components>>& keys);
