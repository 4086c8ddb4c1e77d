#pragma once

#include <cstddef>

/// A load makes small objects by the hundred thousand, and they all last about as long as their
/// document. While a TBatch exists, objects of the TBatched classes are cut from one arena, which
/// is freed with the last of them.
class TBatch {
 public:
  TBatch();
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;
  ~TBatch();
};

class TBatched {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size);
};
