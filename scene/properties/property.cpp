/*
 * Settles where a property belongs, fills its lists, turns references read from a file into
 * objects, and compares two properties. The constructor or JoinHolder sets the owner and the home
 * document, and BuildPath derives the path from the owner and the sid. A property read from a file
 * starts without an owner, so JoinHolder has to run before Resolve, which needs the owner for both
 * the path and the document. Equals looks at both sides through ICioProperty alone.
 */
#include "scene/properties/property.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "core/text.h"
#include "scene/properties/property_link.h"

namespace {

/// The fields that must be the very same in equal properties.
auto ExactFieldsOf(ICioProperty& p) {
  return std::tuple(p.GetType(), p.GetFileFilterType(), p.GetManipulator(), p.GetLocked(),
                    p.GetHidden(), p.GetUserProperty(), p.GetCanAnimate(), p.GetGlobalFavorite(),
                    p.GetLocalFavorite(), p.GetInvalidWithoutMap(), p.GetMappable(), p.GetClamped(),
                    p.GetInterest(), p.GetPercent(), p.GetInvalidWithoutNode(),
                    p.GetEnumValueCount(), p.GetLinkCount());
}

/// The numbers that must be the very same, by SameNumber.
std::array<double, 5> ExactNumbersOf(ICioProperty& p) {
  return {p.GetMin(), p.GetMax(), p.GetSensitivity(), p.GetValue(), p.GetDefaultValue()};
}

// The views point into the property's own texts, so they hold only until one of those texts
// changes. The path is among them, so properties that are alike but stand under different paths
// are not equal.
std::array<std::string_view, 7> TextsOf(ICioProperty& p) {
  return {p.GetGroupPath(),  p.GetLabel(), p.GetStringValue(), p.GetDefaultStringValue(),
          p.GetFileFilter(), p.GetSid(),   p.GetPath()};
}

std::array<float, 8> ColorsOf(ICioProperty& p) {
  // The color fills places 0 to 3 and its default places 4 to 7. A zero remains wherever a getter
  // writes nothing.
  std::array<float, 8> colors{};
  p.GetColor(&colors[0], &colors[1], &colors[2], &colors[3]);
  p.GetDefaultColor(&colors[4], &colors[5], &colors[6], &colors[7]);
  return colors;
}

}  // namespace

TProperty::TProperty(const char* sid, ICioPropertyHolder* owner)
    : sid_(TextOrEmpty(sid)), label_(sid_) {
  // The owner comes first because BuildPath reads it. With a null owner the path stays empty until
  // Resolve.
  JoinHolder(owner);
  BuildPath();
}

void TProperty::JoinHolder(ICioPropertyHolder* holder) {
  owner_ = holder;
  home_ = DocumentOf(holder);
}

CioResult TProperty::SetOwner(ICioPropertyHolder* owner) {
  // Only a property without a home takes one from the new owner; otherwise the document that saves
  // it stays the same.
  if (!home_) home_ = DocumentOf(owner);
  if (home_) KeepOwnerFor(*home_, owner);
  return Store(owner_, owner);
}

void TProperty::BuildPath() {
  if (owner_) path_ = MakePropertyPath(*owner_, sid_);
}

CioResult TProperty::AddEnumValue(const char* text) {
  if (!text) return CioErrInvalidArg;
  enum_values_.Push(text);
  return CioOk;
}

CioResult TProperty::AddLink(CioSmartPtr<ICioPropertyLink>& link) {
  link = new TPropertyLink(this);
  links_.Push(link);
  return CioOk;
}

CioResult TProperty::AddNumericKey(int interpolation, float time, float value) {
  numeric_keys_.Push({interpolation, time, {value}});
  // The flag matters only if the file had curves for the property. Reading does not raise it,
  // because ReadKeys fills the key list directly.
  if (file_curves_) file_curves_->numeric_keys_added = true;
  return CioOk;
}

