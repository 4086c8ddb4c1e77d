#include "scene/instances/skin_instance.h"

#include "kit/document.h"

CioResult TSkinInstance::SetSkin(ICioSkin* skin) {
  if (skin == target_) return CioOk;
  if (!native_) return CioErrFailed;
  joints_.reset();
  return Aim(skin);
}

CioResult TSkinInstance::SetSkeletonRoot(ICioNode* root) {
  if (!native_) return CioErrState;
  // A root of another document would never be found in this one's file.
  if (!IsOfDocument(root, GetDocument())) return CioErrInvalidArg;
  if (auto* node = NativeOf<FCDSceneNode>(root)) native_->AddSkeletonRoot(*node);
  joints_.reset();
  return CioOk;
}

bool TSkinInstance::RemoveSkeletonRoot(ICioNode* root) {
  if (!native_ || !root) return false;
  if (auto* node = NativeOf<FCDSceneNode>(root)) native_->RemoveSkeletonRoot(*node);
  joints_.reset();
  return true;
}

int TSkinInstance::GetJointCount() {
  if (!native_) return 0;
  const std::size_t releases = native_->GetDocument().GetNodeReleases();
  if (!joints_) {
    joints_ = native_->FindJoints();
  } else if (releases != releases_seen_) {
    native_->LeaveOutReleased(*joints_);
  }
  releases_seen_ = releases;
  return static_cast<int>(joints_->size());
}

ICioNode* TSkinInstance::GetJoint(int index) {
  if (index < 0 || index >= GetJointCount()) return nullptr;
  FCDSceneNode* joint = (*joints_)[index];
  return joint->IsReleased() ? nullptr : GetDocument()->FindNode(joint->GetDaeId());
}

CioResult TSkinInstance::ReadNative(FUObject* native) {
  joints_.reset();
  if (GetOwner()->GetScene()) return TDrawnInstance::ReadNative(native);
  // Under a library node the instance is shown, but without its skin and its materials.
  native_ = dynamic_cast<Native*>(native);
  return native_ ? CioOk : CioErrFailed;
}

ICioGeometry* TSkinInstance::GetMesh() {
  if (!target_) return nullptr;
  if (ICioGeometry* geometry = target_->GetTargetGeometry()) return geometry;
  ICioMorph* morph = target_->GetTargetMorph();
  return morph ? morph->GetBaseGeometry() : nullptr;
}
