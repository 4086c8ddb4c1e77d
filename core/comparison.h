#pragma once

#include <cio/base.h>

#include <string_view>
#include <unordered_map>
#include <vector>

/// One deep comparison. Objects refer to each other in chains of any length and in cycles, so a
/// comparison never descends: it queues each pair of objects that must be equal, once, and the
/// outermost IsEqual works the queue off.
class TComparison {
 public:
  /// Begins a comparison, or joins the one under way.
  TComparison();
  TComparison(const TComparison&) = delete;
  TComparison& operator=(const TComparison&) = delete;
  ~TComparison();

  /// Whether every queued pair is equal. True at once in all but the outermost comparison.
  bool Finish();

 private:
  friend bool AreEqual(ICioDom* own, ICioDom* other);
  struct Queue;
  static Queue* queue_;

  bool outermost_;
};

/// Requires two objects to be equal, or both null. Within a comparison true means only "not known
/// to differ yet", so the answer may be joined with && and nothing else.
bool AreEqual(ICioDom* own, ICioDom* other);

/// Requires the items of two lists, `count` in each, to be equal by name: the first of a name in
/// one list to the first of that name in the other, the second to the second, and so on, since a
/// file may repeat a name. `own(i)` and `other(i)` answer the items, `name_of` an item's name.
template <class Own, class Other, class NameOf>
bool AreEqualByName(int count, Own own, Other other, NameOf name_of) {
  using Item = decltype(other(0));
  std::unordered_map<std::string_view, std::vector<Item>> namesakes;
  for (int i = count - 1; i >= 0; --i) namesakes[name_of(other(i))].push_back(other(i));
  for (int i = 0; i < count; ++i) {
    std::vector<Item>& others = namesakes[name_of(own(i))];
    if (others.empty() || !AreEqual(own(i), others.back())) return false;
    others.pop_back();
  }
  return true;
}
