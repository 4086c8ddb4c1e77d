// Where the schema wants a new element to stand.
#pragma once

#include <span>
#include <string_view>

#include "kit/xml/element.h"

namespace kit {

inline bool IsLibrary(const FCDENode& element) { return element.GetName().starts_with("library_"); }

/// Moves `child` into `parent`, behind all children that the schema doesn't put after it.
FCDENode& InsertInOrder(FCDENode& parent, FCDENode& child);
FCDENode& AddInOrder(FCDENode& parent, std::string_view name);
/// The first child of that name, added when there is none.
FCDENode& RequireChild(FCDENode& parent, std::string_view name);

/// The technique of that profile in the extras of an element, or null. One in an extra whose type
/// is the profile comes first.
FCDENode* FindTechnique(const FCDENode& element, std::string_view profile);

/// The kit has a technique of its own, for values that the schema has no room for.
inline constexpr std::string_view kSpareProfile = "CIO";
/// The spare that marks a node which is there only because a scene must have one.
inline constexpr std::string_view kPlaceholder = "placeholder";
/// The element's spare value of that name, or null.
FCDENode* FindSpare(const FCDENode& element, std::string_view name);
FCDENode& RequireSpares(FCDENode& element);
/// Removes that technique when it holds nothing.
void TidySpares(FCDENode& element);
/// Leaves a spare value that is to move into the common profile with what the schema allows there:
/// `numbers`, which are what its reader answers, and a valid sid. A damaged file may have put
/// anything else in it, or more numbers or none.
void KeepOnlyValue(FCDENode& value, std::span<const float> numbers);

}  // namespace kit
