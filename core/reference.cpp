/*
 * Turns a reference's text into a pointer through the document, and a pointer into text through
 * the id of its kit entity.
 */
#include "core/reference.h"

#include "core/keeper.h"
#include "core/object.h"
#include "core/text.h"
#include "kit/entity.h"

std::string TextOf(ICioDom* object) {
  auto* native = NativeOf<FCDObjectWithId>(object);
  return native ? std::string("#") + native->GetDaeId() : "";
}

TNodeReference::TNodeReference(ICioDom& holder, ICioNode* node)
    : reference_{Keep(holder, node), {}} {}

void TNodeReference::Resolve(ICioDocument& document) {
  reference_.Resolve([&](const std::string& text) {
    // `text` holds what Resolve has already taken out of `pending`, so each text is looked up
    // once.
    return document.FindNode(std::string(WithoutHash(text)).c_str());
  });
}

std::string TNodeReference::GetText() const { return TextOf(reference_); }

bool NodesHaveSameId(ICioNode* a, ICioNode* b) {
  return a && b ? SameText(a->GetId(), b->GetId()) : a == b;
}
