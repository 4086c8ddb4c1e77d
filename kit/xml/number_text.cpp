#include "kit/xml/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace kit {
namespace {

// from_chars knows no plus sign.
const char* SkipPlus(const char* first, const char* last) {
  return last - first > 1 && first[0] == '+' && first[1] != '-' ? first + 1 : first;
}

/// What a well-formed number stands for that is too large or too small for its type.
template <class Real>
Real BeyondRange(std::string_view number) {
  const std::string_view digits = number.substr(0, number.find_first_of("eE"));
  double exponent = 0;
  if (digits.size() < number.size()) {
    ParseNumber(number.data() + digits.size() + 1, number.data() + number.size(), exponent);
  }
  const auto point = static_cast<double>(std::min(digits.find('.'), digits.size()));
  const auto leading = static_cast<double>(digits.find_first_not_of("-0."));
  const Real magnitude = point - leading + exponent > 0 ? std::numeric_limits<Real>::infinity() : 0;
  return number.front() == '-' ? -magnitude : magnitude;
}

template <class Real>
const char* ParseReal(const char* first, const char* last, Real& value) {
  const char* const start = SkipPlus(first, last);
  const auto [stop, error] = std::from_chars(start, last, value);
  if (error == std::errc::result_out_of_range) value = BeyondRange<Real>({start, stop});
  return stop == start ? first : stop;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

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
  double value = -1;
  ParseNumber(text.data(), text.data() + text.size(), value);
  return value >= 0 ? static_cast<std::size_t>(TruncateToInt(value)) : otherwise;
}

int TruncateToInt(double value) {
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

char* FormatNumber(char* out, int value) {
  return std::to_chars(out, out + kNumberRoom, value).ptr;
}

char* FormatNumber(char* out, float value) {
  if (std::isfinite(value)) return std::to_chars(out, out + kNumberRoom, value).ptr;
  const std::string_view word = std::isnan(value) ? "NaN" : value < 0 ? "-INF" : "INF";
  return std::ranges::copy(word, out).out;
}

std::string FloatText(float value) {
  char text[kNumberRoom];
  return {text, FormatNumber(text, value)};
}

}  // namespace kit
