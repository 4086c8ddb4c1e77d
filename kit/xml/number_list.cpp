#include "kit/xml/number_list.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "kit/xml/ascii.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"
#include "kit/xml/tree.h"
#include "kit/xml/utf8.h"

namespace {

struct ListKind {
  std::string_view name;
  std::string_view parent;  // Empty for any.
  bool has_floats;
  std::size_t size = 0;  // When it is fixed.
};

// And the transforms of a node.
constexpr ListKind kListKinds[] = {
    {kit::kFloatArray, kit::kSource, true},
    {kit::kBindShapeMatrix, kit::kSkin, true, 16},
    {kit::kP, {}, false},
    {kit::kH, kit::kPh, false},
    {kit::kVcount, {}, false},
    {kit::kV, kit::kVertexWeights, false},
};

/// How many numbers the file says that the list will have; 0 when it doesn't say.
std::size_t AnnouncedSize(const FCDENode& list) {
  if (list.Is(kit::kFloatArray)) return kit::ParseSize(list.GetAttribute("count"), 0);
  const FCDENode& parent = *list.GetParent();
  if (!parent.Is(kit::kTriangles) && !parent.Is(kit::kPolylist) && !parent.Is(kit::kVertexWeights))
    return 0;
  const std::size_t count = kit::ParseSize(parent.GetAttribute("count"), 0);
  if (list.Is(kit::kVcount)) return count;
  for (const FCDENode* at = list.GetPreviousNode(); at; at = at->GetPreviousNode()) {
    if (at->Is(list.GetName())) return 0;  // The count was for the first list.
  }

  std::size_t corners = count * kit::kCornersOfTriangle;
  if (const FCDENode* sizes = parent.FindChild(kit::kVcount)) {
    corners = 0;
    for (const int size : sizes->GetInts()) corners += std::max(size, 0);
  }
  return corners * kit::IndicesPerCorner(parent);
}

/// A word that isn't a plain number of its list's type, such as "-1" or "2.0" among indices.
double ReadOddWord(std::string_view word) {
  // Microsoft's old runtime prints 1.#INF, -1.#IND and 1.#QNAN.
  if (const std::size_t mark = word.find(".#"); mark != word.npos) {
    // The rest may be anything that a document can hold. The bytes of a long list pass the XML
    // parser by, so those that no document holds are refused here, as the parser would refuse them.
    if (!kit::IsXmlText(word)) throw FUError("a word is no number");
    using Limits = std::numeric_limits<double>;
    if (!word.substr(mark).starts_with(".#INF")) return Limits::quiet_NaN();
    return word.front() == '-' ? -Limits::infinity() : Limits::infinity();
  }
  double value = 0;
  const char* const end = word.data() + word.size();
  if (kit::ParseNumber(word.data(), end, value) != end) throw FUError("a word is no number");
  return value;
}

void Convert(double value, float& number) { number = static_cast<float>(value); }
void Convert(double value, int& number) { number = kit::TruncateToInt(value); }

const char* ParsePlain(const char* at, const char* end, float& number, bool rounds_to_nearest) {
  const char* const stop = rounds_to_nearest ? kit::ParsePlainFloat(at, end, number) : nullptr;
  return stop ? stop : kit::ParseNumber(at, end, number);
}

/// Nearly every int is an index: a few digits, too few to overflow.
const char* ParsePlain(const char* at, const char* end, int& number, bool) {
  return kit::ReadFewDigits(at, end, number);
}

/// Appends the numbers of the words of `text`, but for a last word that reaches the end when
/// the next text may go on with it. Answers where that word starts, or the end; `last` is its
/// value when the word is a plain number, which it very likely stays.
template <class Number>
const char* AppendWords(std::string_view text, FUList<Number>& list, bool rounds_to_nearest,
                        bool may_go_on, std::optional<Number>& last) {
  const char* const end = text.data() + text.size();
  for (const char* at = text.data(); at != end;) {
    if (kit::IsSpace(*at)) {
      ++at;
      continue;
    }
    Number number{};
    const char* stop = ParsePlain(at, end, number, rounds_to_nearest);
    if (stop == end && may_go_on) {
      last = number;
      return at;
    }
    if (stop != end && !kit::IsSpace(*stop)) {
      stop = std::find_if(stop, end, kit::IsSpace);
      if (stop == end && may_go_on) return at;
      Convert(ReadOddWord({at, stop}), number);
    }
    list.push_back(number);
    // Past the space that ends the word, if any.
    at = stop == end ? end : stop + 1;
  }
  return end;
}

/// Every kind of list, the transforms of a node last.
constexpr auto kAllListKinds = [] {
  std::array<ListKind, std::size(kListKinds) + std::size(kit::kTransforms)> kinds{};
  std::ranges::copy(kListKinds, kinds.begin());
  std::ranges::transform(kit::kTransforms, kinds.begin() + std::size(kListKinds), [](auto& kind) {
    return ListKind{kind.name, kit::kNode, true, kind.size};
  });
  return kinds;
}();
static_assert(kAllListKinds.size() <= 16, "a role has a bit for each kind");

}  // namespace

FUNumberList::Role FUNumberList::RoleOf(std::string_view name) {
  Role role;
  for (std::size_t i = 0; i < kAllListKinds.size(); ++i) {
    if (kAllListKinds[i].name == name) role.list = static_cast<std::uint8_t>(i + 1);
    if (kAllListKinds[i].parent == name) role.parent_of |= static_cast<std::uint16_t>(1 << i);
  }
  return role;
}

bool FUNumberList::Begin(FCDENode& element, Role role, Role parent, std::size_t& spare_numbers) {
  if (!role.list) return false;
  const int index = role.list - 1;
  const ListKind& kind = kAllListKinds[index];
  if (!kind.parent.empty() && !(parent.parent_of >> index & 1)) return false;

  const std::size_t size = std::min(kind.size ? kind.size : AnnouncedSize(element), spare_numbers);
  spare_numbers -= size;
  if (kind.has_floats) {
    floats_ = &element.EditFloats();
    floats_->reserve(size);
  } else {
    ints_ = &element.EditInts();
    ints_->reserve(size);
  }
  return true;
}

void FUNumberList::Add(std::string_view text, bool lasts) {
  if (!word_.empty()) {
    const auto stop = std::ranges::find_if(text, kit::IsSpace);
    if (stop != text.begin()) {
      KeepWord();
      word_ = kept_word_.append(text.begin(), stop);
      ForgetLastWord();
    }
    if (stop == text.end()) return;
    EndWord();
    text = {stop, text.end()};
  }
  word_ = {AddWords(text, true), text.end()};
  if (!lasts) KeepWord();
}

void FUNumberList::End() {
  EndWord();
  floats_ = nullptr;
  ints_ = nullptr;
}

void FUNumberList::EndWord() {
  if (floats_ && last_float_) {
    floats_->push_back(*last_float_);
  } else if (ints_ && last_int_) {
    ints_->push_back(*last_int_);
  } else {
    AddWords(word_, false);
  }
  ForgetLastWord();
  word_ = {};
  kept_word_.clear();
}

const char* FUNumberList::AddWords(std::string_view text, bool may_go_on) {
  if (floats_) {
    return AppendWords(text, *floats_, rounds_to_nearest_, may_go_on, last_float_);
  }
  return AppendWords(text, *ints_, rounds_to_nearest_, may_go_on, last_int_);
}
