#pragma once

#include "core/array.h"
#include "core/object.h"
#include "kit/animation/animated.h"

class TAnimatedParameter final : public TUnknown<ICioAnimatedParameter, ICioUnknown> {
 public:
  explicit TAnimatedParameter(FCDAnimated value);

  int GetCurveCount() override { return value_.GetValueCount(); }
  ICioAnimationCurve* GetCurve(int index) override;

 private:
  FCDAnimated value_;
  /// One for each component; null until it is asked for.
  TArray<CioSmartPtr<ICioAnimationCurve>> curves_;
};
