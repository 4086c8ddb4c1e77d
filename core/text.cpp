/*
 * Converts values to the text of attributes and child elements, and back. The number readers come
 * down to Take, which cuts one number off the front of a view, so that a list is read by calling
 * it until it answers false. Codes are written by name where the table has one and as numbers
 * otherwise, and CodeOfText accepts both. The comparisons at the end allow for floats that lost
 * digits as text.
 */
#include "core/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "kit/xml/element.h"
#include "kit/xml/number_text.h"

namespace {

constexpr int kMatrixSize = 16;

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// FormatNumber answers the end of what it wrote, and the string is built from that range.
std::string WithDigits(double value, int digits) {
  char text[kit::kNumberRoom];
  return {text, kit::FormatNumber(text, value, digits)};
}

// Parses into a local number and changes `text` and `value` only on success, so after a failure
// the caller can still read the same text as something else. What follows the number stays: "3D"
// gives 3 and leaves "D".
template <class Number>
bool Take(std::string_view& text, Number& value) {
  const char* const end = text.data() + text.size();
  const char* const start =
      std::find_if(text.data(), end, [](char c) { return c != ' ' && (c < '\t' || c > '\r'); });
  Number number{};
  const char* const stop = kit::ParseNumber(start, end, number);
  // Nothing was read, as with a blank text. Past this check stop[-1] is a character of the number.
  if (stop == start) return false;
  // A word such as "nancy" or "info" only begins like a number.
  if (IsAsciiLetter(stop[-1]) && stop != end && !IsSeparator(*stop)) return false;
  value = number;
  text = {stop, end};
  return true;
}

}  // namespace

bool SameText(const char* a, const char* b) { return a && b ? std::string_view(a) == b : a == b; }

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), kit::LowerAscii);
  return lower;
}

std::string_view WithoutHash(std::string_view reference) {
  return reference.substr(reference.starts_with('#') ? 1 : 0);
}

std::string WithForwardSlashes(std::string_view path) {
  std::string result(path);
  std::ranges::replace(result, '\\', '/');
  return result;
}

std::string_view NameOfCode(TCodeNames names, int code, std::string_view otherwise) {
  return code >= 0 && code < std::ssize(names) ? names[code] : otherwise;
}

int CodeOfName(TCodeNames names, std::string_view name, int otherwise) {
  for (int code = 0; code < std::ssize(names); ++code) {
    if (EqualsIgnoringCase(names[code], name)) return code;
  }
  return otherwise;
}

// An empty name in the table counts as none, so its code is also written as a number.
std::string CodeText(TCodeNames names, int code) {
  const std::string_view name = NameOfCode(names, code, "");
  return name.empty() ? IntToString(code) : std::string(name);
}

int CodeOfText(TCodeNames names, std::string_view text, int otherwise) {
  std::string_view rest = text;
  // "3D" leaves "D" in `rest`, so the whole text is looked up as a name instead. A number is
  // accepted even beyond the table's end.
  if (int number = 0; TakeNumber(rest, number) && rest.empty()) return number;
  return CodeOfName(names, text, otherwise);
}

std::string IntToString(int value) { return std::to_string(value); }

std::string IntsToString(std::span<const int> values) {
  std::string text;
  char digits[kit::kNumberRoom];
  for (const int value : values) {
    if (!text.empty()) text += ' ';
    text.append(digits, kit::FormatNumber(digits, value) - digits);
  }
  return text;
}

std::string DoubleToString(double value) { return WithDigits(value, 17); }

std::string FloatToString(float value) { return WithDigits(value, 6); }

std::string FloatsToString(std::span<const float> values) {
  std::string text;
  for (const float value : values) text.append(" ").append(FloatToString(value));
  return text;
}

std::string BoolToString(bool value) { return value ? "true" : "false"; }

std::string MatrixToString(const float* matrix) {
  std::string text;
  for (int i = 0; i < kMatrixSize; ++i) text += FloatToString(matrix[i]) + ' ';
  return text;
}

bool TakeNumber(std::string_view& text, int& value) { return Take(text, value); }

