#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

/// Texts taken a word at a time: names, ids and the other short texts of a file are compared and
/// hashed in a few reads rather than letter by letter.
namespace kit {

/// The bytes at `at`, however aligned.
template <class Word>
Word ReadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

/// A hash of the whole text, each bit of which may change any of the hash's. A short text is taken
/// in one or two reads that may overlap, a longer one a word at a time, and the words are mixed as
/// by a finalizer of MurmurHash3.
inline std::uint32_t HashText(std::string_view text) {
  const auto mix = [](std::uint64_t hash) {
    hash = (hash ^ hash >> 33) * 0xFF51AFD7ED558CCD;
    hash = (hash ^ hash >> 33) * 0xC4CEB9FE1A85EC53;
    return hash ^ hash >> 33;
  };
  const char* const at = text.data();
  const std::size_t size = text.size();
  std::uint64_t hash = size * 0x9E3779B97F4A7C15;
  for (std::size_t i = 0; i + 8 < size; i += 8) hash = mix(hash ^ ReadWord<std::uint64_t>(at + i));
  if (size >= 8) {
    hash ^= ReadWord<std::uint64_t>(at + size - 8);
  } else if (size >= 4) {
    hash ^= ReadWord<std::uint32_t>(at) | std::uint64_t{ReadWord<std::uint32_t>(at + size - 4)}
                                              << 32;
  } else if (size > 0) {
    const auto byte = [&](std::size_t i) {
      return std::uint64_t{static_cast<unsigned char>(at[i])};
    };
    hash ^= byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
  }
  hash = mix(hash);
  return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

}  // namespace kit
