// How the objects of an extra refer to others, in memory and in a file.
#pragma once

#include <cio/base.h>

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

/// What names an object in a file: "#" and its id. Empty for null and for a deleted node.
std::string TextOf(ICioDom* object);

/// A reference that was never resolved, such as one on a visual scene, is saved as it was read.
template <class Interface>
std::string TextOf(const TReference<Interface>& reference) {
  return reference.object ? TextOf(reference.object) : reference.pending;
}

/// A reference to a node, which a file has as "#id".
class TNodeReference {
 public:
  TNodeReference() = default;
  /// To a node that the host gave to `holder`; it may be null.
  TNodeReference(ICioDom& holder, ICioNode* node);
  /// As a file has it.
  explicit TNodeReference(std::string_view text) : reference_{nullptr, std::string(text)} {}

  ICioNode* Get() const { return reference_.object; }
  /// An id that the document lacks leaves a reference to nothing.
  void Resolve(ICioDocument& document);
  std::string GetText() const;

 private:
  TReference<ICioNode> reference_;
};

/// Whether both nodes are null, or both are there and have the same id.
bool NodesHaveSameId(ICioNode* a, ICioNode* b);
