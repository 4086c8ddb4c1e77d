#pragma once

#include "core/object.h"
#include "kit/animation/curve.h"

class TAnimationCurve final : public TUnknown<ICioAnimationCurve, ICioUnknown> {
 public:
  explicit TAnimationCurve(FCDAnimationCurve& native) : native_(native) {}

  float Evaluate(float time) override { return native_.Evaluate(time); }
  void AddKey(int code, float time, float value, const float* extra) override;

 private:
  FCDAnimationCurve& native_;
};
