/*
 * Maps kit classes to prototypes whose CreateNew makes the objects for a load, and keeps an
 * entity's object in its plugin slot inside a TExtraObjectTrackable, which FindExtraObject
 * unwraps.
 */
#include "core/extra_object.h"

#include <map>
#include <memory>
#include <string>

#include "kit/entity.h"

namespace {

// Built on first use, so a registration from another file's static initialiser finds it ready.
auto& ExtraPrototypeRegistry() {
  static std::map<std::string, CioSmartPtr<TExtraObject>, std::less<>> registry;
  return registry;
}

}  // namespace

void RegisterExtraPrototype(std::string_view kit_class, TExtraObject* prototype) {
  const CioSmartPtr<TExtraObject> held = prototype;  // Ends a new prototype that is refused.
  ExtraPrototypeRegistry().try_emplace(std::string(kit_class), held);
}

TExtraObject* CreateExtraObjectFor(std::string_view kit_class) {
  const auto found = ExtraPrototypeRegistry().find(kit_class);
  return found == ExtraPrototypeRegistry().end() ? nullptr : found->second->CreateNew();
}

void AttachExtraObject(FCDExtensible& entity, TExtraObject* object) {
  entity.SetPluginObject(std::make_unique<TExtraObjectTrackable>(object));
}

TExtraObject* FindExtraObject(const FCDExtensible& entity) {
  // Null too for a plugin object of another class.
  const auto* trackable = dynamic_cast<TExtraObjectTrackable*>(entity.GetPluginObject());
  return trackable ? trackable->GetExtraObject() : nullptr;
}
