/*
 * Reads centre points, orientations, angles and matrices from rigs and joints through
 * out-parameters, and packs them into the vectors, matrices and zones used for weighting.
 */
#include "figure/accumulators/rig_geometry.h"

#include <cio/rig.h>

TVec3 CenterOf(ICioPoserRig* rig) {
  TVec3 center{};
  if (rig) rig->GetCenterPoint(&center.x, &center.y, &center.z);
  return center;
}

// The offset fills elements 12 to 14, the start of the last group of four.
TMatrix4 Translation(TVec3 offset) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, offset.x, offset.y, offset.z, 1};
}

TJointZone ZoneOf(ICioPoserJoint& joint, ICioPoserRig& frame) {
  TJointZone zone{};
  frame.GetSecondPoint(&zone.origin.x, &zone.origin.y, &zone.origin.z);
  TVec3 degrees{};
  frame.GetOrientation(&degrees.x, &degrees.y, &degrees.z);
  zone.orientation = OrientationToQuaternion(degrees);

  // Angles and falloff are independent: a joint may have either, both or neither, and what it
  // doesn't apply stays unset.
  if (joint.GetApplyAngles()) {
    TAngularZone& angles = zone.angles.emplace();
    angles.axis = joint.GetAxis();
    joint.GetBendAngles(&angles.a, &angles.b, &angles.c, &angles.d);
  }
  if (joint.GetApplyMatrix()) {
    TMatrix4 inner{}, outer{};
    joint.GetDynamicMatrix(inner.data());
    joint.GetStaticMatrix(outer.data());
    zone.falloff = {TEllipsoid(inner), TEllipsoid(outer)};
  }
  return zone;
}
