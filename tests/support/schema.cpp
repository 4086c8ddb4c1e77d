/*
 * Checks that a text is well-formed XML and that it follows the COLLADA schema. Expat reads the
 * text and, for the schema, its callbacks write a StrictCopy as they go, in which exempt names are
 * replaced and the contents of "MORVIK" techniques are missing. xmllint then judges that copy and
 * not the text itself. Ids are gathered during the same reading, before anything is left out.
 * Where the shell and xmllint aren't used, on Windows, the schema step passes whatever it is
 * given.
 */
#include "tests/support/schema.h"

#include <expat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

#include "tests/support/files.h"

namespace support {
namespace {

using Parser = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

Parser MakeParser() { return {XML_ParserCreate(nullptr), XML_ParserFree}; }

// Hands over the whole text in one call, which the final true tells Expat, so a text that breaks
// off early is an error too. A parser serves for one such call.
testing::AssertionResult Parse(XML_Parser parser, std::string_view text) {
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), true) == XML_STATUS_OK) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "line " << XML_GetCurrentLineNumber(parser) << ": "
                                     << XML_ErrorString(XML_GetErrorCode(parser));
}

/// A copy of a file without what is exempt from the schema, built as Expat reads the file.
struct StrictCopy {
  static void Start(void* copy, const char* name, const char** attributes) {
    auto& self = *static_cast<StrictCopy*>(copy);
    // Comes before the test for hidden elements, because ids in hidden arrays and sources count as
    // well.
    self.NoteIds(name, attributes);
    if (self.hidden_depth > 0) {
      ++self.hidden_depth;
      return;
    }
    self.text.append("<").append(name);
    // A unit's name is saved as one word. Elsewhere an empty text is saved by leaving the
    // attribute out.
    const bool is_unit = name == std::string_view("unit");
    const bool may_be_empty = name == std::string_view("instance_material");
    for (; *attributes; attributes += 2) {
      const std::string_view key = attributes[0], value = attributes[1];
      // A replaced value can't break the schema's rules for names. An empty one is copied as it
      // stands, so that the schema still judges it, except on an instance_material.
      const bool exempt = ((key == "name" && !is_unit) || key == "symbol" || key == "material") &&
                          (!value.empty() || may_be_empty);
      self.text.append(" ").append(key).append("=\"");
      self.AppendEscaped(exempt ? "exempt" : value);
      self.text += '"';
      if (name == std::string_view("technique") && key == "profile" && value == "MORVIK") {
        // The technique's own tag is still written, and hiding begins with its contents.
        self.hidden_depth = 1;
      }
    }
    self.text += '>';
  }

  static void End(void* copy, const char* name) {
    auto& self = *static_cast<StrictCopy*>(copy);
    // A technique sets the depth to 1 and a child raises it to 2. The child's end lowers it to 1
    // and writes nothing, while the technique's end reaches 0 and falls through to write its
    // closing tag.
    if (self.hidden_depth > 0 && --self.hidden_depth > 0) return;
    self.text.append("</").append(name).append(">");
  }

  static void Characters(void* copy, const char* characters, int length) {
    auto& self = *static_cast<StrictCopy*>(copy);
    // Expat may deliver one text in several pieces, so they are appended as they come.
    if (self.hidden_depth == 0) self.AppendEscaped({characters, static_cast<size_t>(length)});
  }

  /// The schema knows these elements inside any technique, and wants their ids unique in the file.
  void NoteIds(std::string_view element, const char** attributes) {
    // Within a hidden technique, just sources and arrays have their ids noted. Outside, any
    // element does.
    if (hidden_depth > 0 && element != "source" && !element.ends_with("_array")) return;
    for (; *attributes; attributes += 2) {
      if (attributes[0] == std::string_view("id") && !ids.emplace(attributes[1]).second) {
        repeated_ids.append(" ").append(attributes[1]);
      }
    }
  }

  void AppendEscaped(std::string_view raw) {
    for (const char c : raw) {
      if (c == '<' || c == '>' || c == '&' || c == '"') {
        // Expat hands over text with its entities resolved, so these have to be escaped again: "<"
        // becomes "&#60;". The quote matters within attributes, which are written in double
        // quotes.
        text += "&#" + std::to_string(c) + ";";
      } else {
        text += c;
      }
    }
  }

  std::string text;
  std::unordered_set<std::string> ids;
  std::string repeated_ids;
  int hidden_depth = 0;  // How many elements are open, from a "MORVIK" technique inwards.
};

#if defined(_WIN32)

testing::AssertionResult Validate(std::string_view) { return testing::AssertionSuccess(); }

#else

std::string ShellWord(std::string_view text) {
  std::string word = "'";
  // Within single quotes the shell takes everything literally but the quote itself, so that one
  // closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) word += c == '\'' ? "'\\''" : std::string(1, c);
  return word + "'";
}

testing::AssertionResult Validate(std::string_view text) {
  // Debian's python3-collada ships the schema, and beside it the one that it imports by URL.
  const std::string folder = "/usr/lib/python3/dist-packages/collada/resources/";
  // The catalog leads the schema's import to a local file, which --nonet makes necessary, since
  // xmllint then may not fetch it.
  const std::string catalog = WriteTempFile(
      "catalog.xml", R"(<catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">)"
                     R"(<uri name="http://www.w3.org/2001/03/xml.xsd" uri="file://)" +
                         folder + R"(xsd.xml"/></catalog>)");
  const std::string input = WriteTempFile("validated.xml", text);
  const std::string log = TempPath("xmllint.log");
  const std::string command =
      "XML_CATALOG_FILES=" + ShellWord(catalog) + " xmllint --nonet --noout --huge --schema " +
      folder + "schema-1.4.1.xml " + ShellWord(input) + " >" + ShellWord(log) + " 2>&1";
  // The status is also other than 0 when xmllint can't be started. The shell's complaint then
  // stands in the log, since its errors go there too.
  const bool valid = std::system(command.c_str()) == 0;
  const std::string message = ReadFile(log).substr(0, 4000);
  // Returns ahead of the removal, so after a failure the three files stay.
  if (!valid) return testing::AssertionFailure() << "xmllint says:\n" << message;

  // Leave the test's directory as it was, for the tests that look at what Save leaves there.
  for (const std::string& path : {catalog, input, log}) std::filesystem::remove(path);
  return testing::AssertionSuccess();
}

#endif

}  // namespace

testing::AssertionResult IsWellFormed(std::string_view text) {
  // The temporary parser lives to the end of the full expression, so it is still there while Parse
  // runs.
  return Parse(MakeParser().get(), text);
}

testing::AssertionResult IsValidCollada(std::string_view text) {
  StrictCopy copy;
  const Parser parser = MakeParser();
  XML_SetUserData(parser.get(), &copy);
  XML_SetElementHandler(parser.get(), StrictCopy::Start, StrictCopy::End);
  XML_SetCharacterDataHandler(parser.get(), StrictCopy::Characters);
  const testing::AssertionResult well_formed = Parse(parser.get(), text);
  // The copy of a text that breaks off is itself incomplete, so the error that Expat found is
  // reported first, with its line in the real text.
  if (!well_formed) return well_formed;
  // The copy lacks the hidden elements, so xmllint couldn't see an id repeated there.
  if (!copy.repeated_ids.empty())
    return testing::AssertionFailure() << "ids repeated:" << copy.repeated_ids;
  return Validate(copy.text);
}

}  // namespace support
