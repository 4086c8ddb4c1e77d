/*
 * Turns a property's keys into animation curves and back. Writing adds one animation at the first
 * component's element and gives it a curve for each component, so a color key spreads over four
 * curves with the same times and interpolations. Reading first checks that the curves line up,
 * then joins them by index. Both directions translate interpolations through one table. The
 * templates are defined here, so other sources can link only the sizes instantiated at the end:
 * one component and four.
 */
#include "scene/properties/property_keys.h"

#include <algorithm>
#include <vector>

#include "kit/animation/animated.h"

namespace {

/// By CioPropertyInterpolation. The last stands for all others, in either direction.
constexpr std::array kInterpolations = {FUInterpolation::kStep, FUInterpolation::kLinear,
                                        FUInterpolation::kTcb, FUInterpolation::kUnknown};

// Negative codes end up in range too: -1 becomes the largest size_t and the minimum brings it down
// to 3, just as it does 7, so both give kUnknown.
FUInterpolation InterpolationOfCode(int code) {
  return kInterpolations[std::min(static_cast<std::size_t>(code), kInterpolations.size() - 1)];
}

// The search leaves out the last entry and stops on it when nothing matches, so kBezier, which the
// table lacks, gives 3.
int CodeOfInterpolation(FUInterpolation interpolation) {
  const auto found = std::find(kInterpolations.begin(), kInterpolations.end() - 1, interpolation);
  return static_cast<int>(found - kInterpolations.begin());
}

}  // namespace

template <std::size_t Components>
void WriteKeys(const TArray<TPropertyKey<Components>>& keys,
               const std::array<FCDENode*, Components>& elements) {
  // Returning before AddAnimation keeps a property without keys from leaving an empty animation
  // behind. Past this point each element is dereferenced, so none may be null.
  if (keys.IsEmpty()) return;
  FCDAnimation& animation = FCDAnimated(*elements[0]).AddAnimation();
  for (std::size_t component = 0; component < Components; ++component) {
    std::vector<FCDAnimationKey> kit_keys;
    kit_keys.reserve(keys.Count());
    for (const auto& [interpolation, time, values] : keys) {
      kit_keys.emplace_back(InterpolationOfCode(interpolation), time, values[component]);
    }
    FCDAnimated(*elements[component]).RequireCurve(0, &animation).SetKeys(kit_keys);
  }
}

template <std::size_t Components>
std::array<const FCDAnimationCurve*, Components> ReadKeys(
    const std::array<FCDENode*, Components>& elements, TArray<TPropertyKey<Components>>& keys) {
  std::array<const FCDAnimationCurve*, Components> curves{};
  for (std::size_t component = 0; component < Components; ++component) {
    if (elements[component]) curves[component] = FCDAnimated(*elements[component]).FindCurve(0);
    // Component 0 is compared with itself, so for it only the null check counts. A missing first
    // curve returns there, which is why later components may use curves[0] freely. Nothing has
    // been pushed to `keys` yet.
    if (!curves[component] || curves[component]->GetKeyCount() != curves[0]->GetKeyCount()) {
      return {};
    }
  }
  for (std::size_t index = 0; index < curves[0]->GetKeyCount(); ++index) {
    const FCDAnimationKey first = curves[0]->GetKey(index);
    TPropertyKey<Components> key{CodeOfInterpolation(first.interpolation), first.input, {}};
    for (std::size_t component = 0; component < Components; ++component) {
      key.values[component] = curves[component]->GetKey(index).output;
    }
    keys.Push(key);
  }
  return curves;
}

template void WriteKeys(const TArray<TPropertyNumericKey>&, const std::array<FCDENode*, 1>&);
template void WriteKeys(const TArray<TPropertyColorKey>&, const std::array<FCDENode*, 4>&);
template std::array<const FCDAnimationCurve*, 1> ReadKeys(const std::array<FCDENode*, 1>&,
                                                          TArray<TPropertyNumericKey>&);
template std::array<const FCDAnimationCurve*, 4> ReadKeys(const std::array<FCDENode*, 4>&,
                                                          TArray<TPropertyColorKey>&);
