/*
 * Keeps skin or morph data in an extra object attached to the kit's controller, and finds them
 * again from the controller alone. Lookups go through Find, which tolerates a null controller; the
 * Require functions attach a new object when the wanted kind is absent. Saving and loading use one
 * child element, whose name tells the kind.
 */
#include "figure/controllers/controller_object.h"

#include "kit/entities/controller.h"

namespace {

constexpr std::string_view kSkinExtra = "skin_extra";
constexpr std::string_view kMorphExtra = "morph_extra";

}  // namespace

TSkinObject* TControllerObject::FindSkinObject(const FCDController* controller) {
  const TControllerObject* object = Find(controller);
  return object ? object->skin_.Get() : nullptr;
}

TMorphObject* TControllerObject::FindMorphObject(const FCDController* controller) {
  const TControllerObject* object = Find(controller);
  return object ? object->morph_.Get() : nullptr;
}

TSkinObject& TControllerObject::RequireSkinObject(FCDController& controller) {
  // Attach starts from an empty object, so data of the other kind aren't carried over.
  if (!FindSkinObject(&controller)) Attach(controller).skin_ = new TSkinObject;
  return *FindSkinObject(&controller);
}

TMorphObject& TControllerObject::RequireMorphObject(FCDController& controller) {
  if (!FindMorphObject(&controller)) Attach(controller).morph_ = new TMorphObject;
  return *FindMorphObject(&controller);
}

void TControllerObject::WriteExtra(FCDENode* technique) {
  if (skin_) {
    skin_->WriteExtra(&technique->AddChild(kSkinExtra));
  } else if (morph_) {
    morph_->WriteExtra(&technique->AddChild(kMorphExtra));
  }
}

void TControllerObject::ReadExtra(FCDENode* technique) {
  // The skin is tried first here as in WriteExtra, so at most one kind is read.
  if (FCDENode* skin = technique->FindChild(kSkinExtra)) {
    skin_ = new TSkinObject;
    skin_->ReadExtra(skin);
  } else if (FCDENode* morph = technique->FindChild(kMorphExtra)) {
    morph_ = new TMorphObject;
    morph_->ReadExtra(morph);
  }
}

TControllerObject* TControllerObject::Find(const FCDController* controller) {
  // An extra object of another class counts as none.
  return controller ? dynamic_cast<TControllerObject*>(FindExtraObject(*controller)) : nullptr;
}

TControllerObject& TControllerObject::Attach(FCDController& controller) {
  auto* object = new TControllerObject;
  AttachExtraObject(controller, object);
  return *object;
}
