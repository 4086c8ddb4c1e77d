#pragma once

#include <cstddef>
#include <vector>

/// Counts the filled slots of a list that leaves a hole where an entry is removed, so that the
/// other entries keep their slots and a position among the holes is found in logarithmic time. It
/// is a Fenwick tree: element i counts the filled ones among the Span(i) slots that end at slot i.
class TFilledSlots {
 public:
  std::size_t SlotCount() const { return tree_.size(); }
  void AppendFilled();
  void MarkEmpty(std::size_t slot);
  /// The filled slot that has `position` filled slots before it; SlotCount() when there is none.
  std::size_t SlotAt(int position) const;
  /// The number of filled slots before `slot`.
  int CountBefore(std::size_t slot) const;
  void Clear() { tree_.clear(); }

 private:
  static std::size_t Span(std::size_t i) { return (i + 1) & ~i; }

  std::vector<int> tree_;
};
