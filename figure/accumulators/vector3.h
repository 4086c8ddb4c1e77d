// Single-precision arithmetic on points.
#pragma once

#include <cio/mesh_tools.h>

#include <cmath>
#include <cstddef>
#include <span>

inline TVec3 operator+(TVec3 a, TVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline TVec3 operator-(TVec3 a, TVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline TVec3 operator*(TVec3 a, float factor) { return {a.x * factor, a.y * factor, a.z * factor}; }
// The divisor isn't checked: zero gives infinities or NaNs.
inline TVec3 operator/(TVec3 a, float divisor) {
  return {a.x / divisor, a.y / divisor, a.z / divisor};
}
inline float Dot(TVec3 a, TVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(TVec3 a) { return std::sqrt(Dot(a, a)); }

/// Point `index` of an array that holds three floats for each.
inline TVec3 PointAt(std::span<const float> xyz, std::size_t index) {
  return {xyz[3 * index], xyz[3 * index + 1], xyz[3 * index + 2]};
}

// `index` counts points, not floats: point 2 fills floats 6 to 8. The span must reach that far,
// since nothing checks it.
inline void SetPointAt(std::span<float> xyz, std::size_t index, TVec3 point) {
  xyz[3 * index] = point.x;
  xyz[3 * index + 1] = point.y;
  xyz[3 * index + 2] = point.z;
}

/// The floats of `count` points.
inline std::span<const float> Points(const float* xyz, int count) {
  // Widened before multiplying, because three times a large count can exceed an int: 1,000,000,000
  // points have 3,000,000,000 floats. A negative count would turn into a huge size.
  return {xyz, 3 * static_cast<std::size_t>(count)};
}
