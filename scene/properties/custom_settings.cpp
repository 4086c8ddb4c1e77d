/*
 * Stores settings of five types by key, nested groups among them, and copies, compares, reads and
 * writes them. Entries stand in a vector in the order they were added; index_ leads from a key to
 * its slot, and filled_ tells used slots from holes, so the three must change together. The
 * setters, the copying and the reader all store through Put, and a position given to the host
 * counts filled slots only. Copying, writing and deleting nested groups work off a list in place
 * of recursion.
 */
#include "scene/properties/custom_settings.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/text.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kSetting = "setting";
constexpr std::string_view kKey = "key";
constexpr std::string_view kType = "type";
// The order must match both the alternatives of Value and CioSettingType: a bool has index 2, is
// written as the name at 2, and is read back by that name's position.
constexpr std::string_view kTypeNames[] = {"string", "int", "bool", "float", "settings"};
constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";

/// The answer of the last GetString, on whichever group.
std::string SettingTextBuffer;

/// Null for a group that the host implements. Such a group is never nested.
TCustomSettings* AsOwn(ICioCustomSettings* group) { return dynamic_cast<TCustomSettings*>(group); }

}  // namespace

// Lifetime.

TCustomSettings::Group TCustomSettings::NewGroup() {
  Group group(new TCustomSettings(nullptr));
  // This is the reference that Disown gives back when the entry goes.
  group->AddRef();
  return group;
}

void TCustomSettings::Disown::operator()(TCustomSettings* group) const {
  // The host may keep the group alive after its parent has gone, and GetDocument would then climb
  // to a dead parent. Release comes last because it may delete the group.
  group->parent_ = nullptr;
  group->Release();
}

void TCustomSettings::OnLastRelease() {
  // The groups that go with this one queue up, and the outermost call deletes them one by one.
  static std::vector<TCustomSettings*>* queue = nullptr;
  // Deleting a group destroys its entries, which releases the nested groups and leads back here.
  // With A holding B and B holding C, deleting A queues B and deleting B queues C, so the call
  // stack does not grow with the nesting.
  if (queue) return queue->push_back(this);
  std::vector<TCustomSettings*> groups = {this};
  queue = &groups;
  while (!groups.empty()) {
    TCustomSettings* group = groups.back();
    // Taken off before the delete, which may push more groups onto the same vector.
    groups.pop_back();
    delete group;
  }
  queue = nullptr;
}

void TCustomSettings::SetOwner(ICioDom* owner) {
  document_ = home_.KeepOwner(*this, DocumentOf(owner));
  parent_ = nullptr;
}

// Only the outermost group's document counts, so a new owner for that group holds at once for all
// groups nested in it.
ICioDocument* TCustomSettings::GetDocument() {
  const TCustomSettings* top = this;
  while (top->parent_) top = top->parent_;
  return top->document_;
}

// Changing entries.

template <class Visit>
void TCustomSettings::ForEachInOrder(Visit visit) const {
  // The visitor gets a reference into entries_, so it must not add or remove entries of this
  // group.
  for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
    if (filled_.IsFilled(slot)) visit(entries_[slot]);
  }
}

// A key that is already there keeps its position and only its value changes. With a null key
// nothing is stored, and a group passed in is released as `value` goes out of scope.
TCustomSettings* TCustomSettings::Put(const char* key, Value value) {
  if (!key) return nullptr;
  const Group* group = std::get_if<Group>(&value);
  TCustomSettings* nested = group ? group->get() : nullptr;
  if (nested) nested->parent_ = this;
  Indexed* found = index_.Find(key);
  if (!found) found = &Append(key);
  // Kept in step with the value, because RemoveSetting decides by this flag whether the entry has
  // to be emptied.
  found->holds = HoldsSomething(value);
  entries_[found->slot].value = std::move(value);
  return nested;
}

TCustomSettings::Indexed& TCustomSettings::Append(std::string_view key) {
  // The entry has to be in place before Index runs, which reads the key and the value from it.
  entries_.push_back({TShortText(key), Value()});
  filled_.AppendFilled();
  return Index(entries_.size() - 1);
}

