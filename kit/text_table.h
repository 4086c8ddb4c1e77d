#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/xml/arena.h"
#include "kit/xml/words.h"

/// The key of each entry of a table is where its slot says.
struct FUKeysInSlots {};

/// Values by a text that lives elsewhere, at least as long as its entry. A large document finds
/// its parts by name many times over, so the table is one flat array of slots, each holding a hash
/// of the key beside the value: a look-up reads a slot or two, and the key's text only where the
/// hashes agree, and an entry costs no allocation of its own.
///
/// A slot holds where the key's text is, unless `KeyOf` tells that from the value: then a slot is
/// no larger than its value and a hash, and KeyOf(value) must be the key under which the value was
/// entered, for as long as it is there. A value may also lose its key for good, when KeyOf answers
/// an empty std::optional<std::string_view>: its entry then matches nothing, and its slot goes to
/// the next entry of that hash.
///
/// The slots are probed in turn from the one that the hash names, and an entry that is erased has
/// the entries after it moved back, so that no marks of erased entries slow the look-ups down.
template <class Value, class KeyOf = FUKeysInSlots>
class FUTextTable {
 public:
  FUTextTable() = default;
  explicit FUTextTable(KeyOf key_of) : key_of_(std::move(key_of)) {}

  std::size_t Size() const { return count_; }
  /// Makes room for that many entries, so that adding them doesn't grow the table on the way.
  void Reserve(std::size_t count) {
    std::size_t capacity = kSmallest;
    while (capacity - capacity / 5 < count) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }

  /// Null when there is no entry. Valid until an entry is added or erased.
  Value* Find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  const Value* Find(std::string_view key) const {
    return FindHashed(Hash(key), [key] { return key; });
  }
  /// The same for a key whose Hash is known; `key()` gives its text, which is read only where an
  /// entry has that hash.
  template <class KeyText>
  const Value* FindHashed(std::uint32_t hash, const KeyText& key) const {
    if (count_ == 0) return nullptr;
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Slot& slot = slots_[at];
      if (slot.hash == 0) return nullptr;
      if (slot.hash == hash && KeyIn(slot) == key()) return &slot.value;
    }
  }

  /// The entry's value, and whether the entry is new: a new one holds `value`. The value is valid
  /// until an entry is added or erased.
  std::pair<Value*, bool> TryEmplace(std::string_view key, Value value = {}) {
    return TryEmplaceHashed(
        Hash(key), [key] { return key; }, std::move(value));
  }
  /// The same for a key whose Hash is known, as FindHashed.
  template <class KeyText>
  std::pair<Value*, bool> TryEmplaceHashed(std::uint32_t hash, const KeyText& key, Value value) {
    if (room_ == 0) Rehash(slots_.empty() ? kSmallest : 2 * slots_.size());
    std::size_t at = hash & Mask();
    Slot* lost = nullptr;  // Of an entry of this hash whose value has lost its key.
    for (; slots_[at].hash != 0; at = (at + 1) & Mask()) {
      if (slots_[at].hash != hash) continue;
      const auto own = KeyIn(slots_[at]);
      if (own == key()) return {&slots_[at].value, false};
      if constexpr (kKeysMayGo) {
        if (!own && !lost) lost = &slots_[at];
      }
    }
    if (lost) {
      // Its hash, and so the place of every entry, stays as it is.
      lost->value = std::move(value);
      return {&lost->value, true};
    }
    Slot& slot = slots_[at];
    slot.hash = hash;
    slot.value = std::move(value);
    if constexpr (kKeepsKeys) {
      const std::string_view text = key();
      if (text.size() > UINT32_MAX) throw std::length_error("a key of a table is too long");
      slot.data = text.data();
      slot.size = static_cast<std::uint32_t>(text.size());
    }
    ++count_;
    --room_;
    return {&slot.value, true};
  }

  /// Whether there was such an entry.
  bool Erase(std::string_view key) {
    if (const Value* found = Find(key)) {
      EraseFound(found);
      return true;
    }
    return false;
  }
  /// Erases the entry whose value Find answered, without looking for it again.
  void EraseFound(const Value* found) {
    const auto offset =
        reinterpret_cast<const char*>(found) - reinterpret_cast<const char*>(&slots_[0].value);
    std::size_t hole = static_cast<std::size_t>(offset) / sizeof(Slot);
    // Each later entry of the run moves into the hole unless that would put it before the slot
    // where its probing starts.
    for (std::size_t at = (hole + 1) & Mask(); slots_[at].hash != 0; at = (at + 1) & Mask()) {
      const std::size_t home = slots_[at].hash & Mask();
      if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
        slots_[hole] = std::move(slots_[at]);
        hole = at;
      }
    }
    slots_[hole] = Slot();
    --count_;
    ++room_;
  }

  void Clear() {
    slots_.clear();
    count_ = 0;
    room_ = 0;
  }
  void Swap(FUTextTable& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(count_, other.count_);
    std::swap(room_, other.room_);
    std::swap(key_of_, other.key_of_);
  }

  /// The hash under which the table keeps a key. It is never 0, which marks an empty slot.
  static std::uint32_t Hash(std::string_view key) {
    const std::uint32_t hash = kit::HashText(key);
    return hash == 0 ? 1 : hash;
  }
  /// Has the slot where an entry of that hash would start fetched from memory. A large table is
  /// larger than the caches, so a caller that knows its keys ahead spares a wait for each.
  void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & Mask()]);
