/*
 * Declares the rig that belongs to a scene node: its points, joints, alternate shapes, flags and
 * deformer mode. Callers fill it through the setters or through ReadExtra, and the two ways differ
 * in strictness, since reading writes the fields directly and bypasses the setters' checks.
 * References to other nodes may first be held as text, and Resolve looks them up through the
 * owner's document.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/array.h"
#include "core/fields.h"
#include "core/keeper.h"
#include "core/object.h"
#include "core/reference.h"

class TPoserRig final : public TDom<ICioPoserRig, ICioExtra> {
 public:
  /// A rig that is about to be read has no owner yet. One that was read with anything but a node
  /// never gets one: it stays unresolved, and writes its references as it read them.
  explicit TPoserRig(ICioNode* owner) : owner_(owner) {}

  CioResult SetCenterPoint(float x, float y, float z) override { return Store(center_, {x, y, z}); }
  CioResult SetSecondPoint(float x, float y, float z) override;
  CioResult SetEndPoint(float x, float y, float z) override { return Store(end_, {x, y, z}); }
  CioResult SetOrientation(float x, float y, float z) override;
  // Refuses a null name or one already in use, compared with case, and leaves `joint` alone then.
  CioResult AddJoint(const char* name, CioSmartPtr<ICioPoserJoint>& joint) override;
  CioResult SetApplyBend(bool apply) override { return Store(apply_bend_, apply); }
  CioResult SetHidden(bool hidden) override { return Store(hidden_, hidden); }
  CioResult SetSubd(bool subd) override { return Store(subd_, subd); }
  CioResult SetLabel(const char* label) override { return StoreText(label_, label); }
  ICioNode* GetOwner() override { return owner_; }
  bool GetCenterPoint(float* x, float* y, float* z) override { return Fetch(center_, {x, y, z}); }
  bool GetSecondPoint(float* x, float* y, float* z) override;
  bool GetEndPoint(float* x, float* y, float* z) override { return Fetch(end_, {x, y, z}); }
  bool GetOrientation(float* x, float* y, float* z) override;
  bool GetHidden() override { return hidden_; }
  CioResult SetApplyRig(bool apply) override { return Store(apply_rig_, apply); }
  bool GetSubd() override { return subd_; }
  ICioPoserJoint* GetJoint(int index) override { return joints_.Get(index); }
  int GetJointCount() override { return joints_.Count(); }
  // Answers -1 for a null or unknown name.
  int FindJointIndex(const char* name) override;
  bool GetApplyBend() override { return apply_bend_; }
  bool GetApplyRig() override { return apply_rig_; }
  const char* GetLabel() override { return label_.c_str(); }
  CioResult SetActiveShapeIndex(int index) override;
  int GetActiveShapeIndex() override { return active_shape_; }
  int GetAltGeomCount() override { return alternates_.Count(); }
  ICioDom* GetAltGeom(int index) override { return alternates_.Get(index); }
  CioResult AddAltMorph(ICioMorph* morph, CioSmartPtr<ICioMorphInstance>& instance) override;
  CioResult AddAltGeom(ICioGeometry* geometry,
                       CioSmartPtr<ICioGeometryInstance>& instance) override;
  // GetDocument and the default label both go through owner_, so the owner has to be set before
  // Resolve can look up the deformer's nodes.
  void SetOwner(ICioNode* owner) override { owner_ = home_.KeepOwner(*this, owner); }
  int GetRotationOrder() override { return rotation_order_; }
  CioResult SetRotationOrder(int order) override { return Store(rotation_order_, order); }
  CioResult SetDformZone() override;
  CioResult SetDformBase() override;
  CioResult SetDform(ICioNode* base, ICioNode* zone) override;
  bool IsDformZone() override { return is_dform_zone_; }
  bool IsDformBase() override { return is_dform_base_; }
  bool IsDform() override { return is_dform_; }
  ICioNode* GetDformZoneNode() override { return dform_zone_.Get(); }
  ICioNode* GetDformBaseNode() override { return dform_base_.Get(); }
  // Two floats make a pair, so four stored floats count as 2.
  int GetZonePairCount() override { return zone_pairs_.Count() / 2; }
  // Outside the range it answers an error and leaves both outputs untouched.
  CioResult GetZonePair(int index, float* first, float* second) override;
  CioResult AddZonePair(float first, float second) override;
  bool GetIKTarget() override { return ik_target_; }
  CioResult SetIKTarget(bool target) override { return Store(ik_target_, target); }

  // Answers CioOk even if a joint or an alternate fails to resolve, as their results are not
  // passed on.
  CioResult Resolve() override;
  ICioDocument* GetDocument() override { return DocumentOf(owner_); }

  // The element, from here on, is the matter of poser_rig_format.cpp.
  CioResult WriteExtra(FCDENode* parent) override;
  // Meant for a fresh rig: joints, alternates and zone floats are added to those present, and mode
  // flags are only ever switched on.
  CioResult ReadExtra(FCDENode* element) override;

 private:
  using Triple = std::array<float, 3>;

  void WriteJoints(FCDENode& rig);
  void WriteAlternates(FCDENode& rig);
  void WriteDeformer(FCDENode& rig) const;
  // Not const, because it can fill in an empty label.
  void WriteAttributes(FCDENode& rig);
  void ReadJoints(const FCDENode& rig);
  void ReadAlternates(const FCDENode& rig);
  void ReadDeformer(const FCDENode& rig);
  void ReadAttributes(const FCDENode& rig);

  // Compares the joints by name, the bend flag and the three points of the frame; the label, the
  // alternates and the deformer play no part.
  bool Equals(ICioPoserRig& other) override;
  // Doesn't check for a name in use. AddJoint checks before calling it, while ReadJoints lets
  // duplicates through.
  void AppendJoint(ICioPoserJoint* joint);

  // Null until the rig has an owner.
  ICioNode* owner_;
  THome home_;
  std::string label_;
  Triple center_{};
  Triple end_{};
  Triple orientation_{};
  // Empty means that the second point is wherever the centre is.
  std::optional<Triple> second_point_;
  int rotation_order_ = CioRotationXYZ;
  // Can be negative when it came from a file, though the setter accepts no new negative value.
  int active_shape_ = 0;
  bool apply_bend_ = true;
  bool apply_rig_ = true;
  bool hidden_ = false;
  bool subd_ = false;
  bool ik_target_ = false;

  // The setters allow one mode, but a file can give several.
  bool is_dform_ = false;
  bool is_dform_base_ = false;
  bool is_dform_zone_ = false;
  // The two nodes matter only while is_dform_ is set, and either may be missing.
  TNodeReference dform_base_;
  TNodeReference dform_zone_;
  TArray<float> zone_pairs_;  // First and second in turn.

  TArray<CioSmartPtr<ICioPoserJoint>> joints_;
  // Maps a name to its first index in joints_. The indices stay right because joints are only ever
  // appended.
  std::unordered_map<std::string, int> first_joint_named_;
  // Holds both geometry and morph instances, in the order they were added or read.
  TArray<CioSmartPtr<ICioExtra>> alternates_;
};
