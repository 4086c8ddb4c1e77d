#pragma once

#include <string>
#include <string_view>

#include "core/object.h"
#include "core/text.h"
#include "kit/document.h"

/// Adds to `Base` what images, cameras, lights and materials share: each belongs to a document, and
/// stands for a `Native` in one of its libraries.
template <class Base, class Native>
class TLibraryEntity : public Base {
 public:
  /// `name` is what the id of a created entity is made from.
  TLibraryEntity(const char* name, ICioDocument* document)
      : document_(document), given_name_(TextOrEmpty(name)) {}

  const char* GetId() final { return native_ ? native_->GetDaeId() : nullptr; }
  FUObject* GetNativeObject() final { return native_; }
  ICioDocument* GetDocument() final { return document_; }
  CioResult ReadNative(FUObject* native) override {
    native_ = dynamic_cast<Native*>(native);
    return native_ ? CioOk : CioErrFailed;
  }

 protected:
  /// Has the kit document `add` the entity, and gives it a unique id that ends in `suffix`.
  CioResult AddNative(Native& (FCDocument::*add)(), std::string_view suffix = {}) {
    FCDocument* kit_document = NativeOf<FCDocument>(document_);
    if (!kit_document) return CioErrFailed;
    native_ = &(kit_document->*add)();
    native_->SetDaeId(std::string(document_->MakeUniqueId(given_name_.c_str())).append(suffix));
    return CioOk;
  }

  /// Null before CreateNative or ReadNative has succeeded.
  Native* GetNative() const { return native_; }
  const std::string& GetGivenName() const { return given_name_; }

  /// Calls a setter of the kit entity; CioErrFailed without one.
  template <class Setter, class... Arguments>
  CioResult Set(Setter setter, const Arguments&... arguments) {
    if (!native_) return CioErrFailed;
    (native_->*setter)(arguments...);
    return CioOk;
  }
  /// Calls a getter of the kit entity; zero without one.
  template <class Value, class... Arguments>
  Value Get(Value (Native::*getter)(Arguments...) const, Arguments... arguments) const {
    return native_ ? (native_->*getter)(arguments...) : Value{};
  }

 private:
  ICioDocument* document_;
  std::string given_name_;
  Native* native_ = nullptr;
};
