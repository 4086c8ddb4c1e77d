#pragma once

#include "kit/entities/asset.h"

namespace kit {

/// Rewrites a document that has just been parsed from the axis `from` to Y up. Its nodes and
/// animations must have been read, and no other entities yet.
void TurnToYUp(FCDocument& file, FUUpAxis from);

}  // namespace kit
