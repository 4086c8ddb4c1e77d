#include "scene/instances/skin_instance.h"

#include "kit/document.h"

CioResult TSkinInstance::SetSkin(ICioSkin* skin) {
  if (skin == target_) return CioOk;
  if (!native_) return CioErrFailed;
  const CioResult result = Aim(skin);
  ListJoints();
  return result;
}

CioResult TSkinInstance::SetSkeletonRoot(ICioNode* root) {
  if (!native_) return CioErrState;
  // A root of another document would never be found in this one's file.
  if (!IsOfDocument(root, GetDocument())) return CioErrInvalidArg;
  if (auto* node = NativeOf<FCDSceneNode>(root)) native_->AddSkeletonRoot(*node);
  ListJoints();
  return CioOk;
}

bool TSkinInstance::RemoveSkeletonRoot(ICioNode* root) {
  if (!native_ || !root) return false;
  if (auto* node = NativeOf<FCDSceneNode>(root)) native_->RemoveSkeletonRoot(*node);
  ListJoints();
  return true;
}

int TSkinInstance::GetJointCount() {
  if (!native_) return 0;
  if (!joints_) ListJoints();
  const std::size_t releases = native_->GetDocument().GetNodeReleases();
  if (releases != releases_seen_) native_->LeaveOutReleased(*joints_);
  releases_seen_ = releases;
  return static_cast<int>(joints_->size());
}

ICioNode* TSkinInstance::GetJoint(int index) {
  if (index < 0 || index >= GetJointCount()) return nullptr;
  FCDSceneNode* joint = (*joints_)[index];
  return joint->IsReleased() ? nullptr : GetDocument()->FindNode(joint->GetDaeId());
}

CioResult TSkinInstance::ReadNative(FUObject* native) {
  CioResult result = CioOk;
  if (GetOwner()->GetScene()) {
    result = TDrawnInstance::ReadNative(native);
  } else {
    // Under a library node the instance is shown, but without its skin and its materials.
    native_ = dynamic_cast<Native*>(native);
    result = native_ ? CioOk : CioErrFailed;
  }
  ListJoints();
  return result;
}

void TSkinInstance::ListJoints() {
  if (!native_) return joints_.reset();
  joints_ = native_->FindJoints();
  releases_seen_ = native_->GetDocument().GetNodeReleases();
}

ICioGeometry* TSkinInstance::GetMesh() {
  if (!target_) return nullptr;
  if (ICioGeometry* geometry = target_->GetTargetGeometry()) return geometry;
  ICioMorph* morph = target_->GetTargetMorph();
  return morph ? morph->GetBaseGeometry() : nullptr;
}
