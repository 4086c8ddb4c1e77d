/*
 * Keeps the properties, custom settings and rig of one node or material, and writes and reads them
 * as extra data of the kit entity that carries them. Each of the three is made only when it is
 * first needed or found in a file. What is read has no owner at first: ReadExtra passes null, and
 * Resolve later hands out owner_ before it looks up references. The owner therefore has to be set
 * between reading and Resolve.
 */
#include "scene/properties/property_holder_object.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "core/array.h"
#include "core/object.h"
#include "kit/xml/element.h"
#include "scene/properties/custom_settings.h"
#include "scene/properties/property.h"
#include "scene/properties/rig_factory.h"

namespace {

constexpr std::string_view kRig = "poser_rig";
constexpr std::string_view kSettings = "custom_settings";
constexpr std::string_view kProperties = "properties";

/// A container's sid is its name. The targets of animations lead through it.
FCDENode& AddContainer(FCDENode& technique, std::string_view name) {
  return technique.AddChild(name).SetAttribute("sid", name);
}

}  // namespace

struct TPropertyHolderObject::Properties {
  TArray<CioSmartPtr<TProperty>> list;
  std::unordered_map<std::string, int> first_with_sid;
};

// Defined here because Properties is a complete type only in this file, and a unique_ptr needs the
// complete type to delete it.
TPropertyHolderObject::TPropertyHolderObject() = default;
TPropertyHolderObject::~TPropertyHolderObject() = default;

ICioProperty* TPropertyHolderObject::AddProperty(const char* sid, ICioPropertyHolder* owner) {
  if (!properties_) properties_ = std::make_unique<Properties>();
  auto* property = new TProperty(sid, owner);
  // The property joins the list even if its sid is there already, as may happen in a file, and
  // try_emplace then keeps the first index. Sids a, b, a give three properties, with a found at 0
  // and b at 1.
  properties_->first_with_sid.try_emplace(property->GetSid(), properties_->list.Push(property));
  return property;
}

int TPropertyHolderObject::GetPropertyCount() const {
  return properties_ ? properties_->list.Count() : 0;
}

ICioProperty* TPropertyHolderObject::GetProperty(int index) const {
  return properties_ ? properties_->list.Get(index).Get() : nullptr;
}

int TPropertyHolderObject::FindPropertyIndex(const char* sid) const {
  if (!properties_ || !sid) return -1;
  const auto found = properties_->first_with_sid.find(sid);
  return found == properties_->first_with_sid.end() ? -1 : found->second;
}

ICioCustomSettings* TPropertyHolderObject::RequireCustomSettings(ICioDom* owner) {
  // The owner counts only when the settings are made here. Existing ones keep theirs.
  if (!settings_) settings_ = new TCustomSettings(owner);
  return settings_;
}

ICioPoserRig* TPropertyHolderObject::RequirePoserRig(ICioNode* owner) {
  if (!rig_) rig_ = CreatePoserRig(owner);
  return rig_;
}

void TPropertyHolderObject::WriteExtra(FCDENode* technique) {
  if (rig_) rig_->WriteExtra(technique);
  if (settings_ && settings_->GetSettingCount() > 0) {
    settings_->WriteExtra(&AddContainer(*technique, kSettings));
  }
  if (properties_) {
    FCDENode& container = AddContainer(*technique, kProperties);
    for (TProperty* property : properties_->list) property->WriteExtra(&container);
  }
}

void TPropertyHolderObject::ReadExtra(FCDENode* technique) {
  if (FCDENode* element = technique->FindChild(kRig)) {
    const CioSmartPtr<ICioPoserRig> rig = CreatePoserRig(nullptr);
    // A rig that fails to read is let go, and rig_ stays as it was.
    if (rig->ReadExtra(element) == CioOk) rig_ = rig;
  }
  settings_ = nullptr;
  if (FCDENode* element = technique->FindChild(kSettings)) {
    RequireCustomSettings(nullptr)->ReadExtra(element);
  }
  if (const FCDENode* container = technique->FindChild(kProperties)) {
    for (FCDENode& element : container->Children()) {
      // The sid is needed at once, as the key for FindPropertyIndex. ReadExtra then fills in the
      // rest.
      AddProperty(element.GetAttribute("sid"), nullptr)->ReadExtra(&element);
    }
  }
}

void TPropertyHolderObject::Resolve() {
  // A rig is resolved only under a node; for any other owner the query gives null and the rig is
  // left alone.
  if (ICioNode* node = rig_ ? Query<ICioNode>(owner_) : nullptr) {
    rig_->SetOwner(node);
    rig_->Resolve();
  }
  if (settings_) settings_->SetOwner(owner_);
  if (!properties_) return;
  for (TProperty* property : properties_->list) {
    // Must come before Resolve, which without an owner finds no document and leaves the references
    // pending.
    property->JoinHolder(owner_);
    property->Resolve();
  }
}
