// Objects point at each other freely, in cycles too, and the host may release any of them at any
// time. One rule keeps all those pointers good: a document holds whatever its objects may point at
// until the document itself goes.
#pragma once

#include <cio/base.h>
#include <cio/document.h>

/// Has a started document hold one of its own objects until it ends.
void KeepInDocument(ICioDocument& document, ICioUnknown& object);

/// Has the document of `holder` hold an object that `holder` is about to point at. When `holder`
/// can't tell its document, it counts as an object of another one.
void KeepFor(ICioDom& holder, ICioDom* target);

/// KeepFor within an assignment: `driver_ = Keep(*this, driver);`.
template <class Interface>
Interface* Keep(ICioDom& holder, Interface* target) {
  KeepFor(holder, target);
  return target;
}

/// KeepFor, for the new owner of an object that `home` saves. With an owner from elsewhere, or
/// none, the object no longer tells those that point at it whose it is, so `home` counts as lent.
void KeepOwnerFor(ICioDom& home, ICioDom* owner);

/// Keep for SetOwner and its like. An object that was read has no document until its first owner
/// gives it one, and that one saves it whatever owners follow.
class THome {
 public:
  template <class Interface>
  Interface* KeepOwner(ICioDom& owned, Interface* owner) {
    if (!document_) document_ = owned.GetDocument();
    if (!document_ && owner) document_ = owner->GetDocument();
    if (document_) KeepOwnerFor(*document_, owner);
    return owner;
  }

 private:
  ICioDom* document_ = nullptr;
};

/// Whether an object of another document has been made to point into this one.
bool IsLent(ICioDocument& document);
