/*
 * Leaves out a morph instance that has nothing to show, and reports success.
 */
#include "scene/instances/morph_instance.h"

CioResult TMorphInstance::WriteExtra(FCDENode* parent) {
  const bool shows_something = IsPending() || (GetMesh() && target_->GetId());
  // A null parent still goes to the base, which answers CioErrInvalidArg.
  return parent && !shows_something ? CioOk : TShapeInstance::WriteExtra(parent);
}