CioResult TProperty::AddColorKey(int interpolation, float time, float r, float g, float b,
                                 float a) {
  color_keys_.Push({interpolation, time, {r, g, b, a}});
  if (file_curves_) file_curves_->color_keys_added = true;
  return CioOk;
}

const char* TProperty::GetEnumValue(int index) {
  return enum_values_.HasIndex(index) ? enum_values_[index].c_str() : nullptr;
}

bool TProperty::GetNumericKey(int index, int* interpolation, float* time, float* value) {
  // An index out of range leaves the outputs untouched. For a valid one, interpolation and time
  // are written directly, so neither may be null.
  if (!numeric_keys_.HasIndex(index)) return false;
  const TPropertyNumericKey& key = numeric_keys_[index];
  *interpolation = key.interpolation;
  *time = key.time;
  return Fetch(key.values, {value});
}

bool TProperty::GetColorKey(int index, int* interpolation, float* time, float* r, float* g,
                            float* b, float* a) {
  if (!color_keys_.HasIndex(index)) return false;
  const TPropertyColorKey& key = color_keys_[index];
  *interpolation = key.interpolation;
  *time = key.time;
  return Fetch(key.values, {r, g, b, a});
}

CioResult TProperty::Resolve() {
  // The owner and the sid may both have been set since construction, so the path is made anew.
  BuildPath();
  for (ICioPropertyLink* link : links_) link->Resolve();
  ICioDocument* document = GetDocument();
  // The links are resolved by now, but the property's own references stay as they are.
  if (!document) return CioErrFailed;
  ResolveReferences(*document);
  return CioOk;
}

void TProperty::ResolveReferences(ICioDocument& document) {
  // Makes a finder of the document take "#id".
  const auto by_id = [&document](auto find) {
    return [&document, find](const std::string& text) {
      // The finders take a C string, so the text without its hash is copied into a string first:
      // "#hip" is looked up as "hip".
      return (document.*find)(std::string(WithoutHash(text)).c_str());
    };
  };
  // The source may be one of three kinds, tried in the order node, material, morph. If none has
  // the id, the object already held is handed back instead of null.
  value_source_.Resolve([&](const std::string& text) {
    ICioDom* found = by_id(&ICioDocument::FindNode)(text);
    if (!found) found = by_id(&ICioDocument::FindMaterial)(text);
    if (!found) found = by_id(&ICioDocument::FindMorph)(text);
    return found ? found : value_source_.object;
  });
  master_.Resolve([&](const std::string& path) { return ResolvePropertyTarget(path, &document); });
  target_node_.Resolve(by_id(&ICioDocument::FindNode));
  image_.Resolve(by_id(&ICioDocument::FindImage));
  morph_target_.Resolve(by_id(&ICioDocument::FindGeometry));
}

bool TProperty::Equals(ICioProperty& other) {
  // The first difference ends the comparison. ExactFieldsOf holds the counts of enum values and
  // links, so HasEqualLists runs only on lists of equal length.
  return ExactFieldsOf(*this) == ExactFieldsOf(other) &&
         std::ranges::equal(ExactNumbersOf(*this), ExactNumbersOf(other), SameNumber) &&
         TextsOf(*this) == TextsOf(other) && AllNearlyEqual(ColorsOf(*this), ColorsOf(other)) &&
         HasEqualLists(other) && AreEqual(GetImage(), other.GetImage()) &&
         AreEqual(GetMorphTarget(), other.GetMorphTarget()) &&
         AreEqual(GetMaster(), other.GetMaster()) &&
         AreEqual(GetTargetNode(), other.GetTargetNode());
}

bool TProperty::HasEqualLists(ICioProperty& other) {
  for (int i = 0; i < GetEnumValueCount(); ++i) {
    if (!SameText(GetEnumValue(i), other.GetEnumValue(i))) return false;
  }
  for (int i = 0; i < GetLinkCount(); ++i) {
    if (!AreEqual(GetLink(i), other.GetLink(i))) return false;
  }
  return true;
}
