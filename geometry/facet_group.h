// Named lists of a polygons set's faces. COLLADA has no element for them, so they travel as
// <face_sets> in the set's extra.
#pragma once

#include <string>
#include <unordered_map>

#include "core/array.h"
#include "core/batch.h"
#include "core/extra_object.h"
#include "core/object.h"

// A name and its face numbers, in the order added. Duplicates are kept, and the numbers aren't
// checked against any mesh.
class TFacetGroup final : public TDom<ICioFacetGroup, ICioDom, ICioExtra> {
 public:
  // The name can be left out for a group that ReadExtra is about to fill.
  explicit TFacetGroup(const char* name = nullptr);

  ICioDocument* GetDocument() override { return nullptr; }
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

  CioResult AddFacet(int facet) override;
  const char* GetName() override { return name_.c_str(); }
  int GetFacetCount() override { return facets_.Count(); }
  int GetFacet(int index) override { return facets_.Get(index); }

 private:
  bool Equals(ICioFacetGroup& other) override;

  std::string name_;
  TArray<int> facets_;
};

// The groups of one polygons set. Groups are only appended, so an index from FindOrAddGroup stays
// good.
class TFacetGroupList final : public TDom<ICioFacetGroupList, ICioDom, ICioExtra>, public TBatched {
 public:
  ICioDocument* GetDocument() override { return nullptr; }
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

  // Answers -1 for a null name; an empty name is a group like any other.
  int FindOrAddGroup(const char* name) override;
  // Refuses an index that names no group.
  CioResult AddFacetToGroup(int group, int facet) override;
  int GetGroupCount() override { return groups_.Count(); }
  ICioFacetGroup* GetGroup(int index) override { return groups_.Get(index); }

 private:
  bool Equals(ICioFacetGroupList& other) override;

  TArray<CioSmartPtr<TFacetGroup>> groups_;
  std::unordered_map<std::string, int> first_by_name_;  // The names are in lower case.
};

/// What stands in for a polygons set's technique.
class TFacetGroupObject final : public TExtraObject, public TBatched {
 public:
  void WriteExtra(FCDENode* technique) override;
  void ReadExtra(FCDENode* technique) override;
  // The new object starts with an empty list of its own and takes nothing from this one.
  TExtraObject* CreateNew() override { return new TFacetGroupObject; }

  TFacetGroupList* GetList() const { return list_; }

 private:
  // Made together with the object, so reading and writing need no check for a missing list.
  CioSmartPtr<TFacetGroupList> list_ = new TFacetGroupList;
};
