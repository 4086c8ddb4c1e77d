#pragma once

#include <cstddef>
#include <vector>

#include "kit/entities/instance.h"
#include "kit/entities/transform.h"
#include "kit/entity.h"
#include "kit/xml/collada.h"
#include "kit/xml/tree.h"

class FCDSceneNode;

/// The child nodes of a node in their order, as a range. The one at hand may be removed on the way.
class FCDChildNodes {
 public:
  explicit FCDChildNodes(FCDENode::ChildRange at) : at_(at) {}
  FCDChildNodes begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return at_ == nullptr; }
  FCDSceneNode* operator*() const;
  FCDChildNodes& operator++() {
    ++at_;
    return *this;
  }
  /// How many there are from the one at hand on.
  std::size_t Count() const {
    std::size_t count = 0;
    for (FCDENode::ChildRange at = at_; !(at == nullptr); ++at) ++count;
    return count;
  }

 private:
  FCDENode::ChildRange at_;
};

/// The transforms of a node in their order, as a range: those of its child elements that are
/// transforms and have their entities. The one at hand may be removed on the way, and a transform
/// inserted behind it is passed over.
class FCDTransforms {
 public:
  explicit FCDTransforms(FCDENode::ChildRange at) : at_(at) { PassOthers(); }
  FCDTransforms begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return at_ == nullptr; }
  FCDTransform* operator*() const { return static_cast<FCDTransform*>((*at_).GetEntity()); }
  FCDTransforms& operator++() {
    ++at_;
    PassOthers();
    return *this;
  }

  bool empty() const { return at_ == nullptr; }
  /// How many there are from the one at hand on.
  std::size_t size() const {
    std::size_t count = 0;
    for (FCDTransforms at = *this; !(at == nullptr); ++at) ++count;
    return count;
  }
  /// The last one, or null when there is none.
  FCDTransform* Last() const {
    FCDTransform* last = nullptr;
    for (FCDTransform* transform : *this) last = transform;
    return last;
  }
  /// The one so many places on from the one at hand, which must be there.
  FCDTransform* operator[](std::size_t index) const {
    FCDTransforms at = *this;
    for (; index > 0; --index) ++at;
    return *at;
  }

 private:
  /// An element of a transform's name has no entity in a visual scene that became a node.
  void PassOthers() {
    while (!(at_ == nullptr) && !((*at_).GetEntity() && kit::FindTransform((*at_).GetName()))) {
      ++at_;
    }
  }

  FCDENode::ChildRange at_;
};

/// A `<node>`, or the `<visual_scene>` at the top of a tree. A visual scene has no place for
/// transforms, instances, a sid or the joint flag, and refuses them.
class FCDSceneNode final : public FCDEntity, public FCDExtensible {
 public:
  static constexpr bool kLeftToTree = true;

  using FCDEntity::FCDEntity;
  std::string_view GetKitClassName() const override { return "FCDSceneNode"; }
  const FCDObject& GetCarrier() const override { return *this; }

  /// Makes the entities of a loaded tree, and answers that of its top. A node right under the top
  /// that is there only because a scene must have one is released instead. The nodes that have an
  /// extra are added to `with_extras`, in the order in which they are made.
  static FCDSceneNode& ReadTree(FCDENode& top, std::vector<FCDExtensible*>& with_extras);

  /// Empty when there is none. The text lasts as long as the document.
  const char* GetSubId() const { return GetElement().GetAttribute("sid"); }
  /// The sid is cleaned, and made unique among all nodes of the document. Empty removes it.
  void SetSubId(std::string_view sid);
  bool IsJoint() const { return GetElement().HasAttribute("type", "JOINT"); }
  void SetJoint(bool joint);

  FCDChildNodes GetChildren() const { return FCDChildNodes(GetElement().Children(kit::kNode)); }
  FCDSceneNode& AddChildNode();
  /// Makes the node the last child of another. False, changing nothing, when that is released, of
  /// another document, or lies in this node's own subtree.
  bool MoveTo(FCDSceneNode& parent);
  /// Deletes the node and its subtree from the document. No instance, skeleton root or curve that
  /// refers to them is saved any more.
  void Release();

  /// A large scene has a node for every few elements, so a node keeps no list of its transforms:
  /// the elements tell them.
  FCDTransforms GetTransforms() const { return FCDTransforms(GetElement().Children()); }
  /// Appends a transform that does nothing yet. Null when refused.
  FCDTransform* AddTransform(FCDTransform::Type type);
  /// `index` is at most the number of transforms.
  FCDTransform& InsertTransform(FCDTransform::Type type, std::size_t index);
  /// Inserts a transform that does nothing yet behind `previous`, or in front of all when that is
  /// null.
  FCDTransform& InsertTransformBehind(FCDTransform::Type type, const FCDTransform* previous);
  FMMatrix44 GetLocalMatrix() const;
  FMMatrix44 GetWorldMatrix() const;

  /// Null when there is none.
  FCDEntityInstance* GetFirstInstance() const;
  /// An FCDGeometryInstance for a geometry, an FCDControllerInstance for a controller. The schema
  /// orders a node's instances by type. Null when refused.
  FCDEntityInstance* AddInstance(FCDEntityInstance::Type type);

 private:
  bool IsVisualScene() const { return GetElement().Is(kit::kVisualScene); }
};

inline FCDSceneNode* FCDChildNodes::operator*() const {
  return static_cast<FCDSceneNode*>((*at_).GetEntity());
}
