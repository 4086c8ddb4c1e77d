#include "scene/instances/geometry_instance.h"

CioResult TGeometryInstance::SetName(const char* name) {
  if (name && native_) native_->SetName(name);
  return TShapeInstance::SetName(name);
}

CioResult TGeometryInstance::ReadNative(FUObject* native) {
  const CioResult result = TShapeInstance::ReadNative(native);
  if (result == CioOk) TShapeInstance::SetName(native_->GetName());
  return result;
}
