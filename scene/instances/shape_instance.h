#pragma once

#include <memory>
#include <string>

#include "core/text.h"
#include "scene/instances/instance.h"

/// An instance that a node can show, or that a rig can list among its alternate geometries. A rig
/// has no kit entity, so there the instance writes and reads its own element.
template <class Kind>
class TShapeInstance : public TDrawnInstance<Kind, ICioExtra> {
  using Base = TDrawnInstance<Kind, ICioExtra>;

 public:
  using Base::Base;

  CioResult SetName(const char* name) override {
    if (name) name_ = name;
    return CioOk;
  }
  const char* GetName() override { return name_.c_str(); }

  CioResult CreateNative() override {
    if (!this->GetOwner()) return CioErrFailed;
    Base::CreateNative();  // It is no failure that a rig has no place for a kit instance.
    return CioOk;
  }

  CioResult WriteExtra(FCDENode* parent) override {
    if (!parent) return CioErrInvalidArg;
    const char* id = this->target_ ? this->target_->GetId() : nullptr;
    FCDENode& element = parent->AddChild(ElementName());
    element.SetAttribute(kName, name_)
        .SetAttribute(kUrl, id            ? "#" + std::string(id)
                            : IsPending() ? *pending_url_
                                          : "");
    this->bindings_.WriteExtra(element, this->GetMesh());
    return CioOk;
  }

  CioResult ReadExtra(FCDENode* element) override {
    if (!element || !EqualsIgnoringCase(element->GetName(), ElementName())) return CioErrFailed;
    name_ = element->GetAttribute(kName);
    const std::string_view url = element->GetAttribute(kUrl);
    pending_url_ = url.empty() ? nullptr : std::make_unique<std::string>(url);
    this->bindings_.ReadExtra(*element);
    return CioOk;
  }

  CioResult Resolve() override {
    ICioDocument* document = this->GetDocument();
    if (!document) return CioOk;
    if (IsPending()) {
      this->target_ = this->FindTarget(std::string(WithoutHash(*pending_url_)).c_str());
      pending_url_ = nullptr;
    }
    this->bindings_.Resolve(*document);
    return CioOk;
  }

 protected:
  /// Whether the target is still only the reference that an element gave.
  bool IsPending() const { return pending_url_ != nullptr; }

 private:
  static constexpr std::string_view kName = "name";
  static constexpr std::string_view kUrl = "url";
  static std::string_view ElementName() { return FCDEntityInstance::NameOf(Kind::kType); }

  std::string name_;
  /// The reference that an element gave, until it is resolved. Only a rig's instances have one,
  /// and a scene may have very many instances.
  std::unique_ptr<std::string> pending_url_;
};
