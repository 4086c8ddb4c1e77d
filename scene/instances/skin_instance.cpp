/*
 * Connects a skin instance to its skin, skeleton roots and joints. The roots and joints live in
 * the kit's instance, and the methods that change the skin or a root call ForgetJoints on it.
 */
#include "scene/instances/skin_instance.h"

#include "kit/document.h"

CioResult TSkinInstance::SetSkin(ICioSkin* skin) {
  // Setting the same skin again returns before ForgetJoints.
  if (skin == target_) return CioOk;
  if (!native_) return CioErrFailed;
  native_->ForgetJoints();
  return Aim(skin);
}

CioResult TSkinInstance::SetSkeletonRoot(ICioNode* root) {
  if (!native_) return CioErrState;
  // A root of another document would never be found in this one's file.
  if (!IsOfDocument(root, GetDocument())) return CioErrInvalidArg;
  // This adds a root; an earlier one is taken away with RemoveSkeletonRoot.
  if (auto* node = NativeOf<FCDSceneNode>(root)) native_->AddSkeletonRoot(*node);
  native_->ForgetJoints();
  return CioOk;
}

bool TSkinInstance::RemoveSkeletonRoot(ICioNode* root) {
  if (!native_ || !root) return false;
  if (auto* node = NativeOf<FCDSceneNode>(root)) native_->RemoveSkeletonRoot(*node);
  native_->ForgetJoints();
  return true;
}

int TSkinInstance::GetJointCount() {
  return native_ ? static_cast<int>(native_->GetJoints().size()) : 0;
}

ICioNode* TSkinInstance::GetJoint(int index) {
  // The count is 0 without a native, so this check also keeps the next line from using a null
  // native_.
  if (index < 0 || index >= GetJointCount()) return nullptr;
  FCDSceneNode* joint = native_->GetJoints()[index];
  // A released joint answers null but keeps its index, so the other joints don't shift.
  return joint->IsReleased() ? nullptr : GetDocument()->FindNode(joint->GetDaeId());
}

CioResult TSkinInstance::ReadNative(FUObject* native) {
  if (GetOwner()->GetScene()) return TDrawnInstance::ReadNative(native);
  // Under a library node the instance is shown, but without its skin and its materials.
  native_ = dynamic_cast<Native*>(native);
  return native_ ? CioOk : CioErrFailed;
}

ICioGeometry* TSkinInstance::GetMesh() {
  if (!target_) return nullptr;
  // A skin may deform a geometry directly or a morph, whose base geometry then stands for it.
  if (ICioGeometry* geometry = target_->GetTargetGeometry()) return geometry;
  ICioMorph* morph = target_->GetTargetMorph();
  return morph ? morph->GetBaseGeometry() : nullptr;
}
