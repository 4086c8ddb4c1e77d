// The Poser rig of a node with its joints, and the IK chains of a skin. COLLADA has no elements for
// them: they travel in the library's own <extra> techniques.
//
// A reference to a node that has been deleted is left out of a saved file.
//
// How the rigs weight a figure (ICioFigureAccumulator, in figure.h). The bones' meshes, their weld
// points and the rigs' points all stand in one space, the figure's rest space: the figure as it is
// modelled, unposed. The pose goes into the nodes' transforms, never into the meshes. For each bone
// whose node has a rig, each vertex of the bone, at its weld point (or at its position when the
// bone has none), is given:
//
// - with SetApplyBend(false): all of its weight toward the bone's node;
// - otherwise weight 1 toward the node's parent (toward the node itself when the parent is no
//   joint), and then, for each Bend joint of this rig that has a driver, the joint's zone weight
//   (see ICioPoserJoint) toward that driver. When no Bend joint is driven by the node itself, the
//   node gets weight 1 as well.
//
// What a vertex was given toward one node is averaged (a zone weight of 0 gives nothing). Where the
// averages sum to more than 1, the excess is taken off the earliest first: the parent's, then the
// node's, then the other drivers'. So with a parent that is a joint and one Bend joint driven by
// the node itself, a vertex whose zone weight is w goes w toward the node and 1 - w toward the
// parent, and a bone whose rig has no such joint moves rigidly with its node. Joints of other
// types, and Bend joints without a driver, are ignored; a bone whose node has no rig leaves its
// vertices without influences. docs/rigging.md works an example through.
#pragma once

#include <cio/base.h>

/// The order in which three Euler angles act on a point: with CioRotationXYZ, X comes first.
enum CioRotationOrder : int {
  CioRotationXYZ = 0,
  CioRotationXZY = 1,
  CioRotationYXZ = 2,
  CioRotationYZX = 3,
  CioRotationZXY = 4,
  CioRotationZYX = 5,
};

/// The kind of deformation that a Poser joint stands for.
enum CioJointType : int {
  CioJointTwist = 0,
  CioJointBend = 1,
  CioJointScale = 2,
  CioJointCurve = 3,
};

/// The axis, or pair of axes, that a Poser joint works about.
enum CioJointAxis : int {
  CioAxisX = 0,
  CioAxisY = 1,
  CioAxisZ = 2,
  CioAxisXY = 3,
  CioAxisXZ = 4,
  CioAxisYZ = 5,
};

/// A node's rig, from ICioNode::GetOrCreatePoserRig. Setters answer CioOk unless they name a code;
/// getters that answer through pointers answer true. Points, orientation and zone pairs are saved
/// with six significant digits.
///
/// Answers "ICioPoserRig" and "ICioExtra". IsEqual compares the centre point, the end point and the
/// orientation (with a tolerance), the joints (matched by name) and GetApplyBend.
class CIO_API ICioPoserRig : public virtual ICioExtra {
  CIO_INTERFACE(ICioPoserRig)

  /// The origin of the node's joint, in the figure's rest space: the point that the node turns
  /// about, and about which the zones of the Bend joints that it drives are measured. A figure's
  /// mesh is saved with the root's centre as its origin, and each joint's bind matrix translates by
  /// the root's centre less the joint's own. So at rest a node's transforms translate it by its
  /// centre less its parent's, and the root's put the root's centre where the figure stands.
  virtual CioResult SetCenterPoint(float x, float y, float z) = 0;
  /// An alternative origin: once set, the zones of the Bend joints that the node drives are
  /// measured about it in place of the centre. It lives in memory only: it is neither saved nor
  /// compared.
  virtual CioResult SetSecondPoint(float x, float y, float z) = 0;
  /// The far end of the node's bone, in the rest space. Weights don't depend on it.
  virtual CioResult SetEndPoint(float x, float y, float z) = 0;
  /// The rotation of the joint's frame in degrees: about X, then Y, then Z. The Bend joints that
  /// the node drives measure their angles and place their ellipsoids in this frame, turned about
  /// the origin (the second point). The rotation order below plays no part in it.
  virtual CioResult SetOrientation(float x, float y, float z) = 0;
  /// Appends a joint. CioErrInvalidArg, with `joint` untouched, for a name that is null or taken.
  /// A joint with an empty name is not read back from a file.
  virtual CioResult AddJoint(const char* name, CioSmartPtr<ICioPoserJoint>& joint) = 0;
  /// Whether the Bend joints deform; true at first. When false, the joints of this rig are not
  /// looked at, and its bone's vertices go wholly to its node.
  virtual CioResult SetApplyBend(bool apply) = 0;
  /// Whether the node is hidden, and whether it is subdivided; false at first.
  virtual CioResult SetHidden(bool hidden) = 0;
  virtual CioResult SetSubd(bool subd) = 0;
  /// The display label. CioErrInvalidArg for null. Saving turns an empty one into the owner's id.
  virtual CioResult SetLabel(const char* label) = 0;

