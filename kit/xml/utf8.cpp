/*
 * Turns UTF-8 into characters and back, one at a time, and checks text against what XML allows.
 * TakeCharacter takes at least one byte whatever it finds, so the loops over it end. A byte beyond
 * ASCII that begins no valid sequence comes out as a character of its own, which ToUtf8 writes as
 * UTF-8 and IsXmlText refuses.
 */
#include "kit/xml/utf8.h"

#include <bit>

namespace kit {
namespace {

// The least character that needs a sequence of each length.
constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

char32_t TakeCharacter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  // 0xE2 starts with three ones, the length of its sequence. ASCII has none and a continuation
  // byte one, so both are taken alone below.
  const auto length = static_cast<std::size_t>(std::countl_one(lead));
  if (length >= 2 && length <= 4 && length <= text.size()) {
    char32_t character = lead & (0x7F >> length);
    std::size_t taken = 1;
    for (; taken < length && (text[taken] & 0xC0) == 0x80; ++taken) {
      character = character << 6 | (text[taken] & 0x3F);
    }
    const bool is_surrogate = character >= 0xD800 && character <= 0xDFFF;
    // The least character refuses overlong forms: 0xC0 0x80 would give 0, below the 0x80 that two
    // bytes start at.
    if (taken == length && character >= kLeastOfLength[length] && character <= 0x10FFFF &&
        !is_surrogate) {
      text.remove_prefix(length);
      return character;
    }
  }
  text.remove_prefix(1);
  return lead;
}

void AppendUtf8(std::string& text, char32_t character) {
  if (character < 0x80) return text.push_back(static_cast<char>(character));
  int length = 4;
  while (character < kLeastOfLength[length]) --length;
  // For U+20AC the length is 3, and 0xFF00 >> 3 is 0x1FE0, whose low byte 0xE0 marks the lead. The
  // bytes are E2 82 AC.
  const char32_t lead = 0xFF00 >> length;
  text += static_cast<char>(lead | character >> 6 * --length);
  while (length > 0) text += static_cast<char>(0x80 | (character >> 6 * --length & 0x3F));
}

std::string ToUtf8(std::string_view text) {
  std::string result;
  while (!text.empty()) AppendUtf8(result, TakeCharacter(text));
  return result;
}

bool IsXmlCharacter(char32_t character) {
  if (character < ' ') return character == '\t' || character == '\n' || character == '\r';
  return character != 0xFFFE && character != 0xFFFF;
}

bool IsXmlText(std::string_view text) {
  while (!text.empty()) {
    const std::size_t size = text.size();
    const char32_t character = TakeCharacter(text);
    // A byte of no UTF-8 sequence is taken alone, as Latin-1.
    const bool is_lone_byte = character >= 0x80 && size - text.size() == 1;
    if (is_lone_byte || !IsXmlCharacter(character)) return false;
  }
  return true;
}

}  // namespace kit
