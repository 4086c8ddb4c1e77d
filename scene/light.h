#pragma once

#include "kit/entities/light.h"
#include "scene/library_entity.h"

class TLight final : public TLibraryEntity<TDom<ICioLight, ICioDom>, FCDLight> {
 public:
  using TLibraryEntity::TLibraryEntity;

  CioResult SetType(int type) override;
  CioResult SetColor(float r, float g, float b) override;
  CioResult SetConstantAttenuation(float factor) override {
    return Set(&FCDLight::Set, Value::kConstantAttenuation, factor);
  }
  CioResult SetLinearAttenuation(float factor) override {
    return Set(&FCDLight::Set, Value::kLinearAttenuation, factor);
  }
  CioResult SetQuadraticAttenuation(float factor) override {
    return Set(&FCDLight::Set, Value::kQuadraticAttenuation, factor);
  }
  CioResult SetFalloffAngle(float degrees) override {
    return Set(&FCDLight::Set, Value::kFalloffAngle, degrees);
  }
  CioResult SetFalloffExponent(float exponent) override {
    return Set(&FCDLight::Set, Value::kFalloffExponent, exponent);
  }

  int GetType() override { return type_; }
  void GetColor(float* r, float* g, float* b) override;
  float GetConstantAttenuation() override { return GetValue(Value::kConstantAttenuation); }
  float GetLinearAttenuation() override { return GetValue(Value::kLinearAttenuation); }
  float GetQuadraticAttenuation() override { return GetValue(Value::kQuadraticAttenuation); }
  float GetFalloffAngle() override { return GetValue(Value::kFalloffAngle); }
  float GetFalloffExponent() override { return GetValue(Value::kFalloffExponent); }

  CioResult CreateNative() override { return AddNative(&FCDocument::AddLight); }
  CioResult ReadNative(FUObject* native) override;

 private:
  using Value = FCDLight::Value;

  bool Equals(ICioLight& other) override;
  float GetValue(Value value) const { return Get(&FCDLight::Get, value); }

  int type_ = CioLightUnset;  // The kit's light always has a type.
};
