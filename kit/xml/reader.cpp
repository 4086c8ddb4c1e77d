#include "kit/xml/reader.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <numeric>
#include <span>
#include <string>
#include <utility>

#include "kit/xml/arena.h"
#include "kit/xml/ascii.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_list.h"
#include "kit/xml/number_text.h"
#include "kit/xml/utf8.h"

namespace kit {
namespace {

/// An attribute is found by going through those of its element.
constexpr std::size_t kMaxAttributes = 1024;

using Parser = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

// Expat's memory, each allocation after its size. A file that is read in one piece lies in one
// large buffer, filled at once, which is given whole large pages as a load's tables are. Their
// start is a cache line's after that of the pages, for the system copies a file into memory some
// three times as fast where the copy starts on a line as where it starts 16 bytes into one.
constexpr std::size_t kSizeRoom = 64;
static_assert(kSizeRoom % alignof(std::max_align_t) == 0);

void* Allocate(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() / 2) return nullptr;
  try {
    auto* memory = static_cast<char*>(NewTableMemory(size + kSizeRoom));
    *reinterpret_cast<std::size_t*>(memory) = size;
    return memory + kSizeRoom;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::size_t SizeOf(void* allocation) {
  return *reinterpret_cast<std::size_t*>(static_cast<char*>(allocation) - kSizeRoom);
}

void Free(void* allocation) {
  if (!allocation) return;
  FreeTableMemory(static_cast<char*>(allocation) - kSizeRoom, SizeOf(allocation) + kSizeRoom);
}

void* Reallocate(void* allocation, std::size_t size) {
  if (!allocation) return Allocate(size);
  void* moved = Allocate(size);
  if (moved) {
    std::memcpy(moved, allocation, std::min(size, SizeOf(allocation)));
    Free(allocation);
  }
  return moved;
}

constexpr XML_Memory_Handling_Suite kExpatMemory = {Allocate, Reallocate, Free};

Parser NewParser() {
  Parser parser(XML_ParserCreate_MM(nullptr, &kExpatMemory, nullptr), XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  return parser;
}

/// Expat knows Latin-1 as "ISO-8859-1" only.
int XMLCALL DescribeLatin1(void*, const char* name, XML_Encoding* encoding) {
  constexpr std::string_view kNames[] = {"latin1", "latin-1", "iso_8859-1", "iso8859-1"};
  std::iota(std::begin(encoding->map), std::end(encoding->map), 0);
  return std::ranges::any_of(kNames, [&](auto known) { return EqualsIgnoringCase(known, name); });
}

/// What the reader asks of the name of each element, found once for each name. A tree keeps one
/// copy of each name, so its address tells it.
class NameFacts {
 public:
  struct Facts {
    FUNumberList::Role role;
    bool is_foreign = false;  // An extra or a technique, inside which COLLADA's names mean nothing.
  };

  const Facts& Of(const FUName& name) {
    // The copies are aligned, and made as the file first uses each name, near one another, so
    // their addresses over the alignment give a file's few names slots of their own, where a hash
    // of the address would have some of them share one by chance.
    Slot& slot = slots_[reinterpret_cast<std::uintptr_t>(&name) / alignof(FUName) % slots_.size()];
    if (slot.name != &name) {
      slot = {&name,
              {FUNumberList::RoleOf(name.text),
               name.text == kit::kTechnique || name.text == kit::kExtra}};
    }
    return slot.facts;
  }

 private:
  // A file uses few names. Two that share a slot are only found again when they take turns.
  struct Slot {
    const FUName* name = nullptr;
    Facts facts;
  };
  std::array<Slot, 256> slots_{};
};

/// The attributes that Expat hands over, names and values in turn up to a null.
std::span<const char* const> PairsOf(const char** attributes) {
  std::size_t size = 0;
  while (attributes[size]) size += 2;
  return {attributes, size};
}

class Reader {
 public:
  Reader(FUInputFile& file, FUTree& tree) : file_(file), tree_(tree) {
    open_.push_back({&tree.NewNode({}), {}});
    tree.ExpectIdHolders(file.GetSize());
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
    for (int size = IsMarkupThroughout() ? static_cast<int>(file_.GetSize()) + 1 : kChunk;;) {
      auto* buffer = static_cast<char*>(XML_GetBuffer(parser_.get(), size));
      if (!buffer) throw std::bad_alloc();
      const int read = static_cast<int>(file_.Read(buffer, size));
      const int rest = is_amid_list_ ? TakeNumbers(buffer, read) : read;
      if (rest == 0 && read == size) continue;

      advanced_ = false;
      end_of_numbers_ = nullptr;
      chunk_ = {buffer, static_cast<std::size_t>(rest)};
      const XML_Status status = XML_ParseBuffer(parser_.get(), rest, read < size);
      if (failure_) std::rethrow_exception(failure_);
      if (list_.IsOpen()) list_.KeepWord();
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
    FUNumberList::Role role;
    std::uint32_t unmarked = 0;  // The children added since the text last went on.
    std::size_t text_start = 0;
    bool is_foreign =
        false;  // In an extra or a technique, where the names of COLLADA mean nothing.
  };

  /// Whether the file is read in one piece. Expat counts the lines and columns of every piece but
  /// the last, which over a file of markup is about a sixth of its own work, but a piece of a file
  /// must also hold the whole of each list of numbers in it, which can't pass Expat by then. So a
  /// file is read in one piece when it is small enough and has no long lists: when every sample of
  /// it holds a tag.
  bool IsMarkupThroughout() {
    constexpr std::size_t kLargestPiece = std::size_t{64} << 20;
    constexpr std::size_t kSampleEvery = std::size_t{256} << 10;
    if (file_.GetSize() > kLargestPiece) return false;
    std::array<char, 4096> sample;
    for (std::size_t at = 0; at < file_.GetSize(); at += kSampleEvery) {
      const std::size_t read = file_.ReadAt(at, sample.data(), sample.size());
      if (std::string_view(sample.data(), read).find('<') == std::string_view::npos) return false;
    }
    return true;
  }

  /// Gives the list a chunk's bytes up to the first that may be markup, which spares Expat two
  /// passes over the bulk of a large file. Moves the rest to the front, and answers its size.
  int TakeNumbers(char* buffer, int size) {
    std::string_view numbers(buffer, size);
    for (const char mark : {'<', '&', ']'}) numbers = numbers.substr(0, numbers.find(mark));
    list_.Add(numbers, false);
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
    if (list_.IsOpen()) throw FUError("a list of numbers holds an element");
    if (open_.size() > kMaxElementDepth) throw FUError("the elements nest too deep");
    const std::span<const char* const> pairs = PairsOf(attributes);
    if (pairs.size() / 2 > kMaxAttributes) throw FUError("an element has too many attributes");
    const FUName& interned = tree_.Intern(WithoutPrefix(name));
    FCDENode& element = Add(tree_.New<FCDENode>(interned, FCDENode::Kind::kElement));
    const char* const id = element.InitAttributes(pairs);
    const NameFacts::Facts& facts = name_facts_.Of(interned);
    const Open& parent = open_.back();
    const bool is_foreign = parent.is_foreign || facts.is_foreign;
    if (id) {
      tree_.NoteIdHolder(element, id, open_.size() - 1, is_foreign);
    }
    const FUNumberList::Role parent_role = parent.role;
    open_.push_back({&element, facts.role, 0, text_.size(), is_foreign});
    if (!is_foreign && facts.role.list)
      list_.Begin(element, facts.role, parent_role, spare_numbers_);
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
    if (list_.IsOpen()) {
      list_.End();
    } else if (!open.element->GetFirstNode()) {
      if (!text.empty()) open.element->SetText(text);
    } else if (!std::ranges::all_of(text, [](char c) { return c == kChild || IsSpace(c); })) {
      KeepTextBetweenChildren(open);
    }
    text_.resize(open.text_start);
    open_.pop_back();
  }

  void OnText(const char* text, int size) {
    if (list_.IsOpen()) {
      // Texts in the chunk stay there while Expat parses it; Expat passes others, such as those
      // it converts from another encoding, from room that it uses again.
      const std::less_equal<const char*> is_before;
      const bool lasts =
          is_before(chunk_.data(), text) && is_before(text + size, chunk_.data() + chunk_.size());
      list_.Add({text, static_cast<std::size_t>(size)}, lasts);
      end_of_numbers_ = text + size;
    } else {
      Open& open = open_.back();
      text_.append(std::exchange(open.unmarked, 0), kChild).append(text, size);
    }
  }

  void OnComment(const char* text) {
    if (!list_.IsOpen()) Add(tree_.NewNode({}, FCDENode::Kind::kComment)).SetText(text);
  }

  void OnInstruction(const char* target, const char* text) {
    if (!list_.IsOpen()) Add(tree_.NewNode(target, FCDENode::Kind::kInstruction)).SetText(text);
  }

  FCDENode& Add(FCDENode& node) {
    Open& open = open_.back();
    ++open.unmarked;
    return open.element->Append(node);
  }

  void KeepTextBetweenChildren(const Open& open) {
    FCDENode& element = *open.element;
    std::string_view text = std::string_view(text_).substr(open.text_start);
    std::string mixed;
    FCDENode* previous = nullptr;  // The child that the piece at hand follows.
    FCDENode* next = element.GetFirstNode();
    for (;;) {
      const std::size_t mark = text.find(kChild);
      const std::string_view piece = text.substr(0, mark);
      if (!piece.empty()) {
        element.Insert(tree_.NewNode({}, FCDENode::Kind::kText), previous).SetText(piece);
        mixed += piece;
      }
      if (mark == text.npos) break;
      previous = next;
      next = next->GetNextNode();
      text.remove_prefix(mark + 1);
    }
    element.SetMixedText(mixed);
  }

  FUInputFile& file_;
  FUTree& tree_;
  Parser parser_ = NewParser();
  std::exception_ptr failure_;
  bool advanced_ = false;

  std::string prefix_;  // That of the root element, with its colon.
  std::vector<Open> open_;
  // The text of all open elements, the innermost last, with a kChild where each child node
  // stands that text follows, which no text of a file holds. Most of it is white space between
  // children, which is dropped, and an element keeps its text between its children only when some
  // of it isn't.
  std::string text_;
  static constexpr char kChild = '\0';
  NameFacts name_facts_;
  FUNumberList list_;
  // When the list's text ends where the chunk does, Expat passes the file's own bytes, unconverted,
  // and holds none back.
  const char* end_of_numbers_ = nullptr;
  bool is_amid_list_ = false;
  std::string_view chunk_;  // The bytes that Expat parses now.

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
