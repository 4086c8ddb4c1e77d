/*
 * Stores named groups of face numbers and moves them to and from XML. The list finds groups by
 * name without regard to case, and hands out indices that AddFacetToGroup takes. The object at the
 * end passes a technique on to its list.
 */
#include "geometry/facet_group.h"

#include <string_view>

#include "core/text.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kList = "face_sets";
constexpr std::string_view kGroup = "face_set";
constexpr std::string_view kName = "set_name";

}  // namespace

TFacetGroup::TFacetGroup(const char* name) : name_(TextOrEmpty(name)) {}

CioResult TFacetGroup::AddFacet(int facet) {
  facets_.Push(facet);
  return CioOk;
}

CioResult TFacetGroup::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  FCDENode& element = parent->AddChild(kGroup).SetAttribute(kName, name_);
  // A group without faces is still written, with its name and no text.
  if (!facets_.IsEmpty()) element.SetText(' ' + IntsToString(facets_.Span()));
  return CioOk;
}

CioResult TFacetGroup::ReadExtra(FCDENode* element) {
  if (!element || !EqualsIgnoringCase(element->GetName(), kGroup)) return CioErrFailed;
  name_ = element->GetAttribute(kName);
  // The name is replaced, but the numbers are added to those already held.
  AppendNumbers(element->GetText(), facets_);
  return CioOk;
}

bool TFacetGroup::Equals(ICioFacetGroup& other) {
  // Equal counts keep the loop below within the other group.
  if (!SameText(GetName(), other.GetName()) || GetFacetCount() != other.GetFacetCount()) {
    return false;
  }
  for (int i = 0; i < facets_.Count(); ++i) {
    if (facets_[i] != other.GetFacet(i)) return false;
  }
  return true;
}

int TFacetGroupList::FindOrAddGroup(const char* name) {
  if (!name) return -1;
  // The count is the index that a new group will get. After "Lid", asking for "LID" answers 0
  // again, and the group keeps the spelling "Lid".
  const auto [entry, is_new] = first_by_name_.try_emplace(ToLowerAscii(name), groups_.Count());
  if (is_new) groups_.Push(new TFacetGroup(name));
  return entry->second;
}

CioResult TFacetGroupList::AddFacetToGroup(int group, int facet) {
  return groups_.HasIndex(group) ? groups_[group]->AddFacet(facet) : CioErrInvalidArg;
}

CioResult TFacetGroupList::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  if (groups_.IsEmpty()) return CioOk;
  FCDENode& element = parent->AddChild(kList);
  for (TFacetGroup* group : groups_) group->WriteExtra(&element);
  return CioOk;
}

CioResult TFacetGroupList::ReadExtra(FCDENode* element) {
  if (!element || !EqualsIgnoringCase(element->GetName(), kList)) return CioErrFailed;
  for (FCDENode& child : element->Children()) {
    const CioSmartPtr<TFacetGroup> group = new TFacetGroup;
    if (group->ReadExtra(&child) != CioOk) continue;
    // Groups from a file whose names differ only in case are all kept; the name leads to the
    // first.
    first_by_name_.try_emplace(ToLowerAscii(group->GetName()), groups_.Push(group));
  }
  return CioOk;
}

bool TFacetGroupList::Equals(ICioFacetGroupList& other) {
  if (GetGroupCount() != other.GetGroupCount()) return false;
  for (int i = 0; i < groups_.Count(); ++i) {
    // Groups are compared by position, so the same groups in another order are not equal.
    if (!AreEqual(groups_[i], other.GetGroup(i))) return false;
  }
  return true;
}

void TFacetGroupObject::WriteExtra(FCDENode* technique) { list_->WriteExtra(technique); }

void TFacetGroupObject::ReadExtra(FCDENode* technique) {
  // With no such child the list refuses the null and stays as it was, so a mesh without groups
  // needs no special case.
  list_->ReadExtra(technique->FindChild(kList));
}
