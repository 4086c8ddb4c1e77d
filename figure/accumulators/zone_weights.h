// How strongly a Bend joint moves a point: by where the point lies around the joint's axis, and by
// where it lies between two ellipsoids.
//
// The precision and the order of every operation here are deliberate. A weight of exactly 0 or 1
// is stored differently from one that is merely close, so rearranging a formula changes files.
#pragma once

#include <cio/mesh_tools.h>

#include <optional>

#include "figure/accumulators/lu.h"

struct TQuaternion {
  double x, y, z, w;
};

/// Counter-clockwise about the axis, the factor rises from `d` to `c`, is 1 from `c` to `b`, and
/// falls from `b` to `a`. The angles are radians, and any of the three arcs may wrap across pi.
struct TAngularZone {
  int axis;
  float a, b, c, d;
};

/// An ellipsoid, as the matrix that maps the unit sphere onto it, with that matrix's inverse.
struct TEllipsoid {
  explicit TEllipsoid(const TMatrix4& matrix) : from_sphere(matrix), to_sphere(LuInvert4(matrix)) {}

  TMatrix4 from_sphere;
  TMatrix4 to_sphere;
};

/// The factor is 1 inside `inner`, and 0 outside `outer`.
struct TFalloffZone {
  TEllipsoid inner;
  TEllipsoid outer;
};

/// All that the weights of one joint depend on, worked out once for all its vertices.
struct TJointZone {
  TVec3 origin;
  TQuaternion orientation;
  std::optional<TAngularZone> angles;
  std::optional<TFalloffZone> falloff;
};

/// The conjugate of the rotation that turns about X, then Y, then Z.
TQuaternion EulerToQuaternion(TVec3 radians);

/// The rotation that turns about X, then Y, then Z.
TQuaternion OrientationToQuaternion(TVec3 degrees);

/// The factor at `offset` from the origin, in the joint's frame; nothing when it lies outside all
/// three arcs. A zone whose axis isn't X, Y or Z has no angle to measure, and gives 1.
std::optional<float> AngularZoneFactor(TVec3 offset, const TAngularZone& zone);

/// Where the ray from `from` through `through` leaves the unit sphere; `through` when it misses.
TVec3 RayUnitSphereHit(TVec3 from, TVec3 through);

float SphericalFalloffFactor(TVec3 point, const TFalloffZone& zone);

/// The product of the two factors. Always finite: where a degenerate zone gives no number, it is 0.
float JointZoneWeight(TVec3 point, const TJointZone& zone);
