#pragma once

#include <span>

#include "kit/animation/animated.h"
#include "kit/entity.h"

namespace kit {
struct TransformKind;
}

class FCDTransform final : public FCDObject {
 public:
  static constexpr bool kLeftToTree = true;

  enum class Type { kTranslation, kRotation, kScale, kMatrix, kLookAt, kSkew };

  /// Whether an element of a node is a transform.
  static bool IsTransform(const FCDENode& element);
  static std::string_view NameOf(Type type);

  /// Numbers that the element lacks become those of a transform that does nothing.
  explicit FCDTransform(FCDENode& element);
  /// For an element whose kind has been looked up already.
  FCDTransform(FCDENode& element, const kit::TransformKind& kind);

  /// The element's name tells it, so that the many transforms of a large scene take less memory.
  Type GetType() const;
  /// The numbers as a file lists them: x, y, z, and for a rotation then the angle in degrees.
  std::span<float> GetValues() const;
  /// What the transform does, whatever its type.
  FMMatrix44 ToMatrix() const;
  /// For one of type kMatrix.
  void SetMatrix(const FMMatrix44& matrix);
  FCDAnimated GetAnimated() const;
  /// The sid is cleaned, and made unique among the transforms of the node.
  void SetSubId(std::string_view sid);
};
