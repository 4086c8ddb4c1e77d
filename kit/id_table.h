#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/text_table.h"
#include "kit/xml/element.h"
#include "kit/xml/tree.h"

namespace kit {

/// The text as a valid id: "_" in place of what an id can't hold, and before what it can't begin
/// with.
std::string CleanId(std::string_view text);
/// As CleanId, and without the "." that would be taken for a member in an animation's target.
std::string CleanSid(std::string_view text);
/// As CleanId for a name that may begin with any character that it can hold, such as a unit's.
std::string CleanToken(std::string_view text);
/// Whether a list of names or an address could hold the id: it has no blank and no "/".
bool IsUsableId(std::string_view id);

}  // namespace kit

/// Makes names unique without counting from the start each time.
class FUSuffixes {
 public:
  /// `base`, or the first of base_1, base_2 and so on that hasn't been tried and isn't taken.
  template <class IsTaken>
  std::string MakeUnique(const std::string& base, IsTaken is_taken) {
    if (!is_taken(base)) return base;
    for (std::size_t& last = last_[base];;) {
      std::string name = base + '_' + std::to_string(++last);
      if (!is_taken(name)) return name;
    }
  }
  void Restart() { last_.clear(); }

 private:
  std::unordered_map<std::string, std::size_t> last_;
};

/// The elements of a document by their ids.
class FUIdTable {
 public:
  FUIdTable() = default;
  /// The table of a file that is to join a document avoids the ids of that document.
  explicit FUIdTable(const FUIdTable* avoided) : avoided_(avoided) {}

  FCDENode* Find(std::string_view id) const;
  /// The element that "#id" names. Null for a reference into another file.
  FCDENode* Resolve(std::string_view url) const;
  /// Enters the element under the id it has, which `id` is; false when that is taken.
  bool Enter(FCDENode& element, std::string_view id);
  /// Enters each holder that has a hash, as Enter would one by one, into a table that has no
  /// entries. When an id is taken, the table is left empty and the answer is false.
  bool EnterAll(std::span<const FUTree::IdHolder> holders);
  /// The hash under which the table keeps an id.
  static std::uint32_t Hash(std::string_view id) { return Elements::Hash(id); }
  /// Gives the element a valid id like `wish` that isn't taken.
  const char* Assign(FCDENode& element, std::string_view wish);
  /// The element's id. One that has none is given one, after its name.
  const char* Require(FCDENode& element);
  /// Frees the ids of a subtree that is gone and that nothing refers to.
  void Forget(FCDENode& root);
  /// Has numbering begin anew, so that saving twice makes up the same ids twice.
  void RestartNumbers() { suffixes_.Restart(); }
  /// Makes room for that many more ids at once.
  void Reserve(std::size_t count) { elements_.Reserve(elements_.Size() + count); }
  void Absorb(FUIdTable& other);

 private:
  bool IsAvoided(std::string_view id) const { return avoided_ && avoided_->Find(id); }
  void Erase(const FCDENode& element);

  /// An element is entered under the id it has, and only the table changes that, so the table
  /// needn't keep where each id's text is.
  struct IdOf {
    std::string_view operator()(const FCDENode* element) const {
      return element->GetAttribute("id");
    }
  };

  using Elements = FUTextTable<FCDENode*, IdOf>;

  const FUIdTable* avoided_ = nullptr;
  Elements elements_;
  FUSuffixes suffixes_;
};

/// The nodes of a document by their sids. A skin finds its joints by sid, so a sid that the program
/// sets is kept unique among all nodes; those of a file may repeat.
class FUSidTable {
 public:
  /// The node that had the sid first; null when there is none, or it has been released.
  FCDENode* Find(std::string_view sid) const;
  /// Whether a node other than the one that Find answers has the sid.
  bool HasOthers(std::string_view sid) const;
  void Enter(FCDENode& node);
  /// An empty wish removes the sid. A wish that is the sid the node has, or is cleaned to it,
  /// changes nothing.
  void Assign(FCDENode& node, std::string_view wish);
  void Absorb(FUSidTable& other);

 private:
  struct Holders {
    FCDENode* first = nullptr;  // Null once that node has given the sid up.
    std::size_t count = 0;
  };

  void Erase(const FCDENode& node);

  FUTextTable<Holders> nodes_;
  FUSuffixes suffixes_;
};
