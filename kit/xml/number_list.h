#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/xml/element.h"

/// Turns the text of an element into its list of numbers as the pieces arrive. Such lists are the
/// bulk of a file, and are never held as text.
class FUNumberList {
 public:
  /// Nothing for an element that isn't one of COLLADA's lists. Room is reserved for the count that
  /// the file announces, as far as `spare_numbers` goes, which is reduced by it.
  static std::optional<FUNumberList> Begin(FCDENode& element, std::size_t& spare_numbers);

  /// Each throws FUError for a word that is no number.
  void Add(std::string_view text);
  void End();

 private:
  void AddWords(std::string_view text);

  FUFloats* floats_ = nullptr;
  FUInts* ints_ = nullptr;
  std::string unfinished_word_;
};
