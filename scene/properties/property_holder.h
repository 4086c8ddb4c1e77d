#pragma once

#include "core/comparison.h"
#include "core/object.h"
#include "core/text.h"
#include "scene/properties/property_holder_object.h"

/// The properties and custom settings of a node or a material. The class itself supplies the id and
/// the name, and the kit entity that carries the properties.
template <class Interface>
class TPropertyHolder : public TDom<Interface, ICioDom, ICioPropertyHolder> {
 public:
  CioResult AddProperty(const char* sid, CioSmartPtr<ICioProperty>& out) final {
    out = nullptr;
    if (!sid || FindPropertyIndex(sid) >= 0) return CioErrInvalidArg;
    TPropertyHolderObject* holder = this->GetNativeObject() ? RequireHolderObject() : nullptr;
    if (!holder) return CioErrFailed;
    out = holder->AddProperty(sid, this);
    return CioOk;
  }
  int GetPropertyCount() final {
    TPropertyHolderObject* holder = GetHolderObject();
    return holder ? holder->GetPropertyCount() : 0;
  }
  ICioProperty* GetProperty(int index) final {
    TPropertyHolderObject* holder = GetHolderObject();
    return holder ? holder->GetProperty(index) : nullptr;
  }
  int FindPropertyIndex(const char* sid) final {
    TPropertyHolderObject* holder = GetHolderObject();
    return holder ? holder->FindPropertyIndex(sid) : -1;
  }
  ICioCustomSettings* GetCustomSettings() final {
    // Settings made for a holder without its entity would never be saved.
    if (!this->GetNativeObject()) {
      TPropertyHolderObject* holder = GetHolderObject();
      return holder ? holder->GetCustomSettings() : nullptr;
    }
    TPropertyHolderObject* holder = RequireHolderObject();
    return holder ? holder->RequireCustomSettings(this) : nullptr;
  }

 protected:
  /// The kit entity that carries the holder object; null while there is none.
  virtual FCDExtensible* GetCarrier() = 0;
  /// Takes over the object that was read with the carrier, or attaches an empty one.
  void AdoptHolderObject() {
    holder_ = AdoptExtraObject<TPropertyHolderObject>(*GetCarrier());
    holder_->SetOwner(this);
  }
  /// Null while there is none. An empty one writes nothing, and most nodes of a large scene keep
  /// theirs empty, so it is attached when first needed. Another object of the same entity may have
  /// attached one since.
  TPropertyHolderObject* GetHolderObject() {
    FCDExtensible* carrier = holder_ ? nullptr : GetCarrier();
    if (carrier && dynamic_cast<TPropertyHolderObject*>(FindExtraObject(*carrier))) {
      AdoptHolderObject();
    }
    return holder_;
  }
  /// Null while there is no carrier.
  TPropertyHolderObject* RequireHolderObject() {
    if (!GetHolderObject() && GetCarrier()) AdoptHolderObject();
    return holder_;
  }
  void ResolveHolderObject() {
    if (TPropertyHolderObject* holder = GetHolderObject()) holder->Resolve();
  }

  /// For Equals: whether the two have as many properties, and equal ones under each sid.
  bool HasEqualProperties(ICioPropertyHolder& other) {
    const int count = GetPropertyCount();
    return count == other.GetPropertyCount() &&
           AreEqualByName(
               count, [this](int i) { return GetProperty(i); },
               [&other](int i) { return other.GetProperty(i); },
               [](ICioProperty* property) { return TextOrEmpty(property->GetSid()); });
  }

 private:
  CioSmartPtr<TPropertyHolderObject> holder_;
};
