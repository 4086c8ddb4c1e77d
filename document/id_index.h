#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/text_table.h"

/// Finds objects by id. Of several with one id, the first that was entered is the one found.
///
/// An object keeps its id until it is deleted, and then it has none. The index holds no references
/// and no texts: a large scene has an entry for each of its nodes, so an entry is only the object
/// and a hash of its id, and the id is asked of the object only where the hashes agree. An entry
/// whose object has been deleted matches nothing; its slot goes to the next object entered under
/// an id of that hash.
template <class Interface>
class TIdIndex {
 public:
  void Enter(Interface& object) {
    if (const char* id = object.GetId()) table_.TryEmplace(id, &object);
  }

  /// Enters each object that `next()` gives until it gives null, as Enter would one by one. Each is
  /// asked for its id in turn, and entered some objects later: a large index is larger than the
  /// caches, and its slot is fetched from memory meanwhile.
  template <class Next>
  void EnterAll(Next next) {
    struct Due {
      Interface* object;
      std::string_view id;
      std::uint32_t hash;
    };
    UseFetchedAhead(
        [&]() -> std::optional<Due> {
          while (Interface* object = next()) {
            if (const char* id = object->GetId()) return Due{object, id, Table::Hash(id)};
          }
          return std::nullopt;
        },
        [this](const Due& entry) { table_.Prefetch(entry.hash); },
        [this](const Due& entry) {
          table_.TryEmplaceHashed(
              entry.hash, [&entry] { return entry.id; }, entry.object);
          return true;
        });
  }
  /// Makes room for that many entries in all.
  void Reserve(std::size_t count) { table_.Reserve(count); }

  Interface* Find(const char* id) const {
    Interface* const* found = id ? table_.Find(id) : nullptr;
    return found ? *found : nullptr;
  }

  bool Remove(const char* id) { return id && table_.Erase(id); }

 private:
  struct IdOf {
    std::optional<std::string_view> operator()(Interface* object) const {
      const char* id = object->GetId();
      if (!id) return std::nullopt;
      return id;
    }
  };

  using Table = FUTextTable<Interface*, IdOf>;
  Table table_;
};
