// How properties and links refer to other objects, in memory and in a file.
#pragma once

#include <cio/cio.h>

#include <string>
#include <string_view>
#include <utility>

/// Points at an object, or holds the text that named it in a file until Resolve looks that up.
template <class Interface>
struct TReference {
  Interface* object = nullptr;
  std::string pending;

  /// Gives the pending text, if any, to `find`, and points at what that answers.
  template <class Find>
  void Resolve(Find find) {
    if (!pending.empty()) object = find(std::exchange(pending, {}));
  }
};

/// The owner's id, "/properties/" and the sid.
std::string MakePropertyPath(ICioPropertyHolder& owner, std::string_view sid);
/// The property that a path names; null when there is none, or no document.
ICioProperty* ResolvePropertyTarget(std::string_view path, ICioDocument* document);

/// What names an object in a file: a property's path, or "#" and the id of anything else. Empty for
/// null and for what the file won't hold.
std::string TextOf(ICioProperty* property);
std::string TextOf(ICioDom* object);

/// A reference that was never resolved, such as one on a visual scene, is saved as it was read.
template <class Interface>
std::string TextOf(const TReference<Interface>& reference) {
  return reference.object ? TextOf(reference.object) : reference.pending;
}
