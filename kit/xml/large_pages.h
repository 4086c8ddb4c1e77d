#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kit {

inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

/// A hint for memory that is about to be filled. Much of a load's time goes into the first touch of
/// each page, and Linux can hand out a large one for little more than the cost of clearing it.
inline void PreferLargePages([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#if defined(__linux__)
  const std::size_t lead = -reinterpret_cast<std::uintptr_t>(memory) % kLargePage;
  if (size < lead + kLargePage) return;
  madvise(static_cast<char*>(memory) + lead, (size - lead) / kLargePage * kLargePage,
          MADV_HUGEPAGE);
#endif
}

}  // namespace kit
