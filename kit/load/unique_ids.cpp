#include "kit/load/unique_ids.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/uri.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"
#include "kit/xml/tree.h"

namespace kit {
namespace {

/// The kind of element that an attribute refers to, where it isn't told by "instance_".
struct Expectation {
  std::string_view element;
  std::string_view attribute;
  std::string_view kind;
};

constexpr Expectation kExpectations[] = {
    {kit::kInput, "source", kit::kSource},
    {kit::kAccessor, "source", kit::kFloatArray},
    {kit::kChannel, "source", kit::kSampler},
    {kit::kSkin, "source", kit::kGeometry},
    {kit::kMorph, "source", kit::kGeometry},
    {"convex_mesh", "convex_hull_of", kit::kGeometry},
    {kit::kInstanceMaterial, "target", kit::kMaterial},
    {kit::kInstanceRigidBody, "target", kit::kNode},
    {"instance_physics_model", "parent", kit::kNode},
    {kit::kRender, "camera_node", kit::kNode},
};

std::string_view KindMeantBy(const FCDENode& element, std::string_view attribute) {
  constexpr std::string_view kInstance = "instance_";
  if (attribute == "url" && element.GetName().starts_with(kInstance)) {
    return element.GetName().substr(kInstance.size());
  }
  if (attribute == "source" && element.HasAttribute("semantic", "VERTEX")) return kit::kVertices;
  for (const Expectation& expectation : kExpectations) {
    if (element.Is(expectation.element) && attribute == expectation.attribute) {
      return expectation.kind;
    }
  }
  return {};
}

/// Exporters repeat ids such as "positions" from one of these to the next.
const FCDENode* ScopeOf(const FCDENode& element) {
  const FCDENode* scope = element.GetParent();
  while (scope && !scope->Is(kit::kGeometry) && !scope->Is(kit::kController) &&
         !scope->Is(kit::kAnimation) && !scope->Is(kit::kEffect)) {
    scope = scope->GetParent();
  }
  return scope;
}

bool IsPluginTechnique(const FCDENode& element, std::string_view profile) {
  return element.Is(kit::kTechnique) && element.HasAttribute("profile", profile);
}

/// Whether the schema wants the element's id to be unique even within another program's technique.
/// Any other `id` there is that program's own affair.
bool HasSchemaId(const FCDENode& element) {
  constexpr std::string_view kNames[] = {kit::kAnimation, kit::kCamera,   kit::kController,
                                         kit::kEffect,    kit::kGeometry, kit::kImage,
                                         kit::kLight,     kit::kMaterial, kit::kNode,
                                         kit::kSampler,   kit::kSource,   kit::kVertices};
  return element.GetName().ends_with("_array") || std::ranges::count(kNames, element.GetName());
}

/// Rewrites a file's references after some of its elements were given new ids.
class Follower {
 public:
  explicit Follower(FCDocument& file) : file_(file) {}

  /// Elements are to be added in the order of their claim to the id.
  void Add(std::string_view old_id, const FCDENode& element) {
    for (const FCDENode* scope : {ScopeOf(element), static_cast<const FCDENode*>(nullptr)}) {
      for (const std::string_view kind : {element.GetName(), std::string_view()}) {
        holders_.try_emplace({old_id, scope, kind}, &element);
      }
    }
    old_ids_.insert(old_id);
  }

  void FollowAll() {
    FCDENode& root = file_.GetRoot();
    FCPExtraTechnique& plugin = file_.GetPlugin();
    std::vector<FCDENode*> skins;
    for (FCDENode* at = &root; at;) {
      const bool is_private = IsPluginTechnique(*at, plugin.GetTechniqueProfile());
      if (is_private) {
        plugin.FollowIds(*at, [&](auto id, auto kinds) { return NewId(id, *at, kinds); });
      } else {
        FollowAttributes(*at);
        FollowText(*at);
      }
      if (at->Is(kit::kSkin)) skins.push_back(at);
      if (const char* sid = at->FindAttribute("sid"); sid && at->Is(kit::kNode))
        node_sids_.insert(sid);
      at = at->NextIn(&root, !is_private);
    }
    for (const FCDENode* skin : skins) FollowJointNames(*skin);
  }

 private:
  /// The id of the element that a reference most likely means: of the right kind, and near by.
  std::string_view NewId(std::string_view id, const FCDENode& from, std::string_view kinds) const {
    if (!old_ids_.contains(id)) return id;
    std::vector<std::string_view> kinds_then_any = SplitWords(kinds);
    kinds_then_any.emplace_back();
    for (const std::string_view wanted : kinds_then_any) {
      for (const FCDENode* scope : {ScopeOf(from), static_cast<const FCDENode*>(nullptr)}) {
        const auto found = holders_.find({id, scope, wanted});
        if (found != holders_.end()) return found->second->GetAttribute("id");
      }
    }
    return id;
  }

