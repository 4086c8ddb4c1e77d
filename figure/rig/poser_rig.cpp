/*
 * Keeps a rig's state in memory and ties its parts together. Joints go into an ordered list with
 * an index by name beside it, and alternate geometries and morphs share a second list. The
 * deformer modes exclude one another in the setters. Resolve comes after reading, once the owner
 * is set, because the document is reached through the owner.
 */
#include "figure/rig/poser_rig.h"

#include "core/comparison.h"
#include "core/text.h"
#include "figure/rig/poser_joint.h"
#include "scene/instances/geometry_instance.h"
#include "scene/instances/morph_instance.h"
#include "scene/properties/rig_factory.h"

namespace {

/// The centre point, the end point and the orientation.
std::array<float, 9> FrameOf(ICioPoserRig& rig) {
  // Entries 0 to 2 hold the centre, 3 to 5 the end and 6 to 8 the orientation, so one call can
  // compare two rigs.
  std::array<float, 9> n{};
  rig.GetCenterPoint(&n[0], &n[1], &n[2]);
  rig.GetEndPoint(&n[3], &n[4], &n[5]);
  rig.GetOrientation(&n[6], &n[7], &n[8]);
  return n;
}

}  // namespace

ICioPoserRig* CreatePoserRig(ICioNode* owner) { return new TPoserRig(owner); }

CioResult TPoserRig::SetSecondPoint(float x, float y, float z) {
  // From here on the second point is a value of its own and stops following the centre.
  return Store(second_point_, Triple{x, y, z});
}

bool TPoserRig::GetSecondPoint(float* x, float* y, float* z) {
  // With a centre of (1, 2, 3) and no second point set, this answers (1, 2, 3), and moving the
  // centre moves the answer too.
  return Fetch(second_point_.value_or(center_), {x, y, z});
}

CioResult TPoserRig::SetOrientation(float x, float y, float z) {
  return Store(orientation_, {x, y, z});
}

bool TPoserRig::GetOrientation(float* x, float* y, float* z) {
  return Fetch(orientation_, {x, y, z});
}

CioResult TPoserRig::SetActiveShapeIndex(int index) {
  // A file can leave a negative index here, so setting the current value again succeeds while any
  // other negative one is refused.
  return index >= 0 || index == active_shape_ ? Store(active_shape_, index) : CioErrInvalidArg;
}

CioResult TPoserRig::AddJoint(const char* name, CioSmartPtr<ICioPoserJoint>& joint) {
  if (!name || FindJointIndex(name) >= 0) return CioErrInvalidArg;
  joint = new TPoserJoint(name, this);
  AppendJoint(joint);
  return CioOk;
}

void TPoserRig::AppendJoint(ICioPoserJoint* joint) {
  // The joint is pushed even if its name is taken, but the name keeps its first index: two joints
  // "hip" read from a file get 0 and 1, and a lookup finds 0.
  first_joint_named_.try_emplace(joint->GetName(), joints_.Push(joint));
}

int TPoserRig::FindJointIndex(const char* name) {
  if (!name) return -1;
  const auto found = first_joint_named_.find(name);
  return found == first_joint_named_.end() ? -1 : found->second;
}

// A rig has no kit entity, so its instances have none to create either.
CioResult TPoserRig::AddAltGeom(ICioGeometry* geometry,
                                CioSmartPtr<ICioGeometryInstance>& instance) {
  const CioSmartPtr<ICioGeometryInstance> made = new TGeometryInstance(this);
  const CioResult result = made->SetGeometry(geometry);
  // Until the geometry is accepted, neither the list nor the caller's pointer changes.
  if (result != CioOk) return result;
  alternates_.Push(made.Get());
  instance = made;
  return CioOk;
}

CioResult TPoserRig::AddAltMorph(ICioMorph* morph, CioSmartPtr<ICioMorphInstance>& instance) {
  const CioSmartPtr<ICioMorphInstance> made = new TMorphInstance(this);
  const CioResult result = made->SetMorph(morph);
  if (result != CioOk) return result;
  // Morphs and geometries share one numbering: a geometry, then a morph, are alternates 0 and 1.
  alternates_.Push(made.Get());
  instance = made;
  return CioOk;
}

CioResult TPoserRig::SetDformZone() {
  return is_dform_ || is_dform_base_ ? CioErrState : Store(is_dform_zone_, true);
}

CioResult TPoserRig::SetDformBase() {
  return is_dform_ || is_dform_zone_ ? CioErrState : Store(is_dform_base_, true);
}

CioResult TPoserRig::SetDform(ICioNode* base, ICioNode* zone) {
  // Calling this again on a rig in this mode is allowed and replaces both nodes.
  if (is_dform_base_ || is_dform_zone_) return CioErrState;
  is_dform_ = true;
  dform_base_ = {*this, base};
  dform_zone_ = {*this, zone};
  return CioOk;
}

CioResult TPoserRig::GetZonePair(int index, float* first, float* second) {
  if (index < 0 || index >= GetZonePairCount()) return CioErrRange;
  *first = zone_pairs_[2 * index];
  *second = zone_pairs_[2 * index + 1];
  return CioOk;
}

CioResult TPoserRig::AddZonePair(float first, float second) {
  zone_pairs_.Push(first);
  zone_pairs_.Push(second);
  return CioOk;
}

CioResult TPoserRig::Resolve() {
  for (ICioPoserJoint* joint : joints_) joint->Resolve();
  for (ICioExtra* alternate : alternates_) alternate->Resolve();
  // Without a document the two references stay as they were read.
  if (ICioDocument* document = GetDocument()) {
    dform_base_.Resolve(*document);
    dform_zone_.Resolve(*document);
  }
  return CioOk;
}

bool TPoserRig::Equals(ICioPoserRig& other) {
  const int count = GetJointCount();
  // The counts are compared first because the comparison by name walks both rigs with a single
  // count.
  return count == other.GetJointCount() &&
         AreEqualByName(
             count, [this](int i) { return GetJoint(i); },
             [&other](int i) { return other.GetJoint(i); },
             [](ICioPoserJoint* joint) { return TextOrEmpty(joint->GetName()); }) &&
         apply_bend_ == other.GetApplyBend() && AllNearlyEqual(FrameOf(*this), FrameOf(other));
}