TCustomSettings::Indexed& TCustomSettings::Index(std::size_t slot) {
  const Entry& entry = entries_[slot];
  const std::string_view key = entry.key;
  Indexed indexed;
  indexed.slot = static_cast<std::uint32_t>(slot);
  indexed.holds = HoldsSomething(entry.value);
  // A key of 5 bytes is copied into the index; one of 8 bytes gets kLongKey, and KeyOfIndexed then
  // reads it from the entry.
  if (key.size() <= Indexed::kTextSize) {
    indexed.size = static_cast<std::uint8_t>(key.size());
    key.copy(indexed.text, key.size());
  } else {
    indexed.size = Indexed::kLongKey;
  }
  return *index_.TryEmplace(key, indexed).first;
}

void TCustomSettings::SetString(const char* key, const char* value) {
  // A null value leaves an existing entry as it was.
  if (value) Put(key, TShortText(value));
}

TCustomSettings* TCustomSettings::AddSettings(const char* key) { return Put(key, NewGroup()); }

ICioCustomSettings* TCustomSettings::SetSettings(const char* key, ICioCustomSettings* value) {
  // The entry gets a copy, so later changes to `value` do not reach it and a group cannot end up
  // inside itself. A group that the host implements is stored as an entry of type group with
  // nothing in it, and the answer is null.
  return value ? Put(key, AsOwn(value) ? CopyOf(*value) : Group()) : nullptr;
}

// Answers the position that the entry had, or -1 when there was none.
int TCustomSettings::RemoveSetting(const char* key) {
  const Indexed* found = key ? index_.Find(key) : nullptr;
  if (!found) return -1;
  // Everything needed from `found` is read before EraseFound, which ends its place in the index.
  const std::size_t slot = found->slot;
  const bool holds = found->holds || found->size == Indexed::kLongKey;
  const int index = filled_.CountBefore(slot);
  filled_.MarkEmpty(slot);
  index_.EraseFound(found);
  // Comes after the index has let go of the entry, since a long key is read from here.
  if (holds) entries_[slot] = Entry();
  // Waiting until most slots are holes spreads the cost of closing them over as many removals.
  if (index_.Size() <= entries_.size() / 8) CloseHoles();
  return index;
}

// With 80 slots this runs once 10 entries are left. Slots are renumbered, so places in the index
// and pointers to entries from before are void.
void TCustomSettings::CloseHoles() {
  std::vector<Entry> entries;
  entries.reserve(index_.Size());
  // What is left is spread thinly over a list that may be far larger than the caches, so each
  // entry is fetched some moves ahead of its own.
  std::size_t next = filled_.NextFilled(0);
  UseFetchedAhead(
      [&]() -> std::optional<std::size_t> {
        if (next == entries_.size()) return std::nullopt;
        const std::size_t slot = next;
        next = filled_.NextFilled(slot + 1);
        return slot;
      },
      [&]([[maybe_unused]] std::size_t slot) {
#if defined(__GNUC__)
        const char* entry = reinterpret_cast<const char*>(&entries_[slot]);
        __builtin_prefetch(entry);
        // An entry of 40 bytes can straddle two cache lines: one that starts 40 bytes into a
        // 64-byte line ends in the next. So both its first and its last byte are fetched.
        __builtin_prefetch(entry + sizeof(Entry) - 1);
#endif
      },
      [&](std::size_t slot) {
        entries.push_back(std::move(entries_[slot]));
        return true;
      });
  entries_ = std::move(entries);
  filled_.Clear();
  // The index still holds the old slots, so it is emptied before anything is looked up or entered
  // again.
  index_.Clear();
  index_.Reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    filled_.AppendFilled();
    Index(i);
  }
}

void TCustomSettings::Clear() {
  entries_.clear();
  filled_.Clear();
  index_.Clear();
}

