// The bases of the kit's entities. An entity interprets one element of the document's tree, and
// lives as long as the document.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "kit/matrix.h"
#include "kit/plugin.h"
#include "kit/xml/element.h"

class FCDEntity;

/// What the kit hands out. dynamic_cast tells the kinds apart.
class FUObject {
 public:
  FUObject() = default;
  FUObject(const FUObject&) = delete;
  FUObject& operator=(const FUObject&) = delete;
  virtual ~FUObject() = default;
};

class FCDObject : public FUObject {
 public:
  explicit FCDObject(FCDENode& element) : element_(element) { element.SetEntity(this); }

  FCDENode& GetElement() const { return element_; }
  FCDocument& GetDocument() const { return element_.GetDocument(); }
  /// Whether it has been deleted from the document. It stays safe to use, and is no longer saved.
  bool IsReleased() const { return element_.Has(FCDENode::kReleased); }

  /// The `name` attribute, which is kept as it is given; empty when there is none.
  const char* GetName() const { return element_.GetAttribute("name"); }
  void SetName(std::string_view name) { element_.SetOptionalAttribute("name", name); }

  /// Brings the element up to date and into valid form, just before a save.
  virtual void PrepareToSave() {}
  /// This object as an entry of a library or a node, or null. It tells that kind apart cheaply,
  /// since references are followed to it often.
  virtual FCDEntity* AsEntity() { return nullptr; }

  /// Whether the document may leave an object of the class to its tree's memory alone, without
  /// listing it to be prepared and destroyed: it prepares nothing, and its members own nothing.
  /// Classes derived from one that says so must keep to that too. A large scene has many.
  static constexpr bool kLeftToTree = false;

 private:
  FCDENode& element_;
};

/// The entity of an element that may be null; null unless it is an `Entity`.
template <class Entity>
Entity* EntityOf(const FCDENode* element) {
  FCDObject* object = element ? element->GetEntity() : nullptr;
  if (!object) return nullptr;
  // A search of the class tree costs far more than comparing one class.
  if constexpr (std::is_final_v<Entity>) {
    return typeid(*object) == typeid(Entity) ? static_cast<Entity*>(object) : nullptr;
  } else if constexpr (std::is_same_v<Entity, FCDEntity>) {
    return object->AsEntity();
  } else {
    return dynamic_cast<Entity*>(object);
  }
}

class FCDObjectWithId : public FCDObject {
 public:
  using FCDObject::FCDObject;

  /// An object that has no id is given one. The text lasts as long as the document.
  const char* GetDaeId();
  /// The id is cleaned to a valid one and made unique in the document. It is for a new object:
  /// references to an earlier id don't follow.
  void SetDaeId(std::string_view id);
};

/// An entry of one of the document's libraries, or a node.
class FCDEntity : public FCDObjectWithId {
 public:
  using FCDObjectWithId::FCDObjectWithId;
  FCDEntity* AsEntity() final { return this; }
};

/// An entity that can carry a technique of the document's plug-in.
class FCDExtensible {
 public:
  virtual std::string_view GetKitClassName() const = 0;

  /// The entity itself.
  virtual const FCDObject& GetCarrier() const = 0;

  /// The object that stands in for the technique, or null.
  FUTrackable* GetPluginObject() const { return plugin_object_; }
  /// The document owns the object, so that the entity needs no destructor.
  void SetPluginObject(std::unique_ptr<FUTrackable> object);

 protected:
  ~FCDExtensible() = default;

 private:
  FUTrackable* plugin_object_ = nullptr;
};
