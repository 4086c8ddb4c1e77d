/*
 * Keeps a bit per slot, and over the words of bits a Fenwick tree of how many are set, so that
 * positions among the filled slots turn into slots and back without a scan of all words. Emptying
 * a slot leaves the numbers of the others alone.
 */
#include "core/filled_slots.h"

#include <bit>

void TFilledSlots::AppendFilled() {
  const std::size_t word = slot_count_ / kBits;
  if (word == words_.size()) {
    words_.push_back(0);
    int filled = 0;
    // Element 3 covers words 0 to 3, so it starts as tree_[2] plus tree_[1].
    for (std::size_t back = 1; back < Span(word); back *= 2) filled += tree_[word - back];
    tree_.push_back(filled);
  }
  words_[word] |= std::uint64_t{1} << slot_count_ % kBits;
  ++tree_[word];  // No element after the last word's covers it.
  ++slot_count_;
}

// The slot must be filled, since the counts drop whatever its bit was.
void TFilledSlots::MarkEmpty(std::size_t slot) {
  words_[slot / kBits] &= ~(std::uint64_t{1} << slot % kBits);
  for (std::size_t word = slot / kBits; word < tree_.size(); word += Span(word)) --tree_[word];
}

std::size_t TFilledSlots::SlotAt(int position) const {
  std::size_t word = 0;
  // With 3 and 5 slots filled in two words, position 4 skips the first word and becomes 1, the
  // second filled slot of the next.
  for (std::size_t span = std::bit_floor(tree_.size()); span > 0; span /= 2) {
    if (word + span <= tree_.size() && tree_[word + span - 1] <= position) {
      position -= tree_[word + span - 1];
      word += span;
    }
  }
  if (word == words_.size()) return slot_count_;
  std::uint64_t bits = words_[word];
  for (; position > 0; --position) bits &= bits - 1;
  return word * kBits + static_cast<std::size_t>(std::countr_zero(bits));
}

std::size_t TFilledSlots::NextFilled(std::size_t slot) const {
  if (slot >= slot_count_) return slot_count_;
  std::size_t word = slot / kBits;
  std::uint64_t bits = words_[word] & ~std::uint64_t{0} << slot % kBits;
  while (bits == 0) {
    if (++word == words_.size()) return slot_count_;
    bits = words_[word];
  }
  return word * kBits + static_cast<std::size_t>(std::countr_zero(bits));
}

int TFilledSlots::CountBefore(std::size_t slot) const {
  const std::uint64_t below = (std::uint64_t{1} << slot % kBits) - 1;
  // When the last word is full, slot_count_ itself lies in a word that doesn't exist yet.
  int count = slot / kBits < words_.size() ? std::popcount(words_[slot / kBits] & below) : 0;
  for (std::size_t word = slot / kBits; word > 0; word -= Span(word - 1)) count += tree_[word - 1];
  return count;
}

void TFilledSlots::Clear() {
  words_.clear();
  tree_.clear();
  slot_count_ = 0;
}
