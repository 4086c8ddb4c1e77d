/*
 * Computes a joint's weight for a point as an angular factor times a radial one. The point is
 * first turned back into the joint's frame about the joint's origin; its angle there is measured
 * against three arcs, and its place between two ellipsoids is measured along a ray. Degenerate
 * shapes may yield infinities or NaN on the way, which are left to flow through to one check at
 * the end.
 */
#include "figure/accumulators/zone_weights.h"

#include <cio/rig.h>

#include <cmath>

#include "figure/accumulators/vector3.h"

namespace {

constexpr float kFullTurn = 6.2831855f;
/// One unit in the last place below the float nearest to pi / 180.
constexpr float kRadiansPerDegree = 0.01745329f;

// Divides by the squared length, so it also inverts a quaternion that isn't of unit length.
TQuaternion Inverse(const TQuaternion& q) {
  const double norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

/// Undoes the rotation `q`.
TVec3 RotateBack(TVec3 p, const TQuaternion& q) {
  // a, b, c and e are the vector and scalar parts of conjugate(q) * p, and the return multiplies
  // them by q. Nothing is divided by the length, so a `q` that isn't of unit length scales the
  // result by its squared length.
  const double a = p.x * q.w + p.y * q.z - p.z * q.y;
  const double b = p.z * q.x + p.y * q.w - p.x * q.z;
  const double c = p.x * q.y + p.z * q.w - p.y * q.x;
  const double e = p.x * q.x + p.y * q.y + p.z * q.z;
  return {static_cast<float>(q.x * e + q.w * a + q.z * b - q.y * c),
          static_cast<float>(q.y * e + q.w * b - q.z * a + q.x * c),
          static_cast<float>(q.w * c + q.z * e + q.y * a - q.x * b)};
}

// Treats the point as a row vector, with the translation in elements 12 to 14, and divides by the
// fourth component.
TVec3 Map(TVec3 p, const TMatrix4& m) {
  const auto component = [&](int i) {
    return p.x * m[i] + p.y * m[4 + i] + p.z * m[8 + i] + m[12 + i];
  };
  return TVec3{component(0), component(1), component(2)} / component(3);
}

// Angles run from -pi to pi. Zero lies along -Z for the X axis, and along +X for the other two.
std::optional<float> AngleAbout(int axis, TVec3 r) {
  switch (axis) {
    case CioAxisX:
      return std::atan2(r.y, -r.z);
    case CioAxisY:
      return std::atan2(r.z, r.x);
    case CioAxisZ:
      return std::atan2(r.y, r.x);
    default:
      return std::nullopt;
  }
}

/// How far `theta` lies along the arc from `from` to `to`, from 0 to 1; nothing when it lies off
/// it.
std::optional<float> AlongArc(float theta, float from, float to) {
  // An end that isn't above the start lies a turn further on. From 3 to -3, the end becomes 3.283
  // and a theta of -3.1 becomes 3.183, about 0.65 of the way.
  if (!(from < to)) {
    to += kFullTurn;
    if (theta < from) theta += kFullTurn;
  }
  if (from <= theta && theta <= to) return (theta - from) / (to - from);
  return std::nullopt;
}

// The offset is a multiple of the direction, so matching signs mean forward. Zero passes, so a hit
// at the ray's start counts as ahead.
bool LiesAhead(TVec3 offset, TVec3 direction) {
  return offset.x * direction.x >= 0 && offset.y * direction.y >= 0 && offset.z * direction.z >= 0;
}

}  // namespace

// A quarter turn about X gives (-0.707, 0, 0, 0.707); OrientationToQuaternion inverts that to get
// the positive sign.
TQuaternion EulerToQuaternion(TVec3 radians) {
  const double cx = std::cos(radians.x / 2.0), sx = std::sin(radians.x / 2.0);
  const double cy = std::cos(radians.y / 2.0), sy = std::sin(radians.y / 2.0);
  const double cz = std::cos(radians.z / 2.0), sz = std::sin(radians.z / 2.0);
  return {cx * sy * sz - sx * cy * cz, -(cx * sy * cz) - sx * cy * sz, sx * sy * cz - cx * cy * sz,
          sx * sy * sz + cx * cy * cz};
}

TQuaternion OrientationToQuaternion(TVec3 degrees) {
  return Inverse(EulerToQuaternion(degrees * kRadiansPerDegree));
}

std::optional<float> AngularZoneFactor(TVec3 offset, const TAngularZone& zone) {
  const std::optional<float> theta = AngleAbout(zone.axis, offset);
  // Equal angles are caught before their arc is measured, as AlongArc would take them for a full
  // turn. With a=2, b=1, c=-1, d=-2, an angle of 1.5 misses the first two arcs and lies halfway
  // down the last, giving 0.5.
  if (!theta || zone.b == zone.c || AlongArc(*theta, zone.c, zone.b)) return 1.0f;
  if (zone.c == zone.d) return 0.0f;
  if (const auto rising = AlongArc(*theta, zone.d, zone.c)) return rising;
  if (zone.a == zone.b) return 1.0f;
  if (const auto falling = AlongArc(*theta, zone.b, zone.a)) return 1 - *falling;
  return std::nullopt;
}

TVec3 RayUnitSphereHit(TVec3 from, TVec3 through) {
  const TVec3 direction = through - from;
  const float a = Dot(direction, direction);
  const float b = 2 * Dot(from, direction);
  const float c = Dot(from, from) - 1;
  // Solves |from + t * direction| = 1 for t. From the centre through (0.5,0,0), t is 2 or -2, and
  // only 2 lies ahead, at (1,0,0).
  const float discriminant = b * b - 4 * a * c;
  if (discriminant < 0) return through;
  if (discriminant == 0) return from + direction * (-b / (2 * a));

  const float root = std::sqrt(discriminant);
  const TVec3 first = from + direction * ((root - b) / (2 * a));
  const TVec3 second = from + direction * ((-b - root) / (2 * a));
  if (!LiesAhead(first - from, direction)) return second;
  if (!LiesAhead(second - from, direction)) return first;
  return Length(first - from) > Length(second - from) ? first : second;
}

float SphericalFalloffFactor(TVec3 point, const TFalloffZone& zone) {
  const TVec3 in_inner = Map(point, zone.inner.to_sphere);
  const float distance = Length(in_inner);
  // Tested before the outer ellipsoid, so the inner one wins where they disagree. It also keeps
  // the division by `distance` below away from zero.
  if (distance < 1) return 1;
  const TVec3 in_outer = Map(point, zone.outer.to_sphere);
  if (Length(in_outer) > 1) return 0;

  // The ray from the inner centre through the point crosses the shell from `start` to `end`.
  const TVec3 start =
      Map(Map(in_inner * (1 / distance), zone.inner.from_sphere), zone.outer.to_sphere);
  const TVec3 end = RayUnitSphereHit(start, in_outer);
  // With concentric spheres of radius 1 and 2 and a point 1.5 from the centre, the outer sphere's
  // space has start 0.5, point 0.75 and end 1, so the factor is 0.25 / 0.5 = 0.5.
  return Length(end - in_outer) / Length(end - start);
}

float JointZoneWeight(TVec3 point, const TJointZone& zone) {
  const TVec3 offset = RotateBack(point - zone.origin, zone.orientation);
  float weight = 1;
  if (zone.angles) {
    const std::optional<float> factor = AngularZoneFactor(offset, *zone.angles);
    if (!factor) return 0;
    weight = *factor;
  }
  // The point goes back to the origin's place but keeps the joint's orientation undone, so the
  // ellipsoids must be given in that unturned space.
  if (zone.falloff) weight *= SphericalFalloffFactor(zone.origin + offset, *zone.falloff);
  return std::isfinite(weight) ? weight : 0;
}
