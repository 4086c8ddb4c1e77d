/*
 * Factors a 4x4 matrix into L and U with row swaps, and inverts it by solving for one unit vector
 * after another. The solver repeats the swaps in the order in which the decomposition made them.
 */
#include "figure/accumulators/lu.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kTinyPivot = 1e-30f;

/// What brings the largest element of each row to 1, so that pivots are chosen as if it were.
std::array<float, 4> RowScales(const TMatrix4& a) {
  std::array<float, 4> scales{};
  for (int i = 0; i < 4; ++i) {
    float largest = 0;
    for (int j = 0; j < 4; ++j) largest = std::max(largest, std::abs(a[4 * i + j]));
    // A row of zeros keeps the scale 0, which avoids dividing by zero.
    if (largest != 0) scales[i] = 1 / largest;
  }
  return scales;
}

// Runs from the top down, because each row needs the reduced values above it. For k = 1 and i = 2,
// a(2,1) loses a(2,0) * a(0,1).
void ReduceColumn(TMatrix4& a, int k) {
  for (int i = 0; i < 4; ++i) {
    for (int m = 0; m < std::min(i, k); ++m) a[4 * i + k] -= a[4 * i + m] * a[4 * m + k];
  }
}

int ChoosePivotRow(const TMatrix4& a, const std::array<float, 4>& scales, int k) {
  int row = k;
  float best = 0;
  for (int i = k; i < 4; ++i) {
    const float merit = scales[i] * std::abs(a[4 * i + k]);
    // On a tie the lower row wins, so a column of zeros picks row 3.
    if (merit >= best) {
      best = merit;
      row = i;
    }
  }
  return row;
}

}  // namespace

TLuDecomposition LuDecompose4(const TMatrix4& matrix) {
  TLuDecomposition lu{matrix, {}, 1};
  TMatrix4& a = lu.factors;
  std::array<float, 4> scales = RowScales(a);
  for (int k = 0; k < 4; ++k) {
    ReduceColumn(a, k);
    const int row = ChoosePivotRow(a, scales, k);
    if (row != k) {
      for (int j = 0; j < 4; ++j) std::swap(a[4 * row + j], a[4 * k + j]);
      // The scales belong to the rows and must move with them, or later pivots would be weighed
      // wrongly.
      std::swap(scales[row], scales[k]);
      lu.parity = -lu.parity;
    }
    lu.permutation[k] = row;
    float& pivot = a[4 * k + k];
    if (pivot == 0) pivot = kTinyPivot;
    for (int i = k + 1; i < 4; ++i) a[4 * i + k] /= pivot;
  }
  return lu;
}

void LuBackSubstitute4(const TLuDecomposition& lu, std::array<float, 4>& b) {
  const TMatrix4& a = lu.factors;
  for (int i = 0; i < 4; ++i) {
    // permutation[i] is never less than i, so a swap leaves the entries already solved in place.
    std::swap(b[i], b[lu.permutation[i]]);
    for (int m = 0; m < i; ++m) b[i] -= a[4 * i + m] * b[m];
  }
  for (int i = 3; i >= 0; --i) {
    for (int m = i + 1; m < 4; ++m) b[i] -= a[4 * i + m] * b[m];
    b[i] /= a[4 * i + i];
  }
}

TMatrix4 LuInvert4(const TMatrix4& matrix) {
  const TLuDecomposition lu = LuDecompose4(matrix);
  TMatrix4 inverse{};
  for (int column = 0; column < 4; ++column) {
    std::array<float, 4> x{};
    x[column] = 1;
    LuBackSubstitute4(lu, x);
    for (int row = 0; row < 4; ++row) inverse[4 * row + column] = x[row];
  }
  return inverse;
}
