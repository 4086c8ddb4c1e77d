/*
 * Checks the conversions between numbers and text, the splitting of text, the reading of
 * attributes and the tolerant comparison of floats. The tests of number text run twice, the second
 * time under a locale with a decimal comma, so that a conversion which takes its decimal sign from
 * the locale fails. The other tests run once and share nothing but constants.
 */
#include "core/text.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/extra_plugin.h"
#include "kit/document.h"
#include "kit/xml/tree.h"
#include "tests/support/comma_locale.h"

namespace {

using testing::ElementsAre;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
/// A NaN that carries a payload, as some arithmetic leaves one.
constexpr float kOtherNaN = std::bit_cast<float>(0x7fc00123u);

/// Runs each test in the "C" locale, and in one with a decimal comma.
class NumberText : public testing::TestWithParam<bool> {
 protected:
  NumberText() {
    if (GetParam()) locale_.emplace();
  }

 private:
  std::optional<support::CommaLocale> locale_;
};
INSTANTIATE_TEST_SUITE_P(CommaLocale, NumberText, testing::Bool());

TEST_P(NumberText, IsWrittenInGeneralNotation) {
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(DoubleToString(3), "3");
  EXPECT_EQ(DoubleToString(-1234.5), "-1234.5");
  // Seventeen significant digits are enough to give back the same double, hence the tail on 0.1.
  EXPECT_EQ(DoubleToString(0.1), "0.10000000000000001");
  EXPECT_EQ(DoubleToString(1e-7), "9.9999999999999995e-08");
  EXPECT_EQ(DoubleToString(1e17), "1e+17");
  // As the schema spells them.
  EXPECT_EQ(DoubleToString(kInfinity) + DoubleToString(-kInfinity) + FloatToString(kNaN),
            "INF-INFNaN");
  // Matrices are written with six significant digits: 1234567 becomes 1.23457e+06, while 123456
  // still fits. A space follows each number, the last one too.
  const float matrix[16] = {1, -0.5f, 1.0f / 3, 1234567, 123456, 1e-5f};
  EXPECT_EQ(MatrixToString(matrix),
            "1 -0.5 0.333333 1.23457e+06 123456 1e-05 0 0 0 0 0 0 0 0 0 0 ");
}

TEST_P(NumberText, IsReadFromTheStartOfAText) {
  // A text that starts with no number gives 0, and reading stops at the first character that
  // doesn't fit: "1,5" gives 1 under a decimal comma too, and "0x10" gives 0 as the x ends the
  // number. Too large a value becomes an infinity, too small a one 0.
  const std::pair<const char*, double> cases[] = {{nullptr, 0},
                                                  {"", 0},
                                                  {"  ", 0},
                                                  {"abc", 0},
                                                  {"nancy", 0},
                                                  {"+-1", 0},
                                                  {"0x10", 0},
                                                  {"1,5", 1},
                                                  {"+.5", .5},
                                                  {"\t\n 12.5abc", 12.5},
                                                  {"-3e2", -300},
                                                  {"1e-999", 0},
                                                  {"1e999", kInfinity},
                                                  {"-1e999", -kInfinity}};
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(StringToDouble(text), value) << TextOrEmpty(text);
  }
  for (const double value : {0.1, -1e-300, 5e-324, 1.7976931348623157e308, -kInfinity}) {
    EXPECT_EQ(StringToDouble(DoubleToString(value).c_str()), value);
  }
  EXPECT_TRUE(std::isnan(StringToDouble(DoubleToString(kNaN).c_str())));
}

TEST_P(NumberText, FillsAMatrixUpToTheFirstBadNumber) {
  const auto read = [](const char* text, std::vector<float> expected) {
    // A matrix has sixteen numbers; the seventeenth place is a guard against writing past them.
    // Places that must stay untouched keep -1, so "1 2 x 4" leaves 1, 2 and fifteen times -1.
    std::vector<float> matrix(17, -1);
    StringToMatrix(text, matrix.data());
    expected.resize(17, -1);
    EXPECT_EQ(matrix, expected) << TextOrEmpty(text);
  };
  read(nullptr, {});
  read("1.5\n2  3", {1.5f, 2, 3});
  read("1 2 x 4", {1, 2});
  read("7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7", std::vector<float>(16, 7));
}

