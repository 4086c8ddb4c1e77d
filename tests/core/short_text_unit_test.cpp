/*
 * Each text goes through construction, copy, move and assignment, over targets of each length, and
 * must come out unchanged.
 */
#include "core/short_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

/// Texts on both sides of what stands in place keep their characters through copies, moves and
/// assignments in every direction.
TEST(ShortText, KeepsTextsInPlaceAndOnTheHeapThroughCopiesAndMoves) {
  // Lengths 14, 15 and 16 differ by one character each, so that a terminator left out of the count
  // would show.
  const std::vector<std::string> texts = {"",
                                          "a",
                                          std::string(14, 'b'),
                                          std::string(15, 'c'),
                                          std::string(16, 'd'),
                                          std::string(40, 'e')};
  for (const std::string& text : texts) {
    TShortText original(text);
    EXPECT_EQ(original.View(), text);
    EXPECT_EQ(std::string(original.c_str()), text);
    TShortText copy = original;
    TShortText moved = std::move(original);
    EXPECT_EQ(copy.View(), text);
    EXPECT_EQ(moved.View(), text);
    for (const std::string& other : texts) {
      TShortText assigned(other);
      assigned = copy;
      EXPECT_EQ(assigned.View(), text) << other;
      TShortText taken(other);
      taken = std::move(assigned);
      EXPECT_EQ(taken.View(), text) << other;
      // Assigns the object to itself through an alias. An assignment that freed the old text
      // before copying would read freed memory for a text on the heap.
      const TShortText& same = taken;
      taken = same;
      EXPECT_EQ(taken.View(), text) << other;
    }
  }
}

}  // namespace