  /// The node that the rig belongs to, or null.
  virtual ICioNode* GetOwner() = 0;
  /// The points and the orientation; zeros at first. The second point is the centre point until it
  /// is set.
  virtual bool GetCenterPoint(float* x, float* y, float* z) = 0;
  virtual bool GetSecondPoint(float* x, float* y, float* z) = 0;
  virtual bool GetEndPoint(float* x, float* y, float* z) = 0;
  virtual bool GetOrientation(float* x, float* y, float* z) = 0;
  virtual bool GetHidden() = 0;
  /// Whether the host applies the rig at all; true at first.
  virtual CioResult SetApplyRig(bool apply) = 0;
  virtual bool GetSubd() = 0;
  /// Null for an index out of range.
  virtual ICioPoserJoint* GetJoint(int index) = 0;
  virtual int GetJointCount() = 0;
  /// The index of the first joint of exactly this name, or -1.
  virtual int FindJointIndex(const char* name) = 0;
  virtual bool GetApplyBend() = 0;
  virtual bool GetApplyRig() = 0;
  /// Never null. Valid until SetLabel or a save.
  virtual const char* GetLabel() = 0;

  /// Which of its shapes the node shows; 0 at first. CioErrInvalidArg for a negative index, unless
  /// it is the current one, which only a file can have given.
  virtual CioResult SetActiveShapeIndex(int index) = 0;
  virtual int GetActiveShapeIndex() = 0;
  /// The alternate geometries: each answers "ICioGeometryInstance" or "ICioMorphInstance". Null for
  /// an index out of range.
  virtual int GetAltGeomCount() = 0;
  virtual ICioDom* GetAltGeom(int index) = 0;
  /// Append an alternate geometry that the rig owns. A null target is accepted. A morph instance is
  /// saved only when it has a morph, and the morph a base geometry. A target of another document,
  /// or on a rig without a node, is CioErrInvalidArg, and the list and `instance` stay as they
  /// were.
  virtual CioResult AddAltMorph(ICioMorph* morph, CioSmartPtr<ICioMorphInstance>& instance) = 0;
  virtual CioResult AddAltGeom(ICioGeometry* geometry,
                               CioSmartPtr<ICioGeometryInstance>& instance) = 0;

  /// Tells the rig its node. Load calls this itself; it doesn't move the rig to that node.
  virtual void SetOwner(ICioNode* owner) = 0;
  /// A CioRotationOrder. Any other value is stored too, and saved as CioRotationXYZ.
  virtual int GetRotationOrder() = 0;
  virtual CioResult SetRotationOrder(int order) = 0;

  /// Make the node a deformer's zone, a deformer's base, or a deformer with those two nodes. A mode
  /// stays for good: CioErrState when another one is set. SetDform again replaces the nodes; they
  /// may be null, and a node that is null or deleted when the document is saved reads back as null.
  virtual CioResult SetDformZone() = 0;
  virtual CioResult SetDformBase() = 0;
  virtual CioResult SetDform(ICioNode* base, ICioNode* zone) = 0;
  virtual bool IsDformZone() = 0;
  virtual bool IsDformBase() = 0;
  virtual bool IsDform() = 0;
  /// The nodes of SetDform, or null.
  virtual ICioNode* GetDformZoneNode() = 0;
  virtual ICioNode* GetDformBaseNode() = 0;
  /// The pairs that shape a deformer's zone; they are saved only in that mode. GetZonePair answers
  /// CioErrRange, and writes nothing, for an index out of range.
  virtual int GetZonePairCount() = 0;
  virtual CioResult GetZonePair(int index, float* first, float* second) = 0;
  virtual CioResult AddZonePair(float first, float second) = 0;

