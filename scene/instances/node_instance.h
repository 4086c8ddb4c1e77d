/*
 * A reference from a node to another node, loaded in two steps: ReadNative keeps the kit's
 * instance, and Resolve later looks up the target through it.
 */
#pragma once

#include "scene/instances/instance.h"

struct TNodeKind {
  using Interface = ICioNodeInstance;
  using Owner = ICioDom;
  using Target = ICioNode;
  using Native = FCDEntityInstance;
  using Entity = FCDSceneNode;
  static constexpr auto kType = FCDEntityInstance::Type::kNode;
  static constexpr auto kGetTarget = &Interface::GetNode;
  static constexpr auto kFindTarget = &ICioDocument::FindNode;
};

/// It only comes from a file, and finds its target once all nodes have been read.
class TNodeInstance final : public TInstance<TNodeKind, ICioExtra> {
 public:
  using TInstance::TInstance;

  // A target without an id is reported as null, although target_ stays set.
  ICioNode* GetNode() override { return target_ && target_->GetId() ? target_ : nullptr; }

  CioResult CreateNative() override { return CioErrInvalidArg; }
  CioResult WriteExtra(FCDENode*) override { return CioErrInvalidArg; }
  CioResult ReadExtra(FCDENode*) override { return CioErrInvalidArg; }

  // Unlike the base's version, this doesn't look for the target, so success says only that the
  // kit's object has the right type.
  CioResult ReadNative(FUObject* native) override {
    native_ = dynamic_cast<Native*>(native);
    return native_ ? CioOk : CioErrFailed;
  }
  CioResult Resolve() override {
    target_ = FindTargetOfNative();
    // A target that isn't found is no failure here; GetNode then answers null.
    return CioOk;
  }
};
