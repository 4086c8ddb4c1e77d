#pragma once

#include <string_view>

namespace robustness {

/// Does with a file all that a host might: loads it, sometimes twice, walks, compares, edits and
/// saves it. Load may refuse the file; but when it doesn't, every Save must succeed, and what it
/// writes must load. The same text always meets the same calls. Answers whether the file loaded.
bool TryFile(std::string_view text);

}  // namespace robustness
