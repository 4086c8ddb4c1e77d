// Instances place a geometry, a morph, a skin, a light, a camera or another node at a node.
//
// Geometry, morph and skin instances also bind materials to the symbols that the geometry's polygon
// sets name. They share these operations:
//
// - BindMaterial appends a binding; CioErrInvalidArg for a null material or symbol, for a material
//   of another document, and for a symbol that is bound to another material already, which keeps
//   it. A symbol bound again to its own material changes nothing. A symbol that the file binds to
//   a material the document doesn't have (in another file, or missing) stays bound so, and any
//   material for it is CioErrInvalidArg too. Set the target first: the binding also ties the
//   texture-coordinate set "UVSET0" to the UVs of the target's geometry, which gets an empty set
//   if it has none.
// - FindMaterial answers the material of the first binding of a symbol, or null.
// - GetMaterial and GetMaterialSymbol answer null for an index out of range. A symbol is valid
//   until the next BindMaterial.
//
// IsEqual compares the targets and, position by position, this instance's materials with the
// other's. It doesn't compare names, symbols, or bindings that only the other has.
//
// Every instance answers its own interface's name and "ICioDom", and "ICioExtra" if it is one. Its
// target is null until one is set, and a target of another document is CioErrInvalidArg and
// changes nothing. A node's instance isn't saved until it has a target. It stays safe to call
// after its node has been deleted.
#pragma once

#include <cio/base.h>

/// An `<instance_geometry>` of a node, or an alternate geometry of a Poser rig.
class CIO_API ICioGeometryInstance : public virtual ICioExtra {
  CIO_INTERFACE(ICioGeometryInstance)

  /// Once a node's instance has a target, null is CioErrInvalidArg.
  virtual CioResult SetGeometry(ICioGeometry* geometry) = 0;
  virtual CioResult BindMaterial(ICioMaterial* material, const char* symbol) = 0;
  /// Null changes nothing, and is no error.
  virtual CioResult SetName(const char* name) = 0;
  virtual ICioGeometry* GetGeometry() = 0;
  virtual int GetMaterialCount() = 0;
  virtual ICioMaterial* FindMaterial(const char* symbol) = 0;
  virtual ICioMaterial* GetMaterial(int index) = 0;
  virtual const char* GetMaterialSymbol(int index) = 0;
  /// The node or the rig.
  virtual ICioDom* GetOwner() = 0;
  /// Empty until it is set or loaded.
  virtual const char* GetName() = 0;
};

/// An `<instance_controller>` of a morph at a node, or an alternate geometry of a Poser rig.
class CIO_API ICioMorphInstance : public virtual ICioExtra {
  CIO_INTERFACE(ICioMorphInstance)

  /// Once a node's instance has a target, null is CioErrInvalidArg.
  virtual CioResult SetMorph(ICioMorph* morph) = 0;
  virtual CioResult BindMaterial(ICioMaterial* material, const char* symbol) = 0;
  virtual ICioMorph* GetMorph() = 0;
  virtual int GetMaterialCount() = 0;
  virtual ICioMaterial* FindMaterial(const char* symbol) = 0;
  virtual ICioMaterial* GetMaterial(int index) = 0;
  virtual const char* GetMaterialSymbol(int index) = 0;
  /// The node or the rig.
  virtual ICioDom* GetOwner() = 0;
  /// The name is saved only for an alternate geometry. Null changes nothing, and is no error.
  virtual CioResult SetName(const char* name) = 0;
  /// Empty until it is set or loaded.
  virtual const char* GetName() = 0;
};

/// An `<instance_controller>` of a skin, with the skeleton that the skin's joints are found in. One
/// that is loaded under a library node answers no skin and no materials, but is saved as it was.
class CIO_API ICioSkinInstance : public virtual ICioDom {
  CIO_INTERFACE(ICioSkinInstance)

  /// Once the instance has a target, null is CioErrInvalidArg.
  virtual CioResult SetSkin(ICioSkin* skin) = 0;
  virtual CioResult BindMaterial(ICioMaterial* material, const char* symbol) = 0;
  virtual ICioSkin* GetSkin() = 0;
  virtual int GetMaterialCount() = 0;
  virtual ICioMaterial* FindMaterial(const char* symbol) = 0;
  virtual ICioMaterial* GetMaterial(int index) = 0;
  virtual const char* GetMaterialSymbol(int index) = 0;
  virtual ICioNode* GetOwner() = 0;
  /// Adds `root` to the skeleton's roots and makes it a joint. CioErrInvalidArg for null and for a
  /// node of another document, which changes nothing.
  virtual CioResult SetSkeletonRoot(ICioNode* root) = 0;
  /// Takes `root` from the skeleton's roots; it stays a joint. False for null, and true also when
  /// it wasn't a root.
  virtual bool RemoveSkeletonRoot(ICioNode* root) = 0;
  /// How many of the skin's joints have a node, which is sought under the skeleton's roots first.
  /// They are listed in the skin's order. When none has one, the list holds a single null entry for
  /// the scene. The list is made when it is first asked for, or before the next node is deleted if
  /// that comes first, and anew after SetSkin and after a change to the roots. A node that is
  /// deleted leaves it, and no other node takes its place: once all are, the list is empty.
  virtual int GetJointCount() = 0;
  /// The node of a joint. Null out of range.
  virtual ICioNode* GetJoint(int index) = 0;
};

/// An `<instance_light>`.
class CIO_API ICioLightInstance : public virtual ICioDom {
  CIO_INTERFACE(ICioLightInstance)

  /// Null empties GetLight, but the saved file keeps the light that was set before.
  virtual CioResult SetLight(ICioLight* light) = 0;
  virtual ICioLight* GetLight() = 0;
  virtual ICioNode* GetOwner() = 0;
};

/// An `<instance_camera>`.
class CIO_API ICioCameraInstance : public virtual ICioDom {
  CIO_INTERFACE(ICioCameraInstance)

  /// Null empties GetCamera, but the saved file keeps the camera that was set before.
  virtual CioResult SetCamera(ICioCamera* camera) = 0;
  virtual ICioCamera* GetCamera() = 0;
  virtual ICioNode* GetOwner() = 0;
};

/// An `<instance_node>`. Only a loaded file gives one: CreateNative, WriteExtra and ReadExtra
/// answer CioErrInvalidArg.
class CIO_API ICioNodeInstance : public virtual ICioExtra {
  CIO_INTERFACE(ICioNodeInstance)

  /// The node that is shown here, or null when it wasn't found or has been deleted. It may be an
  /// ancestor of the owner, so a walk that follows instances must guard against cycles.
  virtual ICioNode* GetNode() = 0;
  /// The node that has the instance.
  virtual ICioDom* GetOwner() = 0;
};
