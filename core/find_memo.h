#pragma once

#include <cio/document.h>

#include <string_view>
#include <vector>

#include "kit/entity.h"
#include "kit/text_table.h"

/// While a load wraps its scenes, every instance asks the document for the wrapper of the entity
/// that a reference of its element names, and the thousands of instances of a large scene ask
/// about the same few. Nothing is added to the document's libraries and no id changes meanwhile,
/// so while a TFindMemo exists each answer is asked for once.
class TFindMemo {
 public:
  /// For finds in `document`.
  explicit TFindMemo(ICioDocument& document);
  TFindMemo(const TFindMemo&) = delete;
  TFindMemo& operator=(const TFindMemo&) = delete;
  ~TFindMemo();

  /// What `find` answers in `document` for the id of the entity that `follow()` answers, or null
  /// when that is null. `follow` finds its entity by `reference` alone, a text of the document's
  /// tree, which lasts as long as the memo. So a reference that was asked about before needs
  /// neither the id table nor the find.
  template <class Target, class Follow>
  static Target* Find(ICioDocument& document, Target* (ICioDocument::*find)(const char*),
                      std::string_view reference, const Follow& follow) {
    const auto ask = [&]() -> Target* {
      FCDObjectWithId* entity = follow();
      return entity ? (document.*find)(entity->GetDaeId()) : nullptr;
    };
    if (!current_ || current_->document_ != &document) return ask();
    // Each place that asks follows and finds in its own way, and so has answers of its own.
    Answers& answers = current_->AnswersOf(&kPlace<Target, Follow>);
    if (void* const* known = answers.Find(reference)) return static_cast<Target*>(*known);
    Target* const answer = ask();
    answers.TryEmplace(reference, answer);
    return answer;
  }

 private:
  template <class Target, class Follow>
  static constexpr char kPlace = 0;

  using Answers = FUTextTable<void*>;
  /// There are few places: a linear search finds one quicker than a hash.
  Answers& AnswersOf(const void* place);

  static TFindMemo* current_;
  ICioDocument* document_;
  TFindMemo* outer_;
  std::vector<std::pair<const void*, Answers>> places_;
};
