#include "scene/node_list.h"

#include <functional>
#include <string_view>

#include "scene/node.h"

namespace {

std::size_t NodeKey(const TNode* node) { return reinterpret_cast<std::size_t>(node); }

std::size_t IdKey(const char* id) { return id ? std::hash<std::string_view>()(id) : 0; }

}  // namespace

TNode* TNodeList::Get(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return Count() == SlotCount() ? slots_[position] : slots_[indexes_->filled.SlotAt(position)];
}

TNode* TNodeList::Find(const char* id) {
  if (!id || Count() == 0) return nullptr;
  const int slot = FirstSlot(
      GetIndexes().by_id, [](TNode* node) { return IdKey(node->GetId()); }, IdKey(id),
      [id](TNode* node) { return node->HasId(id); });
  return slot < 0 ? nullptr : slots_[slot];
}

bool TNodeList::Contains(const TNode* node) { return FirstSlotOf(node) >= 0; }

void TNodeList::Append(TNode* node) {
  slots_.push_back(node);
  if (!indexes_) return;
  indexes_->filled.AppendFilled();
  ++indexes_->count;
}

bool TNodeList::Remove(const TNode* node) {
  const int slot = FirstSlotOf(node);
  if (slot < 0) return false;
  slots_[slot] = nullptr;
  indexes_->filled.MarkEmpty(slot);
  // Waiting until most slots are holes spreads the cost of new indexes over as many removals.
  if (--indexes_->count <= SlotCount() / 8) {
    std::erase(slots_, nullptr);
    indexes_.reset();
  }
  return true;
}

TNodeList::Indexes& TNodeList::GetIndexes() {
  if (!indexes_) {
    indexes_ = std::make_unique<Indexes>();
    for (int i = 0; i < SlotCount(); ++i) indexes_->filled.AppendFilled();
    indexes_->count = SlotCount();
  }
  return *indexes_;
}

template <class KeyOf, class Matches>
int TNodeList::FirstSlot(KeyIndex& index, KeyOf key_of, std::size_t key, Matches matches) {
  for (int& slot = index.first_unindexed; slot < SlotCount(); ++slot) {
    if (slots_[slot]) index.entries.emplace(key_of(slots_[slot]), slot);
  }
  auto entry = index.entries.lower_bound({key, 0});
  while (entry != index.entries.end() && entry->first == key) {
    TNode* node = slots_[entry->second];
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
