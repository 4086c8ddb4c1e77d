/*
 * Adds to the common instance a setter that also accepts null, and builds the light and camera
 * instances on it. The Kind structs supply the types, the getter and the finder that the templates
 * work with.
 */
#pragma once

#include "kit/entities/camera.h"
#include "kit/entities/light.h"
#include "scene/instances/instance.h"

/// An instance of a light or a camera, whose target may also be taken away.
template <class Kind>
class TOpticsInstance : public TInstance<Kind> {
 public:
  using TInstance<Kind>::TInstance;

 protected:
  CioResult SetTarget(typename Kind::Target* target) {
    // Comes before the check of native_, so setting the present target again succeeds even without
    // a kit instance, as does null on a new one.
    if (target == this->target_) return CioOk;
    if (!this->native_) return CioErrFailed;
    if (this->IsForeign(target)) return CioErrInvalidArg;
    // The kit's instance is told of a real target only; null changes just target_.
    if (target) this->native_->SetEntity(NativeOf<typename Kind::Entity>(target));
    this->target_ = Keep(*this, target);
    return CioOk;
  }
};

// The owner is typed as a node, where the geometry and morph kinds accept any ICioDom.
struct TLightKind {
  using Interface = ICioLightInstance;
  using Owner = ICioNode;
  using Target = ICioLight;
  using Native = FCDEntityInstance;
  using Entity = FCDLight;
  // Native is the same general class for lights and cameras, so this value is what tells the kit
  // which to make in CreateNative.
  static constexpr auto kType = FCDEntityInstance::Type::kLight;
  static constexpr auto kGetTarget = &Interface::GetLight;
  static constexpr auto kFindTarget = &ICioDocument::FindLight;
};

class TLightInstance final : public TOpticsInstance<TLightKind> {
 public:
  using TOpticsInstance::TOpticsInstance;

  CioResult SetLight(ICioLight* light) override { return SetTarget(light); }
  ICioLight* GetLight() override { return target_; }
};

struct TCameraKind {
  using Interface = ICioCameraInstance;
  using Owner = ICioNode;
  using Target = ICioCamera;
  using Native = FCDEntityInstance;
  using Entity = FCDCamera;
  static constexpr auto kType = FCDEntityInstance::Type::kCamera;
  static constexpr auto kGetTarget = &Interface::GetCamera;
  // ReadNative's cast accepts any entity instance, so an instance is taken for a camera's only if
  // this lookup yields a target.
  static constexpr auto kFindTarget = &ICioDocument::FindCamera;
};

class TCameraInstance final : public TOpticsInstance<TCameraKind> {
 public:
  using TOpticsInstance::TOpticsInstance;

  CioResult SetCamera(ICioCamera* camera) override { return SetTarget(camera); }
  ICioCamera* GetCamera() override { return target_; }
};
