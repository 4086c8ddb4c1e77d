/*
 * Interprets transform elements in place: the numbers stay in the tree, and the kind is looked up
 * from the element's name whenever it is needed. Construction fills the numbers up to the kind's
 * size, which the later reads by position rely on. A new sid is compared with those of the sibling
 * transforms.
 */
#include "kit/entities/transform.h"

#include "kit/document.h"
#include "kit/entities/values.h"
#include "kit/xml/collada.h"

namespace {

using Type = FCDTransform::Type;
// A type is the index of its row in the table, in both directions, so the enum and the table must
// keep one order.
static_assert(kit::kTransforms[static_cast<int>(Type::kTranslation)].name == kit::kTranslate);
static_assert(kit::kTransforms[static_cast<int>(Type::kRotation)].name == kit::kRotate);
static_assert(kit::kTransforms[static_cast<int>(Type::kScale)].name == kit::kScale);
static_assert(kit::kTransforms[static_cast<int>(Type::kMatrix)].name == kit::kMatrix);
static_assert(kit::kTransforms[static_cast<int>(Type::kLookAt)].name == kit::kLookAt);
static_assert(kit::kTransforms[static_cast<int>(Type::kSkew)].name == kit::kSkew);

const kit::TransformKind& KindOf(Type type) { return kit::kTransforms[static_cast<int>(type)]; }
/// A transform's kind is told by its element's name.
const kit::TransformKind& KindOf(const FCDENode& element) {
  // The element must be a transform, since the lookup's answer is followed without a test.
  return *kit::FindTransform(element.GetName());
}
Type TypeOf(const kit::TransformKind& kind) { return static_cast<Type>(&kind - kit::kTransforms); }
std::span<float> ValuesOf(FCDENode& element, const kit::TransformKind& kind) {
  // Needs at least `kind.size` numbers; surplus ones stay in the element, outside the span.
  return std::span(element.EditFloats()).first(kind.size);
}

}  // namespace

bool FCDTransform::IsTransform(const FCDENode& element) {
  return kit::FindTransform(element.GetName());
}

std::string_view FCDTransform::NameOf(Type type) { return KindOf(type).name; }

FCDTransform::FCDTransform(FCDENode& element) : FCDTransform(element, KindOf(element)) {}

FCDTransform::FCDTransform(FCDENode& element, const kit::TransformKind& kind) : FCDObject(element) {
  FUFloats& values = element.EditFloats();
  if (values.size() >= kind.size) return;
  // Only the missing tail is added: a rotation with three numbers keeps them and gets entry 3 of
  // the neutral ones.
  values.insert(values.end(), kind.neutral.begin() + values.size(),
                kind.neutral.begin() + kind.size);
}

FCDTransform::Type FCDTransform::GetType() const { return TypeOf(KindOf(GetElement())); }

std::span<float> FCDTransform::GetValues() const {
  return ValuesOf(GetElement(), KindOf(GetElement()));
}

FMMatrix44 FCDTransform::ToMatrix() const {
  const kit::TransformKind& kind = KindOf(GetElement());
  const Type type = TypeOf(kind);
  const std::span<const float> values = ValuesOf(GetElement(), kind);
  const auto vector = [&](int at) { return FMVector3{values[at], values[at + 1], values[at + 2]}; };
  switch (type) {
    case Type::kTranslation:
      return kit::Translation(vector(0));
    case Type::kRotation:
      return kit::Rotation(vector(0), values[3]);
    case Type::kScale:
      return kit::Scaling(vector(0));
    case Type::kLookAt:
      return kit::LookAt(vector(0), vector(3), vector(6));
    case Type::kSkew:
      return kit::Skew(values[0], vector(1), vector(4));
    case Type::kMatrix:
      break;
  }
  // The element lists a matrix row by row, so it is transposed here and back in SetMatrix.
  return kit::Transposed(kit::ReadValues(&GetElement(), kit::kIdentity));
}

void FCDTransform::SetMatrix(const FMMatrix44& matrix) {
  GetElement().SetFloats(kit::Transposed(matrix));
}

FCDAnimated FCDTransform::GetAnimated() const {
  return FCDAnimated(GetElement(), 0, static_cast<int>(KindOf(GetElement()).size));
}

void FCDTransform::SetSubId(std::string_view sid) {
  FCDENode& element = GetElement();
  const auto is_taken = [&](std::string_view candidate) {
    for (const FCDENode& sibling : element.GetParent()->Children()) {
      // Transforms come before instances and child nodes, with at most an asset ahead, so the
      // search can end here.
      if (!IsTransform(sibling) && !sibling.Is(kit::kAsset)) break;
      if (&sibling != &element && sibling.HasAttribute("sid", candidate)) return true;
    }
    return false;
  };
  // Suffix counters outlast the call: after one clash gave "move_1", the next over "move" tries
  // "move_2", even in another node.
  element.SetAttribute("sid",
                       GetDocument().GetTransformSids().MakeUnique(kit::CleanSid(sid), is_taken));
}
