#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/entities/instance.h"
#include "kit/entities/transform.h"
#include "kit/entity.h"
#include "kit/xml/collada.h"
#include "kit/xml/tree.h"

class FCDSceneNode;

namespace kit {

/// Has the memory of the sibling after `node` fetched, which a walk of many nodes alike, such as
/// the roots of a crowd, comes to next. A parsed tree lies in memory in the order of its file: a
/// node's subtree lies between it and its next sibling, and the next one likely takes as much room
/// again. The walks of a load over the nodes of a large scene would otherwise wait for each child
/// of a node.
inline void FetchNextSibling([[maybe_unused]] const FCDENode& node) {
#if defined(__GNUC__)
  constexpr std::uintptr_t kLine = 64;
  // Siblings further apart have subtrees of their own, which a walk goes through first.
  constexpr std::uintptr_t kLongestSpan = 1024;
  const auto here = reinterpret_cast<std::uintptr_t>(&node);
  const auto next = reinterpret_cast<std::uintptr_t>(node.GetNextNode());
  if (next <= here || next - here > kLongestSpan) return;
  for (std::uintptr_t at = next; at < 2 * next - here; at += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(at));
  }
#endif
}

}  // namespace kit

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

  std::span<FCDTransform* const> GetTransforms() const { return {transforms_, transform_count_}; }
  /// Appends a transform that does nothing yet. Null when refused.
  FCDTransform* AddTransform(FCDTransform::Type type);
  FCDTransform& InsertTransform(FCDTransform::Type type, std::size_t index);
  FMMatrix44 GetLocalMatrix() const;
  FMMatrix44 GetWorldMatrix() const;

  /// Null when there is none.
  FCDEntityInstance* GetFirstInstance() const;
  /// An FCDGeometryInstance for a geometry, an FCDControllerInstance for a controller. The schema
  /// orders a node's instances by type. Null when refused.
  FCDEntityInstance* AddInstance(FCDEntityInstance::Type type);

 private:
  bool IsVisualScene() const { return GetElement().Is(kit::kVisualScene); }
  /// Makes room for `count` transforms in all.
  void ReserveTransforms(std::size_t count);

  // In the tree's memory, as the elements are; a load makes just enough room.
  FCDTransform** transforms_ = nullptr;
  std::uint32_t transform_count_ = 0;
  std::uint32_t transform_room_ = 0;
};

inline FCDSceneNode* FCDChildNodes::operator*() const {
  return static_cast<FCDSceneNode*>((*at_).GetEntity());
}
