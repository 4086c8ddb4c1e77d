#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

/// The ids that a document has handed out.
class TUniqueIds {
 public:
  /// The first of id, id_0, id_1 and so on that is still free, where id is `base` made tidy.
  const std::string& Make(std::string_view base);

 private:
  /// Each id, with the number to try first when it is asked for again. No id is ever given back, so
  /// the numbers below that one needn't be tried twice.
  std::unordered_map<std::string, std::size_t> used_;
};
