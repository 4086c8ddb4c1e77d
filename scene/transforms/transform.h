#pragma once

#include <cio/transforms.h>

class FCDTransform;

/// The object for a kit transform, which nobody holds yet. Null for a kind that has no interface.
ICioTransform* CreateTransformWrapper(FCDTransform& native);
