#pragma once

#include <array>
#include <climits>
#include <span>

#include "core/array.h"

/// Floats that are counted, set and added `kWidth` at a time.
template <int kWidth>
class TValueList {
 public:
  int Count() const { return floats_.Count() / kWidth; }
  /// Null while the list has never had room for anything.
  const float* Data() const { return floats_.Data(); }
  std::span<float> Floats() { return floats_.Span(); }

  /// A count below 1 empties the list. False for a null array, or more than the list can hold.
  bool Set(int count, const float* values) {
    if (count > kMaxCount || (count > 0 && !values)) return false;
    floats_.Assign(count > 0 ? count * kWidth : 0, values);
    return true;
  }

  /// Answers the value's index.
  int Add(const std::array<float, kWidth>& value) { return Append(1, value.data()); }

  /// Answers the index of the first of them. They may be the list's own.
  int Append(int count, const float* values) {
    const int first = Count();
    floats_.Push(count * kWidth, values);
    return first;
  }

  /// A count that the list could never hold is ignored.
  bool Reserve(int count) {
    if (count > Count() && count <= kMaxCount) floats_.ReserveAhead((count - Count()) * kWidth);
    return true;
  }

 private:
  static constexpr int kMaxCount = INT_MAX / kWidth;

  TArray<float> floats_;
};
