#pragma once

#include <cio/base.h>

#include <span>

/// Sees to it that a skin which names these nodes by their sids finds them again, from the first
/// of them as its skeleton root. Nodes that the library made need nothing; a loaded node may have
/// no sid, or that of another node.
void GiveJointsTheirSids(std::span<const CioSmartPtr<ICioNode>> joints);
