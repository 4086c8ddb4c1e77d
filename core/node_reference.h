#pragma once

#include <cio/base.h>

#include <string>
#include <string_view>

/// Whether both nodes are null, or both are there and have the same id.
bool NodesHaveSameId(ICioNode* a, ICioNode* b);

/// A pointer to a node that an extra carries as "#id". One that was read stays a text until it is
/// resolved.
class TNodeReference {
 public:
  TNodeReference() = default;
  /// To a node that the host gave to `holder`; it may be null.
  TNodeReference(ICioDom& holder, ICioNode* node);
  /// As a file has it.
  explicit TNodeReference(std::string_view text) : pending_(text) {}

  ICioNode* Get() const { return node_; }
  /// Looks up what was read. An id that the document lacks leaves a reference to nothing.
  void Resolve(ICioDocument& document);
  /// What a file is to hold: the text as it was read while that is unresolved, and an empty one for
  /// no node and for a deleted node.
  std::string GetText() const;

 private:
  ICioNode* node_ = nullptr;
  std::string pending_;
};
