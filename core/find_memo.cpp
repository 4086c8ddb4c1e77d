#include "core/find_memo.h"

#include <cstdint>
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

std::size_t TFindMemo::CopySlot(const void* place, const char* reference) const {
  const auto key = reinterpret_cast<std::uintptr_t>(reference) ^
                   reinterpret_cast<std::uintptr_t>(place) * 0x9E3779B97F4A7C15;
  const auto hash = static_cast<std::size_t>((key * 0xFF51AFD7ED558CCD) >> 32);
  return hash & (copies_.size() - 1);
}

void* const* TFindMemo::FindCopy(const void* place, const char* reference) const {
  if (copies_.empty()) return nullptr;
  for (std::size_t at = CopySlot(place, reference);; at = (at + 1) & (copies_.size() - 1)) {
    const Copy& copy = copies_[at];
    if (!copy.reference) return nullptr;
    if (copy.reference == reference && copy.place == place) return &copy.answer;
  }
}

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
