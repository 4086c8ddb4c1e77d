#pragma once

#include <cstddef>
#include <memory_resource>
#include <utility>
#include <vector>

/// Memory for many small things that end together. Much of a load's time goes into the first touch
/// of each page, so they are cut from large blocks, which the system can provide more cheaply.
///
/// As a resource for containers it does the same for short lists, and leaves long ones to the heap.
class FUArena : public std::pmr::memory_resource {
 public:
  FUArena() = default;
  FUArena(const FUArena&) = delete;
  FUArena& operator=(const FUArena&) = delete;

  /// Aligned for a pointer.
  void* Cut(std::size_t size) { return CutBytes(size + -size % alignof(void*)); }
  /// Unaligned, for texts. An arena gives these or aligned cuts, not both.
  char* CutBytes(std::size_t size) {
    if (size > room_) AddBlock(size);
    room_ -= size;
    return std::exchange(free_, free_ + size);
  }

 private:
  void AddBlock(std::size_t size);
  void* do_allocate(std::size_t size, std::size_t alignment) override;
  void do_deallocate(void* memory, std::size_t size, std::size_t alignment) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  /// Whole large pages from the system where a block is large enough and the system has them to
  /// give, or else memory from the heap.
  class Block {
   public:
    explicit Block(std::size_t size);
    Block(Block&& other) noexcept
        : start_(std::exchange(other.start_, nullptr)), pages_(other.pages_) {}
    Block& operator=(Block&&) = delete;
    ~Block();

    char* Start() const { return start_; }

   private:
    char* start_;
    std::size_t pages_ = 0;  // The size of a block of pages, and zero for one from the heap.
  };

  std::vector<Block> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
};

/// Memory for a table that is filled all over at once, such as a load's table of ids. From a
/// megabyte on it is whole large pages where the system has them, whose first touch costs less.
void* NewTableMemory(std::size_t size);
void FreeTableMemory(void* memory, std::size_t size);

template <class T>
struct FUTableAllocator {
  using value_type = T;

  FUTableAllocator() = default;
  template <class Other>
  explicit(false) FUTableAllocator(const FUTableAllocator<Other>&) {}

  T* allocate(std::size_t count) { return static_cast<T*>(NewTableMemory(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t count) { FreeTableMemory(memory, count * sizeof(T)); }
  bool operator==(const FUTableAllocator&) const = default;
};
