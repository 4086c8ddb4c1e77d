/*
 * Builds the 4x4 float matrices of the transforms, stored column by column and meant to multiply
 * column vectors, so the offset stands at places 12 to 14. Rotation, LookAt and Skew each describe
 * what happens to one vector in doubles; MatrixOf turns that into a matrix, rounding to float only
 * at the end.
 */
#include "kit/matrix.h"

#include <cmath>
#include <numbers>

namespace kit {
namespace {

using Vector = std::array<double, 3>;

Vector Widened(const FMVector3& v) { return {v[0], v[1], v[2]}; }

double Dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector Cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// a + factor * b
Vector AddScaled(const Vector& a, double factor, const Vector& b) {
  return {a[0] + factor * b[0], a[1] + factor * b[1], a[2] + factor * b[2]};
}

// Only a length of exactly zero yields `otherwise`, which is returned as it is, so it must be a
// unit vector or a zero that the caller can handle.
Vector Normalized(const Vector& v, const Vector& otherwise) {
  const double length = std::sqrt(Dot(v, v));
  return length == 0 ? otherwise : Vector{v[0] / length, v[1] / length, v[2] / length};
}

double Radians(float degrees) { return degrees * (std::numbers::pi / 180); }

/// The matrix that does to a point what `map` does.
template <class LinearMap>
FMMatrix44 MatrixOf(LinearMap map) {
  // The images of the unit vectors become the columns, so `map` must be linear; an offset is added
  // later by WithOrigin.
  FMMatrix44 matrix = kIdentity;
  for (int column = 0; column < 3; ++column) {
    Vector unit{};
    unit[column] = 1;
    const Vector image = map(unit);
    for (int row = 0; row < 3; ++row) matrix[4 * column + row] = static_cast<float>(image[row]);
  }
  return matrix;
}

FMMatrix44 WithOrigin(FMMatrix44 matrix, const FMVector3& origin) {
  for (int row = 0; row < 3; ++row) matrix[12 + row] = origin[row];
  return matrix;
}

}  // namespace

FMMatrix44 Transposed(const FMMatrix44& matrix) {
  FMMatrix44 result;
  for (int i = 0; i < 16; ++i) result[i] = matrix[i % 4 * 4 + i / 4];
  return result;
}

// The product applies `right` to a point first, then `left`.
FMMatrix44 Multiply(const FMMatrix44& left, const FMMatrix44& right) {
  FMMatrix44 result;
  for (int i = 0; i < 16; ++i) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += double{left[4 * k + i % 4]} * right[i / 4 * 4 + k];
    result[i] = static_cast<float>(sum);
  }
  return result;
}

FMMatrix44 Translation(const FMVector3& offset) { return WithOrigin(kIdentity, offset); }

FMMatrix44 Scaling(const FMVector3& factors) {
  FMMatrix44 matrix = kIdentity;
  for (int i = 0; i < 3; ++i) matrix[5 * i] = factors[i];
  return matrix;
}

FMMatrix44 Rotation(const FMVector3& axis, float angle) {
  // A zero axis stays zero, which makes both cross products vanish and gives the identity.
  const Vector unit = Normalized(Widened(axis), {});
  const double sine = std::sin(Radians(angle));
  const double versine = 1 - std::cos(Radians(angle));
  return MatrixOf([&](const Vector& v) {
    const Vector across = Cross(unit, v);
    return AddScaled(AddScaled(v, sine, across), versine, Cross(unit, across));
  });
}

FMMatrix44 LookAt(const FMVector3& eye, const FMVector3& interest, const FMVector3& up) {
  const Vector z = Normalized(AddScaled(Widened(eye), -1, Widened(interest)), {0, 0, 1});
  // Stands in when `up` is zero or parallel to z. If z itself lies along Y, this product vanishes
  // too, and X serves.
  const Vector any_side = Normalized(Cross({0, 1, 0}, z), {1, 0, 0});
  const Vector x = Normalized(Cross(Widened(up), z), any_side);
  const Vector y = Cross(z, x);
  const auto map = [&](const Vector& v) {
    return AddScaled(AddScaled(AddScaled({}, v[0], x), v[1], y), v[2], z);
  };
  return WithOrigin(MatrixOf(map), eye);
}

FMMatrix44 Skew(float angle, const FMVector3& axis, const FMVector3& direction) {
  const Vector along = Normalized(Widened(direction), {});
  const double lean = Dot(Widened(axis), along);
  const Vector across = Normalized(AddScaled(Widened(axis), -lean, along), {});
  const double height = Dot(Widened(axis), across);
  // The axis is zero or parallel to the direction, and the division below would fail.
  if (height == 0) return kIdentity;
  // The axis leans by atan2(lean, height) already, and the angle is added to that. With axis Y,
  // direction X and 45 degrees, lean is 0, height 1 and shear 1, so (0, 1, 0) goes to (1, 1, 0).
  const double shear = std::tan(std::atan2(lean, height) + Radians(angle)) - lean / height;
  return MatrixOf([&](const Vector& v) { return AddScaled(v, shear * Dot(v, across), along); });
}

}  // namespace kit
