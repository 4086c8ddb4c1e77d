// The few numbers of an element such as <color> or <znear>, which the reader leaves as text.
#pragma once

#include <algorithm>
#include <array>

#include "kit/xml/element.h"
#include "kit/xml/number_text.h"

namespace kit {

/// `values` with as many replaced as the element, which may be null, has numbers.
template <std::size_t kSize>
std::array<float, kSize> ReadValues(const FCDENode* element, std::array<float, kSize> values) {
  if (!element) return values;
  const std::vector<float> parsed = ParseFloats(element->GetText());
  const std::span<const float> numbers = element->HasFloats() ? element->GetFloats() : parsed;
  std::copy_n(numbers.begin(), std::min(kSize, numbers.size()), values.begin());
  return values;
}

inline float ReadValue(const FCDENode* element, float otherwise) {
  return ReadValues<1>(element, {otherwise})[0];
}

inline void StoreValue(FCDENode& element, float value) { element.SetFloats({&value, 1}); }

}  // namespace kit
