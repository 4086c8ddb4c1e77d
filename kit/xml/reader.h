#pragma once

#include "kit/xml/file.h"
#include "kit/xml/tree.h"

namespace kit {

/// Reads a file into `tree`. The answer is a nameless node that holds the root element and the
/// comments around it. Throws FUError for a file that is malformed, declares entities, nests too
/// deep or has a word in a list of numbers that isn't one.
FCDENode& ReadXml(FUInputFile& file, FUTree& tree);

/// Whether XML allows a character beyond ASCII in a name, at its start or further on.
bool IsNameCharacter(char32_t character, bool at_start);

}  // namespace kit
