/*
 * Fills a geometry instance from the kit's: target, then bindings, then name.
 */
#include "scene/instances/geometry_instance.h"

TGeometryInstance::TGeometryInstance(ICioDom* owner) : TShapeInstance(owner) {}

CioResult TGeometryInstance::SetName(const char* name) {
  if (name && native_) native_->SetName(name);
  return TShapeInstance::SetName(name);
}

// Unlike the other kinds, it is read also when its target isn't found.
CioResult TGeometryInstance::ReadNative(FUObject* native) {
  native_ = dynamic_cast<Native*>(native);
  if (!native_) return CioErrFailed;
  Read(*native_);
  return CioOk;
}

void TGeometryInstance::Read(FCDGeometryInstance& native) {
  native_ = &native;
  target_ = FindTargetOfNative();
  // Bindings are appended, so an instance should be read just once.
  if (ICioDocument* document = GetDocument()) bindings_.ReadNative(*document, *native_);
  // The base's SetName is called because this class's own would write the name back to the native.
  TShapeInstance::SetName(native_->GetName());
}
