/*
 * An instance of a skin, owned by a node, that adds skeleton roots and joints to a drawn instance.
 * Setting a new skin or a root needs a kit instance, so CreateNative or ReadNative comes first.
 */
#pragma once

#include "kit/entities/controller.h"
#include "scene/instances/instance.h"

struct TSkinKind {
  using Interface = ICioSkinInstance;
  using Owner = ICioNode;
  using Target = ICioSkin;
  using Native = FCDControllerInstance;
  using Entity = FCDController;
  static constexpr auto kType = FCDEntityInstance::Type::kController;
  static constexpr auto kGetTarget = &Interface::GetSkin;
  /* Morph instances share the controller type, so this finder is what picks out skins. */
  static constexpr auto kFindTarget = &ICioDocument::FindSkin;
};

class TSkinInstance final : public TDrawnInstance<TSkinKind> {
 public:
  using TDrawnInstance::TDrawnInstance;

  CioResult SetSkin(ICioSkin* skin) override;
  ICioSkin* GetSkin() override { return target_; }
  CioResult SetSkeletonRoot(ICioNode* root) override;
  bool RemoveSkeletonRoot(ICioNode* root) override;
  int GetJointCount() override;
  ICioNode* GetJoint(int index) override;

  CioResult ReadNative(FUObject* native) override;
  /* The instance holds no pending reference itself, so the call passes on to the skin. */
  CioResult Resolve() override { return target_ ? target_->Resolve() : CioOk; }

 private:
  ICioGeometry* GetMesh() override;
};
