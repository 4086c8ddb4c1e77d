#include "kit/save/file_writer.h"

#include <algorithm>
#include <unordered_map>

#include "kit/accessor.h"
#include "kit/animation/animation_writer.h"
#include "kit/entities/controller.h"
#include "kit/entities/scene_node.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"
#include "kit/xml/writer.h"

namespace kit {
namespace {

/// The document as it is to be written: with the plug-in's techniques and their curves, and without
/// what the schema forbids. All of that is undone at the end, so that a save leaves nothing behind.
class Draft {
 public:
  explicit Draft(FCDocument& document) : document_(document), scratch_(document) {
    std::swap(document_.GetAnimations(), lasting_animations_);
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;

  ~Draft() {
    for (const auto& [channel, target] : followers_) channel->target = target;
    for (auto at = hidden_.rbegin(); at != hidden_.rend(); ++at) {
      at->parent->Insert(*at->element, at->previous);
    }
    for (const FCDAnimationChannel& channel : document_.GetAnimations().GetChannels()) {
      if (FCDENode* element = std::exchange(channel.animation->element, nullptr))
        Withdraw(*element);
    }
    for (FCDENode* element : added_) Withdraw(*element);
    std::swap(document_.GetAnimations(), lasting_animations_);
  }

  /// `orphans` are the channels whose targets were released, which may have been written anew.
  void AddTechniques(std::span<FCDAnimationChannel* const> orphans) {
    FCPExtraTechnique& plugin = document_.GetPlugin();
    const std::string_view profile = plugin.GetTechniqueProfile();
    FCDENode* technique = nullptr;
    for (const FCDExtensible* entity : document_.GetCarriers()) {
      FCDENode* element = entity->GetPluginObject() ? &entity->GetCarrier().GetElement() : nullptr;
      if (!element || element->Has(FCDENode::kReleased)) continue;
      if (!technique)
        technique = &scratch_.NewNode(kit::kTechnique).SetAttribute("profile", profile);
      plugin.WriteTechnique(*technique, *entity->GetPluginObject());

      FCDENode* place = FindTechnique(*element, profile);
      if (place) unwanted_.push_back(place);
      if (!technique->GetFirstNode()) continue;
      FCDENode& extra =
          place ? *place->GetParent() : Add(*element, kit::kExtra).SetAttribute("type", profile);
      added_.push_back(&extra.Insert(*std::exchange(technique, nullptr), place));
    }
    // The curves that a file aimed into a technique follow their targets to the elements written
    // in their places, for this save. Those whose targets nothing wrote again go.
    FCDAnimationLibrary& techniques = document_.GetAnimations();
    for (FCDAnimationChannel* channel : orphans) {
      if (FCDENode* successor = techniques.FindSuccessor(*channel)) {
        followers_.emplace_back(channel, std::exchange(channel->target, successor));
      }
    }
    if (!orphans.empty()) FUAnimationWriter(document_.GetRoot().GetTree()).Store(orphans);
    FUAnimationWriter(scratch_).Store(techniques.GetChannels());
  }

  void Tidy() {
    FCDENode& root = document_.GetRoot();
    for (FCDENode* at = &root; at; at = at->NextIn(&root, !at->Is(kit::kExtra))) {
      if (at->Is(kit::kVisualScene) && !at->FindChild(kit::kNode)) {
        // The schema wants a node in every scene. This one is dropped again on loading.
        RequireSpares(Add(*at, kit::kNode)).AddChild(kPlaceholder);
      }
      if (LeadsToNothing(*at) || DeformsNothing(*at)) unwanted_.push_back(at);
    }
    for (FCDENode* element : unwanted_) {
      FCDENode& parent = Hide(*element);
      const bool needs_such_a_child = parent.Is(kit::kExtra) || parent.Is(kit::kEvaluateScene);
      const bool is_shown = parent.GetParent();
      if (needs_such_a_child && is_shown && !parent.FindChild(element->GetName())) Hide(parent);
    }
    for (FCDENode& part : root.Children()) {
      if (IsEmptyLibrary(part)) Hide(part);
    }
  }

 private:
  struct Hidden {
    FCDENode* element;
    FCDENode* parent;
    FCDENode* previous;
  };

  static bool IsEmptyLibrary(const FCDENode& part) {
    if (!IsLibrary(part)) return false;
    for (const FCDENode& child : part.Children()) {
      if (!child.Is(kit::kAsset) && !child.Is(kit::kExtra)) return false;
    }
    return true;
  }

  /// Whether the element is an instance that was never aimed, or refers to a deleted node.
  bool LeadsToNothing(const FCDENode& element) const {
    if (element.GetEntity() && FCDEntityInstance::IsInstance(element) &&
        !element.FindAttribute("url")) {
      return true;
    }
    const char* url = element.Is(kit::kSkeleton) ? element.GetText() : nullptr;
    for (const auto& [name, attribute] : kNodeReferences) {
      if (element.Is(name)) url = element.GetAttribute(attribute);
    }
    const FCDENode* target = url ? document_.GetIds().Resolve(url) : nullptr;
    return target && target->Has(FCDENode::kReleased);
  }

  /// Whether the element is a controller that no reader can follow, or an instance of one. Such a
  /// controller was made here and not yet given its base, or deforms one that is so. It stays out
  /// of the file together with its instances until then. What a file held is saved as it was read,
  /// whatever its source names.
  bool DeformsNothing(const FCDENode& element) {
    const FCDENode* controller = &element;
    if (element.Is(kit::kInstanceController)) {
      const char* url = element.GetAttribute("url");
      controller = url ? document_.GetIds().Resolve(url) : nullptr;
    }
    return controller && controller->Is(kit::kController) && HasNoBase(*controller);
  }

  bool HasNoBase(const FCDENode& controller) {
    // A cycle of controllers, each with a source, counts as based while it is followed.
    const auto [known, is_new] = has_no_base_.try_emplace(&controller, false);
    if (!is_new) return known->second;
    const FCDENode* part = controller.FindChild(kit::kSkin);
    if (!part) part = controller.FindChild(kit::kMorph);
    const auto* aim = EntityOf<FCDControllerPart>(part);
    const FCDEntity* target = aim ? aim->GetTarget() : nullptr;
    const bool answer =
        (aim && aim->IsUnaimed()) ||
        (target && target->GetElement().Is(kit::kController) && HasNoBase(target->GetElement()));
    has_no_base_[&controller] = answer;
    return answer;
  }

  static constexpr std::pair<std::string_view, std::string_view> kNodeReferences[] = {
      {kit::kInstanceNode, "url"},
      {kit::kInstanceVisualScene, "url"},
      {kit::kInstanceRigidBody, "target"},
      {kit::kRender, "camera_node"}};

  FCDENode& Add(FCDENode& parent, std::string_view name) {
    return InsertInOrder(parent, *added_.emplace_back(&scratch_.NewNode(name)));
  }

  /// Answers the parent that the element had.
  FCDENode& Hide(FCDENode& element) {
    FCDENode& parent = *element.GetParent();
    hidden_.push_back({&element, &parent, element.GetPreviousNode()});
    element.Remove();
    return parent;
  }

  void Withdraw(FCDENode& element) {
    document_.GetIds().Forget(element);
    element.Remove();
  }

  FCDocument& document_;
  FUTree scratch_;
  FCDAnimationLibrary lasting_animations_;  // While the document has those of the techniques.
  std::vector<std::pair<FCDAnimationChannel*, FCDENode*>> followers_;  // With their own targets.
  std::vector<FCDENode*> added_;
  std::vector<FCDENode*> unwanted_;
  std::vector<Hidden> hidden_;
  std::unordered_map<const FCDENode*, bool> has_no_base_;
};

}  // namespace

void WriteDocument(FCDocument& document, FUOutputFile& file) {
  document.GetIds().RestartNumbers();
  // An entity may make others as it prepares, and so may the plug-in as it writes.
  auto prepare_the_rest = [&document, next = std::size_t{0}]() mutable {
    while (next < document.GetObjects().size()) document.GetObjects()[next++]->PrepareToSave();
  };
  prepare_the_rest();
  FCDENode& root = document.GetRoot();
  if (const FCDSceneNode* scene = document.GetInstancedScene()) {
    RequireChild(RequireChild(root, kit::kScene), kit::kInstanceVisualScene)
        .SetAttribute("url", ReferenceTo(scene->GetElement()));
  }
  std::vector<FCDAnimationChannel*> present;
  std::vector<FCDAnimationChannel*> orphans;
  for (FCDAnimationChannel& channel : document.GetAnimations().GetChannels()) {
    (channel.target->Has(FCDENode::kReleased) ? orphans : present).push_back(&channel);
  }
  FUAnimationWriter(root.GetTree()).Store(present);

  Draft draft(document);
  draft.AddTechniques(orphans);
  prepare_the_rest();
  draft.Tidy();
  WriteXml(*root.GetParent(), file);
}

}  // namespace kit
