#include "core/batch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

// GCC tells of its AddressSanitizer by a macro, Clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define WITH_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WITH_ADDRESS_SANITIZER
#endif
#endif
#if defined(WITH_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

/// Fills itself with a mark of its own, so that objects that overlap spoil each other.
template <std::size_t kSize>
struct Object : TBatched {
  explicit Object(std::uint8_t mark) { bytes.fill(mark); }
  virtual ~Object() = default;
  bool IsWhole(std::uint8_t mark) const {
    for (const std::uint8_t byte : bytes) {
      if (byte != mark) return false;
    }
    return true;
  }
  std::array<std::uint8_t, kSize> bytes;
};

using Small = Object<40>;
using Large = Object<(std::size_t{3} << 20)>;  // Larger than any slab.

/// Objects of two batches that overlap in time, of none, and one larger than a slab, released in
/// any order; a sanitizer sees what is touched after its memory has gone.
TEST(Batch, ObjectsOfBatchesAndOfNoneLiveUntilEachIsDeleted) {
  std::vector<std::pair<std::unique_ptr<Small>, std::uint8_t>> objects;
  std::unique_ptr<Large> large;
  const auto make = [&objects](int count) {
    for (int i = 0; i < count; ++i) {
      const auto mark = static_cast<std::uint8_t>(objects.size());
      objects.emplace_back(std::make_unique<Small>(mark), mark);
    }
  };
  make(10);
  {
    const TBatch first;
    make(30'000);
    large = std::make_unique<Large>(7);
    make(1'000);
  }
  make(10);
  {
    const TBatch second;
    make(30'000);
  }
  std::shuffle(objects.begin(), objects.end(), std::mt19937(3));
  for (auto& [object, mark] : objects) {
    ASSERT_TRUE(object->IsWhole(mark));
    object.reset();
  }
  EXPECT_TRUE(large->IsWhole(7));
}

#if defined(WITH_ADDRESS_SANITIZER)
// An object of a batch is gone for a sanitizer once it is deleted, though its slab lives on. Once
// the slabs are given back, the system may give their memory to anyone, and a document's test
// sees that none of it is marked then.
TEST(Batch, ASanitizerSeesAnObjectGoneAsItIsDeleted) {
  std::unique_ptr<Small> gone, kept;
  {
    const TBatch batch;
    gone = std::make_unique<Small>(1);
    kept = std::make_unique<Small>(2);
  }
  const void* const address = gone.get();
  gone.reset();
  EXPECT_TRUE(__asan_address_is_poisoned(address));
  EXPECT_FALSE(__asan_region_is_poisoned(kept.get(), sizeof(Small)));
}
#endif

}  // namespace
