/*
 * Ranks element names per parent from compact text tables, and uses the ranks to put children
 * where the schema wants them. RequireChild falls back on AddInOrder, which makes a node for
 * InsertInOrder, and that asks RanksWithin for the parent's ranks. The other functions look after
 * the kit's own technique in an element's extras, which they locate through FindTechnique, and the
 * values that move out of it.
 */
#include "kit/schema.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/document.h"
#include "kit/id_table.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"
#include "kit/xml/tree.h"

namespace kit {
namespace {

constexpr std::string_view kTransformGroup = "@transform";

struct Order {
  std::string_view parents;
  /// In order, between the `<asset>` that is first everywhere and the `<extra>` that is last. Names
  /// joined by "|" may mix. A child that isn't listed ranks as "*" does, and kTransformGroup stands
  /// for every transform.
  std::string_view children;
};

constexpr Order kOrders[] = {
    {"COLLADA", "* scene"},
    {"scene", "instance_physics_scene instance_visual_scene"},
    {"asset", "contributor created keywords modified revision subject title unit up_axis"},
    {"contributor", "author authoring_tool comments copyright source_data"},
    {"animation", "source sampler channel animation"},
    {"source", "* technique_common technique"},
    {"mesh", "source vertices *"},
    {"lines linestrips polygons polylist triangles trifans tristrips vertex_weights",
     "input vcount *"},
    {"skin morph", "bind_shape_matrix source joints|targets vertex_weights"},
    {"node visual_scene",
     "@transform instance_camera instance_controller "
     "instance_geometry instance_light instance_node node evaluate_scene"},
    {"instance_controller", "skeleton bind_material"},
    {"bind_material light optics", "param technique_common technique"},
    {"instance_material", "bind bind_vertex_input"},
    {"camera", "optics imager"},
    {"perspective orthographic", "xfov|xmag yfov|ymag aspect_ratio znear zfar"},
    {"point spot ambient directional",
     "color constant_attenuation linear_attenuation quadratic_attenuation falloff_angle "
     "falloff_exponent"},
    {"profile_COMMON", "image|newparam technique"},
    {"constant lambert phong blinn",
     "emission ambient diffuse specular shininess reflective reflectivity transparent "
     "transparency index_of_refraction"},
};

using Ranks = std::map<std::string_view, int>;

// Each group takes the next rank, and names joined by a bar share one. "source vertices *" gives
// asset 0, source 1, vertices 2, "*" 3 and extra 5; the gap before extra is harmless, since ranks
// are only compared.
Ranks ReadRanks(std::string_view children) {
  Ranks ranks{{kAsset, 0}};
  int rank = 0;
  for (std::string_view group : SplitWords(children)) {
    ++rank;
    if (group == kTransformGroup) {
      for (const TransformKind& transform : kTransforms) ranks[transform.name] = rank;
      continue;
    }
    // At the last name `bar` is npos, and npos + 1 wraps to 0, so the final remove_prefix takes
    // nothing off before the loop ends.
    for (std::size_t bar = 0; bar != group.npos; group.remove_prefix(bar + 1)) {
      bar = group.find('|');
      ranks[group.substr(0, bar)] = rank;
    }
  }
  // A "*" that was listed keeps its rank: "* scene" leaves unlisted names at 1, ahead of scene at
  // 2.
  ranks.try_emplace("*", rank + 1);
  ranks[kExtra] = rank + 2;
  return ranks;
}

// A parent without an order of its own gets the "*" entry, read from no groups: asset 0, other
// names 1, extra 2. The table is built once and then stays unchanged, so the references handed out
// remain valid.
const Ranks& RanksWithin(std::string_view parent) {
  static const auto table = [] {
    std::map<std::string_view, Ranks> by_parent{{"*", ReadRanks({})}};
    for (const Order& order : kOrders) {
      for (const auto name : SplitWords(order.parents)) by_parent[name] = ReadRanks(order.children);
    }
    return by_parent;
  }();
  const auto found = table.find(parent);
  return found == table.end() ? table.at("*") : found->second;
}

}  // namespace

FCDENode& InsertInOrder(FCDENode& parent, FCDENode& child) {
  const Ranks& ranks = RanksWithin(parent.GetName());
  const auto rank_of = [&](const FCDENode& element) {
    const auto found = ranks.find(element.GetName());
    return found == ranks.end() ? ranks.at("*") : found->second;
  };
  // Detached first, so that a child already in this parent isn't met as its own predecessor below.
  child.Remove();
  const int rank = rank_of(child);
  FCDENode* previous = parent.GetLastNode();
  // Searches from the back for the last element that ranks no higher. Equal ranks therefore keep
  // their order of arrival: in a mesh, a new source passes extra, triangles and vertices and lands
  // behind the last source. Nodes that aren't elements are passed over, and with no such element
  // the child goes to the front.
  while (previous &&
         (previous->GetKind() != FCDENode::Kind::kElement || rank_of(*previous) > rank)) {
    previous = previous->GetPreviousNode();
  }
  return parent.Insert(child, previous);
}

FCDENode& AddInOrder(FCDENode& parent, std::string_view name) {
  return InsertInOrder(parent, parent.GetTree().NewNode(name));
}

FCDENode& RequireChild(FCDENode& parent, std::string_view name) {
  FCDENode* child = parent.FindChild(name);
  return child ? *child : AddInOrder(parent, name);
}

FCDENode* FindTechnique(const FCDENode& element, std::string_view profile) {
  FCDENode* first = nullptr;
  for (const FCDENode& extra : element.Children(kit::kExtra)) {
    FCDENode* technique = extra.FindChild(kit::kTechnique, "profile", profile);
    if (technique && extra.HasAttribute("type", profile)) return technique;
    // Only a fallback: a later extra whose type is the profile still wins.
    if (!first) first = technique;
  }
  return first;
}

FCDENode* FindSpare(const FCDENode& element, std::string_view name) {
  const FCDENode* spares = FindTechnique(element, kSpareProfile);
  return spares ? spares->FindChild(name) : nullptr;
}

FCDENode& RequireSpares(FCDENode& element) {
  if (FCDENode* spares = FindTechnique(element, kSpareProfile)) return *spares;
  // A texture has room for one extra only.
  FCDENode& extra = element.Is(kit::kTexture) ? RequireChild(element, kit::kExtra)
                                              : element.AddChild(kit::kExtra);
  // The extra gets no type here, so FindTechnique reaches this technique through its fallback.
  return extra.AddChild(kit::kTechnique).SetAttribute("profile", kSpareProfile);
}

void TidySpares(FCDENode& element) {
  FCDENode* spares = FindTechnique(element, kSpareProfile);
  if (!spares || spares->GetFirstNode()) return;
  // Fetched while the technique is still attached. The extra goes too, unless it holds another
  // technique.
  FCDENode& extra = *spares->GetParent();
  spares->Release();
  if (!extra.FindChild(kit::kTechnique)) extra.Release();
}

void KeepOnlyValue(FCDENode& value, std::span<const float> numbers) {
  const std::vector<float> kept(numbers.begin(), numbers.end());  // They may be the value's own.
  value.GetDocument().GetIds().Forget(value);
  const std::string_view given_sid = value.GetAttribute("sid");
  const std::string sid = given_sid.empty() ? "" : CleanSid(given_sid);
  // The names are copied because removing attributes would change the list being walked.
  std::vector<std::string> names;
  for (const FCDENode::Attribute& attribute : value.GetAttributes()) {
    names.emplace_back(*attribute.name);
  }
  for (const std::string& name : names) value.RemoveAttribute(name);
  value.ReleaseChildren();
  value.SetFloats(kept);
  if (!sid.empty()) value.SetAttribute("sid", sid);
}

}  // namespace kit
