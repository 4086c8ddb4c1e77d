/*
 * Reads, follows and edits the instance elements of a scene. An element's name picks its type, and
 * Read makes the matching object and registers controller instances with the document for their
 * joints. References are resolved through the id table of the element's own document, and a
 * released target counts as missing. The document also holds what is worth remembering between
 * calls: the symbols bound on an instance and the joints found for it. GetJoints fills or prunes
 * that joint list, and ForgetJoints unsets it so that the next search starts afresh.
 */
#include "kit/entities/instance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/entities/controller.h"
#include "kit/entities/geometry.h"
#include "kit/entities/material.h"
#include "kit/entities/scene_node.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace {

// In the order of Type.
constexpr std::string_view kNames[] = {kit::kInstanceCamera, kit::kInstanceController,
                                       kit::kInstanceGeometry, kit::kInstanceLight,
                                       kit::kInstanceNode};

// Every element of a node is asked whether it is an instance. The names differ in length, so the
// length picks the one name to compare, and most elements are told by their length alone.
constexpr std::size_t kShortest = std::ranges::min(kNames, {}, &std::string_view::size).size();
constexpr std::size_t kLongest = std::ranges::max(kNames, {}, &std::string_view::size).size();
constexpr std::size_t kNone = std::size(kNames);
// Maps a length, less the shortest, to an index in kNames. With instance_node at 13 letters as the
// shortest, instance_light at 14 lands in slot 1; lengths that no name has, such as 16, hold
// kNone.
constexpr auto kByLength = [] {
  std::array<std::size_t, kLongest - kShortest + 1> by_length{};
  std::ranges::fill(by_length, kNone);
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    std::size_t& entry = by_length[kNames[i].size() - kShortest];
    // Evaluated while compiling, where a throw is an error, so a new name as long as another stops
    // the build instead of hiding one of the two.
    if (entry != kNone) throw "two names of instances have one length";
    entry = i;
  }
  return by_length;
}();

/// Where the element's name stands among kNames, or kNone when it isn't one of them.
std::size_t IndexOf(const FCDENode& element) {
  const std::string_view name = element.GetName();
  // Shorter names wrap around to large numbers.
  const std::size_t length = name.size() - kShortest;
  if (length >= kByLength.size()) return kNone;
  const std::size_t i = kByLength[length];
  return i != kNone && IsSameName(kNames[i], name) ? i : kNone;
}

// The element must be an instance. For any other name the cast would turn kNone into a value that
// is no enumerator.
FCDEntityInstance::Type TypeOf(const FCDENode& instance) {
  return static_cast<FCDEntityInstance::Type>(IndexOf(instance));
}

template <class Entity>
Entity* Follow(const FCDENode& from, std::string_view url) {
  Entity* entity = EntityOf<Entity>(from.GetDocument().GetIds().Resolve(url));
  return entity && !entity->IsReleased() ? entity : nullptr;
}

/// The nodes in and under some roots by their sids. The first of a sid is the one that is found.
class NodesBySid {
 public:
  void AddTree(FCDENode& root) {
    // A root may be listed again, or lie under another.
    for (FCDENode* at = &root; at;) {
      // The root counts whatever its name is, because ChooseBySid passes a whole visual scene;
      // below it only nodes do. An element seen before isn't entered again.
      const bool is_new = (at == &root || at->Is(kit::kNode)) && seen_.insert(at).second;
      if (is_new) nodes_.try_emplace(at->GetAttribute("sid"), at);
      at = at->NextIn(&root, is_new);
    }
  }

  FCDENode* Find(std::string_view sid) const {
    const auto found = nodes_.find(sid);
    return found == nodes_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_set<const FCDENode*> seen_;
  // The keys are views of the nodes' own attribute text, so the index is good only while those
  // sids stay unchanged.
  std::unordered_map<std::string_view, FCDENode*> nodes_;
};

// Listings that lead to no live scene node are skipped. Where two roots hold the same sid, the
// root listed first wins.
NodesBySid SkeletonOf(const FCDENode& instance) {
  NodesBySid skeleton;
  for (const FCDENode& listing : instance.Children(kit::kSkeleton)) {
    if (auto* root = Follow<FCDSceneNode>(listing, listing.GetText())) {
      skeleton.AddTree(root->GetElement());
    }
  }
  return skeleton;
}

/// Which of the nodes that share a sid an instance means: the one under its skeleton's roots, or
/// else one in its own scene, since another load may have brought the same sids. Null for neither.
FCDENode* ChooseBySid(const FCDENode& instance, NodesBySid& skeleton, std::string_view sid) {
  if (FCDENode* node = skeleton.Find(sid)) return node;
  FCDENode* scene = instance.FindAncestor(kit::kVisualScene);
  if (!scene) return nullptr;
  // The document's first node of that sid is tried before the scene is walked, since that costs
  // only a look up the tree.
  FCDENode* first = instance.GetDocument().GetNodeSids().Find(sid);
  if (first && first->FindAncestor(kit::kVisualScene) == scene) return first;
  // The scene goes into the same index, so later sids are found there without another walk. Nodes
  // from the skeleton keep their sids, as try_emplace replaces nothing.
  skeleton.AddTree(*scene);
  return skeleton.Find(sid);
}

}  // namespace

