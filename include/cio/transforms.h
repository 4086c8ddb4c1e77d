// The transforms that place a node, and the curves that animate transforms and morph weights.
//
// Angles are in degrees, and times in seconds. Everything here stays safe to call after its node
// has been deleted.
#pragma once

#include <cio/base.h>

/// The kinds of transform that a host can read and add.
enum CioTransformType : int {
  CioTransformTranslation = 0,
  CioTransformRotation = 1,
  CioTransformScale = 2,
  CioTransformMatrix = 3,
};

/// How a curve runs from a key to the next. A property's keys have codes of their own.
enum CioCurveInterpolation : int {
  CioCurveLinear = 0,
  CioCurveStep = 1,
  CioCurveBezier = 2,
  CioCurveTcb = 3,
};

/// One number over time. Answers "ICioAnimationCurve" and "ICioUnknown".
class CIO_API ICioAnimationCurve : public ICioUnknown {
  CIO_INTERFACE(ICioAnimationCurve)

  /// The curve's value at `time`.
  virtual float Evaluate(float time) = 0;
  /// Adds a key after every key at or before `time`. `code` is a CioCurveInterpolation; any other
  /// value counts as linear. `extra` may be null. Otherwise it holds four floats for a Bezier key
  /// (the in-tangent's x and y, then the out-tangent's) and five for a TCB key (tension, bias,
  /// continuity, ease-in, ease-out); linear and step keys don't read it.
  virtual void AddKey(int code, float time, float value, const float* extra) = 0;
};

/// A value that can be animated, with one curve for each of its components. Answers
/// "ICioAnimatedParameter" and "ICioUnknown".
class CIO_API ICioAnimatedParameter : public ICioUnknown {
  CIO_INTERFACE(ICioAnimatedParameter)

  /// The number of components, animated or not: 3 for a translation or a scale (x, y, z), 4 for a
  /// rotation (the axis, then the angle), 16 for a matrix, 1 for a morph target's weight.
  virtual int GetCurveCount() = 0;
  /// The curve of a component, made without keys if it has none yet. Null out of range.
  virtual ICioAnimationCurve* GetCurve(int index) = 0;
};

/// One step of a node's placement. Answers "ICioTransform", "ICioUnknown" and the name of the typed
/// interface that goes with GetType. Get that interface from QueryInterface, never by a cast: it is
/// another part of the object.
class CIO_API ICioTransform : public ICioUnknown {
  CIO_INTERFACE(ICioTransform)

  /// A CioTransformType.
  virtual int GetType() = 0;
  /// The animation of the transform's values: never null, and the same object each time.
  virtual ICioAnimatedParameter* GetAnimatedParameter() = 0;
};

/// A `<translate>`.
class CIO_API ICioTranslationTransform : public ICioTransform {
  CIO_INTERFACE(ICioTranslationTransform)

  virtual void GetTranslation(float* x, float* y, float* z) = 0;
  virtual void SetTranslation(float x, float y, float z) = 0;
};

/// A `<rotate>`. The axis is kept as it is given, and need not have unit length.
class CIO_API ICioRotationTransform : public ICioTransform {
  CIO_INTERFACE(ICioRotationTransform)

  virtual void GetAxis(float* x, float* y, float* z) = 0;
  virtual float GetAngle() = 0;
  virtual void SetAxis(float x, float y, float z) = 0;
  virtual void SetAngle(float degrees) = 0;
};

/// A `<scale>`.
class CIO_API ICioScaleTransform : public ICioTransform {
  CIO_INTERFACE(ICioScaleTransform)

  virtual void GetScale(float* x, float* y, float* z) = 0;
  virtual void SetScale(float x, float y, float z) = 0;
};

/// A `<matrix>`.
class CIO_API ICioMatrixTransform : public ICioTransform {
  CIO_INTERFACE(ICioMatrixTransform)

  /// Writes 16 floats.
  virtual void GetMatrix(float* matrix) = 0;
  /// Reads 16 floats. Null changes nothing.
  virtual void SetMatrix(const float* matrix) = 0;
};
