/*
 * Adds faces and facet groups to what the primitive sets share. Bind supplies the kit set, the
 * sources and the group list that the other methods work on.
 */
#pragma once

#include "core/array.h"
#include "geometry/facet_group.h"
#include "geometry/primitive_set.h"

/// The one kind of primitive set whose faces the host can read and write.
class TPolygons final : public TPrimitiveSet<ICioPolygons, FCDGeometryPolygons::Type::kPolygons> {
 public:
  using TPrimitiveSet::TPrimitiveSet;

  CioResult AddPolygon(int corner_count, const int* corners) override;
  CioResult SetPolygons(int count, int corner_count, ICioPolygon* const* polygons) override;
  int GetPolygonCount() override;
  CioResult GetPolygon(int index, CioSmartPtr<ICioPolygon>& out) override;
  void ClearPolygonCache() override { cache_ = {}; }

  int FindOrAddFacetGroup(const char* name) override;
  CioResult AddFacetToGroup(int group, int facet) override;
  ICioFacetGroupList* GetFacetGroupList() override { return groups_; }

 private:
  void Bind(FCDGeometryPolygons& set) override;
  bool Equals(ICioPolygons& other) override;
  // Needs a bound set and an empty cache, since it appends.
  void FillCache();

  FCDGeometryPolygons::Sources sources_{};  // The geometry's own, which corners index.
  CioSmartPtr<TFacetGroupList> groups_;
  // Empty until GetPolygon needs it; once cleared, it is rebuilt from the kit at the next
  // GetPolygon.
  TArray<CioSmartPtr<ICioPolygon>> cache_;
};
