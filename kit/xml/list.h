/*
 * Keeps a growing array of numbers either inside the object or in one block from a memory
 * resource, which must outlive the list. `capacity_` alone tells which of the two is in use, and
 * data() asks it on each access. Reallocation moves the numbers, so pointers and iterators from
 * before it are no longer valid. push_back and insert grow by doubling or more, while reserve and
 * resize allocate just what is asked.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory_resource>
#include <stdexcept>

/// A list of numbers of an element, as a vector would hold it. Most lists are short, such as the
/// translation of a node, and those few numbers are kept in the list itself, without a block of
/// their own.
template <class T>
class FUList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  explicit FUList(std::pmr::memory_resource& memory) : memory_(&memory) {}
  FUList(const FUList&) = delete;
  FUList& operator=(const FUList&) = delete;
  ~FUList() {
    if (IsApart()) memory_->deallocate(apart_, capacity_ * sizeof(T), alignof(T));
  }

  T* data() { return IsApart() ? apart_ : here_; }
  const T* data() const { return IsApart() ? apart_ : here_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }

  void reserve(std::size_t capacity) {
    if (capacity > capacity_) Reallocate(capacity);
  }
  // The capacity stays, so a block is used again by the next numbers.
  void clear() { size_ = 0; }
  void resize(std::size_t size) {
    reserve(size);
    if (size > size_) std::fill(end(), data() + size, T{});
    size_ = static_cast<std::uint32_t>(size);
  }
  // Taken by value, so an element of this same list outlives the reallocation.
  void push_back(T value) {
    if (size_ == capacity_) Grow(size_ + std::size_t{1});
    data()[size_++] = value;
  }
  /// Not from the list itself.
  template <class Iterator>
  void assign(Iterator first, Iterator last) {
    clear();
    insert(end(), first, last);
  }
  /// Not from the list itself.
  template <class Iterator>
  T* insert(const T* at, Iterator first, Iterator last) {
    // Kept as an index, because Grow may free the block that `at` points into.
    const std::size_t place = at - data();
    // The range is walked here and again by the copy, so single-pass iterators won't do.
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    if (size_ + count > capacity_) Grow(size_ + count);
    T* const start = data() + place;
    // Copies from the back, since the ranges may overlap. Two numbers put at index 1 of 1 2 3
    // first move 2 and 3 to indices 3 and 4; end() is still the old end here.
    std::copy_backward(start, end(), end() + count);
    std::copy(first, last, start);
    size_ += static_cast<std::uint32_t>(count);
    return start;
  }

 private:
  static constexpr std::uint32_t kHere = 16 / sizeof(T);

  // Reallocate is only called with more than the present capacity, so a list with a block is
  // always above kHere and never returns to `here_`.
  bool IsApart() const { return capacity_ > kHere; }
  void Grow(std::size_t least) { Reallocate(std::max<std::size_t>(least, 2 * capacity_)); }
  void Reallocate(std::size_t capacity) {
    if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("FUList");
    T* const block = static_cast<T*>(memory_->allocate(capacity * sizeof(T), alignof(T)));
    // Must come before `apart_` is set, which overwrites the numbers in `here_`. `capacity_`
    // changes last, for data() and the deallocation still need the old one.
    std::copy(begin(), end(), block);
    if (IsApart()) memory_->deallocate(apart_, capacity_ * sizeof(T), alignof(T));
    apart_ = block;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  std::pmr::memory_resource* memory_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kHere;
  union {
    T here_[kHere]{};
    T* apart_;
  };
};
