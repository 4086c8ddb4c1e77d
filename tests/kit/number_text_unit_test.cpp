// Reading floats, which must give the float nearest to what the text says, whatever its form.
#include "kit/xml/number_text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

namespace {

/// What ParseNumber makes of `text`: the bits of the float, and how far it read.
std::pair<std::uint32_t, std::ptrdiff_t> Parse(const std::string& text) {
  float value = 0;
  const char* const stop = kit::ParseNumber(text.data(), text.data() + text.size(), value);
  return {std::bit_cast<std::uint32_t>(value), stop - text.data()};
}

/// What the standard library makes of it.
std::pair<std::uint32_t, std::ptrdiff_t> Expected(const std::string& text) {
  float value = 0;
  const char* const stop = std::from_chars(text.data(), text.data() + text.size(), value).ptr;
  return {std::bit_cast<std::uint32_t>(value), stop - text.data()};
}

TEST(FloatText, IsReadAsTheNearestFloat) {
  // The first are as near as a double can be to halfway between two floats, but not halfway.
  const char* const cases[] = {"56.35079765319824",
                               "23.55592441558838",
                               "0.1230650432407856",
                               "16777217",
                               "16777219",
                               "-0",
                               "-.5",
                               "5.",
                               "0.0000000000000000000000000000000000000117549435",
                               "0.0000000000000000000000000000000000000000000014",
                               "9007199254740993",
                               "340282346638528859811704183484516925440",
                               "1.17549435e-38",
                               "1.5E3x",
                               "1.5e",
                               "0x1A",
                               "1.#INF",
                               "-",
                               "."};
  for (const std::string text : cases) EXPECT_EQ(Parse(text), Expected(text)) << text;

  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> bits(0x1E000000, 0x7F000000);  // 1e-21 to 1.7e38
  for (int i = 0; i < 200000; ++i) {
    char text[64];
    const float value = std::bit_cast<float>(bits(random)) * (i % 2 ? 1 : -1);
    const auto format = i % 3 ? std::chars_format::fixed : std::chars_format::general;
    const char* const end = i % 5 ? std::to_chars(text, text + 64, value, format, i % 21).ptr
                                  : std::to_chars(text, text + 64, value, format).ptr;
    const std::string written(text, end - text);
    ASSERT_EQ(Parse(written), Expected(written)) << written;
  }
}

TEST(FloatText, IsReadTheSameWayInAnyRoundingMode) {
  for (const std::string text : {"0.1", "-56.35079765319824", "3.4028235e38", "16777219"}) {
    const auto nearest = Parse(text);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      std::fesetround(mode);
      EXPECT_EQ(Parse(text), nearest) << text;
      std::fesetround(FE_TONEAREST);
    }
  }
}

TEST(SizeText, IsReadAsTheNumberThatItsTextStartsWith) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"24", 24},
      {" 007\n", 7},
      {"999999999", 999999999},
      {"1234567890", 1234567890},
      {"12.9", 12},
      {"1e2", 100},
      {"3x", 3},
      {"+5", 5},
      {"-1", 99},
      {"", 99},
      {"x", 99},
      {"99999999999", INT_MAX},
  };
  for (const auto& [text, size] : cases) EXPECT_EQ(kit::ParseSize(text, 99), size) << text;
}

TEST(IndexText, IsReadUpToItsNinthDigitWhereverTheTextEnds) {
  // Digits are read eight bytes at a time where the text has that many left, and one at a time
  // near its end.
  const std::string digits = "907654321098";
  for (std::size_t size = 0; size <= digits.size(); ++size) {
    for (const std::string after : {"", " ", "-", ".5", " 1234567 89"}) {
      const std::string text = digits.substr(0, size) + after;
      int number = 0;
      const char* const stop = kit::ReadFewDigits(text.data(), text.data() + text.size(), number);
      const std::size_t read = std::min<std::size_t>(size, 9);
      EXPECT_EQ(static_cast<std::size_t>(stop - text.data()), read) << text;
      EXPECT_EQ(number, read ? std::stoi(digits.substr(0, read)) : 0) << text;
    }
  }
}

}  // namespace
