#include "kit/id_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every place of ids long and short, where a word of eight or the bytes behind the last word would
// be read, and every kind of byte there.
TEST(UsableId, HasNoBlankAndNoSlashWherever) {
  const struct {
    std::string text;
    bool is_usable;
  } kBytes[] = {
      {" ", false}, {"\t", false}, {"\n", false}, {"\r", false},  {"/", false}, {"-", true},
      {".", true},  {"0", true},   {"#", true},   {"\x01", true}, {"z", true},  {"\xC3\xA9", true},
  };
  for (std::size_t size = 0; size <= 20; ++size) {
    EXPECT_TRUE(kit::IsUsableId(std::string(size, 'a'))) << size;
    for (std::size_t at = 0; at < size; ++at) {
      for (const auto& [text, is_usable] : kBytes) {
        std::string id(size, 'a');
        id.replace(at, 1, text);
        EXPECT_EQ(kit::IsUsableId(id), is_usable) << size << " " << at << " " << id;
      }
    }
  }
}

}  // namespace
