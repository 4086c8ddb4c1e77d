// The numbers of a rig and its joints, in the form that the maths takes.
#pragma once

#include <cio/mesh_tools.h>

#include "figure/accumulators/lu.h"
#include "figure/accumulators/zone_weights.h"

/// The rig's centre point; the origin for null.
TVec3 CenterOf(ICioPoserRig* rig);

TMatrix4 Translation(TVec3 offset);

/// The zones of a Bend joint, placed and turned by `frame`, which is the rig of the joint's driver.
TJointZone ZoneOf(ICioPoserJoint& joint, ICioPoserRig& frame);
