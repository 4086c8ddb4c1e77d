#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/id_table.h"

/// Reads and makes the targets of channels, such as "hip/rotateX.ANGLE": an id, a sid for each step
/// down from it, and a selector of one number. It remembers what it has searched, so the document's
/// sids must not change behind its back.
class FUAddresses {
 public:
  struct Target {
    FCDENode* element = nullptr;  ///< Null when the address leads nowhere.
    std::string_view selector;    ///< Empty, or such as ".X", "(3)" and "(3)(0)".
  };

  /// Ids that `ids` lacks are sought in `private_ids`.
  explicit FUAddresses(FUIdTable& ids, const FUIdTable* private_ids = nullptr)
      : ids_(ids), private_ids_(private_ids) {}

  Target Resolve(std::string_view address);
  /// An address, without selector, that resolves to the element. Ids and sids are given out as
  /// needed.
  std::string AddressOf(FCDENode& element);

  /// The place in an element's numbers that a selector means; nothing for one that isn't known.
  static std::optional<int> IndexOf(const FCDENode& element, std::string_view selector);
  static std::string SelectorOf(const FCDENode& element, int index);

 private:
  /// A breadth-first search beneath one element, which goes only as far as it has had to.
  struct Search {
    std::vector<const FCDENode*> met;
    std::size_t next = 0;  // The first of those whose children are yet to be seen.
    std::unordered_map<std::string_view, FCDENode*> found;
  };

  FCDENode* ResolvePath(std::string_view path);
  FCDENode* FindSid(const FCDENode& scope, std::string_view sid);
  std::optional<std::string> FindPathTo(FCDENode& element);

  FUIdTable& ids_;
  const FUIdTable* private_ids_;
  std::unordered_map<const FCDENode*, Search> searches_;
};
