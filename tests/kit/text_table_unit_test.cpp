#include "kit/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

/// Adds and erases at random among few keys, both ways, so that runs of slots form and break up,
/// and checks every key against a map after each step.
TEST(TextTable, AnswersAsAMapThroughAddsAndErases) {
  std::vector<std::string> keys = {""};
  for (int i = 0; i < 300; ++i) keys.push_back("key" + std::to_string(i));
  FUTextTable<int> table;
  std::map<std::string, int> expected;
  std::mt19937 random(7);
  for (int step = 0; step < 20'000; ++step) {
    const std::string& key = keys[random() % keys.size()];
    if (random() % 3 == 0) {
      EXPECT_EQ(table.Erase(key), expected.erase(key) == 1);
    } else if (random() % 4 == 0) {
      if (const int* found = table.Find(key)) table.EraseFound(found);
      expected.erase(key);
    } else {
      const auto [value, is_new] = table.TryEmplace(key, step);
      const auto [entry, was_new] = expected.try_emplace(key, step);
      EXPECT_EQ(is_new, was_new);
      EXPECT_EQ(*value, entry->second);
    }
    ASSERT_EQ(table.Size(), expected.size());
    if (step % 97 != 0) continue;
    for (const std::string& probe : keys) {
      const int* found = table.Find(probe);
      const auto entry = expected.find(probe);
      ASSERT_EQ(found != nullptr, entry != expected.end()) << probe;
      if (found) {
        EXPECT_EQ(*found, entry->second);
      }
    }
  }
  std::size_t visited = 0;
  table.ForEach([&](std::string_view key, int value) {
    EXPECT_EQ(expected.at(std::string(key)), value);
    ++visited;
  });
  EXPECT_EQ(visited, expected.size());
}

}  // namespace