  std::string NewUrl(std::string_view url, const FCDENode& from, std::string_view kind) const {
    const std::string_view id = Trim(url).substr(Trim(url).starts_with('#') ? 1 : 0);
    const std::string old_id = old_ids_.contains(id) ? std::string(id) : DecodePercents(id);
    if (!old_ids_.contains(old_id)) return std::string(url);
    return '#' + std::string(NewId(old_id, from, kind));
  }

  /// For an id with sids or a selector behind it.
  std::string NewAddress(std::string_view address, const FCDENode& from) const {
    const std::size_t last_slash = address.rfind('/');
    for (const std::size_t end :
         {address.find('/'), last_slash, address.rfind('.'), address.find('(')}) {
      const std::string_view id = address.substr(0, end);
      if (!old_ids_.contains(id)) continue;
      const std::string_view kind = last_slash == address.npos ? kit::kSource : kit::kNode;
      return std::string(NewId(id, from, kind)).append(address.substr(id.size()));
    }
    return std::string(address);
  }

  void FollowAttributes(FCDENode& element) {
    for (const FCDENode::Attribute& attribute : element.GetAttributes()) {
      const std::string_view name = *attribute.name;
      const std::string_view value = attribute.value;
      if (name == "id" || name == "sid" || name == "name" || name == "symbol" ||
          name == "material") {
        continue;
      }
      const std::string_view kind = KindMeantBy(element, name);
      std::string followed(value);
      if (value.starts_with('#') || !kind.empty()) {
        followed = NewUrl(value, element, kind);
      } else if (name == "target" || name == "rigid_body") {
        followed = NewAddress(value, element);
      } else if (name == "ref" && element.FindAncestor(kit::kSurface)) {
        followed = NewId(value, element, kit::kImage);
      } else if (name == "texture" && old_ids_.contains(value) && !NamesParameter(element, value)) {
        followed = NewId(value, element, kit::kImage);
      }
      if (followed != value) element.SetAttribute(name, followed);
    }
  }

  static bool NamesParameter(const FCDENode& user, std::string_view sid) {
    const FCDENode* effect = user.FindAncestor(kit::kEffect);
    if (!effect) return false;
    effect->GetDocument().SpendOnSearch(*effect);
    for (const FCDENode* scope = &user; scope != effect->GetParent(); scope = scope->GetParent()) {
      if (scope->FindChild(kit::kNewparam, "sid", sid)) return true;
    }
    return false;
  }

  void FollowText(FCDENode& element) {
    // Another program's element may have one of these names, and hold anything.
    if (element.Children().First()) return;
    const std::string_view text = Trim(element.GetText());
    if (element.Is(kit::kSkeleton)) {
      if (const std::string url = NewUrl(text, element, kit::kNode); url != text)
        element.SetText(url);
    } else if (element.Is(kit::kInitFrom) && !element.GetParent()->Is(kit::kImage)) {
      if (old_ids_.contains(text)) element.SetText(NewId(text, element, kit::kImage));
    } else if (element.Is(kit::kSource) && element.GetParent()->Is(kit::kSampler2D)) {
      // It should name a surface, but some exporters name the image.
      if (old_ids_.contains(text) && !NamesParameter(element, text)) {
        element.SetText(NewId(text, element, kit::kImage));
      }
    } else if (element.Is(kit::kIdrefArray) || element.Is(kit::kNameArray)) {
      if (element.FindAncestor(kit::kMorph)) {
        FollowWords(element, kit::kGeometry, {});
      } else if (element.Is(kit::kIdrefArray)) {
        FollowWords(element, kit::kNode, {});
      }
    }
  }

  /// A list of names should hold sids, but some exporters put ids there.
  void FollowJointNames(const FCDENode& skin) {
    const FCDENode* source = FindInputSource(skin.FindChild(kit::kJoints), "JOINT");
    FCDENode* names = source ? source->FindChild(kit::kNameArray) : nullptr;
    if (names && source->GetParent() == &skin) FollowWords(*names, kit::kNode, node_sids_);
  }

  void FollowWords(FCDENode& list, std::string_view kind,
                   const std::unordered_set<std::string_view>& except) const {
    std::string text;
    for (const std::string_view word : SplitWords(list.GetText())) {
      text.append(" ").append(except.contains(word) ? word : NewId(word, list, kind));
    }
    list.SetText(Trim(text));
  }

