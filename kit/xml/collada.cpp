/*
 * Derives the stride of an index list from its inputs.
 */
#include "kit/xml/collada.h"

#include "kit/xml/element.h"
#include "kit/xml/number_text.h"

namespace kit {

std::size_t IndicesPerCorner(const FCDENode& set) {
  std::size_t stride = 1;
  for (const FCDENode& input : set.Children(kInput)) {
    // Offsets 0, 1 and 1 give 2: inputs may share one.
    stride = std::max(stride, ParseSize(input.GetAttribute("offset"), 0) + 1);
  }
  return stride;
}

}  // namespace kit
