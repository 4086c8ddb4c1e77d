#pragma once

#include "kit/document.h"

namespace kit {

/// The root element of a parsed file, made to look like that of COLLADA 1.4.1. Throws FUError for
/// a file of another format or version.
FCDENode& TakeRoot(FCDENode& top);

/// Makes the entities of a document that has just been parsed, turns it to Y up, and hands the
/// plug-in its techniques.
void ReadEntities(FCDocument& file);

inline constexpr std::string_view kNamespace = "http://www.collada.org/2005/11/COLLADASchema";
inline constexpr std::string_view kVersion = "1.4.1";

}  // namespace kit
