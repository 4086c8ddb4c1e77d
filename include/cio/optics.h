// Cameras and lights. ICioDocument creates and finds them, and a node's instances place them.
#pragma once

#include <cio/base.h>

enum CioProjection : int { CioProjectionPerspective = 1, CioProjectionOrthographic = 2 };

enum CioLightType : int {
  /// What a created light answers until SetType. It is saved as a point light.
  CioLightUnset = 0,
  CioLightAmbient = 1,
  CioLightPoint = 2,
  CioLightSpot = 3,
  CioLightDirectional = 4,
};

/// A perspective or orthographic camera. It has one horizontal and one vertical extent, which the
/// projection takes as a field of view in degrees or as a magnification: SetXFov and SetXMag set
/// the same value, as do SetYFov and SetYMag. An extent that was never given follows from the other
/// and the aspect ratio. Setters answer CioOk.
///
/// Answers "ICioCamera" and "ICioDom". IsEqual compares the id and every value exactly.
class CIO_API ICioCamera : public virtual ICioDom {
  CIO_INTERFACE(ICioCamera)

  /// A CioProjection, perspective at first. CioErrInvalidArg for any other code.
  virtual CioResult SetProjection(int projection) = 0;
  virtual CioResult SetAspectRatio(float ratio) = 0;
  /// The distances of the clipping planes.
  virtual CioResult SetNearZ(float distance) = 0;
  virtual CioResult SetFarZ(float distance) = 0;
  /// Once both extents are set, setting either also makes the aspect ratio horizontal / vertical,
  /// unless the horizontal one is about 0.
  virtual CioResult SetXFov(float degrees) = 0;
  virtual CioResult SetYFov(float degrees) = 0;
  virtual CioResult SetXMag(float magnification) = 0;
  virtual CioResult SetYMag(float magnification) = 0;

  virtual int GetProjection() = 0;
  virtual float GetAspectRatio() = 0;
  virtual float GetNearZ() = 0;
  virtual float GetFarZ() = 0;
  virtual float GetXFov() = 0;
  virtual float GetYFov() = 0;
  virtual float GetXMag() = 0;
  virtual float GetYMag() = 0;
  /// The COLLADA id. That of a created camera ends in "-camera".
  virtual const char* GetId() = 0;
};

/// A light of one of four types. Setters answer CioOk.
///
/// Answers "ICioLight" and "ICioDom". IsEqual compares the id, the type, and every value with a
/// tolerance.
class CIO_API ICioLight : public virtual ICioDom {
  CIO_INTERFACE(ICioLight)

  /// A CioLightType. CioErrInvalidArg for any other code, and for CioLightUnset once a type is set.
  virtual CioResult SetType(int type) = 0;
  virtual CioResult SetColor(float r, float g, float b) = 0;
  /// How the light fades with distance. Saved for every type, but only point and spot lights use
  /// it.
  virtual CioResult SetConstantAttenuation(float factor) = 0;
  virtual CioResult SetLinearAttenuation(float factor) = 0;
  virtual CioResult SetQuadraticAttenuation(float factor) = 0;
  /// The cone of a spot light.
  virtual CioResult SetFalloffAngle(float degrees) = 0;
  virtual CioResult SetFalloffExponent(float exponent) = 0;

  virtual int GetType() = 0;
  virtual void GetColor(float* r, float* g, float* b) = 0;
  virtual float GetConstantAttenuation() = 0;
  virtual float GetLinearAttenuation() = 0;
  virtual float GetQuadraticAttenuation() = 0;
  virtual float GetFalloffAngle() = 0;
  virtual float GetFalloffExponent() = 0;
  /// The COLLADA id.
  virtual const char* GetId() = 0;
};
