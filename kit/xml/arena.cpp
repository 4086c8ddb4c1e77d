#include "kit/xml/arena.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kLongestShortList = 512;  // In bytes.

/// Memory that is about to be filled. Linux can back it with large pages, at a third of the cost.
char* NewBlock(std::size_t size) {
  char* block = new char[size];
#if defined(__linux__)
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  const std::size_t lead = -reinterpret_cast<std::uintptr_t>(block) % kLargePage;
  if (size >= lead + kLargePage) {
    madvise(block + lead, (size - lead) / kLargePage * kLargePage, MADV_HUGEPAGE);
  }
#endif
  return block;
}

}  // namespace

void FUArena::AddBlock(std::size_t size) {
  // Blocks grow from 4 KB to 16 MB, so that a small arena stays small.
  const std::size_t room =
      std::max(size, std::size_t{4096} << 2 * std::min<std::size_t>(blocks_.size(), 6));
  free_ = blocks_.emplace_back(std::unique_ptr<char[]>(NewBlock(room))).get();
  room_ = room;
}

void* FUArena::do_allocate(std::size_t size, std::size_t) {
  return size <= kLongestShortList ? Cut(size) : NewBlock(size);
}

void FUArena::do_deallocate(void* memory, std::size_t size, std::size_t) {
  if (size > kLongestShortList) delete[] static_cast<char*>(memory);
}
