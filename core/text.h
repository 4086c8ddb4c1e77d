// How the host's data becomes the text of an <extra>, and back. Nothing here heeds the locale.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/array.h"
#include "kit/xml/ascii.h"
#include "kit/xml/number_text.h"

class FCDENode;

using kit::EqualsIgnoringCase;
using kit::IsAsciiLetter;
using kit::TruncateToInt;

/// A text that may be null, as one that is empty then.
inline std::string_view TextOrEmpty(const char* text) { return text ? text : ""; }
/// Whether two texts are equal byte for byte. A null text equals only another.
bool SameText(const char* a, const char* b);
std::string ToLowerAscii(std::string_view text);
/// The id in a reference: the text without one leading "#".
std::string_view WithoutHash(std::string_view reference);
/// The path with "/" in place of every "\".
std::string WithForwardSlashes(std::string_view path);

/// The names that a file has for the codes 0, 1, 2 and so on.
using TCodeNames = std::span<const std::string_view>;
std::string_view NameOfCode(TCodeNames names, int code, std::string_view otherwise);
/// Names are matched in any case.
int CodeOfName(TCodeNames names, std::string_view name, int otherwise);
/// The name of a code, or else its number, so that a code without a name comes back from a file.
std::string CodeText(TCodeNames names, int code);
/// Reads what CodeText wrote: a whole number as itself, a name by CodeOfName. Any other text gives
/// `otherwise`, such as the "Unknown" by which earlier versions wrote a code without a name.
int CodeOfText(TCodeNames names, std::string_view text, int otherwise);

std::string IntToString(int value);
/// With one space between each two.
std::string IntsToString(std::span<const int> values);
/// With 17 significant digits, which every double survives.
std::string DoubleToString(double value);
/// With 6 significant digits.
std::string FloatToString(float value);
/// Numbers of 6 significant digits, each behind a space.
std::string FloatsToString(std::span<const float> values);
std::string BoolToString(bool value);
/// 16 numbers of 6 significant digits, each followed by a space.
std::string MatrixToString(const float* matrix);

/// Each skips white space, takes one decimal number off the front of `text` and answers true; or
/// answers false and leaves `value` alone. The floating-point ones also know "INF", "-INF" and
/// "NaN" as whole words, in any case, since they are written.
bool TakeNumber(std::string_view& text, int& value);
bool TakeNumber(std::string_view& text, float& value);
bool TakeNumber(std::string_view& text, double& value);

/// Appends the numbers of a text to `list`, up to the first that can't be read.
template <class Number>
void AppendNumbers(std::string_view text, TArray<Number>& list) {
  for (Number number{}; TakeNumber(text, number);) list.Push(number);
}

/// The number that the text begins with; 0 when there is none, or the text is null.
double StringToDouble(const char* text);
/// Fills `values` up to the first number that can't be read; the others keep what they hold.
void StringToFloats(const char* text, std::span<float> values);
void StringToMatrix(const char* text, float* matrix);
/// Whether the text is "true" or "yes", in any case.
bool StringToBool(std::string_view text);

/// Appends the tokens between bytes 0 to 32, and answers how many there were.
int SplitOnWhitespace(std::string_view text, TArray<std::string>& tokens);

/// The attribute's value, which lives as long as the node; empty when there is none.
const char* GetAttributeText(const FCDENode* node, std::string_view name);
void ReadStringAttribute(const FCDENode* node, std::string_view name, std::string& value);
void ReadBoolAttribute(const FCDENode* node, std::string_view name, bool& value);
void ReadDoubleAttribute(const FCDENode* node, std::string_view name, double& value);
void ReadFloatAttribute(const FCDENode* node, std::string_view name, float& value);
/// CodeOfText of the attribute. One that is missing or empty leaves the code as it is.
void ReadCodeAttribute(const FCDENode* node, std::string_view name, TCodeNames names, int otherwise,
                       int& code);
/// StringToFloats of the text of the first child of that name, when there is one.
void ReadChildFloats(const FCDENode& parent, std::string_view name, std::span<float> values);
/// Replaces the attribute's value, or appends the attribute.
void AddExtraAttribute(FCDENode* node, std::string_view name, std::string_view value);

/// Exactly equal, where NaN also equals NaN, so that an object equals itself whatever numbers a
/// file gave it. A float is taken as the double it is.
bool SameNumber(double a, double b);
/// The same by SameNumber, or within 1e-5 for magnitudes below 2, or otherwise within 127 steps of
/// the same power of two. Every comparison with a tolerance goes through this one.
bool NearlyEqual(float a, float b);
bool AllNearlyEqual(std::span<const float> a, std::span<const float> b);
bool MatricesNearlyEqual(const float* a, const float* b);
