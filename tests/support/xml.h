// A file as a plain tree, read without the library, for tests that look at what Save wrote.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// The finders answer an element without a name where there is none, so that calls can be chained.
struct Xml {
  explicit operator bool() const { return !name.empty(); }

  /// An attribute; empty when there is none.
  std::string operator[](const std::string& key) const;
  /// The first child, and the first descendant, of a name.
  const Xml& Child(std::string_view child_name) const;
  const Xml& First(std::string_view descendant_name) const;
  /// The first descendant that has this attribute.
  const Xml& With(const std::string& key, std::string_view value) const;
  /// The descendant that "id" or "#id" names.
  const Xml& ById(std::string_view reference) const;
  /// The descendants of a name in document order, or all of them for no name.
  std::vector<const Xml*> All(std::string_view descendant_name = "") const;

  /// The text as a list.
  std::vector<std::string> Words() const;
  std::vector<double> Numbers() const;

  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::vector<Xml> children;
};

/// The root element. Text that isn't well-formed fails the running test.
Xml ParseXml(std::string_view text);

/// How many numbers a parameter of a type such as "float", "float2" or "float4x4" holds.
size_t SizeOfType(std::string_view type);

}  // namespace support
