#include "kit/xml/arena.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kLongestShortList = 512;  // In bytes.

constexpr std::size_t kLargePage = std::size_t{2} << 20;

/// Memory that is about to be filled. Linux can back it with large pages, at a third of the cost.
char* NewBlock(std::size_t size) {
  char* block = new char[size];
#if defined(__linux__)
  const std::size_t lead = -reinterpret_cast<std::uintptr_t>(block) % kLargePage;
  if (size >= lead + kLargePage) {
    madvise(block + lead, (size - lead) / kLargePage * kLargePage, MADV_HUGEPAGE);
  }
#endif
  return block;
}

/// Whole large pages, or null. A block from the heap starts with the heap's header, so that the
/// large pages inside it leave a few megabytes of its edges in small ones.
char* NewPages([[maybe_unused]] std::size_t size) {
#if defined(__linux__)
  // Mapped with a page to spare, so that it can be cut to start where a large page does.
  const std::size_t spare = kLargePage;
  void* mapped =
      mmap(nullptr, size + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(mapped);
  const std::size_t lead = -reinterpret_cast<std::uintptr_t>(start) % kLargePage;
  if (lead > 0) munmap(start, lead);
  if (lead < spare) munmap(start + lead + size, spare - lead);
  madvise(start + lead, size, MADV_HUGEPAGE);
  return start + lead;
#else
  return nullptr;
#endif
}

/// Whether a table of that size is given whole large pages.
bool IsInPages(std::size_t size) {
#if defined(__linux__)
  return size >= std::size_t{1} << 20;
#else
  static_cast<void>(size);
  return false;
#endif
}

std::size_t PagesFor(std::size_t size) { return (size + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

void* NewTableMemory(std::size_t size) {
  if (!IsInPages(size)) return ::operator new(size);
  char* pages = NewPages(PagesFor(size));
  if (!pages) throw std::bad_alloc();
  return pages;
}

void FreeTableMemory(void* memory, [[maybe_unused]] std::size_t size) {
#if defined(__linux__)
  if (IsInPages(size)) {
    munmap(memory, PagesFor(size));
    return;
  }
#endif
  ::operator delete(memory);
}

FUArena::Block::Block(std::size_t size)
    : start_(size % kLargePage == 0 ? NewPages(size) : nullptr) {
  if (start_) {
    pages_ = size;
  } else {
    start_ = NewBlock(size);
  }
}

FUArena::Block::~Block() {
  if (!start_) return;
#if defined(__linux__)
  if (pages_ > 0) {
    munmap(start_, pages_);
    return;
  }
#endif
  delete[] start_;
}

void FUArena::AddBlock(std::size_t size) {
  // Blocks grow from 4 KB to 16 MB, so that a small arena stays small. Once an arena outgrows its
  // first few, they are whole large pages.
  constexpr std::size_t kSizes[] = {
      std::size_t{4} << 10, std::size_t{16} << 10, std::size_t{64} << 10, std::size_t{256} << 10,
      kLargePage,           4 * kLargePage,        8 * kLargePage};
  const std::size_t room = std::max(size, kSizes[std::min(blocks_.size(), std::size(kSizes) - 1)]);
  free_ = blocks_.emplace_back(room).Start();
  room_ = room;
}

void* FUArena::do_allocate(std::size_t size, std::size_t) {
  return size <= kLongestShortList ? Cut(size) : NewBlock(size);
}

void FUArena::do_deallocate(void* memory, std::size_t size, std::size_t) {
  if (size > kLongestShortList) delete[] static_cast<char*>(memory);
}
