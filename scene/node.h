#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/array.h"
#include "core/batch.h"
#include "scene/node_list.h"
#include "scene/properties/property_holder.h"

class FCDEntityInstance;
class FCDSceneNode;
class FCDTransform;
class TScene;

/// The document holds every node from its construction on, deleted ones too, so nodes point at
/// each other and at their scene without references.
class TNode final : public TPropertyHolder<ICioNode>, public TBatched {
 public:
  /// A root node, a child and a library node. The maker lists it.
  TNode(const char* name, TScene* scene);
  TNode(const char* name, TNode* parent);
  TNode(const char* name, ICioDocument* document);

  // The node and its kit entity.
  FUObject* GetNativeObject() override;
  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  /// ReadNative, for a node that is known to be one.
  void Read(FCDSceneNode& native);
  CioResult Resolve() override;
  ICioDocument* GetDocument() override { return document_; }
  const char* GetId() override;
  const char* GetName() override;
  CioResult SetName(const char* name) override;
  const char* GetSid() override;
  CioResult SetSid(const char* sid) override;
  bool IsJoint() override;
  CioResult SetJoint(int joint) override;

  // The tree.
  ICioScene* GetScene() override;
  ICioNode* GetParent() override { return parent_; }
  int GetChildCount() override { return children_.Count(); }
  ICioNode* GetChild(int index) override { return children_.Get(index); }
  ICioNode* FindNode(const char* id, bool recursive) override;
  CioResult AddChild(const char* name, CioSmartPtr<ICioNode>& out) override;
  bool AppendChild(const CioSmartPtr<ICioNode>& child) override;
  bool RemoveChild(const CioSmartPtr<ICioNode>& child) override;
  bool MoveTo(const CioSmartPtr<ICioNode>& parent) override;
  void Delete() override;

  // Instances.
  CioResult CreateGeometryInstance(CioSmartPtr<ICioGeometryInstance>& out) override;
  CioResult CreateMorphInstance(CioSmartPtr<ICioMorphInstance>& out) override;
  CioResult CreateSkinInstance(CioSmartPtr<ICioSkinInstance>& out) override;
  CioResult CreateLightInstance(CioSmartPtr<ICioLightInstance>& out) override;
  CioResult CreateCameraInstance(CioSmartPtr<ICioCameraInstance>& out) override;
  ICioGeometryInstance* GetGeometryInstance() override { return geometry_instance_; }
  ICioMorphInstance* GetMorphInstance() override { return rare_ ? rare_->morph.Get() : nullptr; }
  ICioSkinInstance* GetSkinInstance() override { return rare_ ? rare_->skin.Get() : nullptr; }
  ICioLightInstance* GetLightInstance() override { return rare_ ? rare_->light.Get() : nullptr; }
  ICioCameraInstance* GetCameraInstance() override { return rare_ ? rare_->camera.Get() : nullptr; }
  ICioNodeInstance* GetNodeInstance() override { return rare_ ? rare_->node.Get() : nullptr; }

  // Transforms.
  CioResult AddTranslation(float x, float y, float z) override;
  CioResult AddScale(float x, float y, float z) override;
  CioResult AddEulerRotation(float x, float y, float z, int order) override;
  ICioTransform* AddTransform(int type) override;
  int GetTransformCount() override { return Transforms().Count(); }
  ICioTransform* GetTransform(int index) override { return Transforms().Get(index); }
  CioResult GetLocalMatrix(float* matrix) override;
  CioResult GetWorldMatrix(float* matrix) override;

  // The rig.
  ICioPoserRig* GetPoserRig() override;
  CioResult GetOrCreatePoserRig(CioSmartPtr<ICioPoserRig>& out) override;
  int GetRotationOrder() override;
  CioResult SetRotationOrder(int order) override;
  bool IsDformZone() override;
  bool IsDformBase() override;
  bool IsDform() override;
  ICioNode* GetDformZoneNode() override;
  ICioNode* GetDformBaseNode() override;
  CioResult SetDformZone() override;
  CioResult SetDformBase() override;
  CioResult SetDform(ICioNode* base, ICioNode* zone) override;
  int GetZonePairCount() override;
  CioResult GetZonePair(int index, float* first, float* second) override;
  CioResult AddZonePair(float first, float second) override;

  // For the scene, the lists and the walk.
  const TNodeList& Children() const { return children_; }
  /// Whether AppendChild has it on a list, so that there may be several ways down to it.
  bool WasAppended() const { return Strays() && !Strays()->listed_by.empty(); }
  /// A node without an id matches nothing.
  bool HasId(const char* id);
  /// The node that created `native`, if no other stands for it and a search of its scene is sure to
  /// come to it. Null says nothing.
  static TNode* FindWithoutSearch(const FCDSceneNode& native);
  /// Resolve, without the nodes below.
  void ResolveAlone();

 private:
  /// AppendChild and RemoveChild change a list of children but nobody's parent. This records where
  /// the two have come apart; most nodes never need it.
  struct StrayLinks {
    std::unordered_set<TNode*> listed_by;
    std::unordered_set<TNode*> unlisted_children;
  };

  /// What most nodes of a large scene never have, made when first needed.
  struct Rare {
    /// What CreateNative names the kit's node after.
    std::string name;
    /// Null for a kind that has no interface, so that positions are those of the file. Through
    /// Transforms() only.
    TArray<CioSmartPtr<ICioTransform>> transforms{1};
    CioSmartPtr<ICioMorphInstance> morph;
    CioSmartPtr<ICioSkinInstance> skin;
    CioSmartPtr<ICioLightInstance> light;
    CioSmartPtr<ICioCameraInstance> camera;
    CioSmartPtr<ICioNodeInstance> node;
    std::unique_ptr<StrayLinks> strays;
    /// Whether CreateNative made the kit's node.
    bool created_native = false;
    bool wrapped_transforms = false;
  };

  bool Equals(ICioNode& other) override;
  FCDExtensible* GetCarrier() override;
  bool HasEqualChildren(ICioNode& other);
  bool HasEqualRig(ICioNode& other);

  /// Null when the node has none, and once it has been deleted through any of its objects.
  FCDSceneNode* Native() const;
  /// Reads all but the children.
  void ReadAlone();
  void ReadInstance(FCDEntityInstance& native);

  /// Null while the node has none.
  StrayLinks* Strays() const { return rare_ ? rare_->strays.get() : nullptr; }
  StrayLinks& RequireStrays();
  Rare& RequireRare();
  /// Whether `node` is this one or lies below it, by way of parents or of lists.
  bool Encloses(const TNode& node) const;
  bool Unlist(TNode& child);
  /// Takes the node off the list of its parent or its scene.
  void LeavePlace();
  void MoveSubtreeToScene(TScene* scene);

  template <class Instance, class Interface>
  CioResult CreateInstance(CioSmartPtr<Interface>& slot, CioSmartPtr<Interface>& out);
  /// The wrappers of the kit's transforms, made when they are first asked for: most nodes of a
  /// large scene are never asked.
  TArray<CioSmartPtr<ICioTransform>>& Transforms();
  /// Appends a transform of a CioTransformType that does nothing yet; null when refused.
  FCDTransform* AppendTransform(int type);
  CioResult AppendVector(int type, std::array<float, 3> vector);
  ICioPoserRig* RequirePoserRig();

  ICioDocument* document_;
  TScene* scene_ = nullptr;
  TNode* parent_ = nullptr;
  FCDSceneNode* native_ = nullptr;
  TNodeList children_;
  std::unique_ptr<Rare> rare_;
  CioSmartPtr<ICioGeometryInstance> geometry_instance_;
};
