#include "kit/id_table.h"

#include <algorithm>
#include <cstdint>

#include "kit/uri.h"
#include "kit/xml/ascii.h"
#include "kit/xml/number_text.h"
#include "kit/xml/reader.h"
#include "kit/xml/utf8.h"
#include "kit/xml/words.h"

namespace kit {
namespace {

bool FitsId(char32_t character, bool at_start) {
  if (character >= 0x80) return IsNameCharacter(character, at_start);
  const auto c = static_cast<char>(character);
  return IsAsciiLetter(c) || c == '_' || (!at_start && (IsAsciiDigit(c) || c == '-' || c == '.'));
}

}  // namespace

std::string CleanId(std::string_view text) {
  std::string id;
  while (!text.empty()) {
    char32_t character = TakeCharacter(text);
    if (!FitsId(character, false)) character = '_';
    if (id.empty() && !FitsId(character, true)) id += '_';
    AppendUtf8(id, character);
  }
  return id.empty() ? "_" : id;
}

std::string CleanToken(std::string_view text) {
  std::string token;
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    AppendUtf8(token, FitsId(character, false) || character == ':' ? character : '_');
  }
  return token;
}

bool IsUsableId(std::string_view id) {
  // The letters, digits and most marks of an id come after '/', so most characters take one test,
  // and most words of eight are passed at once: only one that has a byte up to '/' is looked into.
  const auto fits = [](char c) {
    return static_cast<unsigned char>(c) > '/' || (c != '/' && !IsSpace(c));
  };
  // Whether some byte is below '0': only there does taking '0' from each byte first set the top
  // bit of a byte that didn't have it.
  const auto has_low_byte = [](std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    return ((word - kOnes * '0') & ~word & kOnes * 0x80) != 0;
  };
  const char* const text = id.data();
  if (id.size() < 8) return std::all_of(text, text + id.size(), fits);
  // The last word ends where the id does, over the one before it.
  const std::size_t last = id.size() - 8;
  for (std::size_t at = 0;; at = std::min(at + 8, last)) {
    const char* const word = text + at;
    if (has_low_byte(ReadWord<std::uint64_t>(word)) && !std::all_of(word, word + 8, fits))
      return false;
    if (at == last) return true;
  }
}

std::string CleanSid(std::string_view text) {
  std::string sid(text);
  std::ranges::replace(sid, '.', '_');
  return CleanId(sid);
}

}  // namespace kit

FCDENode* FUIdTable::Find(std::string_view id) const {
  FCDENode* const* found = elements_.Find(id);
  return found ? *found : nullptr;
}

FCDENode* FUIdTable::Resolve(std::string_view url) const {
  url = kit::Trim(url);
  // Some exporters leave out the "#". A file's name without a fragment is no id, so that is safe.
  if (url.starts_with('#')) url.remove_prefix(1);
  FCDENode* element = Find(url);
  return element || url.find('%') == url.npos ? element : Find(kit::DecodePercents(url));
}

bool FUIdTable::Enter(FCDENode& element, std::string_view id) {
  return !IsAvoided(id) && elements_.TryEmplace(id, &element).second;
}

bool FUIdTable::EnterAll(std::span<const FUTree::IdHolder> holders) {
  if (elements_.Size() != 0) return false;
  Reserve(holders.size());
  const Elements* const avoided =
      avoided_ && avoided_->elements_.Size() ? &avoided_->elements_ : nullptr;
  // An id's text is read only to tell it from another of the same hash.
  std::size_t next = 0;
  const bool entered = UseFetchedAhead(
      [&]() -> std::optional<const FUTree::IdHolder*> {
        while (next < holders.size() && holders[next].hash == 0) ++next;
        if (next == holders.size()) return std::nullopt;
        return &holders[next++];
      },
      [&](const FUTree::IdHolder* holder) {
        elements_.Prefetch(holder->hash);
        if (avoided) avoided->Prefetch(holder->hash);
      },
      [&](const FUTree::IdHolder* holder) {
        FCDENode* const element = holder->element;
        const auto id = [element] { return std::string_view(element->GetAttribute("id")); };
        return !(avoided && avoided->FindHashed(holder->hash, id)) &&
               elements_.TryEmplaceHashed(holder->hash, id, element).second;
      });
  if (!entered) elements_.Clear();
  return entered;
}

