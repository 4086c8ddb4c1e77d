#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

/// Distinct texts in order of arrival, found by index or by content. A text never moves.
class TNameList {
 public:
  TNameList() = default;
  TNameList(TNameList&&) = default;
  TNameList& operator=(TNameList&&) = default;

  int Count() const { return static_cast<int>(names_.size()); }
  bool HasIndex(int index) const { return index >= 0 && index < Count(); }
  /// Null when `index` is out of range.
  const char* Get(int index) const { return HasIndex(index) ? names_[index].c_str() : nullptr; }

  /// -1 when no text is equal to `name`.
  int Find(std::string_view name) const {
    const auto found = indices_.find(name);
    return found == indices_.end() ? -1 : found->second;
  }

  int FindOrAdd(std::string_view name) {
    if (const int found = Find(name); found >= 0) return found;
    const int index = Count();
    indices_.emplace(names_.emplace_back(name), index);
    return index;
  }

 private:
  std::deque<std::string> names_;
  std::unordered_map<std::string_view, int> indices_;
};
