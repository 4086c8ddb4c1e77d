// Says, as the library is loaded, which objects read the library's techniques in a file.
#include "core/extra_object.h"
#include "figure/controllers/controller_object.h"
#include "geometry/facet_group.h"
#include "scene/properties/property_holder_object.h"

namespace {

bool RegisterPrototypes() {
  RegisterExtraPrototype("FCDController", new TControllerObject);
  const CioSmartPtr<TExtraObject> holder = new TPropertyHolderObject;
  RegisterExtraPrototype("FCDSceneNode", holder);
  RegisterExtraPrototype("FCDMaterial", holder);
  RegisterExtraPrototype("FCDGeometryPolygons", new TFacetGroupObject);
  return true;
}

[[maybe_unused]] const bool kRegistered = RegisterPrototypes();

}  // namespace
