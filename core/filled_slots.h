#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Counts the filled slots of a list that leaves a hole where an entry is removed, so that the
/// other entries keep their slots and a position among the holes is found in logarithmic time.
///
/// A bit for each slot says whether it is filled, and a Fenwick tree counts the filled ones by
/// words of bits: element i counts those among the Span(i) words that end at word i. A removal
/// in any order then touches one word of a small array rather than a path through a large one.
class TFilledSlots {
 public:
  std::size_t SlotCount() const { return slot_count_; }
  bool IsFilled(std::size_t slot) const { return words_[slot / kBits] >> slot % kBits & 1; }
  void AppendFilled();
  void MarkEmpty(std::size_t slot);
  /// The filled slot that has `position` filled slots before it; SlotCount() when there is none.
  std::size_t SlotAt(int position) const;
  /// The first filled slot from `slot` on; SlotCount() when there is none.
  std::size_t NextFilled(std::size_t slot) const;
  /// The number of filled slots before `slot`.
  int CountBefore(std::size_t slot) const;
  void Clear();

 private:
  static constexpr std::size_t kBits = 64;
  static std::size_t Span(std::size_t i) { return (i + 1) & ~i; }

  std::vector<std::uint64_t> words_;
  std::vector<int> tree_;  // One for each word.
  std::size_t slot_count_ = 0;
};
