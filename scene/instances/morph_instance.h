/*
 * An instance of a morph, drawn as the morph's base geometry, with TMorphKind supplying the types
 * and lookups that the shared templates need.
 */
#pragma once

#include "kit/entities/controller.h"
#include "scene/instances/shape_instance.h"

struct TMorphKind {
  using Interface = ICioMorphInstance;
  using Owner = ICioDom;
  using Target = ICioMorph;
  using Native = FCDControllerInstance;
  using Entity = FCDController;
  // Skin instances have this type too; it is the lookup through FindMorph that makes the target a
  // morph.
  static constexpr auto kType = FCDEntityInstance::Type::kController;
  static constexpr auto kGetTarget = &Interface::GetMorph;
  static constexpr auto kFindTarget = &ICioDocument::FindMorph;
};

/// Constructed from its owner, a node or a rig.
class TMorphInstance final : public TShapeInstance<TMorphKind> {
 public:
  using TShapeInstance::TShapeInstance;

  CioResult SetMorph(ICioMorph* morph) override { return Aim(morph); }
  ICioMorph* GetMorph() override { return target_; }
  CioResult WriteExtra(FCDENode* parent) override;

 private:
  // Null while there is no target, as before Resolve; material bindings then get no texture
  // coordinates.
  ICioGeometry* GetMesh() override { return target_ ? target_->GetBaseGeometry() : nullptr; }
};
