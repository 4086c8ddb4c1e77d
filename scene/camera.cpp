#include "scene/camera.h"

using Projection = FCDCamera::Projection;

CioResult TCamera::SetProjection(int projection) {
  switch (projection) {
    case CioProjectionPerspective:
      return Set(&FCDCamera::SetProjection, Projection::kPerspective);
    case CioProjectionOrthographic:
      return Set(&FCDCamera::SetProjection, Projection::kOrthographic);
    default:
      return CioErrInvalidArg;
  }
}

int TCamera::GetProjection() {
  if (!GetNative()) return 0;
  return GetNative()->GetProjection() == Projection::kPerspective ? CioProjectionPerspective
                                                                  : CioProjectionOrthographic;
}

bool TCamera::Equals(ICioCamera& other) {
  return GetProjection() == other.GetProjection() && GetAspectRatio() == other.GetAspectRatio() &&
         GetNearZ() == other.GetNearZ() && GetFarZ() == other.GetFarZ() &&
         GetXFov() == other.GetXFov() && GetYFov() == other.GetYFov() &&
         GetXMag() == other.GetXMag() && GetYMag() == other.GetYMag() &&
         SameText(GetId(), other.GetId());
}
