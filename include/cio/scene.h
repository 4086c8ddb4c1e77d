// Visual scenes and their trees of nodes.
#pragma once

#include <cio/base.h>
#include <cio/properties.h>

/// A `<visual_scene>`: a list of root nodes. Answers "ICioScene" and "ICioDom". IsEqual compares
/// the ids, and the roots position by position.
class CIO_API ICioScene : public virtual ICioDom {
  CIO_INTERFACE(ICioScene)

  /// Appends a root node, named as by ICioNode::AddChild. CioErrInvalidArg for a null name.
  virtual CioResult AddNode(const char* name, CioSmartPtr<ICioNode>& out) = 0;
  /// Takes a node off the list of roots, and does nothing else: it is still saved. False when it
  /// isn't a root. To be rid of a node, use ICioNode::Delete.
  virtual bool RemoveNode(const CioSmartPtr<ICioNode>& node) = 0;
  virtual const char* GetId() = 0;
  /// The number of roots.
  virtual int GetNodeCount() = 0;
  /// A root, or null out of range.
  virtual ICioNode* GetNode(int index) = 0;
  /// The first node with this id, or null. A root and all below it come before the next root.
  virtual ICioNode* FindNode(const char* id) = 0;
};

/// A `<node>`: its children, the transforms that place it, what it shows, and the host's own data.
/// Answers "ICioNode", "ICioDom" and "ICioPropertyHolder".
///
/// IsEqual compares the ids, the joint flags, the children (matched by id), the properties (matched
/// by sid), the geometry, skin, light and camera instances and the Poser rigs. It doesn't compare
/// names, sids, transforms, morph and node instances or custom settings.
///
/// A library node that stands for a whole `<visual_scene>` has no place for transforms, instances,
/// a sid or the joint flag, and answers CioErrKitRefused when it is given one.
class CIO_API ICioNode : public virtual ICioPropertyHolder {
  CIO_INTERFACE(ICioNode)

  /// 1 makes the node a joint, 0 a plain node; CioErrInvalidArg for any other value.
  virtual CioResult SetJoint(int joint) = 0;
  /// Appends a child with this name. Its sid and its id are made from the name, and changed as far
  /// as needed to be valid and unique. CioErrInvalidArg for null, CioErrFailed for a deleted node.
  virtual CioResult AddChild(const char* name, CioSmartPtr<ICioNode>& out) = 0;

  /// Each of these five adds an instance that has no target yet. From then on the node answers it
  /// in place of an earlier one of its kind, but both are saved. After a load a node answers only
  /// the first of all its instances, and a file has them in the order camera, skin or morph,
  /// geometry, light. So give each a node of its own. CioErrFailed for a deleted node.
  virtual CioResult CreateGeometryInstance(CioSmartPtr<ICioGeometryInstance>& out) = 0;
  virtual CioResult CreateMorphInstance(CioSmartPtr<ICioMorphInstance>& out) = 0;
  virtual CioResult CreateSkinInstance(CioSmartPtr<ICioSkinInstance>& out) = 0;
  virtual CioResult CreateLightInstance(CioSmartPtr<ICioLightInstance>& out) = 0;
  virtual CioResult CreateCameraInstance(CioSmartPtr<ICioCameraInstance>& out) = 0;

  /// The node's rig, made first if there is none. A deleted node makes none: CioErrFailed.
  virtual CioResult GetOrCreatePoserRig(CioSmartPtr<ICioPoserRig>& out) = 0;

  /// These append a transform. The last one in the list acts on a point first.
  virtual CioResult AddTranslation(float x, float y, float z) = 0;
  virtual CioResult AddScale(float x, float y, float z) = 0;
  /// Appends three rotations, by these degrees about the three axes, with the sids "rotateX",
  /// "rotateY" and "rotateZ". `order` is one of the rotation orders of rig.h, which name the axes
  /// in the order they act: XYZ appends Z, Y, X. For any other value the answer is
  /// CioErrInvalidArg, and three rotations by no angle are appended all the same.
  virtual CioResult AddEulerRotation(float x, float y, float z, int order) = 0;
  /// As the rig's; CioErrState without a rig.
  virtual CioResult SetRotationOrder(int order) = 0;
  /// Appends a transform of a CioTransformType that moves nothing yet. Null for any other `type`.
  virtual ICioTransform* AddTransform(int type) = 0;

