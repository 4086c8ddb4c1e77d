#pragma once

#include "core/array.h"
#include "core/object.h"
#include "kit/animation/animated.h"
#include "scene/transforms/animation_curve.h"

class TAnimatedParameter final : public TUnknown<ICioAnimatedParameter, ICioUnknown> {
 public:
  /// The curves of the value's own components.
  explicit TAnimatedParameter(FCDAnimated value);
  /// The curves of `count` components, which `find` finds and makes. They may lie elsewhere
  /// once they are made, as a morph's weight does that other sources read too.
  TAnimatedParameter(int count, TAnimationCurve::Finder find);

  int GetCurveCount() override { return curves_.Count(); }
  ICioAnimationCurve* GetCurve(int index) override;

 private:
  TAnimationCurve::Finder find_;
  /// One for each component; null until it is asked for.
  TArray<CioSmartPtr<ICioAnimationCurve>> curves_;
};
