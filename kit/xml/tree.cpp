/*
 * Copies texts into the tree's arena and names into its set, answering an earlier copy where it
 * finds one, and lists the elements that carry ids.
 */
#include "kit/xml/tree.h"

#include <algorithm>
#include <cstring>

#include "kit/id_table.h"

namespace {

/// Longer texts seldom repeat.
constexpr std::size_t kLongestSharedText = 64;

}  // namespace

const char* FUTree::CopyText(std::string_view text) {
  if (text.empty()) return "";
  char* copy = texts_.CutBytes(text.size() + 1);
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

const char* FUTree::ShareText(std::string_view text) {
  if (text.size() > kLongestSharedText) return CopyText(text);
  if (!shared_texts_) shared_texts_ = std::make_unique<SharedTexts>();
  const std::uint32_t hash = kit::HashText(text);
  SharedText& shared = (*shared_texts_)[hash % shared_texts_->size()];
  if (shared.text && shared.hash == hash && IsSameName({shared.text, shared.size}, text)) {
    return shared.text;
  }
  // Only the slot is overwritten: the text it held stays in the arena, so pointers answered before
  // remain good.
  shared = {CopyText(text), static_cast<std::uint32_t>(text.size()), hash};
  return shared.text;
}

const FUName& FUTree::Enter(std::string_view name) {
  auto known = names_.find(name);
  // The set doesn't move its entries as it grows, so the addresses kept in the table of recent
  // names stay right.
  if (known == names_.end()) known = names_.insert(FUName{std::string(name), this}).first;
  return *(recent_names_[Hint(name)] = &*known);
}

void FUTree::NoteIdHolder(FCDENode& element, std::string_view id, std::size_t depth,
                          bool is_foreign) {
  std::uint32_t hash = 0;
  // Once one id below the root isn't plain, the flag stays false, and later holders are listed
  // with a hash of 0.
  if (depth > 0 && ids_are_plain_) {
    ids_are_plain_ = !is_foreign && kit::IsUsableId(id);
    if (ids_are_plain_ && !id.empty()) hash = FUIdTable::Hash(id);
  }
  id_holders_.push_back({&element, static_cast<std::uint32_t>(depth), hash});
}
