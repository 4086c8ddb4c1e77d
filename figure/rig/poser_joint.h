/*
 * Declares a joint of a Poser rig: its type and axis, flags, two matrices, a driver node and four
 * sections of numbers. Most accessors only store or return a field, and setting numbers does not
 * switch on the flag that applies them. A joint that is read from a file needs Resolve before
 * GetDriver can give the node, and it reaches the document through its rig.
 */
#pragma once

#include <array>
#include <string>

#include "core/fields.h"
#include "core/object.h"
#include "core/reference.h"

class TPoserJoint final : public TDom<ICioPoserJoint, ICioDom> {
 public:
  TPoserJoint(const char* name, ICioPoserRig* rig);

  // Leaves the numbers of every section in place. The type decides only which of them WriteExtra
  // and ReadExtra handle.
  CioResult SetType(int type) override { return Store(type_, type); }
  CioResult SetAxis(int axis) override { return Store(axis_, axis); }
  CioResult SetStaticMatrix(const float* matrix) override;
  CioResult SetDynamicMatrix(const float* matrix) override;
  CioResult SetApplyMatrix(bool apply) override { return Store(apply_matrix_, apply); }
  CioResult SetDriver(ICioNode* driver) override { return Store(driver_, {*this, driver}); }
  CioResult SetFlipped(bool flipped) override { return Store(flipped_, flipped); }
  CioResult SetApplyAngles(bool apply) override { return Store(angles_.apply, apply); }
  CioResult SetApplyBulges(bool apply) override { return Store(bulges_.apply, apply); }
  CioResult SetApplyScaleZone(bool apply) override { return Store(scale_zone_.apply, apply); }
  CioResult SetApplyTwist(bool apply) override { return Store(twist_.apply, apply); }
  CioResult SetBendAngles(float a, float b, float c, float d) override;
  CioResult SetBulges(float pos_left, float pos_right, float neg_left, float neg_right) override;
  CioResult SetScaleZone(float low_end, float low_start, float hi_start, float hi_end) override;
  // Index 0 is the start and 1 the end, as in the table of names that the file format uses.
  CioResult SetTwistStart(float start) override { return Store(twist_.values[0], start); }
  CioResult SetTwistEnd(float end) override { return Store(twist_.values[1], end); }

  const char* GetName() override { return name_.c_str(); }
  ICioPoserRig* GetRig() override { return rig_; }
  bool GetStaticMatrix(float* matrix) override;
  bool GetDynamicMatrix(float* matrix) override;
  bool GetApplyMatrix() override { return apply_matrix_; }
  int GetType() override { return type_; }
  int GetAxis() override { return axis_; }
  ICioNode* GetDriver() override { return driver_.Get(); }
  bool GetFlipped() override { return flipped_; }
  bool GetApplyAngles() override { return angles_.apply; }
  bool GetApplyBulges() override { return bulges_.apply; }
  bool GetApplyScaleZone() override { return scale_zone_.apply; }
  bool GetApplyTwist() override { return twist_.apply; }
  bool GetBendAngles(float* a, float* b, float* c, float* d) override;
  bool GetBulges(float* pos_left, float* pos_right, float* neg_left, float* neg_right) override;
  bool GetScaleZone(float* low_end, float* low_start, float* hi_start, float* hi_end) override;
  float GetTwistEnd() override { return twist_.values[1]; }
  float GetTwistStart() override { return twist_.values[0]; }

  CioResult Resolve() override;
  ICioDocument* GetDocument() override { return DocumentOf(rig_); }
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

 private:
  /// The numbers that belong to one type of joint, and whether they apply.
  struct Section {
    bool apply = false;
    // A twist uses the first two; the other sections use all four.
    std::array<float, 4> values{};
  };
  // Nested so that it can reach the private sections, and defined in the source file, where the
  // names of the elements are.
  struct SectionFormat;
  static const SectionFormat kSections[4];

  bool Equals(ICioPoserJoint& other) override;

  std::string name_;
  // Set only by the constructor, and the joint's one way to its document.
  ICioPoserRig* rig_;
  // After ReadExtra this holds what the file named, until Resolve looks for the node.
  TNodeReference driver_;
  // The constructor takes no type, so a new joint is a twist about X until it is set or read.
  int type_ = CioJointTwist;
  int axis_ = CioAxisX;
  bool apply_matrix_ = false;
  bool flipped_ = false;
  Section twist_;
  Section angles_;
  Section bulges_;
  Section scale_zone_;
  // Both matrices start as all zeros, not as the identity, and are written that way if nothing
  // sets them.
  std::array<float, 16> static_matrix_{};
  std::array<float, 16> dynamic_matrix_{};
};
