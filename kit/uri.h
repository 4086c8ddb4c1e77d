#pragma once

#include <string>
#include <string_view>

namespace kit {

/// The text with the byte that each %XX stands for.
std::string DecodePercents(std::string_view text);
/// The path that a relative or "file:" URI names. A URI of another scheme keeps that scheme.
std::string PathOfUri(std::string_view uri);
/// A valid URI, of which PathOfUri makes the same path again.
std::string UriOfPath(std::string_view path);

}  // namespace kit
