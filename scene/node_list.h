#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/filled_slots.h"

class TNode;

/// The children of a node, or the roots of a scene, in order. A node may be listed more than once.
///
/// A list can be very long, and a host takes it apart in any order while it reads it by position,
/// so every operation takes logarithmic time on average. A list that is only filled and read by
/// position is a plain vector: the indexes are built when they are first needed.
class TNodeList {
 public:
  // These three are inline: a walk asks them of every list for every node.
  int Count() const {
    if (!state_) return 0;
    return state_->indexes ? state_->indexes->count : SlotCount();
  }
  /// Null out of range.
  TNode* Get(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    const std::vector<TNode*>& slots = state_->slots;
    return Count() == SlotCount() ? slots[position]
                                  : slots[state_->indexes->filled.SlotAt(position)];
  }
  /// Has the node at that position fetched from memory, where finding it takes no search: a walk
  /// of a long list spares a wait for each node.
  void Prefetch([[maybe_unused]] int position) const {
#if defined(__GNUC__)
    if (position < Count() && Count() == SlotCount()) __builtin_prefetch(state_->slots[position]);
#endif
  }
  /// The first node with this id, or null.
  TNode* Find(const char* id);
  bool Contains(const TNode* node);

  void Append(TNode* node);
  /// Makes room for `more` nodes to be appended.
  void Reserve(int more);
  /// Removes the first entry of `node`; false when it has none.
  bool Remove(const TNode* node);

 private:
  /// Keys paired with slots, so that the first entry of a key has its earliest slot.
  struct KeyIndex {
    std::set<std::pair<std::size_t, int>> entries;
    /// The slots from here on have been appended since the last lookup.
    int first_unindexed = 0;
  };

  struct Indexes {
    KeyIndex by_node;
    KeyIndex by_id;
    TFilledSlots filled;
    /// The slots that are not holes.
    int count = 0;
  };

  struct State {
    /// Removing leaves a null hole, so that the other nodes keep their slots.
    std::vector<TNode*> slots;
    /// Made by the first search; a list that has holes has them.
    std::unique_ptr<Indexes> indexes;
  };

  int SlotCount() const { return state_ ? static_cast<int>(state_->slots.size()) : 0; }
  State& RequireState();
  /// For a list that has had a node.
  Indexes& GetIndexes();
  /// The earliest slot whose node is filed under `key` and `matches`, or -1.
  template <class KeyOf, class Matches>
  int FirstSlot(KeyIndex& index, KeyOf key_of, std::size_t key, Matches matches);
  int FirstSlotOf(const TNode* node);

  /// Null while the list has never had a node: most nodes of a large scene have no children.
  std::unique_ptr<State> state_;
};
