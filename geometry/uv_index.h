#pragma once

#include <cstddef>
#include <span>
#include <vector>

/// Finds texture coordinates in a list that grows at its end. It catches up with the list only when
/// asked, so a list that is never searched costs nothing.
class TUVIndex {
 public:
  /// The index of the first pair of `uvs` that equals (u, v) as floats compare, or -1. Since the
  /// last call `uvs` may only have grown.
  int Find(std::span<const float> uvs, float u, float v);

 private:
  void CatchUp(std::span<const float> uvs);
  /// The slot that holds (u, v), or the free one where it belongs.
  int& SlotFor(std::span<const float> uvs, float u, float v);

  std::vector<int> slots_;  // A hash table of indices into the list; -1 is free.
  std::size_t entered_ = 0;
};
