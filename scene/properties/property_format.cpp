// The <property> element. TProperty::Transfer lays it out once, for the writer and the reader.
#include <string_view>

#include "core/text.h"
#include "kit/animation/animated.h"
#include "kit/xml/element.h"
#include "scene/properties/property.h"
#include "scene/properties/property_link.h"

namespace {

/// An enumeration as a file has it: by name, or by number where a code has none.
struct Codes {
  // The place of a name in its list stands for the code, so the order of the names has to follow
  // the order of the constants.
  TCodeNames names;
  /// What a file's unknown text, such as the "Unknown" of earlier versions, reads as.
  int code_of_others;
};

constexpr std::string_view kTypeNames[] = {"Float",       "Integer", "Bool", "Enum",
                                           "NumericNode", "Color",   "Node", "Skeleton",
                                           "Image",       "String",  "File"};
constexpr std::string_view kInterestNames[] = {"X_INTEREST", "Y_INTEREST", "Z_INTEREST",
                                               "NO_INTEREST"};
constexpr std::string_view kFileFilterNames[] = {"Save", "Open", "Dir"};
constexpr Codes kTypes = {kTypeNames, CioPropertyFloat};
constexpr Codes kInterests = {kInterestNames, CioInterestNone};
constexpr Codes kFileFilters = {kFileFilterNames, CioFileFilterOpen};

constexpr std::string_view kSid = "sid";
constexpr std::string_view kValue = "value";
constexpr std::string_view kComponent = "value_comp";
constexpr std::string_view kDefault = "default";
// The sid of the single component that a number or a text has, where a color has four.
constexpr std::string_view kOnlyComponent = "Val";
constexpr std::array<std::string_view, 4> kColorComponents = {"R", "G", "B", "A"};
constexpr std::string_view kLinks = "links";

// Relies on adjacent codes for Float, Integer, Bool, Enum and NumericNode. A new type put between
// them would count as numeric too.
bool IsNumeric(int type) { return type >= CioPropertyFloat && type <= CioPropertyNumericNode; }
bool IsText(int type) { return type == CioPropertyString || type == CioPropertyFile; }

/// Puts fields into an element.
class Writer {
 public:
  explicit Writer(FCDENode* element) : element_(element) {}
  explicit operator bool() const { return element_; }

  // An unwanted child gives a Writer on null. That tests false, so the if around it in Transfer
  // skips the fields and the file gets no empty element.
  Writer Child(std::string_view name, bool wanted = true) {
    return Writer(wanted ? &element_->AddChild(name) : nullptr);
  }
  void Text(const std::string& text) { element_->SetText(text); }
  void Texts(std::string_view name, const TArray<std::string>& texts) {
    for (const std::string& text : texts) element_->AddChild(name).SetText(text);
  }
  // For texts that belong to the layout and not to the property. A literal passed to Field would
  // pick the bool overload, because a pointer converts to bool in preference to std::string.
  void Constant(std::string_view name, std::string_view text) {
    element_->SetAttribute(name, text);
  }
  void Field(std::string_view name, const std::string& text) { Constant(name, text); }
  void Field(std::string_view name, bool flag) { Constant(name, BoolToString(flag)); }
  // Serves the float fields too, since C++ promotes float to double in preference to converting it
  // to bool.
  void Field(std::string_view name, double number) { Constant(name, DoubleToString(number)); }
  void Field(std::string_view name, int code, const Codes& codes) {
    Constant(name, CodeText(codes.names, code));
  }
  template <class Interface>
  void Field(std::string_view name, const TReference<Interface>& reference) {
    element_->SetOptionalAttribute(name, TextOf(reference));
  }

 private:
  FCDENode* element_;
};

/// Takes fields out of an element. A missing attribute counts as an empty one, which is false or 0
/// and leaves a code as it is.
class Reader {
 public:
  explicit Reader(const FCDENode* element) : element_(element) {}
  explicit operator bool() const { return element_; }

  // The second argument is ignored because Transfer may work it out from fields that are not read
  // yet. Before reading, for example, the enum list is empty, so the condition for value_enum is
  // false although the file may well have that element.
  Reader Child(std::string_view name, bool = true) { return Reader(element_->FindChild(name)); }
  void Text(std::string& text) { text = element_->GetText(); }
  void Texts(std::string_view name, TArray<std::string>& texts) {
    for (const FCDENode& child : element_->Children(name)) texts.Push(child.GetText());
  }
  // Nothing is taken, since no field of the property holds this text.
  void Constant(std::string_view, std::string_view) {}
  void Field(std::string_view name, std::string& text) {
    ReadStringAttribute(element_, name, text);
  }
  void Field(std::string_view name, bool& flag) { ReadBoolAttribute(element_, name, flag); }
  void Field(std::string_view name, double& number) { ReadDoubleAttribute(element_, name, number); }
  // A separate overload, because a reference to double cannot bind to a float.
  void Field(std::string_view name, float& number) { ReadFloatAttribute(element_, name, number); }
  void Field(std::string_view name, int& code, const Codes& codes) {
    ReadCodeAttribute(element_, name, codes.names, codes.code_of_others, code);
  }
  template <class Interface>
  void Field(std::string_view name, TReference<Interface>& reference) {
    // Only the text is taken. Resolve looks it up once the property has an owner and thereby a
    // document.
    Field(name, reference.pending);
  }

