/*
 * Stores a joint's settings and converts them to and from XML. The numbers that depend on the
 * joint's type sit in sections, and the table kSections tells WriteExtra and ReadExtra which
 * sections a type has and what their elements are called. ReadExtra keeps the driver as a bare
 * reference, so Resolve has to follow before the node can be had. Equals goes through the
 * interface, so that it can compare with any other implementation.
 */
#include "figure/rig/poser_joint.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/text.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kJoint = "joint";
constexpr std::string_view kSid = "sid";
constexpr std::string_view kType = "type";
constexpr std::string_view kAxis = "axis";
constexpr std::string_view kApplyMatrix = "apply_matrix";
constexpr std::string_view kFlipped = "flipped";
constexpr std::string_view kApply = "apply";
constexpr std::string_view kDriver = "driver";
constexpr std::string_view kTarget = "target";
constexpr std::string_view kDynamicMatrix = "dynamic_matrix";
constexpr std::string_view kStaticMatrix = "static_matrix";

// CodeText and ReadCodeAttribute get just this table and a code, so the order of the names ties
// them to the codes. Moving an entry changes the meaning of existing files.
constexpr std::string_view kTypeNames[] = {"Twist", "Bend", "Scale", "Curve"};
constexpr std::string_view kAxisNames[] = {"X", "Y", "Z", "XY", "XZ", "YZ"};

// In these four tables the place of a name is the place of its number in Section::values: "start"
// is values[0] and "end" is values[1]. The setters and getters use the same order.
constexpr std::string_view kTwistNames[] = {"start", "end"};
constexpr std::string_view kAngleNames[] = {"angle_a", "angle_b", "angle_c", "angle_d"};
constexpr std::string_view kBulgeNames[] = {"pos_left", "pos_right", "neg_left", "neg_right"};
constexpr std::string_view kScaleZoneNames[] = {"low_end", "low_start", "hi_start", "hi_end"};

using Matrix = std::array<float, 16>;

// Copies 16 floats, so the caller's array has to hold that many. A null pointer leaves the field
// as it was.
CioResult StoreMatrix(Matrix& field, const float* matrix) {
  if (!matrix) return CioErrInvalidArg;
  std::copy_n(matrix, field.size(), field.begin());
  return CioOk;
}

bool FetchMatrix(const Matrix& field, float* matrix) {
  std::ranges::copy(field, matrix);
  return true;
}

/// Every number of a joint, as its interface answers them.
std::array<float, 46> NumbersOf(ICioPoserJoint& joint) {
  // The 46 places are 2 for the twist, three groups of 4 from 2, 6 and 10, and two matrices of 16
  // from 14 and 30. Those not listed here start as zero, so a getter that writes nothing leaves
  // zeros to compare.
  std::array<float, 46> n{joint.GetTwistStart(), joint.GetTwistEnd()};
  joint.GetBendAngles(&n[2], &n[3], &n[4], &n[5]);
  joint.GetBulges(&n[6], &n[7], &n[8], &n[9]);
  joint.GetScaleZone(&n[10], &n[11], &n[12], &n[13]);
  joint.GetStaticMatrix(&n[14]);
  joint.GetDynamicMatrix(&n[30]);
  return n;
}

std::array<bool, 6> FlagsOf(ICioPoserJoint& joint) {
  return {joint.GetApplyMatrix(), joint.GetFlipped(),        joint.GetApplyAngles(),
          joint.GetApplyBulges(), joint.GetApplyScaleZone(), joint.GetApplyTwist()};
}

}  // namespace

/// The element of a section, which only joints of one type have.
struct TPoserJoint::SectionFormat {
  int type;
  // A pointer to a member, so that one table serves every joint.
  Section TPoserJoint::*section;
  std::string_view name;
  std::span<const std::string_view> value_names;

  // For a twist joint this adds a "twist" element with the apply flag as an attribute and the
  // children "start" and "end". The two spare values of the section are not written.
  void Write(const TPoserJoint& joint, FCDENode& parent) const {
    const auto& [apply, values] = joint.*section;
    FCDENode& element = parent.AddChild(name).SetAttribute(kApply, BoolToString(apply));
    for (std::size_t i = 0; i < value_names.size(); ++i) {
      element.AddChild(value_names[i]).SetText(DoubleToString(values[i]));
    }
  }

  // Whatever the file leaves out keeps its present value: the whole section if the element is
  // missing, or one number if its child is missing or blank.
  void Read(TPoserJoint& joint, const FCDENode& parent) const {
    const FCDENode* element = parent.FindChild(name);
    if (!element) return;
    auto& [apply, values] = joint.*section;
    ReadBoolAttribute(element, kApply, apply);
    for (std::size_t i = 0; i < value_names.size(); ++i) {
      const FCDENode* value = element->FindChild(value_names[i]);
      if (value && *value->GetText())
        values[i] = static_cast<float>(StringToDouble(value->GetText()));
    }
  }
};

// A bend joint has two rows and so two elements, while the type named "Curve" has none. Rows are
// written in this order, and a new one also needs a larger count in the header.
const TPoserJoint::SectionFormat TPoserJoint::kSections[] = {
    {CioJointTwist, &TPoserJoint::twist_, "twist", kTwistNames},
    {CioJointBend, &TPoserJoint::angles_, "angle", kAngleNames},
    {CioJointBend, &TPoserJoint::bulges_, "bulges", kBulgeNames},
    {CioJointScale, &TPoserJoint::scale_zone_, "scale_zone", kScaleZoneNames},
};

