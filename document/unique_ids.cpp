/*
 * Tidies a requested id, then appends rising numbers until an unused one goes in.
 */
#include "document/unique_ids.h"

#include "core/text.h"

namespace {

// For example, "1 b" becomes "a1_b".
std::string Tidy(std::string_view base) {
  std::string id = !base.empty() && IsAsciiLetter(base.front()) ? "" : "a";
  for (const char c : base) id += c == ' ' || c == '.' || c == '(' || c == ')' ? '_' : c;
  return id;
}

}  // namespace

const std::string& TUniqueIds::Make(std::string_view base) {
  auto attempt = used_.try_emplace(Tidy(base));
  // These references outlast the insertions below, since rehashing an unordered_map moves no
  // elements.
  auto& [id, number] = *attempt.first;
  while (!attempt.second) attempt = used_.try_emplace(id + '_' + std::to_string(number++));
  return attempt.first->first;
}
