// Numbers as text, whatever the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
std::string_view Trim(std::string_view text);
std::vector<std::string_view> SplitWords(std::string_view text);

/// Each reads the longest number at `first` and answers where it ends, which is `first` when there
/// is none. A floating-point number out of range becomes infinite or zero; an int out of range is
/// no number.
const char* ParseNumber(const char* first, const char* last, int& value);
const char* ParseNumber(const char* first, const char* last, float& value);
const char* ParseNumber(const char* first, const char* last, double& value);

/// The numbers of a text, up to the first word that isn't one.
std::vector<float> ParseFloats(std::string_view text);
/// A count, offset or stride of a file; `otherwise` when the text isn't a number or is negative.
std::size_t ParseSize(std::string_view text, std::size_t otherwise);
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
