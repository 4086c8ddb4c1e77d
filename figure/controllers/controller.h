#pragma once

#include <string>
#include <string_view>

#include "core/object.h"
#include "core/text.h"
#include "kit/document.h"
#include "kit/entities/controller.h"

/// What a skin and a morph have in common: each stands for one controller of a document.
template <class Interface>
class TController : public TDom<Interface, ICioDom> {
 public:
  TController(const char* name, ICioDocument* document)
      : name_(TextOrEmpty(name)), document_(document) {}

  const char* GetId() override { return controller_ ? controller_->GetDaeId() : nullptr; }
  FUObject* GetNativeObject() override { return controller_; }
  ICioDocument* GetDocument() override { return document_; }

 protected:
  /// Adds a controller whose id is made from the name. False when there is no started document.
  bool CreateController() {
    auto* native = NativeOf<FCDocument>(document_);
    if (!native) return false;
    controller_ = &native->AddController();
    controller_->SetDaeId(name_);
    return true;
  }

  /// The document's object for a kit geometry; null when either is missing.
  ICioGeometry* FindGeometry(FCDEntity* entity) const {
    return document_ && entity ? document_->FindGeometry(entity->GetDaeId()) : nullptr;
  }

  std::string name_;
  ICioDocument* document_;
  FCDController* controller_ = nullptr;
};
