/*
 * Hands ids to the document's table, and plug-in objects to the document.
 */
#include "kit/entity.h"

#include "kit/document.h"

const char* FCDObjectWithId::GetDaeId() { return GetDocument().GetIds().Require(GetElement()); }

void FCDExtensible::SetPluginObject(std::unique_ptr<FUTrackable> object) {
  // Taken first, since the move below empties `object`.
  plugin_object_ = object.get();
  GetCarrier().GetDocument().KeepPluginObject(*this, std::move(object));
}

void FCDObjectWithId::SetDaeId(std::string_view id) {
  GetDocument().GetIds().Assign(GetElement(), id);
}
