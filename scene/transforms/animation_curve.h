#pragma once

#include <functional>
#include <utility>

#include "core/object.h"
#include "kit/animation/curve.h"

/// A curve of one component of an animated value. It is made in the document only when it is
/// given its first key, so that asking for a curve changes nothing. It is always the curve that the
/// value has now, which is sought each time, since a value may move after it was asked for, as a
/// morph's weight does into a list of the morph's own.
class TAnimationCurve final : public TUnknown<ICioAnimationCurve, ICioUnknown> {
 public:
  /// Answers the curve of a component, made when `make` is true and there is none; or null.
  using Finder = std::function<FCDAnimationCurve*(int component, bool make)>;

  TAnimationCurve(Finder find, int component) : find_(std::move(find)), component_(component) {}

  float Evaluate(float time) override;
  void AddKey(int code, float time, float value, const float* extra) override;

 private:
  FCDAnimationCurve* Find(bool make);

  Finder find_;
  int component_;
};
