#pragma once

#include <cio/document.h>

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "kit/entity.h"

/// While a load wraps its scenes, every instance asks the document for the wrapper of its entity,
/// and the thousands of instances of a large scene ask about the same few. Nothing is added to the
/// document's libraries meanwhile, so while a TFindMemo exists each answer is asked for once.
class TFindMemo {
 public:
  /// For finds in `document`.
  explicit TFindMemo(ICioDocument& document);
  TFindMemo(const TFindMemo&) = delete;
  TFindMemo& operator=(const TFindMemo&) = delete;
  ~TFindMemo();

  /// What `find` answers in `document` for the id of `entity`.
  template <class Target>
  static Target* Find(ICioDocument& document, Target* (ICioDocument::*find)(const char*),
                      FCDObjectWithId& entity) {
    if (!current_ || current_->document_ != &document) return (document.*find)(entity.GetDaeId());
    const auto [answer, is_new] = current_->answers_.try_emplace({&entity, &kKind<Target>});
    if (is_new) answer->second = (document.*find)(entity.GetDaeId());
    return static_cast<Target*>(answer->second);
  }

 private:
  /// Which find was asked, by the kind of its answer.
  template <class Target>
  static constexpr char kKind = 0;

  struct Question {
    const void* entity;
    const void* kind;
    bool operator==(const Question&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Question& question) const {
      const std::hash<const void*> hash;
      return hash(question.entity) * 31 + hash(question.kind);
    }
  };

  static TFindMemo* current_;
  ICioDocument* document_;
  TFindMemo* outer_;
  std::unordered_map<Question, void*, Hash> answers_;
};
