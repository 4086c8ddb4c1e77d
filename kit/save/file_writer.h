#pragma once

#include "kit/document.h"
#include "kit/xml/file.h"

namespace kit {

/// Brings a document's elements up to date and writes them. Throws when that fails.
void WriteDocument(FCDocument& document, FUOutputFile& file);

}  // namespace kit
