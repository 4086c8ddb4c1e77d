/*
 * Hands out one curve object for each component of an animated value, made at the first request
 * and kept, so that repeated calls give the same object.
 */
#include "scene/transforms/animated_parameter.h"

#include <utility>

// The lambda copies `value`, because the finder is kept, and shared with the curves, long after
// this parameter is gone.
TAnimatedParameter::TAnimatedParameter(FCDAnimated value)
    : TAnimatedParameter(value.GetValueCount(), [value](int component, bool make) {
        return make ? &value.RequireCurve(component) : value.FindCurve(component);
      }) {}

TAnimatedParameter::TAnimatedParameter(int count, TAnimationCurve::Finder find)
    : find_(std::move(find)) {
  while (curves_.Count() < count) curves_.Push(nullptr);
}

ICioAnimationCurve* TAnimatedParameter::GetCurve(int index) {
  if (!curves_.HasIndex(index)) return nullptr;
  // This makes only the wrapper; the document gets a curve when a key is added.
  if (!curves_[index]) curves_[index] = new TAnimationCurve(find_, index);
  return curves_[index];
}
