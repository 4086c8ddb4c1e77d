/*
 * Reads a tree of scene elements into node objects and lets a host change it and ask for its
 * matrices. The hierarchy stays in the document's elements: each node keeps only an array of its
 * transforms, and finds parents and instances by walking the elements. ReadTree must have given
 * the elements their objects before the other methods rely on them. Changes go to the element and
 * the array together, so both keep the same order of transforms.
 */
#include "kit/entities/scene_node.h"

#include <algorithm>
#include <utility>

#include "kit/document.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace {

/// The next node in a walk of `top`'s nodes that leaves out `node`'s subtree. Null at the end of
/// the walk.
FCDENode* NodeAfter(const FCDENode& node, const FCDENode& top) {
  FCDENode* next = node.NextIn(&top, false);
  while (next && !next->Is(kit::kNode)) next = next->NextIn(&top, false);
  return next;
}

}  // namespace

// Walks the tree in document order without recursion, so depth costs no stack. Nodes that have an
// extra are added to `with_extras` for the caller.
FCDSceneNode& FCDSceneNode::ReadTree(FCDENode& top, std::vector<FCDExtensible*>& with_extras) {
  FCDocument& document = top.GetDocument();
  // Of the node at hand, in their order.
  std::vector<std::pair<FCDENode*, const kit::TransformKind*>> transforms;
  std::vector<std::pair<FCDENode*, FCDEntityInstance::Type>> instances;
  // The walk visits the nodes alone: one look at a node's children tells which are transforms,
  // instances and nodes, and whether it has an extra, where a technique could be.
  for (FCDENode* at = &top; at;) {
    kit::FetchNextSibling(*at);
    transforms.clear();
    instances.clear();
    bool has_extra = false;
    FCDENode* first_node = nullptr;
    for (FCDENode& child : at->Children()) {
      if (child.Is(kit::kNode)) {
        if (!first_node) first_node = &child;
      } else if (child.Is(kit::kExtra)) {
        has_extra = true;
      } else if (const kit::TransformKind* kind = kit::FindTransform(child.GetName())) {
        transforms.emplace_back(&child, kind);
      } else if (const auto type = FCDEntityInstance::FindType(child)) {
        instances.emplace_back(&child, *type);
      }
    }
    // Only a direct child of `top` can be dropped as a placeholder, so `top` itself is kept and
    // has an object for the return.
    if (has_extra && at->GetParent() == &top && kit::FindSpare(*at, kit::kPlaceholder)) {
      // Found before the release, while the element still has its place in the tree. The
      // placeholder's subtree is passed over with it.
      FCDENode* next = NodeAfter(*at, top);
      at->Release();
      at = next;
      continue;
    }
    auto& node = document.Make<FCDSceneNode>(*at);
    // A visual scene gets no transforms, though its instances are still read.
    if (!node.IsVisualScene()) {
      // The children have been counted, so the array is cut once at its exact size.
      node.ReserveTransforms(transforms.size());
      for (const auto& [element, kind] : transforms) {
        node.transforms_[node.transform_count_++] = &document.Make<FCDTransform>(*element, *kind);
      }
    }
    for (const auto& [element, type] : instances) FCDEntityInstance::Read(*element, type);
    if (has_extra) with_extras.push_back(&node);
    // A list of joints couldn't name a sid that has a blank in it. Most nodes have no sid.
    if (const char* found = at->FindAttribute("sid"); found && *found) {
      const std::string_view sid = found;
      // Cleaned before it is entered, so that the table sees the sid that the element keeps.
      if (std::ranges::any_of(sid, kit::IsSpace)) at->SetAttribute("sid", kit::CleanSid(sid));
      document.GetNodeSids().Enter(*at);
    }
    // Goes down first, then on to the next node outside this one's subtree.
    at = first_node ? first_node : NodeAfter(*at, top);
  }
  return *static_cast<FCDSceneNode*>(top.GetEntity());
}

void FCDSceneNode::SetSubId(std::string_view sid) {
  if (!IsVisualScene() && !IsReleased()) GetDocument().GetNodeSids().Assign(GetElement(), sid);
}

void FCDSceneNode::SetJoint(bool joint) {
  if (!IsVisualScene()) GetElement().SetAttribute("type", joint ? "JOINT" : "NODE");
}

FCDSceneNode& FCDSceneNode::AddChildNode() {
  auto& child = GetDocument().Make<FCDSceneNode>(kit::AddInOrder(GetElement(), kit::kNode));
  child.SetJoint(false);
  // A node added beneath a released one is marked as released too, so that the two are treated
  // alike.
  if (IsReleased()) child.GetElement().Set(FCDENode::kReleased);
  return child;
}

