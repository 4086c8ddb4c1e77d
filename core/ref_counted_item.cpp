#include "core/ref_counted_item.h"

// Not inline: there g++ guesses that the object is of this very class, and warns of the delete.
void TRefCountedItem::OnLastRelease() { delete this; }
