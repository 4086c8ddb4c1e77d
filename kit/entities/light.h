#pragma once

#include "kit/entity.h"

/// A light keeps every value, also one that its type has no use for.
class FCDLight final : public FCDEntity {
 public:
  enum class Type { kPoint, kSpot, kAmbient, kDirectional };
  enum class Value {
    kConstantAttenuation,
    kLinearAttenuation,
    kQuadraticAttenuation,
    kFalloffAngle,
    kFalloffExponent,
  };

  using FCDEntity::FCDEntity;

  Type GetType() const;
  FMVector3 GetColor() const;
  float Get(Value value) const;

  void SetType(Type type);
  void SetColor(const FMVector3& color);
  void Set(Value value, float number);

 private:
  FCDENode* FindShape() const;
  FCDENode* FindValue(Value value) const;
  FCDENode& RequireShape();
  FCDENode& RequireHomeOf(Value value);
};