// A std::string must not be built from a null pointer, hence TextOrEmpty.
TPoserJoint::TPoserJoint(const char* name, ICioPoserRig* rig)
    : name_(TextOrEmpty(name)), rig_(rig) {}

CioResult TPoserJoint::SetStaticMatrix(const float* matrix) {
  return StoreMatrix(static_matrix_, matrix);
}

CioResult TPoserJoint::SetDynamicMatrix(const float* matrix) {
  return StoreMatrix(dynamic_matrix_, matrix);
}

// Sets the numbers alone. Whether they apply is a separate flag, which SetApplyAngles sets.
CioResult TPoserJoint::SetBendAngles(float a, float b, float c, float d) {
  return Store(angles_.values, {a, b, c, d});
}

CioResult TPoserJoint::SetBulges(float pos_left, float pos_right, float neg_left, float neg_right) {
  return Store(bulges_.values, {pos_left, pos_right, neg_left, neg_right});
}

CioResult TPoserJoint::SetScaleZone(float low_end, float low_start, float hi_start, float hi_end) {
  return Store(scale_zone_.values, {low_end, low_start, hi_start, hi_end});
}

bool TPoserJoint::GetStaticMatrix(float* matrix) { return FetchMatrix(static_matrix_, matrix); }

bool TPoserJoint::GetDynamicMatrix(float* matrix) { return FetchMatrix(dynamic_matrix_, matrix); }

bool TPoserJoint::GetBendAngles(float* a, float* b, float* c, float* d) {
  return Fetch(angles_.values, {a, b, c, d});
}

bool TPoserJoint::GetBulges(float* pos_left, float* pos_right, float* neg_left, float* neg_right) {
  return Fetch(bulges_.values, {pos_left, pos_right, neg_left, neg_right});
}

bool TPoserJoint::GetScaleZone(float* low_end, float* low_start, float* hi_start, float* hi_end) {
  return Fetch(scale_zone_.values, {low_end, low_start, hi_start, hi_end});
}

// Succeeds even without a document, and the driver then stays unresolved.
CioResult TPoserJoint::Resolve() {
  if (ICioDocument* document = GetDocument()) driver_.Resolve(*document);
  return CioOk;
}

CioResult TPoserJoint::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  FCDENode& element = parent->AddChild(kJoint)
                          .SetAttribute(kSid, name_)
                          .SetAttribute(kType, CodeText(kTypeNames, type_))
                          .SetAttribute(kAxis, CodeText(kAxisNames, axis_))
                          .SetAttribute(kApplyMatrix, BoolToString(apply_matrix_))
                          .SetAttribute(kFlipped, BoolToString(flipped_));
  // Only the sections of the present type are written. Numbers that were set for another type stay
  // in memory and do not reach the file.
  for (const SectionFormat& format : kSections) {
    if (format.type == type_) format.Write(*this, element);
  }
  // The element is there even without a driver; only its attribute is optional.
  element.AddChild(kDriver).SetOptionalAttribute(kTarget, driver_.GetText());
  element.AddChild(kDynamicMatrix).SetText(MatrixToString(dynamic_matrix_.data()));
  element.AddChild(kStaticMatrix).SetText(MatrixToString(static_matrix_.data()));
  return CioOk;
}

CioResult TPoserJoint::ReadExtra(FCDENode* element) {
  if (!element) return CioErrInvalidArg;
  // Checked before any field is changed, so an element of another name leaves the joint as it was.
  if (!EqualsIgnoringCase(element->GetName(), kJoint)) return CioErrFailed;
  ReadStringAttribute(element, kSid, name_);
  // Has to come before the loop over the sections, which goes by type_. With the type "Bend" the
  // loop reads "angle" and "bulges" and ignores a "twist" element.
  ReadCodeAttribute(element, kType, kTypeNames, CioJointBend, type_);
  ReadCodeAttribute(element, kAxis, kAxisNames, CioAxisX, axis_);
  ReadBoolAttribute(element, kApplyMatrix, apply_matrix_);
  ReadBoolAttribute(element, kFlipped, flipped_);
  for (const SectionFormat& format : kSections) {
    if (format.type == type_) format.Read(*this, *element);
  }
  if (const FCDENode* driver = element->FindChild(kDriver)) {
    driver_ = TNodeReference(driver->GetAttribute(kTarget));
  }
  ReadChildFloats(*element, kDynamicMatrix, dynamic_matrix_);
  ReadChildFloats(*element, kStaticMatrix, static_matrix_);
  return CioOk;
}

// Compares the sections of all types, even those that the joint's own type does not use. Two twist
// joints that differ only in their bulges are therefore unequal, although their files would not
// show it.
bool TPoserJoint::Equals(ICioPoserJoint& other) {
  return SameText(GetName(), other.GetName()) && type_ == other.GetType() &&
         axis_ == other.GetAxis() && FlagsOf(*this) == FlagsOf(other) &&
         AllNearlyEqual(NumbersOf(*this), NumbersOf(other)) &&
         NodesHaveSameId(GetDriver(), other.GetDriver());
}
