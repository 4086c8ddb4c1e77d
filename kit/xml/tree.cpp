#include "kit/xml/tree.h"

#include <algorithm>

const char* FUTree::CopyText(std::string_view text) {
  if (text.empty()) return "";
  char* copy = static_cast<char*>(arena_.Cut(text.size() + 1));
  *std::ranges::copy(text, copy).out = '\0';
  return copy;
}

const FUName& FUTree::Enter(std::string_view name) {
  auto known = names_.find(name);
  if (known == names_.end()) known = names_.insert(FUName{std::string(name), this}).first;
  return *(recent_names_[Hint(name)] = &*known);
}
