// Inverting a 4x4 matrix by LU decomposition, in single precision.
#pragma once

#include <array>

/// Element (i, j) lies at 4i + j.
using TMatrix4 = std::array<float, 16>;

struct TLuDecomposition {
  /// U on and above the diagonal; L, whose diagonal is all ones, below it.
  TMatrix4 factors;
  /// For each column, the row that was swapped in as its pivot.
  std::array<int, 4> permutation;
  /// +1 after an even number of swaps, else -1.
  int parity;
};

/// Crout's method, with partial pivoting by implicit row scaling. A singular matrix is no error:
/// a tiny number stands in for each pivot that is 0.
TLuDecomposition LuDecompose4(const TMatrix4& matrix);

/// Replaces `b` by the solution x of A x = b.
void LuBackSubstitute4(const TLuDecomposition& lu, std::array<float, 4>& b);

TMatrix4 LuInvert4(const TMatrix4& matrix);