// Reads through the public interface, so the original may be a group that the host implements.
// Each nested group is entered empty at its place and filled when its turn comes, which keeps the
// order of the entries.
TCustomSettings::Group TCustomSettings::CopyOf(ICioCustomSettings& original) {
  Group copy = NewGroup();
  std::vector<std::pair<ICioCustomSettings*, TCustomSettings*>> work = {{&original, copy.get()}};
  while (!work.empty()) {
    const auto [from, to] = work.back();
    work.pop_back();
    for (int i = 0; i < from->GetSettingCount(); ++i) {
      const char* key = from->GetSettingKey(i);
      switch (from->GetSettingTypeAt(i)) {
        case CioSettingString:
          to->Put(key, TShortText(PeekString(*from, key)));
          break;
        case CioSettingInt:
          to->Put(key, from->GetInteger(key, 0));
          break;
        case CioSettingBool:
          to->Put(key, from->GetBool(key, false));
          break;
        case CioSettingFloat:
          to->Put(key, from->GetFloat(key, 0));
          break;
        case CioSettingGroup:
          if (TCustomSettings* nested = AsOwn(from->GetSettings(key))) {
            work.emplace_back(nested, to->AddSettings(key));
          } else {
            to->Put(key, Group());
          }
      }
    }
  }
  return copy;
}

void TCustomSettings::CopyFrom(ICioCustomSettings* other) {
  // Entries are merged, not replaced as a whole: {a=1, b=2} with {b=3, c=4} copied in becomes
  // {a=1, b=3, c=4}.
  if (!other || other == this) return;
  // Changing this group may change or end `other`, so all of it is copied first.
  const Group copy = CopyOf(*other);
  for (std::size_t slot = 0; slot < copy->entries_.size(); ++slot) {
    Entry& entry = copy->entries_[slot];
    // Only the value is moved out, so the key is still readable. Put makes this group the parent
    // of a nested one.
    if (copy->filled_.IsFilled(slot)) Put(entry.key.c_str(), std::move(entry.value));
  }
}

// Looking entries up.

const TCustomSettings::Value* TCustomSettings::Find(const char* key) const {
  const Indexed* found = key ? index_.Find(key) : nullptr;
  return found ? &entries_[found->slot].value : nullptr;
}

int TCustomSettings::FindSettingIndex(const char* key) {
  const Indexed* found = key ? index_.Find(key) : nullptr;
  // Holes do not count: with slot 1 of three removed, the entry in slot 2 has index 1.
  // GetSettingKey goes the other way with SlotAt.
  return found ? filled_.CountBefore(found->slot) : -1;
}

const char* TCustomSettings::GetSettingKey(int index) {
  if (index < 0 || index >= GetSettingCount()) return nullptr;
  return entries_[filled_.SlotAt(index)].key.c_str();
}

int TCustomSettings::GetSettingType(const char* key) {
  const Value* value = Find(key);
  return value ? static_cast<int>(value->index()) : CioSettingUnknown;
}

/// Empty for a group.
std::string TCustomSettings::TextOf(const Value& value) {
  if (const auto* text = std::get_if<TShortText>(&value)) return std::string(text->View());
  if (const int* number = std::get_if<int>(&value)) return IntToString(*number);
  if (const bool* flag = std::get_if<bool>(&value)) return std::string(*flag ? kYes : kNo);
  if (const double* number = std::get_if<double>(&value)) return DoubleToString(*number);
  return {};
}

const char* TCustomSettings::GetString(const char* key, const char* fallback) {
  const Value* value = Find(key);
  // A missing key gives back the fallback itself, even null, and leaves the buffer alone. A group
  // gives a copy of the fallback, or an empty text for null.
  if (!value) return fallback;
  const std::string text = TextOf(*value);
  const bool is_group = std::holds_alternative<Group>(*value);
  return SettingTextBuffer.assign(is_group ? TextOrEmpty(fallback) : text).c_str();
}

/// A string entry, without spoiling the text that the host has from its last GetString.
std::string TCustomSettings::PeekString(ICioCustomSettings& group, const char* key) {
  const TCustomSettings* own = AsOwn(&group);
  // The key must exist in a group of our own, as the result of Find is used unchecked.
  return own ? TextOf(*own->Find(key)) : std::string(TextOrEmpty(group.GetString(key, nullptr)));
}

double TCustomSettings::GetNumber(const char* key, double fallback) const {
  const Value* value = Find(key);
  // get_if answers null for a null pointer, so a missing key falls through to the fallback, as a
  // group does.
  if (const auto* text = std::get_if<TShortText>(value)) return StringToDouble(text->c_str());
  if (const int* number = std::get_if<int>(value)) return *number;
  if (const bool* flag = std::get_if<bool>(value)) return *flag;
  if (const double* number = std::get_if<double>(value)) return *number;
  return fallback;
}

