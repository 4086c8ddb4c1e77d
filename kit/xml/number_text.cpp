/*
 * Turns text into numbers and back through pointers into the caller's characters. Parsing reports
 * failure by returning its start, so a caller compares the result with the start to see whether
 * anything was read, and with the end to see whether all of it was. Floats try the inline
 * ParsePlainFloat first and fall back on fast_float, while ints go through std::from_chars.
 * Formatting needs kNumberRoom characters at `out` and writes no terminating null.
 */
#include "kit/xml/number_text.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>

namespace kit {
namespace {

// from_chars knows no plus sign.
const char* SkipPlus(const char* first, const char* last) {
  // "+5" is read from the 5 on, but "+-5" keeps its plus and so is refused, where skipping it
  // would give -5.
  return last - first > 1 && first[0] == '+' && first[1] != '-' ? first + 1 : first;
}

// fast_float is quicker than std::from_chars, and rounds what is out of range to infinity or zero.
template <class Real>
const char* ParseReal(const char* first, const char* last, Real& value) {
  const char* const start = SkipPlus(first, last);
  if constexpr (std::is_same_v<Real, float>) {
    const char* const stop = RoundsToNearest() ? ParsePlainFloat(start, last, value) : nullptr;
    if (stop) return stop;
  }
  const char* const stop = fast_float::from_chars(start, last, value).ptr;
  // Answers `first` and not `start`: for "+x" they differ by the plus, and a caller would take
  // `start` for progress.
  return stop == start ? first : stop;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The words are views into `text`, so its characters must outlive them. Runs of spaces give no
// empty words.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  for (auto stop = text.begin();;) {
    const auto start = std::find_if_not(stop, text.end(), IsSpace);
    if (start == text.end()) return words;
    stop = std::find_if(start, text.end(), IsSpace);
    words.emplace_back(start, stop);
  }
}

const char* ParseNumber(const char* first, const char* last, int& value) {
  const auto [stop, error] = std::from_chars(SkipPlus(first, last), last, value);
  // For an int out of range from_chars still moves past the digits, so the error decides and not
  // the pointer.
  return error == std::errc() ? stop : first;
}

const char* ParseNumber(const char* first, const char* last, float& value) {
  return ParseReal(first, last, value);
}

const char* ParseNumber(const char* first, const char* last, double& value) {
  return ParseReal(first, last, value);
}

std::vector<float> ParseFloats(std::string_view text) {
  std::vector<float> numbers;
  for (const std::string_view word : SplitWords(text)) {
    float number = 0;
    if (ParseNumber(word.data(), word.data() + word.size(), number) == word.data()) break;
    numbers.push_back(number);
  }
  return numbers;
}

std::size_t ParseSize(std::string_view text, std::size_t otherwise) {
  text = Trim(text);
  // Nearly every count is a few digits alone.
  const char* const end = text.data() + text.size();
  // ReadFewDigits stops after nine digits, so "1234567890" doesn't reach the end and takes the
  // slower way below, as "2.0" does.
  if (std::size_t size = 0; !text.empty() && ReadFewDigits(text.data(), end, size) == end) {
    return size;
  }
  // Stays -1 when nothing can be read, which then gives `otherwise`, as NaN does because it fails
  // the comparison. "2.0" gives 2, and "1e12" gives INT_MAX.
  double value = -1;
  ParseNumber(text.data(), text.data() + text.size(), value);
  return value >= 0 ? static_cast<std::size_t>(TruncateToInt(value)) : otherwise;
}

int TruncateToInt(double value) {
  // NaN is sorted out first, since clamp would pass it on and casting it to int is undefined. The
  // clamp keeps the cast in range: 3e9 becomes 2147483647.
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

char* FormatNumber(char* out, int value) {
  return std::to_chars(out, out + kNumberRoom, value).ptr;
}

char* FormatNumber(char* out, float value) {
  if (std::isfinite(value)) return std::to_chars(out, out + kNumberRoom, value).ptr;
  // The digit count has no effect here, as only the words for NaN and the infinities are left.
  return FormatNumber(out, value, 1);
}

char* FormatNumber(char* out, double value, int digits) {
  if (std::isfinite(value)) {
    return std::to_chars(out, out + kNumberRoom, value, std::chars_format::general, digits).ptr;
  }
  // The words that the schema's float and double types have for these; ParseNumber reads them.
  const std::string_view word = std::isnan(value) ? "NaN" : value < 0 ? "-INF" : "INF";
  return std::ranges::copy(word, out).out;
}

std::string FloatText(float value) {
  char text[kNumberRoom];
  return {text, FormatNumber(text, value)};
}

}  // namespace kit
