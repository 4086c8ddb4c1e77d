/*
 * Saves a link as an element with attributes and child elements, and loads it again in two steps.
 * ReadExtra only keeps the controller's path as text, since the property it names may not be
 * loaded yet; Resolve looks it up later through the owner's document. Until then the controller is
 * known only by that text, which is also what gets written.
 */
#include "scene/properties/property_link.h"

#include "core/text.h"
#include "kit/xml/element.h"
#include "scene/properties/property.h"

namespace {

constexpr std::string_view kController = "controller";
constexpr std::string_view kActive = "active";
constexpr std::string_view kAutoOverride = "auto_override";
constexpr std::string_view kType = "type";
constexpr std::string_view kScalar = "scalar";
constexpr std::string_view kAddend = "addend";
// Writing and reading share this table, so changing its order changes the meaning of the type
// codes in both directions.
constexpr std::string_view kTypeNames[] = {"DeltaAdd", "DivideInto", "DivideBy",
                                           "Multiply", "Subtract",   "Add"};

/// Unlike a property, a link keeps a flag that its element doesn't give.
void ReadFlag(const FCDENode& element, std::string_view attribute, bool& flag) {
  const std::string_view text = element.GetAttribute(attribute);
  if (!text.empty()) flag = StringToBool(text);
}

}  // namespace

CioResult TPropertyLink::SetController(ICioProperty* controller) {
  return owner_->Refer(controller_, controller);
}

ICioDocument* TPropertyLink::GetDocument() { return owner_->GetDocument(); }

// The lookup uses up the pending text, so a second call changes nothing. A path that names no
// property leaves the controller null.
CioResult TPropertyLink::Resolve() {
  controller_.Resolve([this](const std::string& path) {
    return ResolvePropertyTarget(WithoutHash(path), GetDocument());
  });
  return CioOk;
}

CioResult TPropertyLink::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  FCDENode& element = parent->AddChild(kElement);
  element.SetOptionalAttribute(kController, TextOf(controller_));
  element.SetAttribute(kActive, BoolToString(active_));
  element.SetAttribute(kAutoOverride, BoolToString(auto_override_));
  element.AddChild(kType).SetText(CodeText(kTypeNames, type_));
  element.AddChild(kScalar).SetText(DoubleToString(scalar_));
  element.AddChild(kAddend).SetText(DoubleToString(addend_));
  return CioOk;
}

// What the element lacks keeps its present value, which for a new link is the default from the
// class. The controller is different: its pending text is replaced even when the attribute is
// missing.
CioResult TPropertyLink::ReadExtra(FCDENode* element) {
  if (!element) return CioErrFailed;
  controller_.pending = element->GetAttribute(kController);
  ReadFlag(*element, kActive, active_);
  ReadFlag(*element, kAutoOverride, auto_override_);
  if (const FCDENode* type = element->FindChild(kType)) {
    // A name that isn't in the table is read as CioLinkDeltaAdd.
    type_ = CodeOfText(kTypeNames, type->GetText(), CioLinkDeltaAdd);
  }
  ReadChildFloats(*element, kScalar, {&scalar_, 1});
  ReadChildFloats(*element, kAddend, {&addend_, 1});
  return CioOk;
}

bool TPropertyLink::Equals(ICioPropertyLink& other) {
  return AreEqual(GetController(), other.GetController()) && type_ == other.GetType() &&
         active_ == other.GetActive() && auto_override_ == other.GetAutoOverride() &&
         SameNumber(scalar_, other.GetScalar()) && SameNumber(addend_, other.GetAddend());
}
