#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

/// A text in 16 bytes, which a large scene keeps for each of its instances: up to 15 characters
/// stand in place, and a longer text is on the heap.
class TShortText {
 public:
  TShortText() = default;
  // Not explicit: it stands for a text, as std::string does.
  TShortText(std::string_view text) { Assign(text); }
  TShortText(const char* text) { Assign(text); }
  TShortText(const TShortText& other) { Assign(other.View()); }
  TShortText(TShortText&& other) noexcept { Swap(other); }
  TShortText& operator=(const TShortText& other) {
    TShortText copy(other);
    Swap(copy);
    return *this;
  }
  TShortText& operator=(TShortText&& other) noexcept {
    TShortText gone(std::move(other));
    Swap(gone);
    return *this;
  }
  ~TShortText() {
    if (IsOnHeap()) delete[] Heap();
  }

  const char* c_str() const { return IsOnHeap() ? Heap() : bytes_; }
  std::string_view View() const { return c_str(); }
  operator std::string_view() const { return View(); }

 private:
  /// The last byte ends a text of 15 characters in place, and marks one on the heap.
  static constexpr std::size_t kInPlace = 15;

  bool IsOnHeap() const { return bytes_[kInPlace] != 0; }
  char* Heap() const {
    char* heap;
    std::memcpy(&heap, bytes_, sizeof heap);
    return heap;
  }
  void Assign(std::string_view text) {
    if (text.size() <= kInPlace) {
      text.copy(bytes_, text.size());
      return;
    }
    char* heap = new char[text.size() + 1];
    heap[text.copy(heap, text.size())] = '\0';
    std::memcpy(bytes_, &heap, sizeof heap);
    bytes_[kInPlace] = 1;
  }
  void Swap(TShortText& other) noexcept { std::swap(bytes_, other.bytes_); }

  alignas(char*) char bytes_[kInPlace + 1] = {};
};
