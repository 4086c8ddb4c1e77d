#include "kit/xml/tree.h"

#include <algorithm>

#include "kit/xml/large_pages.h"

void FUTree::AddBlock(std::size_t size) {
  // Blocks grow with the tree, so that a small one stays small.
  room_ = std::max(size, std::size_t{4096} << std::min<std::size_t>(blocks_.size(), 12));
  free_ = blocks_.emplace_back(std::unique_ptr<char[]>(new char[room_])).get();
  kit::PreferLargePages(free_, room_);
}

const char* FUTree::CopyText(std::string_view text) {
  if (text.empty()) return "";
  char* copy = static_cast<char*>(Allocate(text.size() + 1));
  *std::ranges::copy(text, copy).out = '\0';
  return copy;
}

const std::string& FUTree::Intern(std::string_view name) {
  const std::size_t hint = name.empty() ? 0 : name.size() * 31 + name.front() * 7 + name.back();
  const std::string*& recent = recent_names_[hint % recent_names_.size()];
  if (!recent || *recent != name) recent = &*names_.emplace(name).first;
  return *recent;
}
