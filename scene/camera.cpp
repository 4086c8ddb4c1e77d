/*
 * Translates a camera's projection between the interface's integer codes and the kit's enum, and
 * compares two cameras by projection, numbers and id.
 */
#include "scene/camera.h"

#include <algorithm>
#include <array>

#include "core/text.h"

using Projection = FCDCamera::Projection;

namespace {

// Reads through the interface, so the other camera in a comparison needn't be a TCamera.
std::array<float, 7> NumbersOf(ICioCamera& camera) {
  return {camera.GetAspectRatio(), camera.GetNearZ(), camera.GetFarZ(), camera.GetXFov(),
          camera.GetYFov(),        camera.GetXMag(),  camera.GetYMag()};
}

}  // namespace

CioResult TCamera::SetProjection(int projection) {
  switch (projection) {
    case CioProjectionPerspective:
      return Set(&FCDCamera::SetProjection, Projection::kPerspective);
    case CioProjectionOrthographic:
      return Set(&FCDCamera::SetProjection, Projection::kOrthographic);
    // An unknown code is refused before Set is called, so the camera keeps its projection.
    default:
      return CioErrInvalidArg;
  }
}

int TCamera::GetProjection() {
  // With no native camera there is nothing to ask, and the answer is 0.
  if (!GetNative()) return 0;
  return GetNative()->GetProjection() == Projection::kPerspective ? CioProjectionPerspective
                                                                  : CioProjectionOrthographic;
}

bool TCamera::Equals(ICioCamera& other) {
  return GetProjection() == other.GetProjection() &&
         std::ranges::equal(NumbersOf(*this), NumbersOf(other), SameNumber) &&
         SameText(GetId(), other.GetId());
}
