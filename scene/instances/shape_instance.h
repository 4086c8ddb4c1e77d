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
    if (name && (*name || rare_)) RequireRare().name = name;
    return CioOk;
  }
  const char* GetName() override { return rare_ ? rare_->name.c_str() : ""; }

  CioResult CreateNative() override {
    if (!this->GetOwner()) return CioErrFailed;
    Base::CreateNative();  // It is no failure that a rig has no place for a kit instance.
    return CioOk;
  }

  CioResult WriteExtra(FCDENode* parent) override {
    if (!parent) return CioErrInvalidArg;
    const char* id = this->target_ ? this->target_->GetId() : nullptr;
    FCDENode& element = parent->AddChild(ElementName());
    element.SetAttribute(kName, GetName())
        .SetAttribute(kUrl, id            ? "#" + std::string(id)
                            : IsPending() ? rare_->pending_url
                                          : "");
    this->bindings_.WriteExtra(element, this->GetMesh());
    return CioOk;
  }

  CioResult ReadExtra(FCDENode* element) override {
    if (!element || !EqualsIgnoringCase(element->GetName(), ElementName())) return CioErrFailed;
    Rare& rare = RequireRare();
    rare.name = element->GetAttribute(kName);
    rare.pending_url = element->GetAttribute(kUrl);
    this->bindings_.ReadExtra(*element);
    return CioOk;
  }

  CioResult Resolve() override {
    ICioDocument* document = this->GetDocument();
    if (!document) return CioOk;
    if (IsPending()) {
      this->target_ = this->FindTarget(std::string(WithoutHash(rare_->pending_url)).c_str());
      rare_->pending_url.clear();
    }
    this->bindings_.Resolve(*document);
    return CioOk;
  }

 protected:
  /// Whether the target is still only the reference that an element gave.
  bool IsPending() const { return rare_ && !rare_->pending_url.empty(); }

 private:
  static constexpr std::string_view kName = "name";
  static constexpr std::string_view kUrl = "url";
  static std::string_view ElementName() { return FCDEntityInstance::NameOf(Kind::kType); }

  /// What most instances of a scene never have, and a scene may have very many instances.
  struct Rare {
    std::string name;
    /// The reference that an element gave, until it is resolved. Only a rig's instances have one.
    std::string pending_url;
  };

  Rare& RequireRare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
  }

  std::unique_ptr<Rare> rare_;
};