bool FCDEntityInstance::IsInstance(const FCDENode& element) { return IndexOf(element) != kNone; }

std::optional<FCDEntityInstance::Type> FCDEntityInstance::FindType(const FCDENode& element) {
  const std::size_t index = IndexOf(element);
  if (index == kNone) return std::nullopt;
  return static_cast<Type>(index);
}

std::string_view FCDEntityInstance::NameOf(Type type) { return kNames[static_cast<int>(type)]; }

FCDEntityInstance& FCDEntityInstance::Read(FCDENode& element) {
  return Read(element, TypeOf(element));
}

// The type must be the one the element's name tells, because a plain instance answers GetType from
// the name again.
FCDEntityInstance& FCDEntityInstance::Read(FCDENode& element, Type type) {
  FCDocument& document = element.GetDocument();
  if (type == Type::kGeometry) return document.Make<FCDGeometryInstance>(element);
  if (type == Type::kController) {
    auto& instance = document.Make<FCDControllerInstance>(element);
    // Has the document list the joints before the next node is released, while the sids still lead
    // to the nodes that were meant.
    document.AwaitJoints(instance);
    return instance;
  }
  return document.Make<FCDEntityInstance>(element);
}

FCDEntityInstance::Type FCDEntityInstance::GetType() const { return TypeOf(GetElement()); }

FCDEntity* FCDEntityInstance::GetEntity() const {
  return Follow<FCDEntity>(GetElement(), GetUrl());
}

void FCDEntityInstance::SetEntity(FCDEntity* entity) {
  const bool is_here = entity && &entity->GetDocument() == &GetDocument();
  // An id of another document would be looked up among this one's, where it could name something
  // else.
  GetElement().SetOptionalAttribute("url", is_here ? kit::ReferenceTo(entity->GetElement()) : "");
}

FCDMaterial* FCDMaterialInstance::GetMaterial() const {
  return Follow<FCDMaterial>(*element_, GetTarget());
}

void FCDMaterialInstance::BindCoordinates(std::string_view semantic, FCDGeometrySource& source) {
  kit::AddInOrder(*element_, "bind")
      .SetAttribute("semantic", semantic)
      .SetAttribute("target", kit::ReferenceTo(source.GetElement()));
  // This is the form that other programs look for.
  constexpr std::string_view kVertexInput = "bind_vertex_input";
  // An earlier binding of the semantic stays as it is, with its own set number.
  if (element_->FindChild(kVertexInput, "semantic", semantic)) return;
  kit::AddInOrder(*element_, kVertexInput)
      .SetAttribute("semantic", semantic)
      .SetAttribute("input_semantic", kit::NameOfSemantic(FUSemantic::kTexCoord))
      .SetAttribute("input_set", std::to_string(source.GetSet()));
}

FCDMaterialInstances::FCDMaterialInstances(const FCDENode* common)
    : at_(common ? common->GetFirstNode() : nullptr, kit::kInstanceMaterial) {}

FCDMaterialInstances FCDGeometryInstance::GetMaterialInstances() const {
  const FCDENode* bind_material = GetElement().FindChild(kit::kBindMaterial);
  return FCDMaterialInstances(bind_material ? bind_material->FindChild(kit::kTechniqueCommon)
                                            : nullptr);
}

