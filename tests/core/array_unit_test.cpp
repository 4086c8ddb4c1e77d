/*
 * Pins down how the array grows, clamps its arguments, keeps removed elements and copes with
 * arguments that lie in its own storage. Exact capacities are checked as well as contents, so a
 * change of growth policy fails here even if the elements are right. Most tests build their arrays
 * with Counting and compare them through Items.
 */
#include "core/array.h"

#include <cio/base.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

template <class T>
std::vector<T> Items(const TArray<T>& array) {
  return {array.begin(), array.end()};
}

// Fills the array with 0 to count - 1 through Add, so its capacity shows the effect of `step`.
TArray<int> Counting(int count, int step = 8) {
  TArray<int> array(step);
  for (int i = 0; i < count; ++i) array.Add(i);
  return array;
}

TEST(Array, ReadsAFallbackOutOfRange) {
  TArray<std::string> texts;
  texts.Add("kept");
  texts.Add("removed");
  texts.RemoveRange(1, 1);
  EXPECT_EQ(texts.Get(0), "kept");
  // Index 1 is the slot of the removed text, which must read as empty although the array may still
  // store the old element there.
  for (const int index : {-1, 1, INT_MAX, INT_MIN}) EXPECT_EQ(texts.Get(index), "") << index;
  EXPECT_EQ(TArray<int>().Get(0), 0);
  EXPECT_EQ(TArray<CioSmartPtr<ICioUnknown>>().Get(0).Get(), nullptr);
}

TEST(Array, GrowsByItsStepOrByWhatIsAsked) {
  EXPECT_EQ(Counting(0).Capacity(), 0);
  // With a step of 8 the capacity goes 8, 16, 24 to hold 17 elements. In the next line a step of
  // -4 must still let the array grow, to just the 3 slots it needs.
  EXPECT_EQ(Counting(17).Capacity(), 24);
  EXPECT_EQ(Counting(3, -4).Capacity(), 3);

  const int source[10] = {};
  // The larger of the step and the need decides: 10 elements take 10 slots, 3 take 8. Counts of 0
  // and -1 allocate nothing.
  for (const auto& [appended, capacity] : {std::pair(10, 10), {3, 8}, {0, 0}, {-1, 0}}) {
    TArray<int> array;
    array.Append(appended, source);
    EXPECT_EQ(array.Capacity(), capacity) << appended;
  }
  // Starting from 16 slots, 20 is rounded up to one more step, 24, while 30 exceeds that and is
  // taken as it is. Requests that already fit change nothing.
  for (const auto& [reserved, capacity] : {std::pair(20, 24), {30, 30}, {10, 16}, {-1, 16}}) {
    TArray<int> array = Counting(16);
    EXPECT_TRUE(array.Reserve(reserved, true));
    EXPECT_EQ(array.Capacity(), capacity) << reserved;
    EXPECT_EQ(Items(array), Items(Counting(16)));
  }

  TArray<int> array = Counting(2);
  EXPECT_FALSE(array.Grow(0));
  EXPECT_FALSE(array.Grow(-5));
  EXPECT_TRUE(array.Grow(3));
  // Grow adds to the capacity, not to the count: 8 slots and 3 more make 11, though only 2
  // elements are in use.
  EXPECT_EQ(array.Capacity(), 11);
}

TEST(Array, PushGrowsGeometrically) {
  TArray<int> array(1);
  int growths = 0;
  for (int i = 0; i < 10000; ++i) {
    const int capacity = array.Capacity();
    ASSERT_EQ(array.Push(i), i);
    growths += array.Capacity() != capacity;
  }
  // Doubling from 1 reaches 16384 in 15 growths. Growing by the step of 1 would take 10000.
  EXPECT_LE(growths, 15);
  EXPECT_EQ(Items(array), Items(Counting(10000, 10000)));
}

TEST(Array, InsertAndRemoveClampToTheElements) {
  TArray<int> array = Counting(3);
  array.Insert(-3, 10);
  array.Insert(99, 11);
  array.Insert(2, 12);
  EXPECT_THAT(Items(array), ElementsAre(10, 0, 12, 1, 2, 11));

  // None of these may remove anything: a start at the end, a negative start, which isn't moved to
  // 0, and counts of 0 and -1.
  for (const auto& [start, count] : {std::pair(6, 1), {-1, 2}, {0, 0}, {0, -1}}) {
    array.RemoveRange(start, count);
  }
  array.RemoveRange(1, 2);
  EXPECT_THAT(Items(array), ElementsAre(10, 1, 2, 11));
  // The count must be cut to what is left without computing start + count, which would overflow an
  // int.
  array.RemoveRange(1, INT_MAX);
  EXPECT_THAT(Items(array), ElementsAre(10));
}

TEST(Array, KeepsRemovedElementsUntilTheirSlotsAreReused) {
  const auto first = std::make_shared<int>(), second = std::make_shared<int>();
  {
    TArray<std::shared_ptr<int>> array;
    array.Add(first);
    array.Add(second);
    array.RemoveRange(1, 1);
    // One reference is the local's and one is still in the vacated slot. Clear leaves the slots
    // alone too; only adding null over slot 0 lets go of `first`, and `second` stays until the
    // array is destroyed.
    EXPECT_EQ(second.use_count(), 2);
    array.Clear();
    EXPECT_EQ(first.use_count(), 2);
    array.Add(nullptr);
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 2);
  }
  EXPECT_EQ(second.use_count(), 1);
}

TEST(Array, AssignmentTakesTheElementsAndTheStep) {
  const TArray<int> source = Counting(3, 12);
  TArray<int> target = Counting(5);
  target = source;
  EXPECT_THAT(Items(target), ElementsAre(0, 1, 2));
  while (target.Count() < 9) target.Add(0);
  // The target keeps its 8 slots, since 3 elements fit, but takes over the step of 12. The ninth
  // element therefore grows it to 20.
  EXPECT_EQ(target.Capacity(), 8 + 12);
}

TEST(Array, MayBeGivenItsOwnElements) {
  // The texts are too long to lie within the strings, and each array is full, so it must grow.
  const std::string a(40, 'a'), b(40, 'b');
  // Runs each change on a fresh, full array of two. An argument that refers into the old storage
  // would dangle if that were freed before the element is copied.
  const auto after = [&](auto change) {
    TArray<std::string> array(2);
    array.Add(a);
    array.Add(b);
    change(array);
    return Items(array);
  };
  EXPECT_THAT(after([](auto& x) { x.Add(x.Get(0)); }), ElementsAre(a, b, a));
  EXPECT_THAT(after([](auto& x) { x.Push(x.Get(1)); }), ElementsAre(a, b, b));
  // Besides the growth, the insertion shifts the very element that is being inserted.
  EXPECT_THAT(after([](auto& x) { x.Insert(0, x.Get(1)); }), ElementsAre(b, a, b));
  EXPECT_THAT(after([](auto& x) { x.Append(2, x.Data()); }), ElementsAre(a, b, a, b));
  EXPECT_THAT(after([](auto& x) { x.Push(1, x.Data() + 1); }), ElementsAre(a, b, b));
  // Here source and destination overlap within the same storage, so the element must survive being
  // moved to the front.
  EXPECT_THAT(after([](auto& x) { x.Assign(1, x.Data() + 1); }), ElementsAre(b));
  EXPECT_THAT(after([](auto& x) { x = std::as_const(x); }), ElementsAre(a, b));
}

}  // namespace
