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
