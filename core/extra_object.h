// The host's own data, which COLLADA has no element for, travels in one technique per kit entity.
// In memory an extra object stands in for that technique.
#pragma once

#include <cio/base.h>

#include <string_view>

#include "core/batch.h"
#include "core/ref_counted_item.h"
#include "kit/plugin.h"

class FCDExtensible;

/// What stands between the owner's id and the sid in the path of a property.
inline constexpr std::string_view kPropertyPathMiddle = "/properties/";

class TExtraObject : public TRefCountedItem {
 public:
  /// Appends the object's elements to the technique.
  virtual void WriteExtra(FCDENode* technique) = 0;
  /// Builds the object's state from the technique's elements.
  virtual void ReadExtra(FCDENode* technique) = 0;
  /// A new, empty object of the same class, which nobody holds yet.
  virtual TExtraObject* CreateNew() = 0;
};

/// The form in which the kit holds an extra object.
class TExtraObjectTrackable final : public FUTrackable, public TBatched {
 public:
  explicit TExtraObjectTrackable(TExtraObject* object) : object_(object) {}
  TExtraObject* GetExtraObject() const { return object_; }

 private:
  CioSmartPtr<TExtraObject> object_;
};

/// Says which kind of object reads the techniques of a kit class. The first for a class stays.
void RegisterExtraPrototype(std::string_view kit_class, TExtraObject* prototype);
/// A new object for a technique of exactly that kit class; null when none is registered.
TExtraObject* CreateExtraObjectFor(std::string_view kit_class);

/// Makes `object` the one that is saved with the entity, in place of any other.
void AttachExtraObject(FCDExtensible& entity, TExtraObject* object);
/// The object that was read with the entity or attached to it, or null.
TExtraObject* FindExtraObject(const FCDExtensible& entity);

/// The entity's object when it is an `Object`; otherwise a new one, attached in its place.
template <class Object>
Object* AdoptExtraObject(FCDExtensible& entity) {
  auto* object = dynamic_cast<Object*>(FindExtraObject(entity));
  if (!object) AttachExtraObject(entity, object = new Object);
  return object;
}
