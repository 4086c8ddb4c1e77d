#pragma once

#include <string_view>
#include <unordered_map>

/// Finds objects by id. Of several with one id, the first that was entered is the one found.
///
/// An object keeps its id until it is deleted, and the kit keeps the id's text as long as the
/// document lives. The index holds no references.
template <class Interface>
class TIdIndex {
 public:
  void Enter(Interface& object) {
    const char* id = object.GetId();
    if (!id) return;
    Interface*& entry = objects_[id];
    if (!UnlessDeleted(entry)) entry = &object;
  }

  Interface* Find(const char* id) const {
    const auto found = id ? objects_.find(id) : objects_.end();
    return found == objects_.end() ? nullptr : UnlessDeleted(found->second);
  }

  bool Remove(const char* id) { return Find(id) && objects_.erase(id) > 0; }

 private:
  /// Deleting leaves the index alone: it can happen through another wrapper of the same entity.
  static Interface* UnlessDeleted(Interface* object) {
    return object && object->GetId() ? object : nullptr;
  }

  std::unordered_map<std::string_view, Interface*> objects_;
};
