#include "kit/xml/tree.h"

#include <algorithm>

const char* FUTree::CopyText(std::string_view text) {
  if (text.empty()) return "";
  char* copy = static_cast<char*>(arena_.Cut(text.size() + 1));
  *std::ranges::copy(text, copy).out = '\0';
  return copy;
}

const std::string& FUTree::Intern(std::string_view name) {
  const std::size_t hint = name.empty() ? 0 : name.size() * 31 + name.front() * 7 + name.back();
  const std::string*& recent = recent_names_[hint % recent_names_.size()];
  if (!recent || *recent != name) recent = &*names_.emplace(name).first;
  return *recent;
}
