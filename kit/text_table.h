#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

/// Values by a text that lives elsewhere, at least as long as its entry. A large document finds
/// its parts by name many times over, so the table is one flat array of slots, each holding the
/// key's place, a hash of it and the value: a look-up reads a slot or two, and the key's text only
/// where the hashes agree, and an entry costs no allocation of its own.
///
/// The slots are probed in turn from the one that the hash names, and an entry that is erased has
/// the entries after it moved back, so that no marks of erased entries slow the look-ups down.
template <class Value>
class FUTextTable {
 public:
  std::size_t Size() const { return count_; }
  /// Makes room for that many entries, so that adding them doesn't grow the table on the way.
  void Reserve(std::size_t count) {
    std::size_t capacity = kSmallest;
    while (capacity - capacity / 4 < count) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }

  /// Null when there is no entry. Valid until an entry is added or erased.
  Value* Find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  const Value* Find(std::string_view key) const {
    if (count_ == 0) return nullptr;
    const std::uint32_t hash = Hash(key);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Slot& slot = slots_[at];
      if (!slot.data) return nullptr;
      if (slot.hash == hash && Holds(slot, key)) return &slot.value;
    }
  }

  /// The entry's value, and whether the entry is new: a new one holds `value`. The value is valid
  /// until an entry is added or erased.
  std::pair<Value*, bool> TryEmplace(std::string_view key, Value value = {}) {
    if (key.size() > UINT32_MAX) throw std::length_error("a key of a table is too long");
    if (count_ + 1 > slots_.size() - slots_.size() / 4) {
      Rehash(slots_.empty() ? kSmallest : 2 * slots_.size());
    }
    const std::uint32_t hash = Hash(key);
    std::size_t at = hash & Mask();
    for (; slots_[at].data; at = (at + 1) & Mask()) {
      if (slots_[at].hash == hash && Holds(slots_[at], key)) return {&slots_[at].value, false};
    }
    // An empty slot has no text, so the empty key points at one.
    slots_[at] = {key.data() ? key.data() : "", static_cast<std::uint32_t>(key.size()), hash,
                  std::move(value)};
    ++count_;
    return {&slots_[at].value, true};
  }

  /// Whether there was such an entry.
  bool Erase(std::string_view key) {
    if (count_ == 0) return false;
    const std::uint32_t hash = Hash(key);
    std::size_t hole = hash & Mask();
    for (;; hole = (hole + 1) & Mask()) {
      if (!slots_[hole].data) return false;
      if (slots_[hole].hash == hash && Holds(slots_[hole], key)) break;
    }
    // Each later entry of the run moves into the hole unless that would put it before the slot
    // where its probing starts.
    for (std::size_t at = (hole + 1) & Mask(); slots_[at].data; at = (at + 1) & Mask()) {
      const std::size_t home = slots_[at].hash & Mask();
      if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
        slots_[hole] = std::move(slots_[at]);
        hole = at;
      }
    }
    slots_[hole] = Slot();
    --count_;
    return true;
  }

  void Clear() {
    slots_.clear();
    count_ = 0;
  }
  void Swap(FUTextTable& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(count_, other.count_);
  }

  /// Calls visit(key, value) with each entry, in no order that means anything.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.data) visit(std::string_view(slot.data, slot.size), slot.value);
    }
  }

 private:
  struct Slot {
    const char* data = nullptr;  // Null in an empty slot.
    std::uint32_t size = 0;
    std::uint32_t hash = 0;
    Value value{};
  };

  static constexpr std::size_t kSmallest = 8;

  static std::uint32_t Hash(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>()(key);
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
  }
  static bool Holds(const Slot& slot, std::string_view key) {
    return std::string_view(slot.data, slot.size) == key;
  }
  std::size_t Mask() const { return slots_.size() - 1; }

  /// The hash that a slot keeps is all that placing its entry takes, so no key is read again.
  void Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (Slot& slot : old) {
      if (!slot.data) continue;
      std::size_t at = slot.hash & Mask();
      while (slots_[at].data) at = (at + 1) & Mask();
      slots_[at] = std::move(slot);
    }
  }

  std::vector<Slot> slots_;  // A power of two of them, at most three quarters full.
  std::size_t count_ = 0;
};
