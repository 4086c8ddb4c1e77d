/*
 * Keeps node pointers in the order they were appended and finds them by id or by pointer without
 * scanning the list. Searches and removals go through FirstSlot, which first files the slots
 * appended since the last lookup, then looks the key up in an ordered set. Removing only empties a
 * slot, and a later lookup drops the stale index entry when it meets one. Once few nodes are left,
 * the holes are closed and the indexes go, until the next search builds them again.
 */
#include "scene/node_list.h"

#include <functional>
#include <string_view>

#include "scene/node.h"

namespace {

std::size_t NodeKey(const TNode* node) { return reinterpret_cast<std::size_t>(node); }

std::size_t IdKey(const char* id) { return id ? std::hash<std::string_view>()(id) : 0; }

}  // namespace

TNode* TNodeList::Find(const char* id) {
  if (!id || Count() == 0) return nullptr;
  // Different ids can share a hash, so HasId decides on each candidate.
  const int slot = FirstSlot(
      GetIndexes().by_id, [](TNode* node) { return IdKey(node->GetId()); }, IdKey(id),
      [id](TNode* node) { return node->HasId(id); });
  return slot < 0 ? nullptr : state_->slots[slot];
}

bool TNodeList::Contains(const TNode* node) { return FirstSlotOf(node) >= 0; }

void TNodeList::Append(TNode* node) {
  State& state = RequireState();
  state.slots.push_back(node);
  if (!state.indexes) return;
  state.indexes->filled.AppendFilled();
  ++state.indexes->count;
}

void TNodeList::Reserve(int more) {
  if (more < 1) return;
  std::vector<TNode*>& slots = RequireState().slots;
  slots.reserve(slots.size() + more);
}

bool TNodeList::Remove(const TNode* node) {
  const int slot = FirstSlotOf(node);
  if (slot < 0) return false;
  State& state = *state_;
  state.slots[slot] = nullptr;
  state.indexes->filled.MarkEmpty(slot);
  // Waiting until most slots are holes spreads the cost of new indexes over as many removals.
  if (--state.indexes->count <= SlotCount() / 8) {
    // With 16 slots this happens when 2 nodes are left. It renumbers the slots, so the indexes
    // have to go with the holes.
    std::erase(state.slots, nullptr);
    state.indexes.reset();
  }
  return true;
}

TNodeList::State& TNodeList::RequireState() {
  if (!state_) state_ = std::make_unique<State>();
  return *state_;
}

TNodeList::Indexes& TNodeList::GetIndexes() {
  std::unique_ptr<Indexes>& indexes = state_->indexes;
  if (!indexes) {
    indexes = std::make_unique<Indexes>();
    // No indexes means no holes, since Remove drops them only after erasing the nulls; so every
    // slot starts as filled.
    for (int i = 0; i < SlotCount(); ++i) indexes->filled.AppendFilled();
    indexes->count = SlotCount();
  }
  return *indexes;
}

template <class KeyOf, class Matches>
int TNodeList::FirstSlot(KeyIndex& index, KeyOf key_of, std::size_t key, Matches matches) {
  const std::vector<TNode*>& slots = state_->slots;
  for (int& slot = index.first_unindexed; slot < SlotCount(); ++slot) {
    if (slots[slot]) index.entries.emplace(key_of(slots[slot]), slot);
  }
  auto entry = index.entries.lower_bound({key, 0});
  while (entry != index.entries.end() && entry->first == key) {
    TNode* node = slots[entry->second];
    if (node && matches(node)) return entry->second;
    // An entry is dropped here, not when its slot is emptied: its node may have lost its id by
    // then.
    entry = node ? std::next(entry) : index.entries.erase(entry);
  }
  return -1;
}

int TNodeList::FirstSlotOf(const TNode* node) {
  if (Count() == 0) return -1;
  return FirstSlot(GetIndexes().by_node, NodeKey, NodeKey(node), [](TNode*) { return true; });
}
