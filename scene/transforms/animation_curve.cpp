/*
 * Evaluates and extends a curve that is looked up anew for each call. Reading never makes the
 * curve and gives 0 without one, while adding a key makes it if needed.
 */
#include "scene/transforms/animation_curve.h"

namespace {

FUInterpolation InterpolationOf(int code) {
  switch (code) {
    case CioCurveStep:
      return FUInterpolation::kStep;
    case CioCurveBezier:
      return FUInterpolation::kBezier;
    case CioCurveTcb:
      return FUInterpolation::kTcb;
    default:
      return FUInterpolation::kLinear;
  }
}

}  // namespace

float TAnimationCurve::Evaluate(float time) {
  const FCDAnimationCurve* curve = Find(false);
  return curve ? curve->Evaluate(time) : 0;
}

// `extra` must hold four floats for a Bezier key, the in and out handles, and five for a TCB key.
// Other codes ignore it, and null leaves the key's shape at its defaults.
void TAnimationCurve::AddKey(int code, float time, float value, const float* extra) {
  FCDAnimationKey key(InterpolationOf(code), time, value);
  if (extra && code == CioCurveBezier) {
    key.shape.in = {extra[0], extra[1]};
    key.shape.out = {extra[2], extra[3]};
  } else if (extra && code == CioCurveTcb) {
    // Hosts pass the bias before the continuity, unlike the order that the name suggests.
    key.shape.tension = extra[0];
    key.shape.bias = extra[1];
    key.shape.continuity = extra[2];
    key.shape.ease_in = extra[3];
    key.shape.ease_out = extra[4];
  }
  Find(true)->AddKey(key);
}

// Asks for an existing curve first, even when making is allowed, so the finder is told to make one
// only after it has found none.
FCDAnimationCurve* TAnimationCurve::Find(bool make) {
  FCDAnimationCurve* curve = find_(component_, false);
  return curve || !make ? curve : find_(component_, true);
}
