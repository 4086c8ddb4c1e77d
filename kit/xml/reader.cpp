#include "kit/xml/reader.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <numeric>
#include <optional>
#include <string>

#include "kit/xml/ascii.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_list.h"
#include "kit/xml/number_text.h"
#include "kit/xml/utf8.h"

namespace kit {
namespace {

/// An attribute is found by going through those of its element.
constexpr int kMaxAttributes = 1024;

using Parser = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

Parser NewParser() {
  Parser parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  return parser;
}

/// Expat knows Latin-1 as "ISO-8859-1" only.
int XMLCALL DescribeLatin1(void*, const char* name, XML_Encoding* encoding) {
  constexpr std::string_view kNames[] = {"latin1", "latin-1", "iso_8859-1", "iso8859-1"};
  std::iota(std::begin(encoding->map), std::end(encoding->map), 0);
  return std::ranges::any_of(kNames, [&](auto known) { return EqualsIgnoringCase(known, name); });
}

class Reader {
 public:
  Reader(FUInputFile& file, FUTree& tree) : file_(file), tree_(tree) {
    open_.push_back({&tree.NewNode({})});
    XML_Parser parser = parser_.get();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, Call<&Reader::OnStart>, Call<&Reader::OnEnd>);
    XML_SetCharacterDataHandler(parser, Call<&Reader::OnText>);
    XML_SetUnknownEncodingHandler(parser, DescribeLatin1, nullptr);
    XML_SetCommentHandler(parser, Call<&Reader::OnComment>);
    XML_SetProcessingInstructionHandler(parser, Call<&Reader::OnInstruction>);
    // Entities can expand without end, and name other files. Their declarations are watched for as
    // raw markup, because an Expat built without DTD support doesn't report them all.
    XML_SetDefaultHandlerExpand(parser, Call<&Reader::OnOtherMarkup>);
    XML_SetSkippedEntityHandler(parser, Refuse);
    // A default attribute is an entity by another name: it is copied into every element.
    XML_SetAttlistDeclHandler(parser, Refuse);
  }

  FCDENode& Read() {
    constexpr int kChunk = 1 << 16;
    constexpr int kLargestChunk = 1 << 28;
    for (int size = kChunk;;) {
      auto* buffer = static_cast<char*>(XML_GetBuffer(parser_.get(), size));
      if (!buffer) throw std::bad_alloc();
      const int read = static_cast<int>(file_.Read(buffer, size));
      const int rest = is_amid_list_ ? TakeNumbers(buffer, read) : read;
      if (rest == 0 && read == size) continue;

      advanced_ = false;
      end_of_numbers_ = nullptr;
      const XML_Status status = XML_ParseBuffer(parser_.get(), rest, read < size);
      if (failure_) std::rethrow_exception(failure_);
      if (status != XML_STATUS_OK) {
        throw FUError(std::string("the file is not well-formed: ") +
                      XML_ErrorString(XML_GetErrorCode(parser_.get())));
      }
      if (read < size) return *open_.front().element;
      is_amid_list_ = end_of_numbers_ == buffer + rest;
      // Expat scans an unfinished token again with each chunk.
      size = advanced_ ? kChunk : std::min(size * 2, kLargestChunk);
    }
  }

 private:
  struct Open {
    FCDENode* element;
    std::size_t text_start = 0;
    std::size_t breaks_start = 0;
    bool is_foreign =
        false;  // In an extra or a technique, where the names of COLLADA mean nothing.
  };

  /// Gives the list a chunk's bytes up to the first that may be markup, which spares Expat two
  /// passes over the bulk of a large file. Moves the rest to the front, and answers its size.
  int TakeNumbers(char* buffer, int size) {
    std::string_view numbers(buffer, size);
    for (const char mark : {'<', '&', ']'}) numbers = numbers.substr(0, numbers.find(mark));
    list_->Add(numbers);
    std::memmove(buffer, buffer + numbers.size(), size - numbers.size());
    return size - static_cast<int>(numbers.size());
  }

  /// An exception must not pass through Expat, so it waits for Read.
  template <auto Handler, class... Arguments>
  static void XMLCALL Call(void* data, Arguments... arguments) {
    Reader& self = *static_cast<Reader*>(data);
    if (self.failure_) return;
    self.advanced_ = true;
    try {
      (self.*Handler)(arguments...);
    } catch (...) {
      self.failure_ = std::current_exception();
      XML_StopParser(self.parser_.get(), XML_FALSE);
    }
  }

  template <class... Arguments>
  static void XMLCALL Refuse(void* data, Arguments...) {
    Call<&Reader::OnDeclaration>(data);
  }

  void OnDeclaration() { throw FUError("the file declares entities"); }

