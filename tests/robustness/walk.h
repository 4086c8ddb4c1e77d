#pragma once

#include "tests/robustness/objects.h"

namespace robustness {

/// Asks the objects all that they can tell, and adds the objects that they answer, which are asked
/// in turn. Every list is read from one before its start to one beyond its end, every text and
/// array in full, and every geometry is split.
void Walk(Objects& objects);

}  // namespace robustness
