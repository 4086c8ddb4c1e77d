#pragma once

#include "kit/entities/geometry.h"
#include "scene/instances/shape_instance.h"

struct TGeometryKind {
  using Interface = ICioGeometryInstance;
  using Owner = ICioDom;
  using Target = ICioGeometry;
  using Native = FCDGeometryInstance;
  using Entity = FCDGeometry;
  static constexpr auto kType = FCDEntityInstance::Type::kGeometry;
  static constexpr auto kGetTarget = &Interface::GetGeometry;
  static constexpr auto kFindTarget = &ICioDocument::FindGeometry;
};

/// Constructed from its owner, a node or a rig.
class TGeometryInstance final : public TShapeInstance<TGeometryKind> {
 public:
  /// Defined beside the class's table of virtual functions, where the compiler sees that table and
  /// so fills it in at once. Elsewhere each level of the class passes through a table of its own,
  /// one dependent load after another, and a load makes an instance for every node.
  explicit TGeometryInstance(ICioDom* owner);

  CioResult SetGeometry(ICioGeometry* geometry) override { return Aim(geometry); }
  ICioGeometry* GetGeometry() override { return target_; }
  CioResult SetName(const char* name) override;
  CioResult ReadNative(FUObject* native) override;
  /// ReadNative, for an instance that is known to be one.
  void Read(FCDGeometryInstance& native);

 private:
  ICioGeometry* GetMesh() override { return target_; }
};
