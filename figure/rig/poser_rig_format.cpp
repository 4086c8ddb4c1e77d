// The <poser_rig> element.
#include <cmath>
#include <span>
#include <string_view>

#include "core/text.h"
#include "figure/rig/poser_joint.h"
#include "figure/rig/poser_rig.h"
#include "kit/xml/element.h"
#include "scene/instances/geometry_instance.h"
#include "scene/instances/morph_instance.h"

namespace {

constexpr std::string_view kSid = "sid";
constexpr std::string_view kRig = "poser_rig";
constexpr std::string_view kCenterPoint = "center_point";
constexpr std::string_view kEndPoint = "end_point";
constexpr std::string_view kOrientation = "orientation";
constexpr std::string_view kJoints = "poser_joints";
constexpr std::string_view kApplyBend = "apply_bend";
constexpr std::string_view kAlternates = "alt_geoms";

// The first three name the element of each deformer mode; the base and zone names after them are
// attributes of the last.
constexpr std::string_view kDformBase = "dform_base";
constexpr std::string_view kDformZone = "dform_zone";
constexpr std::string_view kDform = "dform";
constexpr std::string_view kBase = "base";
constexpr std::string_view kZone = "zone";

constexpr std::string_view kAttributes = "node_attributes";
// Differs from its element's name, which is why WriteAttributes sets the sid itself instead of
// using AddPart.
constexpr std::string_view kAttributesSid = "attributes";
constexpr std::string_view kApplyRig = "apply_rig";
constexpr std::string_view kHidden = "hidden";
constexpr std::string_view kSubd = "subd";
constexpr std::string_view kActiveShape = "active_shape_index";
constexpr std::string_view kLabel = "label";
constexpr std::string_view kIKTarget = "ik_target";
constexpr std::string_view kRotationOrder = "rot_order";

// The position in this table is the code, so the order must match the CioRotation constants.
constexpr std::string_view kRotationOrderNames[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};

/// Appends an element whose sid is its name.
FCDENode& AddPart(FCDENode& parent, std::string_view name) {
  return parent.AddChild(name).SetAttribute(kSid, name);
}

void WriteTriple(FCDENode& rig, std::string_view name, std::span<const float, 3> values) {
  // Drops the first character of the joined text. Three values make sure there is one to drop.
  AddPart(rig, name).SetText(FloatsToString(values).substr(1));
}

/// A fraction counts at a float's precision. A whole number is taken as it is, since a float would
/// round a large one.
int ParseShapeIndex(const char* text) {
  const double value = StringToDouble(text);
  // A stored 2.9999999999 becomes 3 as a float and gives 3, while 2.7 gives 2. The whole number
  // 16777217 skips the cast, which would turn it into 16777216.
  return TruncateToInt(value == std::trunc(value) ? value : static_cast<float>(value));
}

}  // namespace

CioResult TPoserRig::WriteExtra(FCDENode* parent) {
  // The check comes before any child is added, so a refused call writes nothing.
  if (!parent) return CioErrInvalidArg;
  FCDENode& rig = AddPart(*parent, kRig);
  WriteTriple(rig, kCenterPoint, center_);
  WriteTriple(rig, kEndPoint, end_);
  WriteTriple(rig, kOrientation, orientation_);
  WriteJoints(rig);
  WriteAlternates(rig);
  WriteDeformer(rig);
  WriteAttributes(rig);
  return CioOk;
}

CioResult TPoserRig::ReadExtra(FCDENode* element) {
  if (!element) return CioErrInvalidArg;
  // An element of another name is refused before any field changes. Parts that are missing further
  // down are no error: the matching fields keep their values.
  if (!EqualsIgnoringCase(element->GetName(), kRig)) return CioErrFailed;
  ReadChildFloats(*element, kCenterPoint, center_);
  ReadChildFloats(*element, kEndPoint, end_);
  ReadChildFloats(*element, kOrientation, orientation_);
  ReadJoints(*element);
  ReadAlternates(*element);
  ReadDeformer(*element);
  ReadAttributes(*element);
  return CioOk;
}

void TPoserRig::WriteJoints(FCDENode& rig) {
  // Written even when there are no joints, because the bend flag lives on this element and would
  // otherwise be lost.
  FCDENode& list = AddPart(rig, kJoints).SetAttribute(kApplyBend, BoolToString(apply_bend_));
  for (ICioPoserJoint* joint : joints_) joint->WriteExtra(&list);
}

void TPoserRig::ReadJoints(const FCDENode& rig) {
  const FCDENode* list = rig.FindChild(kJoints);
  if (!list) return;
  ReadBoolAttribute(list, kApplyBend, apply_bend_);
  for (FCDENode& child : list->Children()) {
    const char* name = child.GetAttribute(kSid);
    // A missing sid reads as an empty string, not null, and a child without one is passed over.
    if (!*name) continue;
    const CioSmartPtr<ICioPoserJoint> joint = new TPoserJoint(name, this);
    // A joint that can't read its element is dropped here, and the loop goes on with the next
    // child.
    if (joint->ReadExtra(&child) == CioOk) AppendJoint(joint);
  }
}

