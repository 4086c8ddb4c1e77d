#include "kit/xml/tree.h"

#include <algorithm>

const char* FUTree::CopyText(std::string_view text) {
  if (text.empty()) return "";
  char* copy = static_cast<char*>(arena_.Cut(text.size() + 1));
  *std::ranges::copy(text, copy).out = '\0';
  return copy;
}

const FUName& FUTree::Intern(std::string_view name) {
  // Two letters at each end, or names alike at their ends, such as "node" and "name", would keep
  // taking each other's place.
  const auto letter = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
  const std::size_t size = name.size();
  const std::size_t hint = size < 2 ? size
                                    : ((size * 31 + letter(0)) * 31 + letter(1)) * 31 +
                                          letter(size - 2) * 7 + letter(size - 1);
  const FUName*& recent = recent_names_[hint % recent_names_.size()];
  if (recent && recent->text == name) return *recent;
  auto known = names_.find(name);
  if (known == names_.end()) known = names_.insert(FUName{std::string(name), this}).first;
  return *(recent = &*known);
}
