#include "scene/light.h"

#include <array>
#include <utility>

#include "core/fields.h"

namespace {

constexpr std::pair<CioLightType, FCDLight::Type> kTypes[] = {
    {CioLightAmbient, FCDLight::Type::kAmbient},
    {CioLightPoint, FCDLight::Type::kPoint},
    {CioLightSpot, FCDLight::Type::kSpot},
    {CioLightDirectional, FCDLight::Type::kDirectional},
};

std::array<float, 8> ValuesOf(ICioLight& light) {
  float r = 0, g = 0, b = 0;
  light.GetColor(&r, &g, &b);
  return {r,
          g,
          b,
          light.GetConstantAttenuation(),
          light.GetLinearAttenuation(),
          light.GetQuadraticAttenuation(),
          light.GetFalloffAngle(),
          light.GetFalloffExponent()};
}

}  // namespace

CioResult TLight::SetType(int type) {
  if (type == type_) return CioOk;
  for (const auto& [code, kit_type] : kTypes) {
    if (code != type) continue;
    const CioResult result = Set(&FCDLight::SetType, kit_type);
    if (result == CioOk) type_ = type;
    return result;
  }
  return CioErrInvalidArg;
}

CioResult TLight::SetColor(float r, float g, float b) {
  return Set(&FCDLight::SetColor, FMVector3{r, g, b});
}

void TLight::GetColor(float* r, float* g, float* b) { Fetch(Get(&FCDLight::GetColor), {r, g, b}); }

CioResult TLight::ReadNative(FUObject* native) {
  if (TLibraryEntity::ReadNative(native) != CioOk) return CioErrFailed;
  for (const auto& [code, kit_type] : kTypes) {
    if (kit_type == GetNative()->GetType()) type_ = code;
  }
  return CioOk;
}

bool TLight::Equals(ICioLight& other) {
  return type_ == other.GetType() && AllNearlyEqual(ValuesOf(*this), ValuesOf(other)) &&
         SameText(GetId(), other.GetId());
}