  FCDocument& file_;
  std::unordered_set<std::string_view> old_ids_;
  std::unordered_set<std::string_view> node_sids_;
  // By old id, scope and kind; null and empty stand for any.
  std::map<std::tuple<std::string_view, const FCDENode*, std::string_view>, const FCDENode*>
      holders_;
};

/// The parts of a file in the order of their claim to an id: a node of the scene that is shown
/// comes before a node that isn't.
std::vector<FCDENode*> PartsByClaim(const FCDENode& root) {
  const FCDENode* instance = root.FindPath("scene/instance_visual_scene");
  const std::string_view shown = instance ? instance->GetAttribute("url") : "";
  std::vector<FCDENode*> first;
  std::vector<FCDENode*> last;
  for (FCDENode& part : root.Children()) {
    (part.Is(kit::kLibraryNodes) || part.Is(kit::kLibraryVisualScenes) ? last : first)
        .push_back(&part);
    if (!part.Is(kit::kLibraryVisualScenes) || shown.empty()) continue;
    if (FCDENode* scene = part.FindChild(kit::kVisualScene, "id", shown.substr(1)))
      first.push_back(scene);
  }
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

/// An element that holds an id, and where it stands in the claim to it.
struct Claimant {
  FCDENode* element;
  std::size_t part;  // In the order of PartsByClaim.
  /// The outermost technique of a profile that holds it: what stands there has the last claim.
  const FCDENode* technique;
};

/// The elements of the file that hold an id, in the order of their claim: part by part, and within
/// a part in the order of the file, with what stands in a technique of a profile after all else.
///
/// The tree's holders are in the order of the file, so that those of one subtree follow each other;
/// the path to the last one is kept, and each next one climbs only to where its path meets that.
/// No element is climbed through twice.
std::vector<Claimant> ClaimantsInOrder(const FCDENode& root,
                                       std::span<const FUTree::IdHolder> holders) {
  const std::vector<FCDENode*> parts = PartsByClaim(root);
  std::unordered_map<const FCDENode*, std::size_t> part_numbers;
  for (std::size_t i = 0; i < parts.size(); ++i) part_numbers.emplace(parts[i], i);

  std::vector<Claimant> claimants;
  claimants.reserve(holders.size());
  std::vector<Claimant> path;  // path[i] is at depth i + 1, in the part that path[0] is.
  std::vector<FCDENode*> climbed;
  for (const auto [element, depth, hash] : holders) {
    if (depth == 0) continue;  // The root's id is nobody's.
    FCDENode* at = element;
    std::size_t at_depth = depth;
    for (; at_depth > 0 && (at_depth > path.size() || path[at_depth - 1].element != at);
         --at_depth) {
      climbed.push_back(at);
      at = at->GetParent();
    }
    path.resize(at_depth);
    for (; !climbed.empty(); climbed.pop_back()) {
      FCDENode* const step = climbed.back();
      Claimant claim = path.empty() ? Claimant{step, part_numbers.at(step), nullptr} : path.back();
      claim.element = step;
      if (path.size() == 1) {
        if (const auto scene = part_numbers.find(step); scene != part_numbers.end()) {
          claim.part = scene->second;
        }
      }
      if (!claim.technique && step->Is(kit::kTechnique) && step->FindAttribute("profile")) {
        claim.technique = step;
      }
      path.push_back(claim);
    }
    claimants.push_back(path.back());
  }

  // A stable sort by part, those in techniques after the others.
  std::vector<std::size_t> starts(2 * parts.size() + 1);
  const auto key = [&](const Claimant& claim) {
    return claim.part + (claim.technique ? parts.size() : 0);
  };
  for (const Claimant& claim : claimants) ++starts[key(claim) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<Claimant> ordered(claimants.size());
  for (const Claimant& claim : claimants) ordered[starts[key(claim)]++] = claim;
  return ordered;
}

}  // namespace

void EnterIds(FCDocument& file, FUIdTable& private_ids) {
  FUIdTable& ids = file.GetIds();
  FUTree& tree = file.GetRoot().GetTree();
  const std::vector<FUTree::IdHolder> holders = tree.TakeIdHolders();
  // Unless an id repeats, the order of the claims to plain ids changes nothing.
  if (tree.AreIdsPlain() && ids.EnterAll(holders)) return;
  const std::string_view profile = file.GetPlugin().GetTechniqueProfile();
  ids.Reserve(holders.size());
  std::vector<FCDENode*> refused;
  for (const auto [element, part, technique] : ClaimantsInOrder(file.GetRoot(), holders)) {
    if (technique && IsPluginTechnique(*technique, profile)) {
      if (const char* id = element->FindAttribute("id")) private_ids.Enter(*element, id);
      continue;
    }
    const std::string_view id = element->GetAttribute("id");
    if (id.empty() || (IsUsableId(id) && ids.Enter(*element, id))) continue;
    if (!technique || HasSchemaId(*element)) refused.push_back(element);
  }
  if (refused.empty()) return;

  Follower follower(file);
  for (const FCDENode* element : refused) {
    const std::string_view id = element->GetAttribute("id");
    if (const FCDENode* holder = ids.Find(id)) follower.Add(id, *holder);
    follower.Add(id, *element);
  }
  for (FCDENode* element : refused) ids.Assign(*element, element->GetAttribute("id"));
  follower.FollowAll();
}

}  // namespace kit