int TCustomSettings::GetInteger(const char* key, int fallback) {
  // A float of 0.5 becomes 0 here, while GetBool takes the same entry as true.
  return TruncateToInt(GetNumber(key, fallback));
}

bool TCustomSettings::GetBool(const char* key, bool fallback) {
  const auto* text = std::get_if<TShortText>(Find(key));
  // Of the texts only "yes", in any case, is true; "1" is false.
  return text ? EqualsIgnoringCase(text->View(), kYes) : GetNumber(key, fallback) != 0;
}

ICioCustomSettings* TCustomSettings::GetSettings(const char* key) {
  const Group* group = std::get_if<Group>(Find(key));
  // Null also for an entry of type group that holds none.
  return group ? group->get() : nullptr;
}

bool TCustomSettings::Equals(ICioCustomSettings& other) {
  // Keys are unique in a group, so equal counts and a match for each entry here are enough. The
  // order of the entries plays no part.
  bool equal = GetSettingCount() == other.GetSettingCount();
  ForEachInOrder(
      [&](const Entry& entry) { equal = equal && HasEqualValue(entry.key.c_str(), other); });
  return equal;
}

bool TCustomSettings::HasEqualValue(const char* key, ICioCustomSettings& other) {
  const int type = GetSettingType(key);
  // Types are compared before values, so an int 1 differs from a float 1.
  if (type != other.GetSettingType(key)) return false;
  switch (type) {
    case CioSettingString:
      return PeekString(*this, key) == PeekString(other, key);
    case CioSettingFloat:
      return NearlyEqual(static_cast<float>(GetFloat(key, 0)),
                         static_cast<float>(other.GetFloat(key, 0)));
    case CioSettingGroup:
      return AreEqual(GetSettings(key), other.GetSettings(key));
    default:
      return GetInteger(key, 0) == other.GetInteger(key, 0);
  }
}

// In a file.

CioResult TCustomSettings::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  std::vector<std::pair<const TCustomSettings*, FCDENode*>> work = {{this, parent}};
  while (!work.empty()) {
    const auto [group, group_element] = work.back();
    work.pop_back();
    group->ForEachInOrder([&, group_element = group_element](const Entry& entry) {
      const Value& value = entry.value;
      FCDENode& element = group_element->AddChild(kSetting);
      element.SetAttribute(kKey, entry.key).SetAttribute(kType, kTypeNames[value.index()]);
      element.SetText(TextOf(value));
      const Group* nested = std::get_if<Group>(&value);
      // The element's address waits in `work` while siblings are added, so AddChild must leave
      // earlier elements where they are. An entry without a group gets an element with no
      // children, and is read back as an empty group.
      if (nested && *nested) work.emplace_back(nested->get(), &element);
    });
  }
  return CioOk;
}

// Adds to what the group already has. When a key comes up twice, the later value wins and keeps
// the earlier position.
CioResult TCustomSettings::ReadExtra(FCDENode* element) {
  if (!element) return CioErrInvalidArg;
  for (FCDENode& child : element->Children()) {
    const char* key = child.FindAttribute(kKey);
    if (!key || !EqualsIgnoringCase(child.GetName(), kSetting)) continue;
    const char* text = child.GetText();
    const auto* type =
        std::find(std::begin(kTypeNames), std::end(kTypeNames), child.GetAttribute(kType));
    // An unknown type name gives 5, the end of the table, which no case takes, so the child is
    // skipped.
    switch (type - kTypeNames) {
      case CioSettingString:
        SetString(key, text);
        break;
      case CioSettingInt:
        SetInteger(key, TruncateToInt(StringToDouble(text)));
        break;
      case CioSettingBool:
        SetBool(key, StringToBool(text));
        break;
      case CioSettingFloat:
        SetFloat(key, StringToDouble(text));
        break;
      case CioSettingGroup:
        // A group already under this key is replaced by a new one, not merged with it. The key is
        // not null here, so AddSettings answers a group.
        AddSettings(key)->ReadExtra(&child);
    }
  }
  return CioOk;
}
