#include "core/batch.h"

#include <new>
#include <utility>

#include "kit/xml/arena.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Shared {
  FUArena arena;
  std::size_t users = 1;  // The batch, and each of its objects.
};

/// Stands before each object.
struct Header {
  Shared* home;  // Null for one that has memory of its own.
};

Shared* current = nullptr;

void Leave(Shared* shared) {
  if (shared && --shared->users == 0) delete shared;
}

}  // namespace

TBatch::TBatch() { current = new Shared; }

TBatch::~TBatch() { Leave(std::exchange(current, nullptr)); }

void* TBatched::operator new(std::size_t size) {
  size += sizeof(Header);
  void* memory = current ? current->arena.Cut(size) : ::operator new(size);
  if (current) ++current->users;
  return new (memory) Header{current} + 1;
}

void TBatched::operator delete(void* object, [[maybe_unused]] std::size_t size) {
  Header* header = static_cast<Header*>(object) - 1;
  if (!header->home) return ::operator delete(header);
#if defined(ASAN_POISON_MEMORY_REGION)
  ASAN_POISON_MEMORY_REGION(object, size);  // So that a sanitizer knows that it is gone.
#endif
  Leave(header->home);
}