#endif
  }

  /// Calls visit(key, value) with each entry, in no order that means anything.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.hash != 0) visit(KeyIn(slot), slot.value);
    }
  }

 private:
  static constexpr bool kKeepsKeys = std::is_same_v<KeyOf, FUKeysInSlots>;
  static constexpr bool kKeysMayGo = [] {
    if constexpr (kKeepsKeys) {
      return false;
    } else {
      return std::is_same_v<std::invoke_result_t<const KeyOf&, const Value&>,
                            std::optional<std::string_view>>;
    }
  }();
  struct SlotWithKey {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t hash = 0;  // Zero in an empty slot.
    Value value{};
  };
  struct SlotOfValue {
    std::uint32_t hash = 0;  // Zero in an empty slot.
    Value value{};
  };
  using Slot = std::conditional_t<kKeepsKeys, SlotWithKey, SlotOfValue>;

  static constexpr std::size_t kSmallest = 8;

  auto KeyIn(const Slot& slot) const {
    if constexpr (kKeepsKeys) {
      return std::string_view(slot.data, slot.size);
    } else {
      return key_of_(slot.value);
    }
  }
  std::size_t Mask() const { return slots_.size() - 1; }

  /// The hash that a slot keeps is all that placing its entry takes, so no key is read again.
  void Rehash(std::size_t capacity) {
    Slots old(capacity);
    old.swap(slots_);
    room_ = capacity - capacity / 5 - count_;
    for (Slot& slot : old) {
      if (slot.hash == 0) continue;
      std::size_t at = slot.hash & Mask();
      while (slots_[at].hash != 0) at = (at + 1) & Mask();
      slots_[at] = std::move(slot);
    }
  }

  using Slots = std::vector<Slot, FUTableAllocator<Slot>>;
  Slots slots_;  // A power of two of them, at most four fifths full.
  std::size_t count_ = 0;
  std::size_t room_ = 0;  // How many more entries fit before the table grows.
  [[no_unique_address]] KeyOf key_of_{};
};

/// Gives `use` each item that `next()` gives, until it gives none, in their order, but each some
/// items after giving it to `fetch`: a large table is larger than the caches, so that what `fetch`
/// asks for, such as the slot of an item's hash, comes from memory for many items at once. Stops,
/// and answers false, where `use` answers false.
template <class Next, class Fetch, class Use>
bool UseFetchedAhead(Next next, Fetch fetch, Use use) {
  constexpr std::size_t kAhead = 16;
  using Item = typename std::invoke_result_t<Next&>::value_type;
  std::array<Item, kAhead> due{};
  std::size_t given = 0;  // Items so far; the last kAhead of them are due.
  while (std::optional<Item> item = next()) {
    Item& entry = due[given++ % kAhead];
    if (given > kAhead && !use(entry)) return false;
    entry = *item;
    fetch(entry);
  }
  for (std::size_t i = given > kAhead ? given - kAhead : 0; i < given; ++i) {
    if (!use(due[i % kAhead])) return false;
  }
  return true;
}
