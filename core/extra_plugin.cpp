/*
 * Reads a technique into an extra object picked by the carrier's kit class, and has that object
 * write itself back on a save. When ids change, FollowIds walks the technique and rewrites what
 * refers to them: the attributes in kReferences, and the target lists of a morph, which hold ids
 * as text.
 */
#include "core/extra_plugin.h"

#include <string>
#include <unordered_set>

#include "core/extra_object.h"
#include "core/text.h"
#include "kit/entity.h"

bool WriteExtrasFlag = true;

namespace {

/// An attribute that holds an id of the document, as "#id" or at the head of a property path.
struct Reference {
  std::string_view element;
  std::string_view attribute;
  std::string_view kinds;  // The elements that it can mean, should ids have been repeated.
  bool is_path = false;
};

constexpr Reference kReferences[] = {
    {"mapping", "image", "image"},
    {"value", "source", "node material controller"},
    {"value", "morph_target", "geometry"},
    {"master", "target", "node material", true},
    {"link", "controller", "node material", true},
    {"target_node", "node", "node"},
    {"driver", "target", "node"},
    {"dform", "base", "node"},
    {"dform", "zone", "node"},
    {"instance_geometry", "url", "geometry"},
    {"instance_controller", "url", "controller"},
    {"instance_material", "target", "material"},
    {"joint_weld", "weld", "node"},
    {"joint_weld", "target", "node"},
    {"poser_ik_chain", "goal", "node"},
    {"poser_ik_link", "target", "node"},
};

void FollowAttribute(FCDENode& element, const Reference& reference,
                     const FCPExtraTechnique::IdMapping& new_id) {
  // With new_id turning box into box2, "#box/properties/width" gives start 1 and id "box", and
  // becomes "#box2/properties/width"; the hash and the rest of the path stay.
  std::string text = element.GetAttribute(reference.attribute);
  std::string_view id = WithoutHash(text);
  const std::size_t start = text.size() - id.size();
  if (reference.is_path) {
    const std::size_t middle = id.find(kPropertyPathMiddle);  // The id may hold a slash itself.
    // Without the middle, the id ends at the first slash after its first character, or takes the
    // whole text if there is none.
    id = id.substr(0, middle != id.npos ? middle : id.find('/', 1));
  }
  // An attribute that is empty or a bare hash refers to nothing.
  if (id.empty()) return;
  // The answer is copied first, since id views text and the answer may view the same characters.
  text.replace(start, id.size(), std::string(new_id(id, reference.kinds)));
  element.SetAttribute(reference.attribute, text);
}

/// Of a morph's lists only the targets are ids of the document; the others stay within the element.
void FollowSparseTargets(FCDENode& morph_extra, const FCPExtraTechnique::IdMapping& new_id) {
  const FCDENode* inputs = morph_extra.FindChild("sparse_targets");
  if (!inputs) return;
  std::unordered_set<std::string_view> lists;
  // An input whose source is "#t" selects the source element whose id is "t".
  for (const FCDENode& input : inputs->Children()) {
    if (input.HasAttribute("semantic", "MORPH_TARGET")) {
      lists.insert(WithoutHash(input.GetAttribute("source")));
    }
  }
  for (const FCDENode& source : morph_extra.Children()) {
    FCDENode* list = source.FindChild("IDREF_array");
    if (!list || !lists.contains(source.GetAttribute("id"))) continue;
    TArray<std::string> ids;
    SplitOnWhitespace(list->GetText(), ids);
    std::string text;
    for (const std::string& id : ids) text.append(" ").append(new_id(id, "geometry"));
    list->SetText(text);
  }
}

}  // namespace

std::unique_ptr<FUTrackable> TExtraPlugin::ReadTechnique(FCDENode& technique,
                                                         FCDExtensible& carrier) {
  TExtraObject* object = CreateExtraObjectFor(carrier.GetKitClassName());
  if (!object) return nullptr;
  // The trackable holds the object before ReadExtra runs, so it is released if reading throws.
  auto trackable = std::make_unique<TExtraObjectTrackable>(object);
  object->ReadExtra(&technique);
  return trackable;
}

void TExtraPlugin::WriteTechnique(FCDENode& technique, FUTrackable& object) {
  const auto* trackable = dynamic_cast<TExtraObjectTrackable*>(&object);
  if (WriteExtrasFlag && trackable && trackable->GetExtraObject()) {
    trackable->GetExtraObject()->WriteExtra(&technique);
  }
}

void TExtraPlugin::FollowIds(FCDENode& technique, const IdMapping& new_id) {
  for (FCDENode& element : technique.Subtree()) {
    if (element.Is("morph_extra")) FollowSparseTargets(element, new_id);
    for (const Reference& reference : kReferences) {
      // The search goes on after a match: an element such as joint_weld has a row for each of its
      // two attributes.
      if (EqualsIgnoringCase(element.GetName(), reference.element)) {
        FollowAttribute(element, reference, new_id);
      }
    }
  }
}
