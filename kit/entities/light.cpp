/*
 * Stores a light as a shape element, whose name is its type, under the common technique. The
 * values that the type uses are children of the shape, and the others wait among the light's
 * spares. Reading looks in the shape first and then in the spares, so a value outlasts a change to
 * a type without a use for it. SetType renames the shape and then moves each value to its new
 * home.
 */
#include "kit/entities/light.h"

#include "kit/entities/values.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace {

struct TypeInfo {
  std::string_view name;
  int value_count;  // It has a use for that many values, from the first on.
};

struct ValueInfo {
  std::string_view name;
  float otherwise;
};

// In the order of Type, and of Value.
constexpr TypeInfo kTypes[] = {{"point", 3}, {"spot", 5}, {"ambient", 0}, {"directional", 0}};
constexpr ValueInfo kValues[] = {{"constant_attenuation", 1},
                                 {"linear_attenuation", 0},
                                 {"quadratic_attenuation", 0},
                                 {"falloff_angle", 180},
                                 {"falloff_exponent", 0}};
constexpr FMVector3 kWhite = {1, 1, 1};

const TypeInfo& InfoOf(FCDLight::Type type) { return kTypes[static_cast<int>(type)]; }
const ValueInfo& InfoOf(FCDLight::Value value) { return kValues[static_cast<int>(value)]; }

}  // namespace

FCDLight::Type FCDLight::GetType() const {
  const FCDENode* shape = FindShape();
  if (!shape) return Type::kPoint;
  return static_cast<Type>(std::ranges::find(kTypes, shape->GetName(), &TypeInfo::name) - kTypes);
}

FMVector3 FCDLight::GetColor() const {
  const FCDENode* shape = FindShape();
  return kit::ReadValues(shape ? shape->FindChild(kit::kColor) : nullptr, kWhite);
}

float FCDLight::Get(Value value) const {
  return kit::ReadValue(FindValue(value), InfoOf(value).otherwise);
}

void FCDLight::SetType(Type type) {
  // The new name must come first, since RequireHomeOf judges by the present type.
  RequireShape().SetName(InfoOf(type).name);
  for (int i = 0; i < std::ssize(kValues); ++i) {
    const auto value = static_cast<Value>(i);
    FCDENode* element = FindValue(value);
    if (!element) continue;
    FCDENode& home = RequireHomeOf(value);
    // True only for a value that returns from the spares to the shape, which takes the bare
    // number.
    if (element->GetParent() != &home && &home == FindShape()) {
      const float number = Get(value);
      kit::KeepOnlyValue(*element, {&number, 1});
    }
    kit::InsertInOrder(home, *element);
  }
  kit::TidySpares(GetElement());
}

void FCDLight::SetColor(const FMVector3& color) {
  kit::RequireChild(RequireShape(), kit::kColor).SetFloats(color);
}

void FCDLight::Set(Value value, float number) {
  FCDENode* element = FindValue(value);
  if (!element) element = &kit::AddInOrder(RequireHomeOf(value), InfoOf(value).name);
  kit::StoreValue(*element, number);
}

FCDENode* FCDLight::FindShape() const {
  const FCDENode* common = GetElement().FindChild(kit::kTechniqueCommon);
  if (!common) return nullptr;
  // With several shapes, the order of kTypes decides, not that of the file.
  for (const TypeInfo& type : kTypes) {
    if (FCDENode* shape = common->FindChild(type.name)) return shape;
  }
  return nullptr;
}

FCDENode* FCDLight::FindValue(Value value) const {
  const FCDENode* shape = FindShape();
  FCDENode* element = shape ? shape->FindChild(InfoOf(value).name) : nullptr;
  return element ? element : kit::FindSpare(GetElement(), InfoOf(value).name);
}

FCDENode& FCDLight::RequireShape() {
  if (FCDENode* shape = FindShape()) return *shape;
  FCDENode& shape =
      kit::RequireChild(GetElement(), kit::kTechniqueCommon).AddChild(InfoOf(Type::kPoint).name);
  // The new shape is a white point light, just what the getters answer without one.
  shape.AddChild(kit::kColor).SetFloats(kWhite);
  return shape;
}

FCDENode& FCDLight::RequireHomeOf(Value value) {
  // A point light uses 3 values, so indices 0 to 2 go to the shape and the falloff angle, index 3,
  // to the spares.
  const bool has_use = static_cast<int>(value) < InfoOf(GetType()).value_count;
  return has_use ? RequireShape() : kit::RequireSpares(GetElement());
}
