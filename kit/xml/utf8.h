#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

/// Takes the first character off a text that isn't empty. A byte that begins no UTF-8 sequence is
/// taken as Latin-1.
char32_t TakeCharacter(std::string_view& text);
void AppendUtf8(std::string& text, char32_t character);
/// The text with every character, as TakeCharacter finds them, in UTF-8.
std::string ToUtf8(std::string_view text);

/// Whether XML lets a document hold the character: not the control characters but tab, line feed
/// and carriage return, and not U+FFFE and U+FFFF.
bool IsXmlCharacter(char32_t character);
/// Whether the text is UTF-8 of characters that a document may hold, as an XML parser demands of
/// all of a file.
bool IsXmlText(std::string_view text);

}  // namespace kit
