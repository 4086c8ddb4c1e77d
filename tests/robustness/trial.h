#pragma once

#include <string_view>

namespace robustness {

/// Does with a file all that a host might: loads it, sometimes twice, walks, compares, edits and
/// saves it. Load may refuse the file; but when it doesn't, every Save must succeed, and what it
/// writes must load. A file that `is_intact`, as a program wrote it, must give a document that
/// equals itself, and when it is loaded once, what it saves, loaded again. (A damaged file may hold
/// values, such as NaN, that some objects' comparisons don't take as equal to themselves.) The same
/// text always meets the same calls. Answers whether the file loaded.
bool TryFile(std::string_view text, bool is_intact = false);

}  // namespace robustness
