// Objects point at each other freely, in cycles too, and the host may release any of them at any
// time. One rule keeps all those pointers good: a document holds whatever its objects may point at
// until the document itself goes.
#pragma once

#include <cio/base.h>

/// Has a started document hold one of its own objects until it ends.
void KeepInDocument(ICioDocument& document, ICioUnknown& object);

/// Has the document of `holder` hold an object that `holder` is about to point at.
void KeepFor(ICioDom& holder, ICioDom* target);

/// KeepFor within an assignment: `driver_ = Keep(*this, driver);`.
template <class Interface>
Interface* Keep(ICioDom& holder, Interface* target) {
  KeepFor(holder, target);
  return target;
}

/// Whether an object of another document has been made to point into this one.
bool IsLent(ICioDocument& document);
