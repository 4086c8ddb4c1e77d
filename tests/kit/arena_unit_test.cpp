#include "kit/xml/arena.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
TEST(ReusedPages, FreedPagesServeTheNextTablesAndGoBackWithTheLastReuser) {
  constexpr std::size_t kSize = std::size_t{4} << 20;
  char* first = nullptr;
  {
    const FUReusedPages outer;
    {
      const FUReusedPages inner;
      first = static_cast<char*>(NewTableMemory(kSize));
      first[0] = 1;
      FreeTableMemory(first, kSize);
    }
    // The outer one still lives.
    char* const second = static_cast<char*>(NewTableMemory(kSize / 2));
    EXPECT_EQ(second, first);
    FreeTableMemory(second, kSize / 2);
    // The rest still waits. msync fails for pages that aren't mapped.
    EXPECT_EQ(msync(first + kSize / 2, kSize / 2, MS_ASYNC), 0);
  }
  EXPECT_NE(msync(first, kSize / 2, MS_ASYNC), 0);
  EXPECT_NE(msync(first + kSize / 2, kSize / 2, MS_ASYNC), 0);
}
#endif

}  // namespace
