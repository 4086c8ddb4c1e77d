/*
 * Declares the link by which one property is driven by another, its controller. The setters pass
 * through Store or the owner's Refer, while the getters read the fields directly. Loading fills
 * the same fields without the setters, and the controller stays null until Resolve has run.
 */
#pragma once

#include "core/fields.h"
#include "core/object.h"
#include "scene/properties/property_path.h"

class TProperty;

class TPropertyLink final : public TDom<ICioPropertyLink, ICioDom, ICioExtra> {
 public:
  explicit TPropertyLink(TProperty* owner) : owner_(owner) {}

  CioResult SetController(ICioProperty* controller) override;
  CioResult SetType(int type) override { return Store(type_, type); }
  CioResult SetActive(bool on) override { return Store(active_, on); }
  CioResult SetAutoOverride(bool on) override { return Store(auto_override_, on); }
  CioResult SetScalar(float scalar) override { return Store(scalar_, scalar); }
  CioResult SetAddend(float addend) override { return Store(addend_, addend); }

  ICioProperty* GetController() override { return controller_.object; }
  int GetType() override { return type_; }
  bool GetActive() override { return active_; }
  bool GetAutoOverride() override { return auto_override_; }
  float GetScalar() override { return scalar_; }
  float GetAddend() override { return addend_; }

  CioResult Resolve() override;
  ICioDocument* GetDocument() override;
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

  static constexpr std::string_view kElement = "link";

 private:
  bool Equals(ICioPropertyLink& other) override;

  /* Used without a null check to refer to the controller and to reach the document, so it must be
     set and must outlive any such call. */
  TProperty* owner_;
  TReference<ICioProperty> controller_;
  /* These defaults also apply to a loaded link whose element leaves the value out. */
  int type_ = CioLinkDeltaAdd;
  float scalar_ = 1;
  float addend_ = 0;
  bool active_ = true;
  bool auto_override_ = false;
};
