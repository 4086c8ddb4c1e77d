#include "core/filled_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

/// Enough slots for many levels of counts, emptied in any order and appended to on the way, are
/// counted and found as a plain walk over them counts and finds them, at every slot and position.
TEST(FilledSlots, CountAndFindAsAWalkDoesWhileEmptiedInAnyOrder) {
  TFilledSlots slots;
  std::vector<char> filled;
  std::vector<std::size_t> to_empty;
  std::mt19937 random(3);
  const auto append = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      slots.AppendFilled();
      to_empty.push_back(filled.size());
      filled.push_back(1);
    }
    std::ranges::shuffle(to_empty, random);
  };
  const auto empty = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      slots.MarkEmpty(to_empty.back());
      filled[to_empty.back()] = 0;
      to_empty.pop_back();
    }
  };
  // Each answer for every slot and every position, against the walk's.
  const auto check = [&] {
    const std::size_t size = filled.size();
    ASSERT_EQ(slots.SlotCount(), size);
    std::vector<char> told(size);
    std::vector<int> before(size + 1), counted(size + 1);
    std::vector<std::size_t> in_order;
    for (std::size_t slot = 0; slot <= size; ++slot) {
      before[slot] = static_cast<int>(in_order.size());
      counted[slot] = slots.CountBefore(slot);
      if (slot == size) break;
      told[slot] = slots.IsFilled(slot);
      if (filled[slot]) in_order.push_back(slot);
    }
    in_order.push_back(size);
    std::vector<std::size_t> found(in_order.size()), stepped;
    for (std::size_t i = 0; i < found.size(); ++i) found[i] = slots.SlotAt(static_cast<int>(i));
    for (std::size_t slot = slots.NextFilled(0); stepped.size() <= size;
         slot = slots.NextFilled(slot + 1)) {
      stepped.push_back(slot);
      if (slot == size) break;
    }
    ASSERT_EQ(told, filled);
    ASSERT_EQ(counted, before);
    ASSERT_EQ(found, in_order);
    ASSERT_EQ(stepped, in_order);
  };

  check();
  append(300'000);
  empty(150'000);
  check();
  append(300'000);
  check();
  for (const std::size_t left : {20'000, 1, 0}) {
    empty(to_empty.size() - left);
    check();
  }
  slots.Clear();
  filled.clear();
  append(5000);
  empty(10);
  check();
}

}  // namespace
