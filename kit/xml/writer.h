#pragma once

#include "kit/xml/element.h"
#include "kit/xml/file.h"

namespace kit {

/// Writes the children of `top` as a file in UTF-8. Throws FUError when the file can't be written,
/// or would nest too deep to be read again.
void WriteXml(const FCDENode& top, FUOutputFile& file);

}  // namespace kit
