#pragma once

#include <string>
#include <string_view>

class FCDENode;

/// One kind of list that an extra carries in the form of COLLADA's `<source>`.
struct TExtraSourceFormat {
  std::string_view array;
  std::string_view parameter_name;
  std::string_view parameter_type;

  /// What the id of a source's array adds to the source's.
  static constexpr std::string_view kArraySuffix = "-array";

  /// Appends a source whose array holds `text`, which is `count` values.
  void Write(FCDENode& parent, const std::string& id, int count, std::string_view text) const;
  /// The text of the source's array; empty when it has none. The array's count is only the file's
  /// word, and is never looked at.
  std::string_view Read(const FCDENode& source) const;

  static bool IsSource(const FCDENode& element);
  /// Empty when the element has none.
  static const char* IdOf(const FCDENode& element);
};

inline constexpr TExtraSourceFormat kIntSourceFormat{"int_array", "i", "int"};
