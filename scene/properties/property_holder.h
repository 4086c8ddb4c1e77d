#pragma once

#include "core/object.h"
#include "scene/properties/property_holder_object.h"

/// The properties and custom settings of a node or a material. The class itself supplies the id and
/// the name, and calls AdoptHolderObject once it has its kit entity.
template <class Interface>
class TPropertyHolder : public TDom<Interface, ICioDom, ICioPropertyHolder> {
 public:
  CioResult AddProperty(const char* sid, CioSmartPtr<ICioProperty>& out) final {
    out = nullptr;
    if (!sid || FindPropertyIndex(sid) >= 0) return CioErrInvalidArg;
    if (!holder_ || !this->GetNativeObject()) return CioErrFailed;
    out = holder_->AddProperty(sid, this);
    return CioOk;
  }
  int GetPropertyCount() final { return holder_ ? holder_->GetPropertyCount() : 0; }
  ICioProperty* GetProperty(int index) final {
    return holder_ ? holder_->GetProperty(index) : nullptr;
  }
  int FindPropertyIndex(const char* sid) final {
    return holder_ ? holder_->FindPropertyIndex(sid) : -1;
  }
  ICioCustomSettings* GetCustomSettings() final {
    return holder_ ? holder_->RequireCustomSettings(this) : nullptr;
  }

 protected:
  /// Takes over the object that was read with the entity, or attaches an empty one.
  void AdoptHolderObject(FCDExtensible& entity) {
    holder_ = AdoptExtraObject<TPropertyHolderObject>(entity);
    holder_->SetOwner(this);
  }
  /// Null before AdoptHolderObject.
  TPropertyHolderObject* GetHolderObject() const { return holder_; }
  void ResolveHolderObject() {
    if (holder_) holder_->Resolve();
  }

  /// For Equals: whether the two have as many properties, and equal ones under each sid.
  bool HasEqualProperties(ICioPropertyHolder& other) {
    const int count = GetPropertyCount();
    if (count != other.GetPropertyCount()) return false;
    for (int i = 0; i < count; ++i) {
      ICioProperty* property = GetProperty(i);
      const int match = other.FindPropertyIndex(property->GetSid());
      if (!AreEqual(property, other.GetProperty(match))) return false;
    }
    return true;
  }

 private:
  CioSmartPtr<TPropertyHolderObject> holder_;
};
