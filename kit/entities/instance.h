#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kit/entity.h"

class FCDGeometrySource;
class FCDMaterial;
class FCDSceneNode;

/// An instance of a camera, a light or a node, and the base of the other instances.
class FCDEntityInstance : public FCDObject {
 public:
  static constexpr bool kLeftToTree = true;

  enum class Type { kCamera, kController, kGeometry, kLight, kNode };

  static bool IsInstance(const FCDENode& element);
  /// The type of instance that the element's name tells; none when it isn't an instance.
  static std::optional<Type> FindType(const FCDENode& element);
  static std::string_view NameOf(Type type);
  /// Makes the entity of the right class for an instance's element.
  static FCDEntityInstance& Read(FCDENode& element);
  /// The same for an element whose type has been told already.
  static FCDEntityInstance& Read(FCDENode& element, Type type);

  explicit FCDEntityInstance(FCDENode& element) : FCDObject(element) {}

  /// The element's name tells it, so that the many instances of a large scene take less memory;
  /// the classes of their own tell the instances of geometries and controllers at once.
  virtual Type GetType() const;
  /// The reference to the entity, as the file gives it; empty when there is none.
  const char* GetUrl() const { return GetElement().GetAttribute("url"); }
  /// Null when the reference leads nowhere, to another file or to something released. A file may
  /// name an entity of the wrong kind.
  FCDEntity* GetEntity() const;
  /// An instance of nothing isn't saved. An entity of another document counts as nothing.
  void SetEntity(FCDEntity* entity);
};

/// One `<instance_material>`. It is a handle.
class FCDMaterialInstance {
 public:
  explicit FCDMaterialInstance(FCDENode& element) : element_(&element) {}

  const char* GetSymbol() const { return element_->GetAttribute("symbol"); }
  /// The reference to the material, as the file gives it; empty when there is none.
  const char* GetTarget() const { return element_->GetAttribute("target"); }
  /// Null when it isn't in the document.
  FCDMaterial* GetMaterial() const;
  /// Says that the textures' coordinates called `semantic` are those of `source`.
  void BindCoordinates(std::string_view semantic, FCDGeometrySource& source);

 private:
  FCDENode* element_;
};

/// The bindings of an instance in their order, as a range of handles.
class FCDMaterialInstances {
 public:
  explicit FCDMaterialInstances(const FCDENode* common);
  FCDMaterialInstances begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return at_ == nullptr; }
  FCDMaterialInstance operator*() const { return FCDMaterialInstance(*at_); }
  FCDMaterialInstances& operator++() {
    ++at_;
    return *this;
  }

 private:
  FCDENode::ChildRange at_;
};

class FCDGeometryInstance : public FCDEntityInstance {
 public:
  using FCDEntityInstance::FCDEntityInstance;
  Type GetType() const override { return Type::kGeometry; }

  FCDMaterialInstances GetMaterialInstances() const;
  /// Adds a binding of the symbol to `material`. Null when the symbol is bound already, to whatever
  /// the file named, since a reader would find only the first binding.
  std::optional<FCDMaterialInstance> AddMaterialInstance(std::string_view symbol,
                                                         FCDMaterial& material);
};

class FCDControllerInstance final : public FCDGeometryInstance {
 public:
  using FCDGeometryInstance::FCDGeometryInstance;
  Type GetType() const override { return Type::kController; }

  /// Also makes the node a joint. A node that is a root already is listed again.
  void AddSkeletonRoot(FCDSceneNode& root);
  /// Removes the first listing of the node, if there is one.
  void RemoveSkeletonRoot(const FCDSceneNode& root);
  /// The nodes of the skin's joints in the skin's order, as they were found when first asked for
  /// or before the next node was deleted, whichever came first, and without the nodes deleted
  /// since: once all are, it is empty. The joints aren't sought again for a deletion, for past the
  /// skeleton their sids would name another rig's nodes.
  const std::vector<FCDSceneNode*>& GetJoints();
  /// Has the joints sought again when they are next asked for, after the skin or its skeleton
  /// changed.
  void ForgetJoints();

 private:
  /// The nodes of the skin's joints in the skin's order, without those that can't be found. A joint
  /// is sought by sid under the skeleton roots, in the instance's scene and anywhere, then by id.
  /// When none is found the list holds the instanced visual scene, if there is one.
  std::vector<FCDSceneNode*> FindJoints() const;
};
