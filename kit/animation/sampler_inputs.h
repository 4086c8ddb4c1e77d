// The inputs of a <sampler>, for its reader and its writer.
#pragma once

#include <array>
#include <string_view>

#include "kit/animation/curve.h"

namespace kit {

inline constexpr std::string_view kTimeInput = "INPUT";
inline constexpr std::string_view kValueInput = "OUTPUT";
inline constexpr std::string_view kInterpolationInput = "INTERPOLATION";

/// An input that holds a part of each key's shape, once for every curve of the sampler.
struct ShapeInput {
  std::string_view semantic;
  std::string_view parameters;
  std::size_t width;
  bool (FCDAnimationKey::*is_needed)() const;
  /// Where the numbers lie in a shape; the first `width` count.
  std::array<float*, 3> (*fields)(FCDAnimationKey::Shape&);
};

inline constexpr ShapeInput kShapeInputs[] = {
    {"IN_TANGENT", "X Y", 2, &FCDAnimationKey::HasTangents,
     [](FCDAnimationKey::Shape& s) {
       return std::array<float*, 3>{&s.in.time, &s.in.value};
     }},
    {"OUT_TANGENT", "X Y", 2, &FCDAnimationKey::HasTangents,
     [](FCDAnimationKey::Shape& s) {
       return std::array<float*, 3>{&s.out.time, &s.out.value};
     }},
    {"TCB", "TENSION CONTINUITY BIAS", 3, &FCDAnimationKey::HasTcb,
     [](FCDAnimationKey::Shape& s) {
       return std::array{&s.tension, &s.continuity, &s.bias};
     }},
    {"EASE_IN_OUT", "EASE_IN EASE_OUT", 2, &FCDAnimationKey::HasTcb,
     [](FCDAnimationKey::Shape& s) {
       return std::array<float*, 3>{&s.ease_in, &s.ease_out};
     }},
};

}  // namespace kit
