// The matrices of COLLADA's transforms. Angles are in degrees.
#pragma once

#include <array>

/// Column by column, for points taken as columns.
using FMMatrix44 = std::array<float, 16>;
using FMVector3 = std::array<float, 3>;

namespace kit {

inline constexpr FMMatrix44 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// A file lists a matrix row by row, so this converts either way.
FMMatrix44 Transposed(const FMMatrix44& matrix);
FMMatrix44 Multiply(const FMMatrix44& left, const FMMatrix44& right);

FMMatrix44 Translation(const FMVector3& offset);
FMMatrix44 Scaling(const FMVector3& factors);
/// The identity for an axis of no length.
FMMatrix44 Rotation(const FMVector3& axis, float angle);
/// Puts the origin at `eye`, with -Z toward `interest`.
FMMatrix44 LookAt(const FMVector3& eye, const FMVector3& interest, const FMVector3& up);
/// Shears along `direction`, so far that `axis` turns toward it by `angle`.
FMMatrix44 Skew(float angle, const FMVector3& axis, const FMVector3& direction);

}  // namespace kit
