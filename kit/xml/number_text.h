// Numbers as text, whatever the locale.
#pragma once

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kit/xml/ascii.h"
#include "kit/xml/words.h"

namespace kit {

/// Space, line feed, tab or carriage return. One test of a bit, for it is asked of every byte of a
/// list of numbers.
inline bool IsSpace(char c) {
  constexpr std::uint64_t kSpaces = std::uint64_t{1} << ' ' | std::uint64_t{1} << '\n' |
                                    std::uint64_t{1} << '\t' | std::uint64_t{1} << '\r';
  const auto code = static_cast<unsigned char>(c);
  return code <= ' ' && (kSpaces >> code & 1);
}
std::string_view Trim(std::string_view text);
std::vector<std::string_view> SplitWords(std::string_view text);

/// Each reads the longest number at `first` and answers where it ends, which is `first` when there
/// is none. A floating-point number out of range becomes infinite or zero; an int out of range is
/// no number.
const char* ParseNumber(const char* first, const char* last, int& value);
const char* ParseNumber(const char* first, const char* last, float& value);
const char* ParseNumber(const char* first, const char* last, double& value);

/// Whether floating-point operations round to the nearest value, as ParsePlainFloat needs.
inline bool RoundsToNearest() { return std::fegetround() == FE_TONEAREST; }

/// How many of eight bytes of a text, read as a little-endian word, are digits from the first on.
/// With ValueOfDigits it reads a number's digits eight at a time, in the manner of fast_float, for
/// the numbers of a large file have several digits each.
inline int CountDigits(std::uint64_t eight) {
  // The top bit of each byte that isn't a digit, exact up to the first of them.
  const std::uint64_t others =
      ((eight + 0x4646464646464646) | (eight - 0x3030303030303030)) & 0x8080808080808080;
  return others ? std::countr_zero(others) / 8 : 8;
}
/// The value of the first `count` bytes, which are digits; `count` is 1 to 8.
inline std::uint32_t ValueOfDigits(std::uint64_t eight, int count) {
  // Zeros before the digits leave their value alone.
  eight = (eight - 0x3030303030303030) << (64 - 8 * count);
  eight = eight * 10 + (eight >> 8);
  eight = ((eight & 0x000000FF000000FF) * 0x000F424000000064 +
           (eight >> 16 & 0x000000FF000000FF) * 0x0000271000000001) >>
          32;
  return static_cast<std::uint32_t>(eight);
}
/// What the number so far is multiplied by for that many more digits.
inline constexpr std::uint64_t kEightDigitScales[] = {1,      10,      100,      1000,     10000,
                                                      100000, 1000000, 10000000, 100000000};

/// ParseNumber for a float of the most common form, digits with a point and no exponent; null for
/// any other form, which ParseNumber reads the slower way. Lists of numbers are mostly of this
/// form, so it is quick and inline. Floating-point operations must round to nearest.
///
/// Its digits make an int that a double holds exactly, and so does the power of ten, so their
/// quotient is rounded once, and lies among the normal floats. Rounding that double to a float
/// gives the float nearest to the number itself unless the double lies just halfway between two
/// floats, which this leaves to ParseNumber too.
inline const char* ParsePlainFloat(const char* first, const char* last, float& value) {
  const char* at = first;
  const bool is_negative = at != last && *at == '-';
  at += is_negative;
  std::uint64_t digits = 0;
  const auto read_digits = [&](bool many) {
    const char* const start = at;
    if (std::endian::native == std::endian::little && many) {
      // Eight bytes at a time.
      for (std::uint64_t eight;;) {
        if (const std::ptrdiff_t room = last - at; room >= 8) {
          eight = ReadWord<std::uint64_t>(at);
        } else if (room > 0 && last - first >= 8) {
          // The last number of a text: its last eight bytes, less those before `at`, and zeros
          // in their place, which are no digits.
          eight = ReadWord<std::uint64_t>(last - 8);
          eight >>= 8 * (8 - room);
        } else {
          break;
        }
        const int count = CountDigits(eight);
        if (count == 0) break;
        digits = digits * kEightDigitScales[count] + ValueOfDigits(eight, count);
        at += count;
        if (count < 8) return at - start;
      }
    }
    for (unsigned digit; at != last && (digit = DigitValue(*at)) < 10; ++at) {
      digits = digits * 10 + digit;
    }
    return at - start;
  };
  // The whole part of most numbers has a digit or two, their fraction more.
  std::ptrdiff_t count = read_digits(false);
  std::ptrdiff_t decimals = 0;
  if (at != last && *at == '.') {
    ++at;
    count += decimals = read_digits(true);
  }
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                            1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                            1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  // More digits may have overflowed, and a double holds no larger int exactly; up to 15 digits
  // always fit.
  const bool has_few_digits = static_cast<std::size_t>(count - 1) < 15;
  if ((!has_few_digits &&
       (count == 0 || count >= std::ssize(kPowersOfTen) || digits > std::uint64_t{1} << 53)) ||
      (at != last && (*at | 0x20) == 'e')) {
    return nullptr;
  }
  const double quotient = static_cast<double>(digits) / kPowersOfTen[decimals];
  // The bits of the double that a float has no room for.
  constexpr int kExtraBits =
      std::numeric_limits<double>::digits - std::numeric_limits<float>::digits;
  constexpr std::uint64_t kExtraMask = (std::uint64_t{1} << kExtraBits) - 1;
  const std::uint64_t extra = std::bit_cast<std::uint64_t>(quotient) & kExtraMask;
  if (extra == (kExtraMask + 1) / 2) return nullptr;
  value = static_cast<float>(is_negative ? -quotient : quotient);
  return at;
}

/// The numbers of a text, up to the first word that isn't one.
std::vector<float> ParseFloats(std::string_view text);
/// A count, offset or stride of a file; `otherwise` when the text isn't a number or is negative.
std::size_t ParseSize(std::string_view text, std::size_t otherwise);

/// Reads the digits from `at` on, up to nine of them, too few to overflow, onto the end of
/// `number`. Answers where they stop. Nearly every count and index of a file is such a number.
template <class Int>
const char* ReadFewDigits(const char* at, const char* end, Int& number) {
  const char* const limit = at + std::min<std::ptrdiff_t>(end - at, 9);
  if (std::endian::native == std::endian::little && end - at >= 8) {
    // The indices of a large mesh have several digits each.
    const std::uint64_t eight = ReadWord<std::uint64_t>(at);
    const int count = CountDigits(eight);
    if (count == 0) return at;
    number = static_cast<Int>(number * static_cast<Int>(kEightDigitScales[count]) +
                              static_cast<Int>(ValueOfDigits(eight, count)));
    at += count;
    if (count < 8) return at;
  }
  for (unsigned digit; at != limit && (digit = DigitValue(*at)) < 10; ++at) {
    number = number * 10 + static_cast<Int>(digit);
  }
  return at;
}
/// Rounds toward zero. Values beyond an int's range give its limits, and NaN gives 0.
int TruncateToInt(double value);

/// Room enough for any number that FormatNumber writes.
inline constexpr std::size_t kNumberRoom = 32;
/// Each writes the fewest digits that read back to the same value, and answers where they end.
char* FormatNumber(char* out, int value);
char* FormatNumber(char* out, float value);
std::string FloatText(float value);
/// Writes that many significant digits, at most 17, in the notation of printf's %g, and answers
/// where they end.
char* FormatNumber(char* out, double value, int digits);

}  // namespace kit