bool TakeNumber(std::string_view& text, float& value) { return Take(text, value); }

bool TakeNumber(std::string_view& text, double& value) { return Take(text, value); }

double StringToDouble(const char* text) {
  std::string_view rest = TextOrEmpty(text);
  double value = 0;
  TakeNumber(rest, value);
  return value;
}

// With four values, "1 2 x 4" sets the first two and stops at the x.
void StringToFloats(const char* text, std::span<float> values) {
  std::string_view rest = TextOrEmpty(text);
  for (float& value : values) {
    if (!TakeNumber(rest, value)) return;
  }
}

void StringToMatrix(const char* text, float* matrix) {
  StringToFloats(text, {matrix, kMatrixSize});
}

bool StringToBool(std::string_view text) {
  return EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "yes");
}

int SplitOnWhitespace(std::string_view text, TArray<std::string>& tokens) {
  const int before = tokens.Count();
  for (auto stop = text.begin();;) {
    // Starts where the last token ended. White space at the end finds no start, so no empty token
    // is pushed.
    const auto start = std::find_if_not(stop, text.end(), IsSeparator);
    if (start == text.end()) return tokens.Count() - before;
    stop = std::find_if(start, text.end(), IsSeparator);
    tokens.Push({start, stop});
  }
}

const char* GetAttributeText(const FCDENode* node, std::string_view name) {
  return node->GetAttribute(name);
}

// A missing attribute overwrites `value` with an empty text; likewise the bool reader then gives
// false and the number readers 0.
void ReadStringAttribute(const FCDENode* node, std::string_view name, std::string& value) {
  value = GetAttributeText(node, name);
}

void ReadBoolAttribute(const FCDENode* node, std::string_view name, bool& value) {
  value = StringToBool(GetAttributeText(node, name));
}

void ReadDoubleAttribute(const FCDENode* node, std::string_view name, double& value) {
  value = StringToDouble(GetAttributeText(node, name));
}

void ReadFloatAttribute(const FCDENode* node, std::string_view name, float& value) {
  value = static_cast<float>(StringToDouble(GetAttributeText(node, name)));
}

void ReadCodeAttribute(const FCDENode* node, std::string_view name, TCodeNames names, int otherwise,
                       int& code) {
  const char* text = GetAttributeText(node, name);
  // Checked first, since CodeOfText could replace the caller's code with `otherwise`.
  if (*text) code = CodeOfText(names, text, otherwise);
}

void ReadChildFloats(const FCDENode& parent, std::string_view name, std::span<float> values) {
  if (const FCDENode* child = parent.FindChild(name)) StringToFloats(child->GetText(), values);
}

void AddExtraAttribute(FCDENode* node, std::string_view name, std::string_view value) {
  node->SetAttribute(name, value);
}

bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool NearlyEqual(float a, float b) {
  if (SameNumber(a, b)) return true;
  // The steps below would make a NaN equal only to one of nearly the same bits.
  if (std::isnan(a) || std::isnan(b)) return false;
  // Steps between floats shrink towards zero, so small values are compared by distance instead.
  if (std::fabs(a) < 2 && std::fabs(b) < 2) return std::fabs(a - b) < 1e-5;
  constexpr int kMantissaBits = 23;
  const auto bits_a = std::bit_cast<std::uint32_t>(a);
  const auto bits_b = std::bit_cast<std::uint32_t>(b);
  // The shift leaves sign and exponent, so values of opposite sign or different powers of two are
  // unequal. From 4 to 8 a step is about 4.8e-7: 4 equals 4.00005, some 105 steps away, but not
  // 4.0001, some 210 away.
  return bits_a >> kMantissaBits == bits_b >> kMantissaBits &&
         std::max(bits_a, bits_b) - std::min(bits_a, bits_b) < 128;
}

bool AllNearlyEqual(std::span<const float> a, std::span<const float> b) {
  return std::ranges::equal(a, b, NearlyEqual);
}

bool MatricesNearlyEqual(const float* a, const float* b) {
  return AllNearlyEqual({a, kMatrixSize}, {b, kMatrixSize});
}
