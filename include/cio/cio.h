// cio: COLLADA 1.4.1 import and export. This header gives a host everything; base.h has the rules
// that hold throughout, and CioCreateDocument in document.h is where to begin.
#pragma once

#include <cio/base.h>
#include <cio/controllers.h>
#include <cio/document.h>
#include <cio/figure.h>
#include <cio/geometry.h>
#include <cio/instances.h>
#include <cio/materials.h>
#include <cio/mesh_tools.h>
#include <cio/optics.h>
#include <cio/properties.h>
#include <cio/rig.h>
#include <cio/scene.h>
#include <cio/transforms.h>
