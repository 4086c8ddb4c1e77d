/*
 * Writes a tree of nodes as an XML file in UTF-8. PutChildren and PutElement call each other down
 * the tree, and what they write gathers in one buffer, which goes to the file when the next piece
 * doesn't fit. Whatever is put straight at the buffer's end must first ask MakeRoom for its size.
 * Texts and attribute values pass through PutEscaped, which copies runs of plain bytes whole and
 * stops only at the others.
 */
#include "kit/xml/writer.h"

#include <algorithm>
#include <array>

#include "kit/xml/number_text.h"
#include "kit/xml/tree.h"
#include "kit/xml/utf8.h"

namespace kit {
namespace {

/// Which bytes can be written as they are.
using ByteSet = std::array<bool, 256>;

// A null is in neither set below, so PutEscaped's scan for the next byte that isn't plain also
// stops at the end of a text.
constexpr ByteSet PlainBytes(std::string_view also, std::string_view but) {
  ByteSet set{};
  for (int c = ' '; c <= '~'; ++c) set[c] = true;
  for (const char c : also) set[static_cast<unsigned char>(c)] = true;
  for (const char c : but) set[static_cast<unsigned char>(c)] = false;
  return set;
}

// A parser changes a bare carriage return, and in an attribute every line end and tab.
constexpr ByteSet kPlainInText = PlainBytes("\n\t", "&<>");
constexpr ByteSet kPlainInAttribute = PlainBytes("", "&<>\"");

std::string Escape(char32_t character) {
  switch (character) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\t':
    case '\n':
    case '\r':
      return "&#" + std::to_string(character) + ';';
  }
  // XML has no way at all to write the other control characters, nor U+FFFE and U+FFFF.
  std::string text;
  AppendUtf8(text, IsXmlCharacter(character) ? character : 0xFFFD);
  return text;
}

class Writer {
 public:
  explicit Writer(FUOutputFile& file) : file_(file) {}

  void WriteFile(const FCDENode& top) {
    Put(R"(<?xml version="1.0" encoding="utf-8"?>)");
    PutChildren(top, 0, true);
    Put("\n");
    // The last bytes wait in the buffer until this call, as no destructor writes them out.
    Flush();
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void PutChildren(const FCDENode& parent, std::size_t depth, bool indent) {
    for (const FCDENode* node = parent.GetFirstNode(); node; node = node->GetNextNode()) {
      if (indent) PutNewLine(depth);
      switch (node->GetKind()) {
        case FCDENode::Kind::kElement:
          PutElement(*node, depth, indent);
          break;
        case FCDENode::Kind::kText:
          PutEscaped(node->GetText(), kPlainInText);
          break;
        case FCDENode::Kind::kComment:
          Put("<!--", node->GetText(), "-->");
          break;
        case FCDENode::Kind::kInstruction:
          Put("<?", node->GetName(), " ", node->GetText(), "?>");
          break;
      }
    }
  }

  void PutElement(const FCDENode& element, std::size_t depth, bool indent) {
    // The root has depth 0, so 1024 levels pass, as many as the reader takes.
    if (depth >= kMaxElementDepth) throw FUError("the elements nest too deep");
    Put("<", element.GetName());
    for (const FCDENode::Attribute& attribute : element.GetAttributes()) {
      Put(" ", *attribute.name, "=\"");
      PutEscaped(attribute.value, kPlainInAttribute);
      Put("\"");
    }
    if (element.GetFirstNode()) {
      // White space added among mixed text would become part of it. Once off, indenting stays off
      // for everything inside the element, and for its own end tag.
      indent = indent && !element.Has(FCDENode::kMixed);
      Put(">");
      PutChildren(element, depth + 1, indent);
      if (indent) PutNewLine(depth);
    } else if (*element.GetText() || !element.GetFloats().empty() || !element.GetInts().empty()) {
      Put(">");
      PutEscaped(element.GetText(), kPlainInText);
      PutNumbers(element.GetFloats());
      PutNumbers(element.GetInts());
    } else {
      return Put("/>");
    }
    Put("</", element.GetName(), ">");
  }

  template <class Number>
  void PutNumbers(std::span<const Number> numbers) {
    for (const Number number : numbers) {
      // The number is formatted straight into the buffer, so room for it and the space after it is
      // made beforehand.
      MakeRoom(kNumberRoom + 1);
      end_ = FormatNumber(end_, number);
      *end_++ = ' ';
    }
    // The last space is still in the buffer to be taken back, since a flush comes only before a
    // write.
    if (!numbers.empty()) --end_;
  }

  void PutEscaped(const char* text, const ByteSet& plain) {
    while (true) {
      const char* stop = text;
      while (plain[static_cast<unsigned char>(*stop)]) ++stop;
      Put(std::string_view(text, stop));
      if (!*stop) return;
      std::size_t size = 1;  // As much as a character can take, short of the end.
      while (size < 4 && stop[size]) ++size;
      // The view ends before the text's null, so a sequence cut short there is taken byte by byte.
      // What TakeCharacter leaves of the view starts where the scan goes on.
      std::string_view rest(stop, size);
      Put(Escape(TakeCharacter(rest)));
      text = rest.data();
    }
  }

  void PutNewLine(std::size_t depth) {
    MakeRoom(depth + 1);
    *end_++ = '\n';
    end_ = std::fill_n(end_, depth, '\t');
  }

  template <class... Texts>
  void Put(const Texts&... texts) {
    (PutOne(texts), ...);
  }

  void PutOne(std::string_view text) {
    MakeRoom(text.size());
    // A text larger than the buffer goes straight to the file. The order holds because MakeRoom
    // has just flushed what came before it; a text of exactly the buffer's size still fits.
    if (text.size() > kBufferSize) return file_.Write(text);
    end_ = std::ranges::copy(text, end_).out;
  }

  void MakeRoom(std::size_t size) {
    if (size > static_cast<std::size_t>(buffer_.data() + kBufferSize - end_)) Flush();
  }

  void Flush() {
    file_.Write({buffer_.data(), end_});
    end_ = buffer_.data();
  }

  FUOutputFile& file_;
  std::vector<char> buffer_ = std::vector<char>(kBufferSize);
  // Points into buffer_, and so must be declared after it.
  char* end_ = buffer_.data();
};

}  // namespace

void WriteXml(const FCDENode& top, FUOutputFile& file) { Writer(file).WriteFile(top); }

}  // namespace kit
