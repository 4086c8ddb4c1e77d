#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <utility>

/// The list that objects keep. It differs from std::vector in three ways: it grows by a fixed
/// step, an index out of range reads a fallback element, and an element that is removed lives on
/// in its slot until the slot is used again or the array ends.
///
/// Every operation may be given the array's own elements.
template <class T>
class TArray {
 public:
  TArray() = default;
  explicit TArray(int grow_by) : grow_by_(std::max(grow_by, 1)) {}
  TArray(const TArray& other) { *this = other; }
  TArray(TArray&& other) noexcept { Swap(other); }

  TArray& operator=(const TArray& other) {
    if (this != &other) {
      Assign(other.count_, other.Data());
      grow_by_ = other.grow_by_;
    }
    return *this;
  }
  TArray& operator=(TArray&& other) noexcept {
    Swap(other);
    return *this;
  }

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  bool HasIndex(int index) const { return index >= 0 && index < count_; }

  /// The element, or a value-initialised one when `index` is out of range.
  const T& Get(int index) const {
    static const T fallback{};
    return HasIndex(index) ? items_[index] : fallback;
  }
  /// For an index that is known to be in range.
  T& operator[](int index) { return items_[index]; }
  const T& operator[](int index) const { return items_[index]; }

  /// Null while the array has never had room for anything.
  T* Data() { return items_.get(); }
  const T* Data() const { return items_.get(); }
  T* begin() { return Data(); }
  T* end() { return Data() + count_; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + count_; }
  std::span<T> Span() { return {begin(), end()}; }
  std::span<const T> Span() const { return {begin(), end()}; }

  void Add(T element) {
    Reserve(CountWith(1));
    items_[count_++] = std::move(element);
  }

  /// Inserts before `index`, which is clamped to the array.
  void Insert(int index, T element) {
    index = std::clamp(index, 0, count_);
    Add(std::move(element));
    std::rotate(begin() + index, end() - 1, end());
  }

  void Append(int count, const T* source) {
    if (count < 1) return;
    const int total = CountWith(count);
    if (total > capacity_) {
      // `source` may lie in the present buffer, so it is copied before that is given up.
      const int capacity = Clamped(std::int64_t{capacity_} + std::max(count, grow_by_));
      Buffer buffer = MakeBuffer(capacity);
      std::copy_n(source, count, buffer.get() + count_);
      MoveInto(std::move(buffer), capacity);
    } else if (source != end()) {
      std::copy_n(source, count, end());
    }
    count_ = total;
  }

  /// Replaces the elements; a count below 1 empties the array.
  void Assign(int count, const T* source) {
    Clear();
    Append(count, source);
  }

  /// Makes room for `count` elements, growing by the step at least. Without `keep` the elements
  /// aren't carried into a new buffer.
  bool Reserve(int count, bool keep = true) {
    if (count <= capacity_) return true;
    const int capacity = std::max(count, Clamped(std::int64_t{capacity_} + grow_by_));
    if (keep) return Grow(capacity - capacity_);
    items_ = std::make_unique<T[]>(capacity);
    capacity_ = capacity;
    return true;
  }

  /// Makes room for `more` further elements, at least doubling the buffer when it must grow. This
  /// is what keeps a list linear that is filled a little at a time.
  void ReserveAhead(int more) {
    const int total = CountWith(std::max(more, 0));
    if (total > capacity_) Reserve(std::max(total, Clamped(std::int64_t{capacity_} * 2)));
  }

  /// Add after ReserveAhead. Answers the element's index.
  int Push(T element) {
    ReserveAhead(1);
    items_[count_] = std::move(element);
    return count_++;
  }

  /// Append after ReserveAhead.
  void Push(int count, const T* source) {
    const std::less<const T*> before;
    const bool own = !before(source, begin()) && before(source, end());
    const auto offset = own ? source - begin() : 0;
    ReserveAhead(count);
    Append(count, own ? begin() + offset : source);
  }

  /// Adds `slots` to the buffer; false when that is below 1.
  bool Grow(int slots) {
    if (slots < 1) return false;
    const int capacity = Clamped(std::int64_t{capacity_} + slots);
    MoveInto(MakeBuffer(capacity), capacity);
    return true;
  }

  /// Removes up to `count` elements from `start` on.
  void RemoveRange(int start, int count) {
    if (!HasIndex(start) || count < 1) return;
    count = std::min(count, count_ - start);
    std::copy(begin() + start + count, end(), begin() + start);
    count_ -= count;
  }

  void Clear() { count_ = 0; }

 private:
  using Buffer = std::unique_ptr<T[]>;

  // Numbers are left unset, so that room which is never used costs no memory.
  static Buffer MakeBuffer(int capacity) { return Buffer(new T[capacity]); }
  static int Clamped(std::int64_t count) {
    return static_cast<int>(std::min<std::int64_t>(count, INT_MAX));
  }

  int CountWith(int more) const {
    if (more > INT_MAX - count_) throw std::bad_array_new_length();
    return count_ + more;
  }

  void MoveInto(Buffer buffer, int capacity) {
    std::move(begin(), end(), buffer.get());
    items_ = std::move(buffer);
    capacity_ = capacity;
  }

  void Swap(TArray& other) noexcept {
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(grow_by_, other.grow_by_);
    std::swap(items_, other.items_);
  }

  int count_ = 0;
  int capacity_ = 0;
  int grow_by_ = 8;
  Buffer items_;
};
