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
  /// The index of the alternative is the CioSettingType.
  using Value = std::variant<std::string, int, bool, double, Group>;
  struct Entry {
    std::string key;
    Value value;
  };
  /// An entry of the index is the slot of an entry of the group, so it finds its key there.
  struct KeyOfSlot {
    const std::vector<Entry>* entries;
    std::string_view operator()(std::uint32_t slot) const { return (*entries)[slot].key; }
  };

  static Group NewGroup();
  static Group CopyOf(ICioCustomSettings& original);
  static std::string TextOf(const Value& value);
  static std::string PeekString(ICioCustomSettings& group, const char* key);

  bool Equals(ICioCustomSettings& other) override;
  bool HasEqualValue(const char* key, ICioCustomSettings& other);
  void OnLastRelease() override;
  const Value* Find(const char* key) const;
  double GetNumber(const char* key, double fallback) const;
  /// Answers the group, when the value is one and is stored.
  TCustomSettings* Put(const char* key, Value value);
  /// Answers the new entry's slot.
  std::size_t Append(std::string_view key);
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
  FUTextTable<std::uint32_t, KeyOfSlot> index_{KeyOfSlot{&entries_}};
};
