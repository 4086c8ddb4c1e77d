#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/filled_slots.h"
#include "core/keeper.h"
#include "core/object.h"
#include "core/short_text.h"
#include "kit/text_table.h"

/// A host can nest groups to any depth, so nothing here descends by recursion except the reader,
/// whose depth the kit bounds.
class TCustomSettings final : public TDom<ICioCustomSettings, ICioDom, ICioExtra> {
 public:
  explicit TCustomSettings(ICioDom* owner) : document_(DocumentOf(owner)) {}

  void SetString(const char* key, const char* value) override;
  void SetInteger(const char* key, int value) override { Put(key, value); }
  void SetBool(const char* key, bool value) override { Put(key, value); }
  void SetFloat(const char* key, double value) override { Put(key, value); }
  TCustomSettings* AddSettings(const char* key) override;
  ICioCustomSettings* SetSettings(const char* key, ICioCustomSettings* value) override;
  int RemoveSetting(const char* key) override;

  const char* GetString(const char* key, const char* fallback) override;
  int GetInteger(const char* key, int fallback) override;
  bool GetBool(const char* key, bool fallback) override;
  double GetFloat(const char* key, float fallback) override { return GetNumber(key, fallback); }
  ICioCustomSettings* GetSettings(const char* key) override;
  int FindSettingIndex(const char* key) override;
  int GetSettingCount() override { return static_cast<int>(index_.Size()); }
  const char* GetSettingKey(int index) override;
  int GetSettingType(const char* key) override;
  int GetSettingTypeAt(int index) override { return GetSettingType(GetSettingKey(index)); }

  void Clear() override;
  void CopyFrom(ICioCustomSettings* other) override;
  void SetOwner(ICioDom* owner) override;

  ICioDocument* GetDocument() override;
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

 private:
  /// Drops an entry's reference to its group, which the host may still hold.
  struct Disown {
    void operator()(TCustomSettings* group) const;
  };
  using Group = std::unique_ptr<TCustomSettings, Disown>;
  /// The index of the alternative is the CioSettingType. A text comes through a C string, so it
  /// holds no null character.
  using Value = std::variant<TShortText, int, bool, double, Group>;
  /// A group may hold far more entries than the caches, and closing its holes reads them all, so
  /// an entry is 40 bytes: most keys and many texts are short enough to stand in place.
  struct Entry {
    TShortText key;
    Value value;
  };
  /// What the index keeps of an entry: its slot, and the bytes of a key that has few. A group may
  /// be far larger than the caches, so that a look-up or a removal of such a key reads the index
  /// alone, and no entry.
  struct Indexed {
    static constexpr std::size_t kTextSize = 7;
    static constexpr std::uint8_t kLongKey = kTextSize + 1;

    std::uint32_t slot = 0;
    char text[kTextSize] = {};
    /// Of a key that `text` holds; kLongKey for one that only the entry does.
    std::uint8_t size : 7 = 0;
    /// Whether the value is text or a group, which a removal lets go of at once. Any other entry
    /// of a short key holds nothing, so its hole is left as it is until the holes are closed.
    std::uint8_t holds : 1 = 0;
  };
  /// An entry of the index finds its key in itself, or else in its entry.
  struct KeyOfIndexed {
    const std::vector<Entry>* entries;
    std::string_view operator()(const Indexed& indexed) const {
      if (indexed.size == Indexed::kLongKey) return (*entries)[indexed.slot].key.View();
      return {indexed.text, indexed.size};
    }
  };

  static Group NewGroup();
  static Group CopyOf(ICioCustomSettings& original);
  static std::string TextOf(const Value& value);
  static bool HoldsSomething(const Value& value) {
    return std::holds_alternative<TShortText>(value) || std::holds_alternative<Group>(value);
  }
  static std::string PeekString(ICioCustomSettings& group, const char* key);

  bool Equals(ICioCustomSettings& other) override;
  bool HasEqualValue(const char* key, ICioCustomSettings& other);
  void OnLastRelease() override;
  const Value* Find(const char* key) const;
  double GetNumber(const char* key, double fallback) const;
  /// Answers the group, when the value is one and is stored.
  TCustomSettings* Put(const char* key, Value value);
  /// Answers the new entry's place in the index, valid until the index changes.
  Indexed& Append(std::string_view key);
  /// Enters the entry in that slot in the index.
  Indexed& Index(std::size_t slot);
  /// Moves the entries together, when most slots are holes.
  void CloseHoles();
  /// Calls `visit` with each entry, in order.
  template <class Visit>
  void ForEachInOrder(Visit visit) const;

  // The owner is only a way to the document, so a group points at no owner that could go before it.
  TCustomSettings* parent_ = nullptr;
  ICioDocument* document_;  // Of a group that has no parent.
  THome home_;
  // A host may remove entries in any order, so a removed entry leaves a hole in entries_ until most
  // slots are holes.
  std::vector<Entry> entries_;
  TFilledSlots filled_;
  // The slots of the entries by their keys.
  FUTextTable<Indexed, KeyOfIndexed> index_{KeyOfIndexed{&entries_}};
};
