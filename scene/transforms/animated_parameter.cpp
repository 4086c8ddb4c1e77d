#include "scene/transforms/animated_parameter.h"

#include "scene/transforms/animation_curve.h"

TAnimatedParameter::TAnimatedParameter(FCDAnimated value) : value_(value) {
  while (curves_.Count() < value_.GetValueCount()) curves_.Push(nullptr);
}

ICioAnimationCurve* TAnimatedParameter::GetCurve(int index) {
  if (!curves_.HasIndex(index)) return nullptr;
  if (!curves_[index]) curves_[index] = new TAnimationCurve(value_.RequireCurve(index));
  return curves_[index];
}