  /// The sid is changed as far as needed to be valid and unique. Null counts as empty. The sid the
  /// node has changes nothing, even where other nodes have it too: a file may repeat a sid in
  /// separate skeletons, and each skin finds its joints within its own.
  virtual CioResult SetSid(const char* sid) = 0;
  virtual const char* GetSid() = 0;
  virtual bool IsJoint() = 0;

  /// Null for a root node and for a library node.
  virtual ICioNode* GetParent() = 0;
  virtual int GetChildCount() = 0;
  /// Null out of range.
  virtual ICioNode* GetChild(int index) = 0;
  /// The first child with this id, or null. With `recursive`, everything below a child is searched
  /// before the next child. The node itself is never the answer.
  virtual ICioNode* FindNode(const char* id, bool recursive) = 0;
  /// Null for a library node and everything below it.
  virtual ICioScene* GetScene() = 0;

  virtual int GetTransformCount() = 0;
  /// Null out of range, and for a loaded `<lookat>` or `<skew>`, which still counts in the
  /// matrices.
  virtual ICioTransform* GetTransform(int index) = 0;
  /// Writes the 16 floats that take the node's space to its parent's.
  virtual CioResult GetLocalMatrix(float* matrix) = 0;
  /// Writes the 16 floats that take the node's space to the scene's.
  virtual CioResult GetWorldMatrix(float* matrix) = 0;

  /// These six answer as the rig does; 0, false or null without a rig.
  virtual int GetRotationOrder() = 0;
  virtual bool IsDformZone() = 0;
  virtual bool IsDformBase() = 0;
  virtual bool IsDform() = 0;
  virtual ICioNode* GetDformZoneNode() = 0;
  virtual ICioNode* GetDformBaseNode() = 0;
  /// These three act as the rig's, which is made first if there is none.
  virtual CioResult SetDformZone() = 0;
  virtual CioResult SetDformBase() = 0;
  virtual CioResult SetDform(ICioNode* base, ICioNode* zone) = 0;

  /// The node's instance of each kind, or null.
  virtual ICioGeometryInstance* GetGeometryInstance() = 0;
  virtual ICioSkinInstance* GetSkinInstance() = 0;
  virtual ICioMorphInstance* GetMorphInstance() = 0;
  virtual ICioLightInstance* GetLightInstance() = 0;
  virtual ICioCameraInstance* GetCameraInstance() = 0;
  virtual ICioNodeInstance* GetNodeInstance() = 0;

  /// Null when the node has no rig.
  virtual ICioPoserRig* GetPoserRig() = 0;
  /// These three act as the rig's; 0 or CioErrFailed without a rig.
  virtual int GetZonePairCount() = 0;
  virtual CioResult GetZonePair(int index, float* first, float* second) = 0;
  virtual CioResult AddZonePair(float first, float second) = 0;

  /// Takes the node and all on its list of children, and on theirs, out of the document; nothing
  /// that refers to them is saved any more. Pointers to them stay safe while the document lives. A
  /// deleted node answers null for its id, name and sid, and CioErrFailed when asked to change
  /// them, to add a transform, a child, an instance, a property or a rig, or for a matrix; nothing
  /// is made on it.
  virtual void Delete() = 0;
  /// Takes a node off the list of children, and does nothing else: it keeps its parent, and is
  /// still saved. False when it isn't in the list.
  virtual bool RemoveChild(const CioSmartPtr<ICioNode>& child) = 0;
  /// Makes the node, with all below it, the last child of `parent`, which may be in another scene.
  /// When `parent` has a child with this node's id already, nothing changes and the answer is true.
  /// Otherwise false, and nothing changes, for null, for a node of another document, when either
  /// node is deleted, and when the node would become its own ancestor.
  virtual bool MoveTo(const CioSmartPtr<ICioNode>& parent) = 0;
  /// Puts a node on the list of children, and does nothing else: it keeps its parent, and is saved
  /// where it was. False, and nothing changes, for null, for a node of another document and when a
  /// node would become its own ancestor.
  virtual bool AppendChild(const CioSmartPtr<ICioNode>& child) = 0;
};
