/*
 * Turns an "#id" that was read into a node pointer, and a pointer back into such text.
 */
#include "core/node_reference.h"

#include <cio/cio.h>

#include "core/keeper.h"
#include "core/text.h"

bool NodesHaveSameId(ICioNode* a, ICioNode* b) {
  return a && b ? SameText(a->GetId(), b->GetId()) : a == b;
}

TNodeReference::TNodeReference(ICioDom& holder, ICioNode* node) : node_(Keep(holder, node)) {}

void TNodeReference::Resolve(ICioDocument& document) {
  if (pending_.empty()) return;
  node_ = document.FindNode(std::string(WithoutHash(pending_)).c_str());
  // Emptied even when no node was found, so a later call does nothing.
  pending_.clear();
}

std::string TNodeReference::GetText() const {
  const char* id = node_ ? node_->GetId() : nullptr;
  return id ? std::string("#") + id : pending_;
}
