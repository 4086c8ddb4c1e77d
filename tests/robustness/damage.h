#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/robustness/dice.h"

namespace robustness {

/// A file that is still well-formed, but makes less sense: elements are dropped, repeated, moved or
/// renamed, references lead to the wrong thing or in a circle, and numbers are negative, zero or
/// huge. It often has another up axis too. Nothing for a text that isn't well-formed.
std::optional<std::string> Damaged(std::string_view text, Dice& dice);

/// `text` with an element of `donor` put in.
std::optional<std::string> Crossed(std::string_view text, std::string_view donor, Dice& dice);

}  // namespace robustness
