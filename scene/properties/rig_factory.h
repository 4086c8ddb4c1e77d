#pragma once

#include <cio/base.h>

/// Makes an empty rig that nobody holds yet; `owner` may be null. Rigs live a layer above the
/// scene, so figure/ defines this function.
ICioPoserRig* CreatePoserRig(ICioNode* owner);