void TPoserRig::WriteAlternates(FCDENode& rig) {
  // An empty list is left out, and ReadAlternates takes its absence as no alternates.
  if (alternates_.IsEmpty()) return;
  FCDENode& list = AddPart(rig, kAlternates);
  for (ICioExtra* alternate : alternates_) alternate->WriteExtra(&list);
}

void TPoserRig::ReadAlternates(const FCDENode& rig) {
  const FCDENode* list = rig.FindChild(kAlternates);
  if (!list) return;
  for (FCDENode& child : list->Children()) {
    // Each kind of instance knows its own element, and refuses any other.
    const auto read_as = [&](const CioSmartPtr<ICioExtra>& instance) {
      if (instance->ReadExtra(&child) == CioOk) alternates_.Push(instance);
    };
    // Both kinds are tried on each child in turn, so the alternates keep the order of the file
    // even when geometries and morphs are mixed.
    read_as(new TGeometryInstance(this));
    read_as(new TMorphInstance(this));
  }
}

void TPoserRig::WriteDeformer(FCDENode& rig) const {
  // One mode is written at most. If a file had set several, the base comes before the zone, and
  // the zone before the plain deformer.
  if (is_dform_base_) {
    rig.AddChild(kDformBase);
  } else if (is_dform_zone_) {
    // The pairs go out as one flat list, first and second in turn, as ReadDeformer takes them
    // back.
    AddPart(rig, kDformZone).SetText(FloatsToString(zone_pairs_.Span()));
  } else if (is_dform_) {
    // The mode stays without its nodes, so it is written without them: a reference to a node
    // that is null or gone is left out, and reads back as null.
    rig.AddChild(kDform)
        .SetOptionalAttribute(kBase, dform_base_.GetText())
        .SetOptionalAttribute(kZone, dform_zone_.GetText());
  }
}

void TPoserRig::ReadDeformer(const FCDENode& rig) {
  // The three checks don't exclude one another, so each mode found in the file sets its flag. With
  // two flags set, SetDform refuses.
  if (const FCDENode* dform = rig.FindChild(kDform)) {
    is_dform_ = true;
    // Only the text is known at this point; the node is looked up in Resolve, when the document
    // can be reached.
    dform_base_ = TNodeReference(dform->GetAttribute(kBase));
    dform_zone_ = TNodeReference(dform->GetAttribute(kZone));
  }
  if (const FCDENode* zone = rig.FindChild(kDformZone)) {
    is_dform_zone_ = true;
    AppendNumbers(zone->GetText(), zone_pairs_);
    // Keeps the number of floats even, so that every pair has its second: "1 2 3" becomes the
    // pairs (1, 2) and (3, 0).
    if (zone_pairs_.Count() % 2 != 0) zone_pairs_.Push(0);
  }
  if (rig.FindChild(kDformBase)) is_dform_base_ = true;
}

void TPoserRig::WriteAttributes(FCDENode& rig) {
  // The owner's id is stored, not just written, so GetLabel answers it afterwards and a later
  // change of the id doesn't alter the label.
  if (label_.empty() && owner_) label_ = TextOrEmpty(owner_->GetId());
  rig.AddChild(kAttributes)
      .SetAttribute(kSid, kAttributesSid)
      .SetAttribute(kApplyRig, BoolToString(apply_rig_))
      .SetAttribute(kHidden, BoolToString(hidden_))
      .SetAttribute(kSubd, BoolToString(subd_))
      .SetAttribute(kActiveShape, IntToString(active_shape_))
      .SetAttribute(kLabel, label_)
      .SetAttribute(kIKTarget, BoolToString(ik_target_))
      .SetAttribute(kRotationOrder, NameOfCode(kRotationOrderNames, rotation_order_,
                                               kRotationOrderNames[CioRotationXYZ]));
}

void TPoserRig::ReadAttributes(const FCDENode& rig) {
  const FCDENode* element = rig.FindChild(kAttributes);
  if (!element) return;
  ReadBoolAttribute(element, kApplyRig, apply_rig_);
  ReadBoolAttribute(element, kHidden, hidden_);
  ReadBoolAttribute(element, kSubd, subd_);
  // Bypasses SetActiveShapeIndex, so a negative index in the file is kept and not reported.
  active_shape_ = ParseShapeIndex(element->GetAttribute(kActiveShape));
  ReadStringAttribute(element, kLabel, label_);
  ReadBoolAttribute(element, kIKTarget, ik_target_);
  rotation_order_ =
      CodeOfName(kRotationOrderNames, element->GetAttribute(kRotationOrder), CioRotationXYZ);
}
