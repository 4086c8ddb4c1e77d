/*
 * Presents a native FCDCamera through the public camera interface. It has no fields of its own:
 * setters and getters go through the base's Set and Get to the native camera, and the
 * magnifications share the native values of the fields of view.
 */
#pragma once

#include "kit/entities/camera.h"
#include "scene/library_entity.h"

class TCamera final : public TLibraryEntity<TDom<ICioCamera, ICioDom>, FCDCamera> {
 public:
  using TLibraryEntity::TLibraryEntity;

  CioResult SetProjection(int projection) override;
  CioResult SetAspectRatio(float ratio) override { return Set(&FCDCamera::SetAspectRatio, ratio); }
  CioResult SetNearZ(float distance) override { return Set(&FCDCamera::SetNearZ, distance); }
  CioResult SetFarZ(float distance) override { return Set(&FCDCamera::SetFarZ, distance); }
  CioResult SetXFov(float degrees) override { return Set(&FCDCamera::SetHorizontal, degrees); }
  CioResult SetYFov(float degrees) override { return Set(&FCDCamera::SetVertical, degrees); }
  /* Writes the same native value as SetXFov, so the later of the two calls wins, whatever the
     projection. */
  CioResult SetXMag(float magnification) override { return SetXFov(magnification); }
  CioResult SetYMag(float magnification) override { return SetYFov(magnification); }

  int GetProjection() override;
  float GetAspectRatio() override { return Get(&FCDCamera::GetAspectRatio); }
  float GetNearZ() override { return Get(&FCDCamera::GetNearZ); }
  float GetFarZ() override { return Get(&FCDCamera::GetFarZ); }
  float GetXFov() override { return Get(&FCDCamera::GetHorizontal); }
  float GetYFov() override { return Get(&FCDCamera::GetVertical); }
  /* Gives the same number as GetXFov; the caller has to check GetProjection to know whether it is
     an angle or a magnification. */
  float GetXMag() override { return GetXFov(); }
  float GetYMag() override { return GetYFov(); }

  CioResult CreateNative() override { return AddNative(&FCDocument::AddCamera, "-camera"); }

 private:
  bool Equals(ICioCamera& other) override;
};
