// Checks of a file's text, for EXPECT_TRUE. A failure carries the checker's message.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace support {

testing::AssertionResult IsWellFormed(std::string_view text);

/// Whether the text is well-formed, and valid against the COLLADA 1.4.1 schema by xmllint.
///
/// What the library passes on as the host gave it is exempt from the schema: the inside of "MORVIK"
/// techniques, names other than a unit's, and material symbols. Only a binding's symbol may be
/// empty. The ids of sources and arrays in those techniques must still be unique in the file.
///
/// A missing xmllint or schema is a failure. Windows has neither, and checks only well-formedness.
testing::AssertionResult IsValidCollada(std::string_view text);

}  // namespace support
