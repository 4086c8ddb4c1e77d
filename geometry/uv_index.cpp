#include "geometry/uv_index.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

/// The same bits for 0 and -0, which are equal.
std::uint64_t BitsOf(float value) { return value == 0 ? 0 : std::bit_cast<std::uint32_t>(value); }

/// Round numbers differ only in their high bits, so those are folded down between the products.
std::uint64_t Hash(float u, float v) {
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15;
  std::uint64_t hash = BitsOf(u) << 32 | BitsOf(v);
  for (int round = 0; round < 2; ++round) hash = (hash ^ hash >> 32) * kOdd;
  return hash ^ hash >> 32;
}

}  // namespace

int TUVIndex::Find(std::span<const float> uvs, float u, float v) {
  CatchUp(uvs);
  return SlotFor(uvs, u, v);
}

void TUVIndex::CatchUp(std::span<const float> uvs) {
  const std::size_t count = uvs.size() / 2;
  // Under half full, a search is short and always meets a free slot.
  if (slots_.size() <= 2 * count) {
    slots_.assign(std::bit_ceil(2 * count + 1), -1);
    entered_ = 0;
  }
  for (; entered_ < count; ++entered_) {
    const float u = uvs[2 * entered_];
    const float v = uvs[2 * entered_ + 1];
    // NaNs can never be found, and would all crowd one place.
    if (std::isnan(u) || std::isnan(v)) continue;
    int& slot = SlotFor(uvs, u, v);
    if (slot < 0) slot = static_cast<int>(entered_);
  }
}

int& TUVIndex::SlotFor(std::span<const float> uvs, float u, float v) {
  for (std::uint64_t place = Hash(u, v);; ++place) {
    int& slot = slots_[place & (slots_.size() - 1)];
    if (slot < 0 || (uvs[2 * slot] == u && uvs[2 * slot + 1] == v)) return slot;
  }
}