  /// Whether the node is the goal of an IK chain; ICioPoserIKChain::SetGoal sets it.
  virtual bool GetIKTarget() = 0;
  virtual CioResult SetIKTarget(bool target) = 0;
};

/// One deformation of a rig, from ICioPoserRig::AddJoint. A new joint is a Twist about X whose
/// flags are false and whose numbers, the matrices' too, are 0. Setters store any value and answer
/// CioOk; getters that answer through pointers answer true.
///
/// Of all types, only a Bend joint weights a figure, and only when it has a driver. It weights the
/// vertices of the bone whose rig holds it, toward its driver, by its zone weight: the angle factor
/// (with SetApplyAngles) times the falloff factor (with SetApplyMatrix). A factor that doesn't
/// apply is 1, so a Bend joint with neither gives its driver every vertex of the bone. Both are
/// measured in the driver's frame: a vertex's point less the origin of the driver's rig (its
/// second point, which is its centre unless set), turned back by the rig's orientation.
///
/// Only the values of the joint's own type are saved: the twist range of a Twist, the angles and
/// bulges of a Bend, the scale zone of a Scale. The matrices are saved with six significant digits.
///
/// Answers "ICioPoserJoint" and "ICioDom". IsEqual compares the name, every flag, code and number
/// (with a tolerance) and the drivers' ids.
class CIO_API ICioPoserJoint : public virtual ICioExtra {
  CIO_INTERFACE(ICioPoserJoint)

  /// A CioJointType, or any other value, which comes back from a file as it was. A file's type name
  /// that the library doesn't know is read as CioJointBend.
  virtual CioResult SetType(int type) = 0;
  /// A CioJointAxis, or any other value, which comes back from a file as it was. A file's axis name
  /// that the library doesn't know is read as CioAxisX.
  virtual CioResult SetAxis(int axis) = 0;
  /// The outer (static) and inner (dynamic) bound of the falloff: each maps the unit sphere onto an
  /// ellipsoid in the rest space, turned about the driver's origin into the driver's frame (as the
  /// rest space itself when the orientation is 0). The matrices place the ellipsoids themselves:
  /// the driver's centre is not added, so a matrix without translation centres its ellipsoid on the
  /// rest space's origin. A point maps as the row (x, y, z, 1) times the matrix, so the translation
  /// is m[12], m[13], m[14]: {r, 0, 0, 0, 0, r, 0, 0, 0, 0, r, 0, x, y, z, 1} is the ball of
  /// radius r about (x, y, z). The falloff factor is 1 inside the inner ellipsoid and 0 outside the
  /// outer one. Between them it falls along the ray from the inner one's centre, from 1 where the
  /// ray leaves the inner one to 0 where it leaves the outer: between two balls about one centre,
  /// (outer radius - distance) / (outer radius - inner radius). The zeros of a new joint bound
  /// nothing, and give every point 0. CioErrInvalidArg for null.
  virtual CioResult SetStaticMatrix(const float matrix[16]) = 0;
  virtual CioResult SetDynamicMatrix(const float matrix[16]) = 0;
  /// Whether the falloff between the two ellipsoids applies.
  virtual CioResult SetApplyMatrix(bool apply) = 0;
  /// The node whose motion drives the joint, or null: the vertices that the joint weights follow
  /// this node, by its zone weight, and its rig is the frame that the zones are measured in. A
  /// driver without a rig gets no weights from the joint. The bone's own node is the usual driver;
  /// another node (the child's, in the parent's rig) lets the parent's vertices follow the child.
  virtual CioResult SetDriver(ICioNode* driver) = 0;
  virtual CioResult SetFlipped(bool flipped) = 0;
  /// Whether the bend angles, the bulges, the scale zone and the twist range apply. Of these, only
  /// the bend angles count in a figure's weights.
  virtual CioResult SetApplyAngles(bool apply) = 0;
  virtual CioResult SetApplyBulges(bool apply) = 0;
  virtual CioResult SetApplyScaleZone(bool apply) = 0;
  virtual CioResult SetApplyTwist(bool apply) = 0;
  /// The angles that bound the bend zone, in radians, about the joint's axis in the driver's frame:
  /// the angle of a point (x, y, z) there is atan2(y, -z) about X, atan2(z, x) about Y and
  /// atan2(y, x) about Z, from -pi to pi. Counter-clockwise, the angle factor rises from 0 at `d`
  /// to 1 at `c`, is 1 from `c` to `b`, and falls to 0 at `a`; any of these arcs may wrap across
  /// pi. A point outside all three gets zone weight 0, whatever its falloff. With b = c the factor
  /// is 1 everywhere; with c = d, 0 outside the full arc; with a = b, 1 everywhere off the rising
  /// arc. A joint whose axis is a pair of axes has no angle to measure, and its factor is 1.
  virtual CioResult SetBendAngles(float a, float b, float c, float d) = 0;
  virtual CioResult SetBulges(float pos_left, float pos_right, float neg_left, float neg_right) = 0;
  virtual CioResult SetScaleZone(float low_end, float low_start, float hi_start, float hi_end) = 0;
  virtual CioResult SetTwistStart(float start) = 0;
  virtual CioResult SetTwistEnd(float end) = 0;

