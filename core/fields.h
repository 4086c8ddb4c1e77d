// Many operations only move a value into or out of an object.
#pragma once

#include <cio/base.h>

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

/// The body of a setter that takes any value.
template <class Field>
CioResult Store(Field& field, std::type_identity_t<Field> value) {
  field = std::move(value);
  return CioOk;
}

/// The body of a setter that takes any text but null.
inline CioResult StoreText(std::string& field, const char* text) {
  return text ? Store(field, text) : CioErrInvalidArg;
}

/// The body of a getter that answers a few numbers through pointers.
template <std::size_t kCount>
bool Fetch(const std::array<float, kCount>& values, float* const (&outputs)[kCount]) {
  for (std::size_t i = 0; i < kCount; ++i) *outputs[i] = values[i];
  return true;
}