// Returns false and changes nothing if either node is released, the documents differ, this is the
// instanced scene, or the parent is this node or lies beneath it. The transforms stay as they are,
// so the world matrix follows the new parent.
bool FCDSceneNode::MoveTo(FCDSceneNode& parent) {
  FCDENode& element = GetElement();
  if (IsReleased() || parent.IsReleased() || &parent.GetDocument() != &GetDocument()) return false;
  if (this == GetDocument().GetInstancedScene()) return false;
  // Only a node with children can have the new parent beneath it.
  const bool has_children = element.FindChild(kit::kNode);
  // Climbs from the new parent to the root in search of this node. A node without child nodes
  // needs only the first step, which catches a move into itself.
  for (const FCDENode* at = &parent.GetElement(); at;
       at = has_children ? at->GetParent() : nullptr) {
    if (at == &element) return false;
  }
  // A scene that moves under a parent becomes a plain node, and its rendering elements are kept
  // among the spares.
  if (IsVisualScene()) {
    element.SetName(kit::kNode);
    for (FCDENode& rendering : element.Children(kit::kEvaluateScene)) {
      kit::RequireSpares(element).Append(rendering);
    }
  }
  kit::InsertInOrder(parent.GetElement(), element);
  return true;
}

void FCDSceneNode::Release() {
  // A second call does nothing, so the document is told of each release once.
  if (IsReleased()) return;
  GetDocument().NoteNodeRelease();
  GetElement().Release();
}

FCDTransform* FCDSceneNode::AddTransform(FCDTransform::Type type) {
  if (IsVisualScene() || IsReleased()) return nullptr;
  return &InsertTransform(type, transform_count_);
}

// The index may be at most the number of transforms. At 0 the element goes behind the <asset>, if
// there is one, and otherwise behind the transform before it.
FCDTransform& FCDSceneNode::InsertTransform(FCDTransform::Type type, std::size_t index) {
  FCDENode& node = GetElement();
  FCDENode* previous = index ? &transforms_[index - 1]->GetElement() : node.FindChild(kit::kAsset);
  FCDENode& element = node.Insert(node.GetTree().NewNode(FCDTransform::NameOf(type)), previous);
  // Grows from 0 to 4, 8 and 16; a node read with 3 transforms grows to 6.
  if (transform_count_ == transform_room_)
    ReserveTransforms(std::max<std::size_t>(4, 2 * transform_room_));
  FCDTransform** at = transforms_ + index;
  // Copied from the back since the ranges overlap: inserting at 1 in A B C moves C, then B, and
  // leaves slot 1 to be filled.
  std::copy_backward(at, transforms_ + transform_count_, transforms_ + transform_count_ + 1);
  ++transform_count_;
  return *(*at = &GetDocument().Make<FCDTransform>(element));
}

void FCDSceneNode::ReserveTransforms(std::size_t count) {
  if (count <= transform_room_) return;
  // The earlier array isn't handed back to the arena, which is why callers ask for room in large
  // steps.
  auto* room = static_cast<FCDTransform**>(
      GetElement().GetTree().GetArena().Cut(count * sizeof(FCDTransform*)));
  std::copy_n(transforms_, transform_count_, room);
  transforms_ = room;
  transform_room_ = static_cast<std::uint32_t>(count);
}

FMMatrix44 FCDSceneNode::GetLocalMatrix() const {
  // The lines below need a first transform to start from.
  if (!transform_count_) return kit::kIdentity;
  FMMatrix44 matrix = transforms_[0]->ToMatrix();
  for (const FCDTransform* transform : GetTransforms().subspan(1)) {
    // Multiplied in document order: three transforms give (T0 * T1) * T2.
    matrix = kit::Multiply(matrix, transform->ToMatrix());
  }
  return matrix;
}

// Works outwards from the node: under A and then B, the matrix of C is A * (B * C). It stops at
// the first ancestor that isn't a node, such as the visual scene. Nothing is cached, so each call
// sees the current transforms.
FMMatrix44 FCDSceneNode::GetWorldMatrix() const {
  FMMatrix44 matrix = GetLocalMatrix();
  for (const FCDENode* at = GetElement().GetParent(); at && at->Is(kit::kNode);
       at = at->GetParent()) {
    matrix = kit::Multiply(static_cast<FCDSceneNode*>(at->GetEntity())->GetLocalMatrix(), matrix);
  }
  return matrix;
}

FCDEntityInstance* FCDSceneNode::GetFirstInstance() const {
  // Asked of every node that a host reads: a plain walk of the children, without the look ahead
  // that a range of them keeps.
  for (const FCDENode* child = GetElement().GetFirstNode(); child; child = child->GetNextNode()) {
    // Children that aren't elements, such as text, are passed over before the instance test.
    if (child->GetKind() == FCDENode::Kind::kElement && FCDEntityInstance::IsInstance(*child)) {
      return static_cast<FCDEntityInstance*>(child->GetEntity());
    }
  }
  return nullptr;
}

FCDEntityInstance* FCDSceneNode::AddInstance(FCDEntityInstance::Type type) {
  // Null for a visual scene or a released node, as in AddTransform, so callers must check the
  // result.
  if (IsVisualScene() || IsReleased()) return nullptr;
  return &FCDEntityInstance::Read(kit::AddInOrder(GetElement(), FCDEntityInstance::NameOf(type)));
}
