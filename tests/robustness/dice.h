#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>

namespace robustness {

/// Chance that follows from a seed. The standard's distributions differ between platforms.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}

  std::size_t Below(std::size_t limit) { return engine_() % limit; }
  int Between(int least, int most) { return least + static_cast<int>(Below(most - least + 1)); }
  bool OneIn(std::size_t times) { return Below(times) == 0; }
  /// `choices` must not be empty.
  template <class Choices>
  auto& Among(Choices& choices) {
    return *std::next(std::begin(choices), Below(std::size(choices)));
  }

 private:
  std::mt19937 engine_;
};

}  // namespace robustness
