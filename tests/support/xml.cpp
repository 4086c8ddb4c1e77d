/*
 * Builds a tree from expat's callbacks and searches it depth first. A stack of pointers tracks the
 * open elements above an unnamed holder, and each callback works on its top. The finders return
 * pointers and references into the tree, which must outlive them, or one shared empty element when
 * nothing matches.
 */
#include "tests/support/xml.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace support {
namespace {

const Xml kNone;

using OpenElements = std::vector<Xml*>;

void Start(void* open, const char* name, const char** attributes) {
  auto& elements = *static_cast<OpenElements*>(open);
  // Growth can move earlier siblings, but those are closed by now, so the stack holds no pointer
  // to them.
  Xml& element = elements.back()->children.emplace_back();
  element.name = name;
  for (; *attributes; attributes += 2) element.attributes[attributes[0]] = attributes[1];
  elements.push_back(&element);
}

void End(void* open, const char*) { static_cast<OpenElements*>(open)->pop_back(); }

void Characters(void* open, const char* characters, int length) {
  // Expat may split one run of text over several calls, so the pieces are appended.
  static_cast<OpenElements*>(open)->back()->text.append(characters, length);
}

void Collect(const Xml& parent, std::string_view name, std::vector<const Xml*>& found) {
  for (const Xml& child : parent.children) {
    if (name.empty() || child.name == name) found.push_back(&child);
    Collect(child, name, found);
  }
}

}  // namespace

std::string Xml::operator[](const std::string& key) const {
  const auto found = attributes.find(key);
  return found == attributes.end() ? "" : found->second;
}

const Xml& Xml::Child(std::string_view child_name) const {
  for (const Xml& child : children) {
    if (child.name == child_name) return child;
  }
  return kNone;
}

const Xml& Xml::First(std::string_view descendant_name) const {
  const std::vector<const Xml*> found = All(descendant_name);
  return found.empty() ? kNone : *found.front();
}

const Xml& Xml::With(const std::string& key, std::string_view value) const {
  for (const Xml* element : All()) {
    // A missing attribute also reads as empty, so contains() keeps it from matching an empty
    // value.
    if (element->attributes.contains(key) && (*element)[key] == value) return *element;
  }
  return kNone;
}

const Xml& Xml::ById(std::string_view reference) const {
  // The bool counts as 0 or 1 characters to skip, so "#a" and "a" both look for "a".
  return With("id", reference.substr(reference.starts_with('#')));
}

std::vector<const Xml*> Xml::All(std::string_view descendant_name) const {
  std::vector<const Xml*> found;
  Collect(*this, descendant_name, found);
  return found;
}

std::vector<std::string> Xml::Words() const {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::vector<double> Xml::Numbers() const {
  std::vector<double> numbers;
  // A word that doesn't start with a number becomes 0 and keeps its place.
  for (const std::string& word : Words()) numbers.push_back(std::strtod(word.c_str(), nullptr));
  return numbers;
}

Xml ParseXml(std::string_view text) {
  Xml file;
  OpenElements open = {&file};
  const XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &open);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCharacterDataHandler(parser, Characters);
  // The final true makes an unclosed element an error. EXPECT, unlike ASSERT, goes on to free the
  // parser.
  EXPECT_EQ(XML_Parse(parser, text.data(), static_cast<int>(text.size()), true), XML_STATUS_OK);
  XML_ParserFree(parser);
  return file.children.empty() ? kNone : std::move(file.children.front());
}

size_t SizeOfType(std::string_view type) {
  size_t size = 1;
  // "float" gives 1, "float3" gives 3 and "float4x4" gives 4 * 4 = 16.
  for (const char c : type) size *= c >= '2' && c <= '4' ? c - '0' : 1;
  return size;
}

}  // namespace support
