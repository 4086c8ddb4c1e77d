#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

/// Finds objects by id. Of several with one id, the first that was entered is the one found.
///
/// An object keeps its id until it is deleted, and then it has none. The index holds no references
/// and no texts: a large scene has an entry for each of its nodes, so an entry is only the object
/// and a hash of its id, in one flat array of slots, and the id is asked of the object only where
/// the hashes agree. An entry whose object has been deleted matches nothing.
template <class Interface>
class TIdIndex {
 public:
  void Enter(Interface& object) {
    const char* id = object.GetId();
    if (!id) return;
    // The table grows first, so that the empty slot that ends the search is the one to fill.
    if (count_ + 1 > slots_.size() / 5 * 4) Rehash(slots_.empty() ? kSmallest : 2 * slots_.size());
    const std::uint32_t hash = Hash(id);
    std::size_t at = hash & Mask();
    for (; slots_[at].object; at = (at + 1) & Mask()) {
      if (Holds(slots_[at], hash, id)) return;
    }
    slots_[at] = {hash, &object};
    ++count_;
  }

  Interface* Find(const char* id) const {
    const std::size_t at = SlotOf(id);
    return at == kNone ? nullptr : slots_[at].object;
  }

  bool Remove(const char* id) {
    std::size_t hole = SlotOf(id);
    if (hole == kNone) return false;
    // Each later entry of the run moves into the hole unless that would put it before the slot
    // where its search starts.
    for (std::size_t at = (hole + 1) & Mask(); slots_[at].object; at = (at + 1) & Mask()) {
      const std::size_t home = slots_[at].hash & Mask();
      if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
        slots_[hole] = slots_[at];
        hole = at;
      }
    }
    slots_[hole] = {};
    --count_;
    return true;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    Interface* object = nullptr;  // Null in an empty slot.
  };

  static constexpr std::size_t kSmallest = 8;
  static constexpr std::size_t kNone = -1;

  static std::uint32_t Hash(std::string_view id) {
    const std::size_t hash = std::hash<std::string_view>()(id);
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
  }
  static bool Holds(const Slot& slot, std::uint32_t hash, const char* id) {
    if (slot.hash != hash) return false;
    const char* own = slot.object->GetId();
    return own && std::strcmp(own, id) == 0;
  }
  std::size_t Mask() const { return slots_.size() - 1; }

  /// The slot of the entry whose object has this id, or kNone.
  std::size_t SlotOf(const char* id) const {
    if (!id || count_ == 0) return kNone;
    const std::uint32_t hash = Hash(id);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      if (!slots_[at].object) return kNone;
      if (Holds(slots_[at], hash, id)) return at;
    }
  }

  /// The hashes that the slots keep are all that placing their entries takes.
  void Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (!slot.object) continue;
      std::size_t at = slot.hash & Mask();
      while (slots_[at].object) at = (at + 1) & Mask();
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;  // A power of two of them, at most four fifths full.
  std::size_t count_ = 0;
};
