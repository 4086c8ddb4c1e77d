/*
 * Builds the paths that name properties in a file and finds the properties again. A lookup splits
 * the path into owner and sid, first at the middle part that MakePropertyPath writes, then more
 * loosely, and asks the document for the owner.
 */
#include "scene/properties/property_path.h"

#include "core/extra_object.h"
#include "core/text.h"

namespace {

// Nodes come before materials, so a node wins when both have the id. The views are copied into
// strings because the interfaces take null-terminated text, which a part of a path isn't.
ICioProperty* FindProperty(ICioDocument& document, std::string_view owner, std::string_view sid) {
  const std::string id(WithoutHash(owner));
  ICioPropertyHolder* holder = document.FindNode(id.c_str());
  if (!holder) holder = document.FindMaterial(id.c_str());
  if (!holder) return nullptr;
  return holder->GetProperty(holder->FindPropertyIndex(std::string(sid).c_str()));
}

}  // namespace

std::string MakePropertyPath(ICioPropertyHolder& owner, std::string_view sid) {
  return std::string(TextOrEmpty(owner.GetId())).append(kPropertyPathMiddle).append(sid);
}

ICioProperty* ResolvePropertyTarget(std::string_view path, ICioDocument* document) {
  if (!document) return nullptr;
  // A sid may hold slashes, and so may the id of a loaded owner.
  if (const std::size_t middle = path.find(kPropertyPathMiddle); middle != path.npos) {
    // For "n1/properties/a/b" the middle is found at 2 and is 12 long, so the sid starts at 14 and
    // is "a/b". Cutting at the last slash would give only "b".
    const std::string_view sid = path.substr(middle + kPropertyPathMiddle.size());
    if (ICioProperty* found = FindProperty(*document, path.substr(0, middle), sid)) return found;
  }
  // In any other path only the first and the last part count.
  return FindProperty(*document, path.substr(0, path.find('/', 1)),
                      path.substr(path.rfind('/') + 1));
}

std::string TextOf(ICioProperty* property) {
  if (!property) return {};
  ICioPropertyHolder* owner = property->GetOwner();
  // An owner without an id counts as deleted, and its property is written as nothing. A property
  // with no owner at all still gives its path.
  const bool is_deleted = owner && !owner->GetId();
  return is_deleted ? "" : property->GetPath();
}
