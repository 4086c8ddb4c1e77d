// What every implementation class has in common.
#pragma once

#include <cio/cio.h>

#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "core/comparison.h"
#include "core/query.h"
#include "core/ref_counted_item.h"
#include "kit/entity.h"

/// The first of `Interfaces` that is called `name`, as a view of `object`; null when none is.
template <class... Interfaces, class Object>
void* FindInterface(Object* object, const char* name) {
  void* found = nullptr;
  static_cast<void>(name && ((std::strcmp(name, kInterfaceName<Interfaces>) == 0 &&
                              (found = static_cast<Interfaces*>(object))) ||
                             ...));
  return found;
}

/// Implements ICioUnknown for a class that answers the names of `Interface` and `Others`.
template <class Interface, class... Others>
class TUnknown : public TRefCounted<Interface> {
 public:
  void QueryInterface(const char* name, void** out) override {
    if (out) *out = FindInterface<Interface, Others...>(this, name);
  }
};

/// Adds IsEqual, and the answers of an object that has no kit entity.
template <class Interface, class... Others>
class TDom : public TUnknown<Interface, Others...> {
 public:
  bool IsEqual(ICioDom* other) final {
    Interface* same_kind = Query<Interface>(other);
    TComparison comparison;
    return same_kind && Equals(*same_kind) && comparison.Finish();
  }
  FUObject* GetNativeObject() override { return nullptr; }
  CioResult CreateNative() override { return CioOk; }
  CioResult ReadNative(FUObject*) override { return CioOk; }

 protected:
  /// Compares the object's own values, and the objects it holds or refers to by AreEqual.
  virtual bool Equals(Interface& other) = 0;
};

/// The document of an object that may be null.
inline ICioDocument* DocumentOf(ICioDom* object) {
  return object ? object->GetDocument() : nullptr;
}

/// Whether `object` belongs to `document`. An object holds only those of its own document, since
/// what it refers to is saved with the document's file and found again only in it.
inline bool IsOfDocument(ICioDom* object, ICioDocument* document) {
  return object && document && object->GetDocument() == document;
}

/// Whether `object` is there and belongs to another document than `document`.
inline bool IsForeign(ICioDom* object, ICioDocument* document) {
  return object && !IsOfDocument(object, document);
}

/// The kit entity of an object that may be null; null unless it is a `Native`.
template <class Native>
Native* NativeOf(ICioDom* object) {
  FUObject* native = object ? object->GetNativeObject() : nullptr;
  if (!native) return nullptr;
  // A search of the class tree costs far more than comparing one class, and every object that a
  // load makes asks for its document's.
  if constexpr (std::is_final_v<Native>) {
    return typeid(*native) == typeid(Native) ? static_cast<Native*>(native) : nullptr;
  } else {
    return dynamic_cast<Native*>(native);
  }
}