 private:
  const FCDENode* element_;
};

FCDENode* AddComponent(FCDENode& value, std::string_view sid, std::string_view text,
                       std::string_view default_text) {
  // For a red of 0.5 with a default of 0, this adds a value_comp with the sid R, the 0 in its
  // default attribute and the 0.5 as its text.
  FCDENode& component = value.AddChild(kComponent);
  return &component.SetAttribute(kSid, sid).SetAttribute(kDefault, default_text).SetText(text);
}

}  // namespace

/// All of the element but the components of its value and its links.
template <class Element>
void TProperty::Transfer(Element property) {
  property.Field(kSid, sid_);
  property.Field("label", label_);
  property.Field("property_type", type_, kTypes);
  property.Field("manipulator", manipulator_);
  if (Element group_path = property.Child("group_path")) group_path.Text(group_path_);
  if (Element accessibility = property.Child("accessibility")) {
    accessibility.Field("locked", locked_);
    accessibility.Field("hidden", hidden_);
    accessibility.Field("user_property", user_property_);
    accessibility.Field("can_animate", can_animate_);
  }
  if (Element favorite = property.Child("favorite")) {
    favorite.Field("local", local_favorite_);
    favorite.Field("global", global_favorite_);
  }
  if (Element mapping = property.Child("mapping")) {
    mapping.Field("invalid_without_map", invalid_without_map_);
    mapping.Field("mappable", mappable_);
    mapping.Field("image", image_);
  }
  if (Element numeric = property.Child("numeric")) {
    numeric.Field("clamped", clamped_);
    numeric.Field("interest", interest_, kInterests);
    numeric.Field("min", min_);
    numeric.Field("max", max_);
    numeric.Field("sensitivity", sensitivity_);
    numeric.Field("percent", percent_);
    numeric.Field("modulo", modulo_);
  }
  if (Element value = property.Child(kValue)) {
    value.Constant(kSid, "prop_val");
    value.Field("source", value_source_);
    value.Field("morph_target", morph_target_);
  }
  // A filter that is set on a property of another type is not saved. A Reader takes the element
  // whenever the file has it.
  if (Element filter = property.Child("file_filter", type_ == CioPropertyFile)) {
    filter.Field("type", file_filter_type_, kFileFilters);
    filter.Text(file_filter_);
  }
  if (Element enums = property.Child("value_enum", !enum_values_.IsEmpty())) {
    enums.Texts("enum", enum_values_);
  }
  if (Element master = property.Child("master", !TextOf(master_).empty())) {
    master.Field("target", master_);
  }
  // The flag goes in the element even without a node, so that it is not lost.
  const bool target_wanted = !TextOf(target_node_).empty() || invalid_without_node_;
  if (Element target = property.Child("target_node", target_wanted)) {
    target.Field("node", target_node_);
    target.Field("invalid_without_node", invalid_without_node_);
  }
}

CioResult TProperty::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  FCDENode& element = parent->AddChild("property");
  Transfer(Writer(&element));
  // The child is sure to be there, as Transfer with a Writer adds the value element without a
  // condition.
  WriteValue(*element.FindChild(kValue));
  if (!links_.IsEmpty()) {
    FCDENode& links = element.AddChild(kLinks);
    for (ICioPropertyLink* link : links_) link->WriteExtra(&links);
  }
  return CioOk;
}

CioResult TProperty::ReadExtra(FCDENode* element) {
  if (!element) return CioErrFailed;
  // Has to run before ReadValue, which chooses by the type that is read here.
  Transfer(Reader(element));
  if (const FCDENode* value = element->FindChild(kValue)) ReadValue(*value);
  if (const FCDENode* links = element->FindChild(kLinks)) {
    for (FCDENode& child : links->Children()) {
      if (!EqualsIgnoringCase(child.GetName(), TPropertyLink::kElement)) continue;
      CioSmartPtr<ICioPropertyLink> link;
      // The link joins the list before it is read, so it stays there whatever its ReadExtra
      // returns.
      AddLink(link);
      link->ReadExtra(&child);
    }
  }
  return CioOk;
}

