#pragma once

#include <optional>
#include <vector>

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
  CioResult Resolve() override { return target_ ? target_->Resolve() : CioOk; }

 private:
  ICioGeometry* GetMesh() override;
  /// Works the joints out from the skin and the skeleton as they are now. A node deleted later
  /// only leaves the list: sought again by its sid, past the skeleton, it would name another rig's.
  void ListJoints();

  /// Worked out as the instance is read, and again after the skin or the skeleton has changed. A
  /// node that is deleted leaves the list.
  std::optional<std::vector<FCDSceneNode*>> joints_;
  /// The document's count of deleted nodes when the list was last brought up to date.
  std::size_t releases_seen_ = 0;
};
