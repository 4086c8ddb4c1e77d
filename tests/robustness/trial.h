#pragma once

#include <string_view>

namespace robustness {

/// Does with a file all that a host might: loads it, sometimes twice, walks, compares, edits and
/// saves it. Load may refuse the file; but when it doesn't, every Save must succeed, and what it
/// writes must load, and the document must equal itself. A file that `is_intact`, as a program
/// wrote it, loaded once, must also equal what it saves, loaded again. (A damaged file may hold
/// what the schema forbids, such as an instance without a url, which the save leaves out, so that
/// the file loaded again shows an instance behind it.) The same text always meets the same calls.
/// Answers whether the file loaded.
bool TryFile(std::string_view text, bool is_intact = false);

}  // namespace robustness
