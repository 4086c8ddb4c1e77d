#include "kit/uri.h"

#include <algorithm>
#include <charconv>

#include "kit/xml/ascii.h"
#include "kit/xml/utf8.h"

namespace kit {
namespace {

constexpr std::string_view kFileScheme = "file:";

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

bool HasFileScheme(std::string_view uri) {
  return EqualsIgnoringCase(uri.substr(0, kFileScheme.size()), kFileScheme);
}

/// The length of a scheme such as "http://" at the front, or 0.
std::size_t OtherSchemeLength(std::string_view path) {
  const std::size_t length = std::ranges::find_if_not(path, IsAsciiLetter) - path.begin();
  return length > 1 && path.substr(length).starts_with("://") && !HasFileScheme(path) ? length + 3
                                                                                      : 0;
}

/// Whether what follows "file://" is a path already. Exporters write "file://C:/a.png",
/// "file://../a.png" and "file://a.png", where the name of a host should come first.
bool LacksHost(std::string_view rest) {
  return rest.starts_with('/') || rest.starts_with('.') || StartsWithDrive(rest) ||
         rest.find_first_of("/\\") == rest.npos;
}

std::string EncodePercents(std::string_view text) {
  // The colon isn't among these, so UriOfPath must keep a drive or scheme out of the text it
  // passes here.
  constexpr std::string_view kPlainMarks = "/-._~!$&'()*+,;=";
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string result;
  for (const char c : ToUtf8(text)) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || kPlainMarks.find(c) != kPlainMarks.npos) {
      result += c;
    } else {
      // The masks matter where char is signed: a byte of C3 is negative there, yet still yields
      // "%C3".
      result += {'%', kDigits[c >> 4 & 15], kDigits[c & 15]};
    }
  }
  return result;
}

}  // namespace

std::string DecodePercents(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = 0;
    if (text[i] == '%' && i + 2 < text.size()) {
      const char* const digits = &text[i + 1];
      // Zero means "not an escape": a malformed one, and "%00" as well, stays in the text as it
      // stands.
      if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) byte = 0;
    }
    result += byte ? static_cast<char>(byte) : text[i];
    if (byte) i += 2;
  }
  return result;
}

std::string PathOfUri(std::string_view uri) {
  if (HasFileScheme(uri)) {
    uri.remove_prefix(kFileScheme.size());
    if (uri.starts_with("//localhost/")) {
      uri.remove_prefix(std::string_view("//localhost").size());
    } else if (uri.starts_with("//") && LacksHost(uri.substr(2))) {
      uri.remove_prefix(2);
    }
    std::string path = DecodePercents(uri);
    if (path.starts_with('/') && StartsWithDrive(std::string_view(path).substr(1)))
      path.erase(0, 1);
    return path;
  }
  return DecodePercents(uri);
}

std::string UriOfPath(std::string_view path) {
  if (StartsWithDrive(path)) {
    return "file:///" + std::string(path.substr(0, 2)) + EncodePercents(path.substr(2));
  }
  // A path such as "/C:/a" gets no scheme, because PathOfUri would then drop its leading slash.
  if (path.starts_with('/') && !StartsWithDrive(path.substr(1))) {
    return "file://" + EncodePercents(path);
  }
  const std::size_t scheme = OtherSchemeLength(path);
  return std::string(path.substr(0, scheme)) + EncodePercents(path.substr(scheme));
}

}  // namespace kit
