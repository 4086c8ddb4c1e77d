// Classes of characters, whatever the locale.
#pragma once

#include <algorithm>
#include <string_view>

namespace kit {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline bool IsAsciiLetter(char c) { return LowerAscii(c) >= 'a' && LowerAscii(c) <= 'z'; }
/// The value of a decimal digit, and 10 or more for any other character.
inline unsigned DigitValue(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }
inline bool IsAsciiDigit(char c) { return DigitValue(c) < 10; }

/// Whether two texts are equal but for the case of ASCII letters.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

}  // namespace kit