void TProperty::WriteValue(FCDENode& value) const {
  const auto add = [&](std::string_view sid, std::string_view text, std::string_view default_text,
                       bool keys_added) {
    // The file's curves are handed on as soon as the component exists. It is returned so that
    // WriteKeys can add the keys afterwards.
    FCDENode* component = AddComponent(value, sid, text, default_text);
    HandOnCurves(sid, *component, keys_added);
    return component;
  };
  // Node, Skeleton and Image match none of the three branches and get no component. What they
  // refer to is written by Transfer as attributes.
  if (IsNumeric(type_)) {
    const bool added = file_curves_ && file_curves_->numeric_keys_added;
    WriteKeys(numeric_keys_,
              {add(kOnlyComponent, DoubleToString(value_), DoubleToString(default_value_), added)});
  } else if (type_ == CioPropertyColor) {
    const bool added = file_curves_ && file_curves_->color_keys_added;
    // All four components are made before WriteKeys, because one color key spreads its four values
    // over them.
    std::array<FCDENode*, 4> components{};
    for (std::size_t i = 0; i < components.size(); ++i) {
      components[i] = add(kColorComponents[i], DoubleToString(color_[i]),
                          DoubleToString(default_color_[i]), added);
    }
    WriteKeys(color_keys_, components);
  } else if (IsText(type_)) {
    // A text has no keys that the host could add, so the file's curves of it are handed on every
    // time.
    add(kOnlyComponent, string_value_, default_string_value_, false);
  }
}

void TProperty::ReadValue(const FCDENode& value) {
  if (IsNumeric(type_)) {
    ReadNumber(value);
  } else if (type_ == CioPropertyColor) {
    ReadColor(value);
  } else if (IsText(type_)) {
    for (const FCDENode& component : value.Children(kComponent)) {
      // If several components have this sid, the last one counts.
      if (!component.HasAttribute(kSid, kOnlyComponent)) continue;
      string_value_ = component.GetText();
      default_string_value_ = component.GetAttribute(kDefault);
    }
    // No keys are read from the curves of a text, so none is listed as taken and a save hands all
    // of them on.
    NoteCurves(value, {&kOnlyComponent, 1}, {});
  }
}

void TProperty::ReadNumber(const FCDENode& value) {
  FCDENode* component = value.FindChild(kComponent, kSid, kOnlyComponent);
  // Without the component, the value, its default and the keys stay as they were.
  if (!component) return;
  value_ = StringToDouble(component->GetText());
  ReadDoubleAttribute(component, kDefault, default_value_);
  std::array<const FCDAnimationCurve*, 1> taken{};
  // The list of keys has no place to tell two curves apart, so only a single curve is read into
  // it. With two, no keys are read, taken keeps its null and a save hands both curves on whole.
  if (FCDAnimated(*component).GetCurveCount(0) == 1) taken = ReadKeys({component}, numeric_keys_);
  NoteCurves(value, {&kOnlyComponent, 1}, taken);
}

void TProperty::ReadColor(const FCDENode& value) {
  std::array<FCDENode*, 4> animated{};
  for (FCDENode& component : value.Children(kComponent)) {
    for (std::size_t i = 0; i < animated.size(); ++i) {
      if (!component.HasAttribute(kSid, kColorComponents[i])) continue;
      color_[i] = static_cast<float>(StringToDouble(component.GetText()));
      ReadFloatAttribute(&component, kDefault, default_color_[i]);
      // A component without a curve leaves null in its place, so that the others keep their
      // positions: a curve on B alone still stands at index 2.
      if (FCDAnimated(component).FindCurve(0)) animated[i] = &component;
    }
  }
  NoteCurves(value, kColorComponents, ReadKeys(animated, color_keys_));
}

void TProperty::NoteCurves(const FCDENode& value, std::span<const std::string_view> sids,
                           std::span<const FCDAnimationCurve* const> taken) {
  for (FCDENode& component : value.Children(kComponent)) {
    // Components without curves are passed over, so file_curves_ stays null unless the file
    // animates the value.
    if (!FCDAnimated(component).GetCurveCount(0)) continue;
    for (const std::string_view sid : sids) {
      if (!component.HasAttribute(kSid, sid)) continue;
      if (!file_curves_) file_curves_ = std::make_unique<FileCurves>();
      file_curves_->components.emplace_back(sid, &component);
    }
  }
  if (!file_curves_) return;
  for (const FCDAnimationCurve* curve : taken) {
    // Null marks a component whose keys were not read, so there is no curve to leave out.
    if (curve) file_curves_->taken.push_back(curve);
  }
}

/// Where the host added keys that write the component, the file's curves of it go, and with them
/// the clips that held nothing else.
void TProperty::HandOnCurves(std::string_view sid, FCDENode& component, bool keys_added) const {
  if (!file_curves_ || keys_added) return;
  for (const auto& [read_sid, read_component] : file_curves_->components) {
    // If the file had two curves on the component, neither is in taken and both move over. If it
    // had one whose keys were read, that curve is in taken and WriteKeys writes it from the keys
    // instead. Once the host has added a key, this line is not reached and only the list of keys
    // is written.
    if (read_sid == sid) FCDAnimated(component).Succeed(*read_component, file_curves_->taken);
  }
}
