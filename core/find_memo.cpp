#include "core/find_memo.h"

#include <utility>

TFindMemo* TFindMemo::current_ = nullptr;

TFindMemo::TFindMemo(ICioDocument& document)
    : document_(&document), outer_(std::exchange(current_, this)) {}

TFindMemo::~TFindMemo() { current_ = outer_; }

TFindMemo::Answers& TFindMemo::AnswersOf(const void* place) {
  for (auto& [at, answers] : places_) {
    if (at == place) return answers;
  }
  return places_.emplace_back(place, Answers()).second;
}

namespace {

/// So many copies are worth their slots; past them, a file whose references share no copies
/// would only fill a table that never answers.
constexpr std::size_t kMostCopies = std::size_t{1} << 14;

}  // namespace

void TFindMemo::EnterCopy(const void* place, const char* reference, void* answer) {
  if (copy_count_ >= kMostCopies) return;
  if (2 * (copy_count_ + 1) > copies_.size()) {
    std::vector<Copy> old(copies_.empty() ? 64 : 2 * copies_.size());
    old.swap(copies_);
    for (const Copy& copy : old) {
      if (!copy.reference) continue;
      std::size_t at = CopySlot(copy.place, copy.reference);
      while (copies_[at].reference) at = (at + 1) & (copies_.size() - 1);
      copies_[at] = copy;
    }
  }
  std::size_t at = CopySlot(place, reference);
  while (copies_[at].reference) at = (at + 1) & (copies_.size() - 1);
  copies_[at] = {place, reference, answer};
  ++copy_count_;
}
