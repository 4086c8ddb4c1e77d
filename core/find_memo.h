#pragma once

#include <cio/document.h>

#include <cstddef>
#include <cstdint>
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
  /// tree, which neither changes nor goes while the memo lasts. So a reference that was asked about
  /// before needs neither the id table nor the find, and one at an address asked about before not
  /// even a reading of its text.
  template <class Target, class Follow>
  static Target* Find(ICioDocument& document, Target* (ICioDocument::*find)(const char*),
                      const char* reference, const Follow& follow) {
    const auto ask = [&]() -> Target* {
      FCDObjectWithId* entity = follow();
      return entity ? (document.*find)(entity->GetDaeId()) : nullptr;
    };
    if (!current_ || current_->document_ != &document) return ask();
    // Each place that asks follows and finds in its own way, and so has answers of its own.
    const void* const place = &kPlace<Target, Follow>;
    if (void* const* known = current_->FindCopy(place, reference)) {
      return static_cast<Target*>(*known);
    }
    void* const* known = current_->AnswersOf(place).Find(reference);
    Target* const answer = known ? static_cast<Target*>(*known) : ask();
    // Found again: asking may have given another place its answers, and moved these.
    if (!known) current_->AnswersOf(place).TryEmplace(reference, answer);
    current_->EnterCopy(place, reference, answer);
    return answer;
  }

 private:
  template <class Target, class Follow>
  static constexpr char kPlace = 0;

  using Answers = FUTextTable<void*>;
  /// There are few places: a linear search finds one quicker than a hash.
  Answers& AnswersOf(const void* place);

  /// The answer for that copy of a reference, or null when it wasn't asked about. Most asks end
  /// here, so it is inline.
  void* const* FindCopy(const void* place, const char* reference) const {
    if (copies_.empty()) return nullptr;
    for (std::size_t at = CopySlot(place, reference);; at = (at + 1) & (copies_.size() - 1)) {
      const Copy& copy = copies_[at];
      if (!copy.reference) return nullptr;
      if (copy.reference == reference && copy.place == place) return &copy.answer;
    }
  }
  void EnterCopy(const void* place, const char* reference, void* answer);

  static TFindMemo* current_;
  ICioDocument* document_;
  TFindMemo* outer_;
  std::vector<std::pair<const void*, Answers>> places_;
  /// The answers by the address of a reference's copy, which a large scene's references mostly
  /// share with the others of the same text. A power of two of slots, at most half full, and each
  /// copy's slot is found by probing in turn from the one that its hash names.
  struct Copy {
    const void* place = nullptr;
    const char* reference = nullptr;  // Null in an empty slot.
    void* answer = nullptr;
  };
  std::vector<Copy> copies_;
  std::size_t copy_count_ = 0;
  std::size_t CopySlot(const void* place, const char* reference) const {
    const auto key = reinterpret_cast<std::uintptr_t>(reference) ^
                     reinterpret_cast<std::uintptr_t>(place) * 0x9E3779B97F4A7C15;
    const auto hash = static_cast<std::size_t>((key * 0xFF51AFD7ED558CCD) >> 32);
    return hash & (copies_.size() - 1);
  }
};