TEST(Text, TruncateToIntIsDefinedForEveryValue) {
  // A plain cast to int is undefined for NaN and for values out of range, so 3e9 is clamped to
  // INT_MAX and NaN becomes 0.
  const std::pair<double, int> cases[] = {{2.9, 2},        {-2.9, -2},           {3e9, INT_MAX},
                                          {-3e9, INT_MIN}, {kInfinity, INT_MAX}, {kNaN, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(TruncateToInt(value), expected) << value;
}

TEST(Text, SplitAppendsTokensAndKeepsNonAsciiBytesInside) {
  TArray<std::string> tokens;
  // The result counts the tokens of this call, not those in the array, which grows to five. The
  // byte 0x01 separates as a space does.
  EXPECT_EQ(SplitOnWhitespace("  a\tb \x01 c ", tokens), 3);
  EXPECT_EQ(SplitOnWhitespace("", tokens), 0);
  // Bytes from 0x80 up are negative where char is signed, so a bare comparison with the space
  // would split at them.
  EXPECT_EQ(SplitOnWhitespace("t\xC3\xAAte \x80x\xFF", tokens), 2);
  EXPECT_THAT(std::vector(tokens.begin(), tokens.end()),
              ElementsAre("a", "b", "c", "t\xC3\xAAte", "\x80x\xFF"));
}

TEST(Text, AttributesAreReplacedAndReadByTheirExactName) {
  TExtraPlugin plugin;
  FCDocument document(plugin);
  FUTree tree(document);
  FCDENode* node = &tree.NewNode("element");

  const std::pair<const char*, bool> flags[] = {{"YES", true}, {"True", true},   {"1", false},
                                                {"no", false}, {" true", false}, {"yes", true}};
  for (const auto& [text, expected] : flags) {
    AddExtraAttribute(node, "flag", text);
    bool flag = !expected;
    ReadBoolAttribute(node, "flag", flag);
    EXPECT_EQ(flag, expected) << text;
  }
  EXPECT_EQ(node->GetAttributes().size(), 1);

  // The stored flag is "yes" by now, so false shows that "Flag" did not match it. A missing
  // attribute overwrites the variable rather than leaving it.
  bool flag = true;
  double number = 1;
  ReadBoolAttribute(node, "Flag", flag);
  ReadDoubleAttribute(node, "missing", number);
  EXPECT_FALSE(flag);
  EXPECT_EQ(number, 0);
  EXPECT_STREQ(GetAttributeText(node, "missing"), "");
}

TEST(Text, NearlyEqualIsAbsoluteBelowTwoAndRelativeFromThere) {
  // The distance between neighbouring floats from 4 up to 8, which is 2^-21. So 127 steps, about
  // 6.06e-5, still count as equal, and 128 steps, exactly 2^-14 or about 6.10e-5, do not.
  const float step = std::nextafter(4.0f, 5.0f) - 4;
  const struct {
    float a, b;
    bool equal;
  } cases[] = {{1, 1.000005f, true},
               {1, 1.00002f, false},
               {0, -0.0f, true},
               {1.9999999f, 2, false},
               {100, 100.0001f, true},
               {-3, 3, false},
               {4, 4 + 127 * step, true},
               {4, 4 + 128 * step, false},
               {kNaN, kNaN, true},
               {kNaN, -kNaN, true},
               {kOtherNaN, kNaN, true},
               {kNaN, 1, false},
               {kNaN, std::numeric_limits<float>::infinity(), false}};
  for (const auto& [a, b, equal] : cases) {
    std::array<float, 16> first{}, second{};
    // The last place of the matrix, so that a comparison that stops early is caught. The single
    // floats are compared in the other order, b before a.
    first.back() = a;
    second.back() = b;
    EXPECT_EQ(NearlyEqual(b, a), equal) << a << " and " << b;
    EXPECT_EQ(MatricesNearlyEqual(first.data(), second.data()), equal) << a << " and " << b;
  }
}

}  // namespace