std::optional<FCDMaterialInstance> FCDGeometryInstance::AddMaterialInstance(std::string_view symbol,
                                                                            FCDMaterial& material) {
  FCDENode& common =
      kit::RequireChild(kit::RequireChild(GetElement(), kit::kBindMaterial), kit::kTechniqueCommon);
  // The symbols are gathered from the existing bindings on the first call only, so that adding
  // many doesn't scan the list each time. Of bindings that share a symbol, the first is kept.
  const auto [entry, is_new] = GetDocument().GetSymbolIndices().try_emplace(this);
  FCDocument::Symbols& symbols = entry->second;
  if (is_new) {
    for (FCDENode& binding : common.Children(kit::kInstanceMaterial)) {
      symbols.try_emplace(binding.GetAttribute("symbol"), &binding);
    }
  }
  if (symbols.contains(symbol)) return std::nullopt;
  FCDENode& binding = common.AddChild(kit::kInstanceMaterial)
                          .SetAttribute("symbol", symbol)
                          .SetAttribute("target", kit::ReferenceTo(material.GetElement()));
  // The key comes from the new element's attribute, so that the entry doesn't depend on how long
  // the caller's text lives.
  symbols.emplace(binding.GetAttribute("symbol"), &binding);
  return FCDMaterialInstance(binding);
}

void FCDControllerInstance::AddSkeletonRoot(FCDSceneNode& root) {
  if (&root.GetDocument() != &GetDocument()) return;
  root.SetJoint(true);
  kit::AddInOrder(GetElement(), kit::kSkeleton).SetText(kit::ReferenceTo(root.GetElement()));
}

void FCDControllerInstance::RemoveSkeletonRoot(const FCDSceneNode& root) {
  for (FCDENode& skeleton : GetElement().Children(kit::kSkeleton)) {
    // Returning at once also keeps the loop from stepping on from an element that has just been
    // released.
    if (Follow<FCDSceneNode>(skeleton, skeleton.GetText()) == &root) return skeleton.Release();
  }
}

std::vector<FCDSceneNode*> FCDControllerInstance::FindJoints() const {
  FCDocument& document = GetDocument();
  std::optional<NodesBySid> skeleton;  // Only a sid that several nodes have is worth the walk.
  std::vector<FCDSceneNode*> nodes;
  const auto* controller = dynamic_cast<const FCDController*>(GetEntity());
  if (const FCDSkinController* skin = controller ? controller->GetSkin() : nullptr) {
    for (const FCDSkinController::Joint& joint : skin->GetJoints()) {
      const std::string name = skin->GetSavedName(joint);
      auto* node = skin->NamesJointsById() ? document.Find<FCDSceneNode>(name) : nullptr;
      // Only a sid with several holders needs choosing. If two nodes are called "hip" and one is
      // under a skeleton root, that one is taken; if neither is there or in the instance's scene,
      // the lookup below takes the document's first.
      if (!node && document.GetNodeSids().HasOthers(name)) {
        if (!skeleton) skeleton = SkeletonOf(GetElement());
        node = EntityOf<FCDSceneNode>(ChooseBySid(GetElement(), *skeleton, name));
      }
      if (!node) node = EntityOf<FCDSceneNode>(document.GetNodeSids().Find(name));
      if (!node) node = document.Find<FCDSceneNode>(name);
      // A joint without a node leaves no gap, so positions here can differ from the skin's: if the
      // second of three joints is missing, the third one's node stands at index 1.
      if (node && !node->IsReleased()) nodes.push_back(node);
    }
  }
  // This also serves an instance whose entity is no controller or has no skin.
  if (nodes.empty() && document.GetInstancedScene()) nodes.push_back(document.GetInstancedScene());
  return nodes;
}

const std::vector<FCDSceneNode*>& FCDControllerInstance::GetJoints() {
  FCDocument& document = GetDocument();
  FCDocument::JointList& list = document.GetJointList(*this);
  // Unset means not sought yet, while an empty list is a finished search and isn't repeated.
  if (!list.nodes) {
    list.nodes = FindJoints();
  } else if (list.releases_seen != document.GetNodeReleases()) {
    // Runs only when the release count has moved: seen at 3 and now 4, the list is swept once and
    // then returned as it is until the next release. It asks the released nodes themselves, so
    // their objects must still be readable.
    std::erase_if(*list.nodes, [](const FCDSceneNode* joint) { return joint->IsReleased(); });
  }
  list.releases_seen = document.GetNodeReleases();
  return *list.nodes;
}

void FCDControllerInstance::ForgetJoints() {
  FCDocument::JointList& list = GetDocument().GetJointList(*this);
  if (!list.nodes) return;  // The document has it list them before the next release already.
  // Unset, not cleared, or GetJoints would take the empty list for an answer.
  list.nodes.reset();
  GetDocument().AwaitJoints(*this);
}
