// The entry points of libFuzzer. scripts/fuzz builds and runs this.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "tests/robustness/damage.h"
#include "tests/robustness/trial.h"

namespace {

std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The size of the text, after copying it; 0 when there is none or it doesn't fit.
std::size_t Deliver(const std::optional<std::string>& text, std::uint8_t* out, std::size_t room) {
  return text && text->size() <= room ? std::ranges::copy(*text, out).out - out : 0;
}

}  // namespace

extern "C" {

std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t room);

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  robustness::TryFile(TextOf(data, size));
  if (testing::Test::HasFailure()) std::abort();
  return 0;
}

/// Changed bytes seldom leave a file well-formed, so most changes are made to its elements.
std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t room,
                                    unsigned seed) {
  robustness::Dice dice(seed);
  const std::size_t damaged =
      dice.OneIn(3) ? 0 : Deliver(robustness::Damaged(TextOf(data, size), dice), data, room);
  return damaged ? damaged : LLVMFuzzerMutate(data, size, room);
}

std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data, std::size_t size,
                                      const std::uint8_t* donor, std::size_t donor_size,
                                      std::uint8_t* out, std::size_t room, unsigned seed) {
  robustness::Dice dice(seed);
  return Deliver(robustness::Crossed(TextOf(data, size), TextOf(donor, donor_size), dice), out,
                 room);
}

}  // extern "C"
