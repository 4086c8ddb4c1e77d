#include "core/filled_slots.h"

#include <bit>

void TFilledSlots::AppendFilled() {
  const std::size_t slot = tree_.size();
  int filled = 1;
  for (std::size_t back = 1; back < Span(slot); back *= 2) filled += tree_[slot - back];
  tree_.push_back(filled);
}

void TFilledSlots::MarkEmpty(std::size_t slot) {
  for (; slot < tree_.size(); slot += Span(slot)) --tree_[slot];
}

std::size_t TFilledSlots::SlotAt(int position) const {
  std::size_t slot = 0;
  for (std::size_t span = std::bit_floor(tree_.size()); span > 0; span /= 2) {
    if (slot + span <= tree_.size() && tree_[slot + span - 1] <= position) {
      position -= tree_[slot + span - 1];
      slot += span;
    }
  }
  return slot;
}

int TFilledSlots::CountBefore(std::size_t slot) const {
  int count = 0;
  for (; slot > 0; slot -= Span(slot - 1)) count += tree_[slot - 1];
  return count;
}