  /// Never null.
  virtual const char* GetName() = 0;
  /// The rig that the joint belongs to.
  virtual ICioPoserRig* GetRig() = 0;
  /// What the setters above stored.
  virtual bool GetStaticMatrix(float matrix[16]) = 0;
  virtual bool GetDynamicMatrix(float matrix[16]) = 0;
  virtual bool GetApplyMatrix() = 0;
  virtual int GetType() = 0;
  virtual int GetAxis() = 0;
  virtual ICioNode* GetDriver() = 0;
  virtual bool GetFlipped() = 0;
  virtual bool GetApplyAngles() = 0;
  virtual bool GetApplyBulges() = 0;
  virtual bool GetApplyScaleZone() = 0;
  virtual bool GetApplyTwist() = 0;
  virtual bool GetBendAngles(float* a, float* b, float* c, float* d) = 0;
  virtual bool GetBulges(float* pos_left, float* pos_right, float* neg_left, float* neg_right) = 0;
  virtual bool GetScaleZone(float* low_end, float* low_start, float* hi_start, float* hi_end) = 0;
  virtual float GetTwistEnd() = 0;
  virtual float GetTwistStart() = 0;
};

/// An inverse-kinematics chain of a skin, from ICioSkin::AddIKChain: a goal node and a list of
/// weighted link nodes. Setters answer CioOk unless they name a code.
///
/// Answers "ICioPoserIKChain", "ICioDom" and "ICioExtra". IsEqual compares the label, the active
/// flag, the goals' ids, and the links' ids and weights in order.
class CIO_API ICioPoserIKChain : public virtual ICioExtra {
  CIO_INTERFACE(ICioPoserIKChain)

  /// The skin that the chain belongs to. Load calls SetSkin itself; it doesn't move the chain.
  virtual ICioSkin* GetSkin() = 0;
  virtual void SetSkin(ICioSkin* skin) = 0;
  /// False at first.
  virtual bool GetActive() = 0;
  virtual CioResult SetActive(bool active) = 0;
  /// The display label: never null, empty at first. SetLabel answers CioErrInvalidArg for null.
  virtual const char* GetLabel() = 0;
  virtual CioResult SetLabel(const char* label) = 0;

  /// A link whose node a loaded file lacks counts, and keeps its weight, but is not saved again.
  virtual int GetLinkCount() = 0;
  /// Null for such a link and for an index out of range.
  virtual ICioNode* GetLinkNode(int index) = 0;
  /// Appends a link. CioErrInvalidArg for null.
  virtual CioResult AddLink(ICioNode* node, float weight) = 0;
  /// The later links move down. CioErrInvalidArg for an index out of range.
  virtual CioResult RemoveLink(int index) = 0;
  virtual CioResult ClearLinks() = 0;
  /// 0 for an index out of range.
  virtual float GetLinkWeight(int index) = 0;
  /// CioErrInvalidArg for an index out of range.
  virtual CioResult SetLinkWeight(int index, float weight) = 0;

  /// The goal, or null.
  virtual ICioNode* GetGoal() = 0;
  /// Null is accepted. When the node has a rig, marks it as an IK target; the rig of the previous
  /// goal keeps its mark.
  virtual CioResult SetGoal(ICioNode* node) = 0;
};
