#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/xml/element.h"
#include "kit/xml/number_text.h"

/// Turns the text of an element into its list of numbers as the pieces arrive. Such lists are the
/// bulk of a file, and are never held as text.
class FUNumberList {
 public:
  /// What the name of an element tells: which list such an element may hold, and of which lists
  /// it may be the parent. A reader finds it once for each name, and not for each element.
  struct Role {
    std::uint8_t list = 0;        // 1 + the index of its kind of list; 0 for none.
    std::uint16_t parent_of = 0;  // A bit for each kind of list that wants such a parent.
  };
  static Role RoleOf(std::string_view name);

  /// Whether the element is one of COLLADA's lists, by its name's role and its parent's. If it is,
  /// the texts up to End are its numbers. Room is reserved for the count that the file announces,
  /// as far as `spare_numbers` goes, which is reduced by it.
  bool Begin(FCDENode& element, Role role, Role parent, std::size_t& spare_numbers);
  /// Between Begin and End.
  bool IsOpen() const { return floats_ || ints_; }

  /// Each throws FUError for a word that is no number. `lasts` tells that the text stays where it
  /// is until KeepWord, which spares a copy of its last word.
  void Add(std::string_view text, bool lasts);
  void End();
  /// Copies the last word of the texts so far, whose text is about to go.
  void KeepWord() {
    if (word_.data() != kept_word_.data()) word_ = kept_word_.assign(word_);
  }

 private:
  void EndWord();
  void ForgetLastWord() {
    last_float_.reset();
    last_int_.reset();
  }
  /// Answers where a last word starts that the next text may go on with.
  const char* AddWords(std::string_view text, bool may_go_on);

  FUFloats* floats_ = nullptr;
  FUInts* ints_ = nullptr;
  // Read once, for a reader makes its list as it starts, and nothing that it calls changes it.
  bool rounds_to_nearest_ = kit::RoundsToNearest();
  // The last word of the texts so far, in a text that lasts or in `kept_word_`, and its value when
  // that is plain.
  std::string_view word_;
  std::string kept_word_;
  std::optional<float> last_float_;
  std::optional<int> last_int_;
};