  void OnOtherMarkup(const char* text, int size) {
    if (std::string_view(text, size) == "<!ENTITY") OnDeclaration();
  }

  void OnStart(const char* name, const char** attributes) {
    if (list_) throw FUError("a list of numbers holds an element");
    if (open_.size() > kMaxElementDepth) throw FUError("the elements nest too deep");
    if (XML_GetSpecifiedAttributeCount(parser_.get()) / 2 > kMaxAttributes) {
      throw FUError("an element has too many attributes");
    }
    FCDENode& element = Add(tree_.NewNode(WithoutPrefix(name)));
    element.InitAttributes(attributes);
    const bool is_foreign =
        open_.back().is_foreign || element.Is(kit::kTechnique) || element.Is(kit::kExtra);
    open_.push_back({&element, text_.size(), breaks_.size(), is_foreign});
    if (!is_foreign) list_ = FUNumberList::Begin(element, spare_numbers_);
  }

  /// XML tools may give COLLADA's namespace a prefix. In the tree that namespace is the default
  /// one.
  std::string_view WithoutPrefix(std::string_view name) {
    if (open_.size() == 1) prefix_ = name.substr(0, name.find(':') + 1);
    return name.starts_with(prefix_) ? name.substr(prefix_.size()) : name;
  }

  void OnEnd(const char*) {
    const Open& open = open_.back();
    const std::string_view text = std::string_view(text_).substr(open.text_start);
    if (list_) {
      list_->End();
      list_.reset();
    } else if (!open.element->GetFirstNode()) {
      if (!text.empty()) open.element->SetText(text);
    } else if (!std::ranges::all_of(text, IsSpace)) {
      KeepTextBetweenChildren(open);
    }
    text_.resize(open.text_start);
    breaks_.resize(open.breaks_start);
    open_.pop_back();
  }

  void OnText(const char* text, int size) {
    if (list_) {
      list_->Add({text, static_cast<std::size_t>(size)});
      end_of_numbers_ = text + size;
    } else {
      text_.append(text, size);
    }
  }

  void OnComment(const char* text) {
    if (!list_) Add(tree_.NewNode({}, FCDENode::Kind::kComment)).SetText(text);
  }

  void OnInstruction(const char* target, const char* text) {
    if (!list_) Add(tree_.NewNode(target, FCDENode::Kind::kInstruction)).SetText(text);
  }

  FCDENode& Add(FCDENode& node) {
    breaks_.push_back(text_.size());
    return open_.back().element->Append(node);
  }

  void KeepTextBetweenChildren(const Open& open) {
    FCDENode& element = *open.element;
    const std::string_view text = text_;
    breaks_.push_back(text.size());
    std::size_t start = open.text_start;
    FCDENode* previous = nullptr;
    FCDENode* child = element.GetFirstNode();
    for (const std::size_t stop : std::span(breaks_).subspan(open.breaks_start)) {
      if (stop > start) {
        element.Insert(tree_.NewNode({}, FCDENode::Kind::kText), previous)
            .SetText(text.substr(start, stop - start));
      }
      start = stop;
      if ((previous = child)) child = child->GetNextNode();
    }
    element.SetMixedText(text.substr(open.text_start));
  }

  FUInputFile& file_;
  FUTree& tree_;
  Parser parser_ = NewParser();
  std::exception_ptr failure_;
  bool advanced_ = false;

  std::string prefix_;  // That of the root element, with its colon.
  std::vector<Open> open_;
  std::string text_;                 // Of all open elements, the innermost last.
  std::vector<std::size_t> breaks_;  // Where in that text each of their children stands.
  std::optional<FUNumberList> list_;
  // When the list's text ends where the chunk does, Expat passes the file's own bytes, unconverted,
  // and holds none back.
  const char* end_of_numbers_ = nullptr;
  bool is_amid_list_ = false;
  // No file has more numbers than this, whatever its counts say.
  std::size_t spare_numbers_ = file_.GetSize() / 2;
};

}  // namespace

FCDENode& ReadXml(FUInputFile& file, FUTree& tree) { return Reader(file, tree).Read(); }

bool IsNameCharacter(char32_t character, bool at_start) {
  // The classes of characters fill pages, and Expat has them.
  static std::map<std::pair<char32_t, bool>, bool> known;
  const auto [entry, is_new] = known.try_emplace({character, at_start});
  if (is_new) {
    std::string tag = at_start ? "<" : "<a";
    AppendUtf8(tag, character);
    tag += "/>";
    const int size = static_cast<int>(tag.size());
    entry->second = XML_Parse(NewParser().get(), tag.data(), size, XML_TRUE) == XML_STATUS_OK;
  }
  return entry->second;
}

}  // namespace kit