const char* FUIdTable::Assign(FCDENode& element, std::string_view wish) {
  Erase(element);
  const auto is_taken = [&](std::string_view id) { return Find(id) || IsAvoided(id); };
  const char* id = element.SetAttribute("id", suffixes_.MakeUnique(kit::CleanId(wish), is_taken))
                       .GetAttribute("id");
  Enter(element, id);
  return id;
}

const char* FUIdTable::Require(FCDENode& element) {
  const char* id = element.GetAttribute("id");
  return *id ? id : Assign(element, element.GetName());
}

void FUIdTable::Forget(FCDENode& root) {
  for (const FCDENode& element : root.Subtree()) Erase(element);
}

void FUIdTable::Absorb(FUIdTable& other) {
  if (other.elements_.Size() > elements_.Size()) elements_.Swap(other.elements_);
  other.elements_.ForEach(
      [this](std::string_view id, FCDENode* element) { elements_.TryEmplace(id, element); });
  other.elements_.Clear();
}

void FUIdTable::Erase(const FCDENode& element) {
  const char* id = element.FindAttribute("id");
  if (FCDENode* const* found = id ? elements_.Find(id) : nullptr; found && *found == &element) {
    elements_.EraseFound(found);
  }
}

FCDENode* FUSidTable::Find(std::string_view sid) const {
  const Holders* found = nodes_.Find(sid);
  FCDENode* first = found ? found->first : nullptr;
  return first && !first->Has(FCDENode::kReleased) ? first : nullptr;
}

bool FUSidTable::HasOthers(std::string_view sid) const {
  const Holders* found = nodes_.Find(sid);
  return found && (found->count > 1 || !found->first);
}

void FUSidTable::Enter(FCDENode& node) {
  const std::string_view sid = node.GetAttribute("sid");
  if (sid.empty()) return;
  Holders& holders = *nodes_.TryEmplace(sid).first;
  if (holders.first && holders.first->Has(FCDENode::kReleased))
    holders = {nullptr, holders.count - 1};
  if (!holders.first) holders.first = &node;
  ++holders.count;
}

void FUSidTable::Erase(const FCDENode& node) {
  Holders* found = nodes_.Find(node.GetAttribute("sid"));
  if (!found) return;
  if (found->first == &node) found->first = nullptr;
  if (--found->count == 0) nodes_.EraseFound(found);
}

void FUSidTable::Assign(FCDENode& node, std::string_view wish) {
  // Sids are scoped, so a file may repeat them; the sid a node has is its own, and a skin may name
  // the node by it as the file wrote it, even where the library would clean a new one.
  const std::string_view had = node.GetAttribute("sid");
  if (wish == had) return;
  std::string sid = wish.empty() ? std::string() : kit::CleanSid(wish);
  if (sid == had) return;
  Erase(node);
  if (sid.empty()) return node.RemoveAttribute("sid");
  const auto is_taken = [&](std::string_view taken) { return Find(taken) || HasOthers(taken); };
  Enter(node.SetAttribute("sid", suffixes_.MakeUnique(sid, is_taken)));
}

void FUSidTable::Absorb(FUSidTable& other) {
  if (nodes_.Size() == 0) nodes_.Swap(other.nodes_);
  other.nodes_.ForEach([this](std::string_view sid, const Holders& others) {
    const auto [holders, is_new] = nodes_.TryEmplace(sid, others);
    if (!is_new) holders->count += others.count;
  });
  other.nodes_.Clear();
}
