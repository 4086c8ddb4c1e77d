#include "kit/xml/tree.h"

#include <algorithm>

void* FUTree::Allocate(std::size_t size) {
  constexpr std::size_t kAlignment = alignof(void*);
  size = (size + kAlignment - 1) & ~(kAlignment - 1);
  if (size > room_) {
    // Blocks grow with the tree, so that a small one stays small.
    room_ = std::max(size, std::size_t{4096} << std::min<std::size_t>(blocks_.size(), 8));
    free_ = blocks_.emplace_back(std::unique_ptr<char[]>(new char[room_])).get();
  }
  room_ -= size;
  return std::exchange(free_, free_ + size);
}

const char* FUTree::CopyText(std::string_view text) {
  if (text.empty()) return "";
  char* copy = static_cast<char*>(Allocate(text.size() + 1));
  *std::ranges::copy(text, copy).out = '\0';
  return copy;
}

const std::string& FUTree::Intern(std::string_view name) {
  if (const auto found = name_index_.find(name); found != name_index_.end()) return *found->second;
  const std::string& copy = names_.emplace_back(name);
  name_index_.emplace(copy, &copy);
  return copy;
}
