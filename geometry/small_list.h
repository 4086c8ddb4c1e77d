#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <new>
#include <span>

/// A list of ints that needs no allocation while it has at most `kRoom`. A mesh has millions of
/// polygons, and allocating their lists would cost more than all else that is done with them.
template <int kRoom>
class TSmallList {
 public:
  int Count() const { return count_; }
  /// Null while the list has never held anything.
  int* Data() { return capacity_ == 0 ? nullptr : heap_ ? heap_.get() : room_; }
  std::span<int> Span() { return {Data(), static_cast<std::size_t>(count_)}; }

  /// `values` must not be the list's own.
  void Append(std::span<const int> values) {
    const std::size_t total = count_ + values.size();
    if (total > static_cast<std::size_t>(capacity_)) Grow(total);
    for (int* next = Data() + count_; const int value : values) *next++ = value;
    count_ = static_cast<int>(total);
  }

  /// Keeps the first `count`, which must be there.
  void Truncate(int count) { count_ = count; }

 private:
  void Grow(std::size_t total) {
    if (total <= kRoom) {
      capacity_ = kRoom;
      return;
    }
    if (total > INT_MAX / 2) throw std::bad_array_new_length();
    const int capacity = std::max(static_cast<int>(total), 2 * capacity_);
    auto heap = std::make_unique<int[]>(capacity);
    std::copy_n(Data(), count_, heap.get());
    heap_ = std::move(heap);
    capacity_ = capacity;
  }

  int count_ = 0;
  int capacity_ = 0;
  std::unique_ptr<int[]> heap_;
  int room_[kRoom];
};
