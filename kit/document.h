#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/animation/animation_library.h"
#include "kit/entity.h"
#include "kit/id_table.h"
#include "kit/xml/tree.h"

class FCDAsset;
class FCDCamera;
class FCDController;
class FCDControllerInstance;
class FCDGeometry;
class FCDImage;
class FCDLight;
class FCDMaterial;
class FCDSceneNode;

/// A COLLADA document: a tree of elements, and the entities that interpret it.
class FCDocument final : public FUObject {
 public:
  /// The entities of each library, in the order they were read or added.
  struct Libraries {
    std::vector<FCDImage*> images;  ///< Those inside effects too.
    std::vector<FCDGeometry*> geometries;
    std::vector<FCDController*> controllers;
    std::vector<FCDLight*> lights;
    std::vector<FCDCamera*> cameras;
    std::vector<FCDMaterial*> materials;
    std::vector<FCDSceneNode*> visual_scenes;  ///< And the top nodes of `<library_nodes>`.
  };

  /// An empty document, whose asset has no contributor. `plugin` must outlive it.
  explicit FCDocument(FCPExtraTechnique& plugin);
  ~FCDocument() override;

  /// Adds the content of a ".dae" or ".xml" file, turned to Y up. The file's asset and instanced
  /// scene take the place of the document's. On failure the document is as it was.
  bool Load(std::string_view path);
  /// On failure a file that was at `path` is as it was.
  bool Save(std::string_view path);
  /// Why the last Load or Save failed, such as "the elements nest too deep"; empty when it didn't.
  const std::string& GetFailure() const { return failure_; }

  /// A load brings a new asset; the earlier one stays safe to use.
  FCDAsset& GetAsset() const { return *asset_; }
  const Libraries& GetLibraries() const { return libraries_; }
  /// The visual scene that the document shows, or null.
  FCDSceneNode* GetInstancedScene() const;
  /// The entity with that id; null unless there is one, it is an `Entity` and it isn't released.
  template <class Entity>
  Entity* Find(std::string_view id) const {
    Entity* entity = EntityOf<Entity>(ids_.Find(id));
    return entity && !entity->IsReleased() ? entity : nullptr;
  }

  // Each adds an entity that has no id yet.
  FCDImage& AddImage();
  /// With an empty mesh.
  FCDGeometry& AddGeometry();
  /// To be made a skin or a morph.
  FCDController& AddController();
  FCDLight& AddLight();
  FCDCamera& AddCamera();
  /// Without an effect.
  FCDMaterial& AddMaterial();
  /// It becomes the instanced one when the document has none.
  FCDSceneNode& AddVisualScene();

  FCDAnimationLibrary& GetAnimations() { return animations_; }
  /// Counts the nodes that have been released, so that a list of nodes can tell that it may hold
  /// some that are gone.
  std::size_t GetNodeReleases() const { return node_releases_; }
  /// To be called just before a node is released. The skin instances whose joints are yet to be
  /// listed list them first, while the node can still be found by its sid.
  void NoteNodeRelease();

  /// The joints that an instance of a skin lists, once it has listed them, and the count of
  /// releases that the list was last brought up to date with.
  struct JointList {
    std::optional<std::vector<FCDSceneNode*>> nodes;
    std::size_t releases_seen = 0;
  };
  JointList& GetJointList(const FCDControllerInstance& instance) { return joint_lists_[&instance]; }
  /// Has the instance list its joints before the next node is released, unless it has by then.
  void AwaitJoints(FCDControllerInstance& instance) { unlisted_joints_.push_back(&instance); }
  /// A place for whatever the program wants to end together with the document.
  std::unique_ptr<FUTrackable>& GetUserData() { return user_data_; }

  // For the kit's own use.

  FCDENode& GetRoot() const { return *root_; }
  FCPExtraTechnique& GetPlugin() const { return plugin_; }
  FUIdTable& GetIds() { return ids_; }
  FUSidTable& GetNodeSids() { return node_sids_; }
  FUSuffixes& GetTransformSids() { return transform_sids_; }
  Libraries& EditLibraries() { return libraries_; }
  struct Destroy {
    void operator()(FCDObject* object) const { object->~FCDObject(); }
  };
  /// Entities lie in the memory of a tree, like their elements.
  using Objects = std::deque<std::unique_ptr<FCDObject, Destroy>>;
  const Objects& GetObjects() const { return objects_; }
  /// The entities that can carry a technique of the plug-in, in the order they were made. There is
  /// one for each node of a large scene: blocks of them, so that growing copies none.
  using Carriers = std::deque<FCDExtensible*>;
  const Carriers& GetCarriers() const { return carriers_; }
  /// The first binding of each symbol in an instance, from when the program first binds one there.
  /// Few instances need one.
  using Symbols = std::unordered_map<std::string_view, FCDENode*>;
  std::unordered_map<const FCDObject*, Symbols>& GetSymbolIndices() { return symbol_indices_; }
  /// Owns the object of a carrier in place of the one before. Null ends that one.
  void KeepPluginObject(const FCDExtensible& carrier, std::unique_ptr<FUTrackable> object);
  /// The last library of that name, made when there is none.
  FCDENode& RequireLibrary(std::string_view name);
  /// Makes an entity that the document owns.
  template <class Object, class... Arguments>
  Object& Make(Arguments&&... arguments) {
    static_assert(!Object::kLeftToTree ||
                  std::is_same_v<decltype(&Object::PrepareToSave), void (FCDObject::*)()>);
    Object& made = trees_.back()->New<Object>(std::forward<Arguments>(arguments)...);
    if constexpr (!Object::kLeftToTree) objects_.emplace_back(&made);
    if constexpr (std::is_base_of_v<FCDExtensible, Object>) {
      carriers_.push_back(&made);
    }
    return made;
  }
  /// Accounts for values that a load copies out of the file's lists. Any number of references can
  /// share one list, so without a limit a small file could ask for any amount of memory or time.
  void Spend(std::size_t values);
  /// Likewise for a search in an element that any number of references can lead to.
  void SpendOnSearch(const FCDENode& element);

 private:
  /// A document of a file's content, with ids that `home` doesn't have. Throws FUError.
  FCDocument(std::string_view path, FCDocument& home);

  FUTree& AddTree();
  void Absorb(FCDocument& file);
  template <class Entity>
  Entity& AddEntity(std::vector<Entity*>& list, std::string_view library, std::string_view name);

  FCPExtraTechnique& plugin_;
  std::vector<std::unique_ptr<FUTree>> trees_;  // The document's own, and one for each load.
  FCDENode* root_ = nullptr;
  std::unordered_map<std::string_view, FCDENode*> last_libraries_;  // Those asked for so far.
  FUIdTable ids_;
  FUSidTable node_sids_;
  FUSuffixes transform_sids_;
  Objects objects_;
  Carriers carriers_;
  std::unordered_map<const FCDExtensible*, std::unique_ptr<FUTrackable>> plugin_objects_;
  std::unordered_map<const FCDObject*, Symbols> symbol_indices_;
  FCDAsset* asset_ = nullptr;
  bool asset_is_loaded_ = false;
  FCDSceneNode* shown_scene_ = nullptr;
  Libraries libraries_;
  FCDAnimationLibrary animations_;
  std::size_t node_releases_ = 0;
  // Kept here, as instances are left to their trees, which run no destructors.
  std::unordered_map<const FCDControllerInstance*, JointList> joint_lists_;
  std::vector<FCDControllerInstance*> unlisted_joints_;
  std::optional<std::size_t> allowance_;  // Only a file that is being read has one.
  std::string failure_;
  std::unique_ptr<FUTrackable> user_data_;
};
