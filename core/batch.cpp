#include "core/batch.h"

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "kit/xml/arena.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif

namespace {

/// The objects are cut from slabs, which are cut from the arena. A slab tells whose an object is,
/// so that an object needs no header of its own. Slabs grow from 4 KB to 1 MB, so that a small
/// batch stays small and a large one has few.
constexpr std::size_t kSmallestSlab = 4096;
constexpr std::size_t kLargestSlab = std::size_t{1} << 20;

struct Shared {
  FUArena arena;
  std::size_t users = 1;  // The batch, and each of its objects.
  char* free = nullptr;   // In the last slab.
  std::size_t room = 0;
  std::vector<const char*> slabs;
};

/// Every slab of every batch whose objects aren't all gone, by where it starts, with where it ends.
/// There are few: a slab holds thousands of objects.
std::map<const char*, std::pair<const char*, Shared*>, std::less<>> slabs;

Shared* current = nullptr;

void* Cut(Shared& shared, std::size_t size) {
  size += -size % alignof(void*);
  if (size > shared.room) {
    const std::size_t grown = kSmallestSlab << 2 * std::min<std::size_t>(shared.slabs.size(), 4);
    const std::size_t slab_size = std::max(size, std::min(grown, kLargestSlab));
    auto* slab = static_cast<char*>(shared.arena.Cut(slab_size));
    slabs.emplace(slab, std::pair<const char*, Shared*>(slab + slab_size, &shared));
    shared.slabs.push_back(slab);
    shared.free = slab;
    shared.room = slab_size;
  }
  shared.room -= size;
  ++shared.users;
  return std::exchange(shared.free, shared.free + size);
}

/// The batch that `object` was cut from, or null for one that has memory of its own.
Shared* HomeOf(const void* object) {
  auto slab = slabs.upper_bound(static_cast<const char*>(object));
  if (slab == slabs.begin()) return nullptr;
  --slab;
  return object < slab->second.first ? slab->second.second : nullptr;
}

void Leave(Shared* shared) {
  if (!shared || --shared->users > 0) return;
  for (const char* slab : shared->slabs) {
    const auto entry = slabs.find(slab);
#if defined(ASAN_UNPOISON_MEMORY_REGION)
    // The arena gives the slab back, and the system may give its pages to anyone next, unmarked.
    ASAN_UNPOISON_MEMORY_REGION(slab, entry->second.first - slab);
#endif
    slabs.erase(entry);
  }
  delete shared;
}

}  // namespace

TBatch::TBatch() { current = new Shared; }

TBatch::~TBatch() { Leave(std::exchange(current, nullptr)); }

void* TBatched::operator new(std::size_t size) {
  return current ? Cut(*current, size) : ::operator new(size);
}

void TBatched::operator delete(void* object, [[maybe_unused]] std::size_t size) {
  Shared* home = HomeOf(object);
  if (!home) return ::operator delete(object);
#if defined(ASAN_POISON_MEMORY_REGION)
  ASAN_POISON_MEMORY_REGION(object, size);  // So that a sanitizer knows that it is gone.
#endif
  Leave(home);
}
