/*
 * Keeps the tree of elements, the entities made from it and the lists of those entities in step
 * while files are loaded, merged and saved. Load reads a file into a second document, and only
 * once that has succeeded does Absorb take over its trees, entities and tables and move its
 * elements under this root. The order inside Absorb matters: ownership first, then the asset and
 * the shown scene, then the elements.
 */
#include "kit/document.h"

#include <algorithm>

#include "kit/entities/asset.h"
#include "kit/entities/camera.h"
#include "kit/entities/controller.h"
#include "kit/entities/geometry.h"
#include "kit/entities/image.h"
#include "kit/entities/instance.h"
#include "kit/entities/light.h"
#include "kit/entities/material.h"
#include "kit/entities/scene_node.h"
#include "kit/load/file_reader.h"
#include "kit/save/file_writer.h"
#include "kit/schema.h"
#include "kit/xml/ascii.h"
#include "kit/xml/collada.h"
#include "kit/xml/reader.h"

namespace {

constexpr std::string_view kShownScene = "scene/instance_visual_scene";
constexpr const char* kUnknownExtension = "the name ends in neither .dae nor .xml";

// Without a dot, rfind gives npos, which min turns into the length, so substr yields an empty
// extension instead of throwing.
bool HasKnownExtension(std::string_view path) {
  const std::string_view extension = path.substr(std::min(path.rfind('.'), path.size()));
  return kit::EqualsIgnoringCase(extension, ".dae") || kit::EqualsIgnoringCase(extension, ".xml");
}

template <class List>
void MoveAll(List& from, List& to) {
  // After the swap the source is empty, and the insert adds nothing.
  if (to.empty()) to.swap(from);
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

/// Keeps what an earlier file's asset said that the next one's would overrule.
void KeepEarlierAsset(FCDAsset& earlier, FCDAsset& next) {
  for (FCDENode& contributor : earlier.GetElement().Children(kit::kContributor)) {
    // A contributor without children is left behind, such as the blank one that Absorb adds for a
    // file without any.
    if (contributor.GetFirstNode()) kit::InsertInOrder(next.GetElement(), contributor);
  }
  if (earlier.GetUnitMeters() == next.GetUnitMeters()) return;
  // Numbers in the earlier libraries are in the earlier unit. With 0.01 before and 1 now, a
  // library that has no asset of its own gets one that says 0.01. This must run before MergeRoots,
  // which puts the next file's libraries among them.
  for (FCDENode& library : earlier.GetDocument().GetRoot().Children()) {
    if (!kit::IsLibrary(library) || library.FindChild(kit::kAsset)) continue;
    auto& asset = earlier.GetDocument().Make<FCDAsset>(kit::AddInOrder(library, kit::kAsset));
    asset.SetUnitName(earlier.GetUnitName());
    asset.SetUnitMeters(earlier.GetUnitMeters());
  }
}

/// A document has one `<scene>`, and that shows one visual scene.
void MergeScenes(FCDENode& scene, FCDENode& next) {
  // Other children of the earlier scene stay; its shown scene goes only when the next file brings
  // one.
  if (next.FindChild(kit::kInstanceVisualScene)) scene.ReleaseChildren(kit::kInstanceVisualScene);
  for (FCDENode& child : next.Children()) kit::InsertInOrder(scene, child);
}

/// Moves the parts of a file's root into the document's, and the comments around it likewise.
void MergeRoots(FCDENode& root, FCDENode& next) {
  for (const FCDENode::Attribute& attribute : next.GetAttributes()) {
    if (!root.FindAttribute(*attribute.name)) root.SetAttribute(*attribute.name, attribute.value);
  }
  FCDENode& top = *root.GetParent();
  while (FCDENode* comment = next.GetParent()->GetFirstNode()) {
    if (comment == &next) break;
    top.Insert(*comment, root.GetPreviousNode());
  }
  while (FCDENode* comment = next.GetNextNode()) top.Append(*comment);

  FCDENode* scene = root.FindChild(kit::kScene);
  // The last one moved, so that the next needs no search for its place.
  FCDENode* library = nullptr;
  std::vector<FCDENode*> comments;  // They stay in front of the part that follows them.
  while (FCDENode* part = next.GetFirstNode()) {
    part->Remove();
    if (part->GetKind() != FCDENode::Kind::kElement) {
      comments.push_back(part);
    } else if (scene && part->Is(kit::kScene)) {
      MergeScenes(*scene, *part);
    } else {
      const bool is_library = kit::IsLibrary(*part);
      // Only the first library has its place looked up; later ones line up behind it in the file's
      // order.
      if (is_library && library) {
        root.Insert(*part, library);
      } else {
        kit::InsertInOrder(root, *part);
      }
      if (is_library) library = part;
      for (FCDENode* comment : std::exchange(comments, {})) {
        // The previous node is asked for anew each time, so comments A and B before part P end up
        // as A, B, P and not B, A, P.
        root.Insert(*comment, part->GetPreviousNode());
      }
    }
  }
  for (FCDENode* comment : comments) root.Append(*comment);
}

}  // namespace

FCDocument::FCDocument(FCPExtraTechnique& plugin) : plugin_(plugin) {
  root_ = &AddTree().NewNode({}).AddChild(kit::kCollada);
  root_->SetAttribute("xmlns", kit::kNamespace).SetAttribute("version", kit::kVersion);
  asset_ = &Make<FCDAsset>(root_->AddChild(kit::kAsset));
}

FCDocument::FCDocument(std::string_view path, FCDocument& home)
    : plugin_(home.plugin_), ids_(&home.ids_) {
  FUInputFile file(path);
  // Far beyond what sharing a list among a few readers comes to.
  allowance_ = file.GetSize() * 32 + (std::size_t{1} << 24);
  root_ = &kit::TakeRoot(kit::ReadXml(file, AddTree()));
  asset_ = &Make<FCDAsset>(kit::RequireChild(*root_, kit::kAsset));
  kit::ReadEntities(*this);
  // Has to follow ReadEntities, which makes the scene node that the element leads to.
  if (const FCDENode* instance = root_->FindPath(kShownScene)) {
    shown_scene_ = EntityOf<FCDSceneNode>(ids_.Resolve(instance->GetAttribute("url")));
  }
}

FCDocument::~FCDocument() = default;

bool FCDocument::Load(std::string_view path) {
  failure_.clear();
  if (!HasKnownExtension(path)) {
    failure_ = kUnknownExtension;
    return false;
  }
  // The file becomes a document of its own first, so that a failure leaves this one alone.
  std::unique_ptr<FCDocument> file;
  try {
    file.reset(new FCDocument(path, *this));
  } catch (const std::exception& error) {
    failure_ = error.what();
    return false;
  }
  Absorb(*file);
  return true;
}

bool FCDocument::Save(std::string_view path) {
  failure_.clear();
  if (!HasKnownExtension(path)) {
    failure_ = kUnknownExtension;
    return false;
  }
  try {
    FUOutputFile file(path);
    kit::WriteDocument(*this, file);
    file.Commit();
    return true;
  } catch (const std::exception& error) {
    failure_ = error.what();
    return false;
  }
}

void FCDocument::NoteNodeRelease() {
  // Sought once the node is gone, a sid of it could find the node of another rig.
  for (FCDControllerInstance* instance : std::exchange(unlisted_joints_, {})) instance->GetJoints();
  // Counted last, so that the lists made just above carry the old count and can tell that a node
  // has gone since.
  ++node_releases_;
}

void FCDocument::Absorb(FCDocument& file) {
  // Comes first, so that the contributor made below is owned by this document and not by the one
  // about to end.
  for (const auto& tree : file.trees_) tree->SetDocument(*this);
  // Entities lie in the memory of their trees, so both change hands. Make takes its memory from
  // the file's tree from now on.
  MoveAll(file.trees_, trees_);
  MoveAll(file.objects_, objects_);
  MoveAll(file.carriers_, carriers_);
  // The keys are addresses of entities, which stay where they are when their tree changes owner,
  // so they remain valid.
  plugin_objects_.merge(file.plugin_objects_);
  symbol_indices_.merge(file.symbol_indices_);
  joint_lists_.merge(file.joint_lists_);
  MoveAll(file.unlisted_joints_, unlisted_joints_);
  ids_.Absorb(file.ids_);
  node_sids_.Absorb(file.node_sids_);
  animations_.Absorb(file.animations_);

  // Drops earlier tops that were released or now hang below something other than a library.
  // Release is asked first, so that a released element's parent isn't followed.
  std::erase_if(libraries_.visual_scenes, [](const FCDSceneNode* top) {
    return top->IsReleased() || !kit::IsLibrary(*top->GetElement().GetParent());
  });
  MoveAll(file.libraries_.images, libraries_.images);
  MoveAll(file.libraries_.geometries, libraries_.geometries);
  MoveAll(file.libraries_.controllers, libraries_.controllers);
  MoveAll(file.libraries_.lights, libraries_.lights);
  MoveAll(file.libraries_.cameras, libraries_.cameras);
  MoveAll(file.libraries_.materials, libraries_.materials);
  MoveAll(file.libraries_.visual_scenes, libraries_.visual_scenes);

  if (!file.asset_->GetFirstContributor()) file.asset_->AddContributor();
  // The first load just drops the asset that the constructor made; from the second on, the earlier
  // asset's contributors and unit are carried over.
  if (std::exchange(asset_is_loaded_, true)) KeepEarlierAsset(*asset_, *file.asset_);
  // The old element leaves before MergeRoots brings the new one, or the root would hold two.
  std::exchange(asset_, file.asset_)->GetElement().Release();
  // The same condition as in MergeScenes, so that pointer and element change together.
  if (file.root_->FindPath(kShownScene)) shown_scene_ = file.shown_scene_;
  MergeRoots(*root_, *file.root_);
  // The merge may have added libraries behind the ones noted here as last.
  last_libraries_.clear();
}

FCDSceneNode* FCDocument::GetInstancedScene() const {
  const bool is_scene = shown_scene_ && shown_scene_->GetElement().Is(kit::kVisualScene);
  return is_scene && !shown_scene_->IsReleased() ? shown_scene_ : nullptr;
}

template <class Entity>
Entity& FCDocument::AddEntity(std::vector<Entity*>& list, std::string_view library,
                              std::string_view name) {
  return *list.emplace_back(&Make<Entity>(kit::AddInOrder(RequireLibrary(library), name)));
}

FCDImage& FCDocument::AddImage() {
  FCDImage& image = AddEntity(libraries_.images, kit::kLibraryImages, kit::kImage);
  image.SetFilename({});
  return image;
}

FCDGeometry& FCDocument::AddGeometry() {
  // Doesn't use AddEntity, since the mesh has to be there before the entity is made.
  FCDENode& element = kit::AddInOrder(RequireLibrary(kit::kLibraryGeometries), kit::kGeometry);
  element.AddChild(kit::kMesh);
  return *libraries_.geometries.emplace_back(&Make<FCDGeometry>(element));
}

FCDController& FCDocument::AddController() {
  return AddEntity(libraries_.controllers, kit::kLibraryControllers, kit::kController);
}

FCDLight& FCDocument::AddLight() {
  FCDLight& light = AddEntity(libraries_.lights, kit::kLibraryLights, kit::kLight);
  light.SetType(FCDLight::Type::kPoint);
  return light;
}

FCDCamera& FCDocument::AddCamera() {
  FCDCamera& camera = AddEntity(libraries_.cameras, kit::kLibraryCameras, kit::kCamera);
  // Writes the defaults out, among them a vertical extent of 60.
  camera.Store();
  return camera;
}

FCDMaterial& FCDocument::AddMaterial() {
  return AddEntity(libraries_.materials, kit::kLibraryMaterials, kit::kMaterial);
}

FCDSceneNode& FCDocument::AddVisualScene() {
  FCDSceneNode& scene =
      AddEntity(libraries_.visual_scenes, kit::kLibraryVisualScenes, kit::kVisualScene);
  if (!GetInstancedScene()) shown_scene_ = &scene;
  return scene;
}

FCDENode& FCDocument::RequireLibrary(std::string_view name) {
  if (const auto known = last_libraries_.find(name); known != last_libraries_.end()) {
    return *known->second;
  }
  FCDENode* last = nullptr;
  for (FCDENode& library : root_->Children(name)) last = &library;
  if (!last) {
    last = &kit::AddInOrder(*root_, name);
    // The scenes come last, as is the custom: they use what the other libraries hold.
    FCDENode* scenes = root_->FindChild(kit::kLibraryVisualScenes);
    if (scenes) root_->Insert(*last, scenes->GetPreviousNode());
  }
  // The key is only a view, so it is the element's own name; the caller's text may end sooner.
  return *(last_libraries_[last->GetName()] = last);
}

void FCDocument::KeepPluginObject(const FCDExtensible& carrier,
                                  std::unique_ptr<FUTrackable> object) {
  if (object) {
    plugin_objects_.insert_or_assign(&carrier, std::move(object));
  } else {
    // The object ends once the table is whole again.
    const auto gone = plugin_objects_.extract(&carrier);
  }
}

void FCDocument::Spend(std::size_t values) {
  if (!allowance_) return;
  // Compared before subtracting, as the unsigned rest would wrap around. A file of size 1000
  // starts with 32000 + 16777216 = 16809216.
  if (values > *allowance_) throw FUError("the file asks for too much");
  *allowance_ -= values;
}

void FCDocument::SpendOnSearch(const FCDENode& element) {
  if (!allowance_) return;
  for (const FCDENode* at = &element; at; at = at->NextIn(&element)) {
    // An element with 80 characters of text and three empty children costs 10 + 3 = 13. Paying
    // child by child stops the walk itself once the allowance is gone.
    Spend(std::string_view(at->GetText()).size() / 8);
    for (const FCDENode* node = at->GetFirstNode(); node; node = node->GetNextNode()) Spend(1);
  }
}

FUTree& FCDocument::AddTree() { return *trees_.emplace_back(std::make_unique<FUTree>(*this)); }
