/*
 * Splits a geometry into parts, one for each facet group name, with groups of the same name in
 * different polygon sets sharing a part. The constructor does all the work: it copies the polygons
 * into their parts, then gives each part just the values its corners use. The getters afterwards
 * only read the result.
 */
#pragma once

#include <cstddef>

#include "core/array.h"
#include "core/object.h"
#include "geometry/name_list.h"

class TGeometrySplitter final : public TUnknown<ICioGeometrySplitter> {
 public:
  /// `source` may be null.
  explicit TGeometrySplitter(ICioGeometry* source);
  /// Whether the split asked for too much memory. The splitter is then of no use.
  bool HasGivenUp() const;

  int GetPartCount() override { return parts_.Count(); }
  int FindPartIndex(const char* name) override { return name ? part_names_.Find(name) : -1; }
  const char* GetPartName(int part) override { return part_names_.Get(part); }
  const char* GetMaterialSymbol(int index) override { return materials_.Get(index); }

  // The counts tell a part out of range from an empty one: they give -1 for the first and 0 for
  // the second.
  int GetPartPositionCount(int part) override { return CountOf(part, &TGeometryInfo::positions); }
  int GetPartVertexMapCount(int part) override { return CountOf(part, &TGeometryInfo::vertex_map); }
  int GetPartUVCount(int part) override { return CountOf(part, &TGeometryInfo::uvs); }
  int GetPartNormalCount(int part) override { return CountOf(part, &TGeometryInfo::normals); }
  int GetPartPolygonCount(int part) override { return CountOf(part, &TGeometryInfo::polygons); }
  // Leads from a part's position back to the source's: if the part uses source positions 4 and 9,
  // its map holds those two numbers. Gives -1 out of range.
  int GetPartVertexMapEntry(int part, int index) override;

  // A part out of range reads as an empty one, whose arrays are null.
  const TVec3* GetPartPositions(int part) override { return parts_.Get(part).positions.Data(); }
  const int* GetPartVertexMap(int part) override { return parts_.Get(part).vertex_map.Data(); }
  const SimpleUV* GetPartUVs(int part) override { return parts_.Get(part).uvs.Data(); }
  const TVec3* GetPartNormals(int part) override { return parts_.Get(part).normals.Data(); }
  ICioPolygon* const* GetPartPolygons(int part) override {
    return parts_.Get(part).polygons.Data();
  }

 private:
  /// One part.
  struct TGeometryInfo {
    TArray<int> vertex_map;
    TArray<ICioPolygon*> polygons;  // Held in polygons_.
    TArray<TVec3> positions;
    TArray<TVec3> normals;
    TArray<SimpleUV> uvs;
  };

  template <class T>
  int CountOf(int part, TArray<T> TGeometryInfo::*list) const {
    return parts_.HasIndex(part) ? (parts_[part].*list).Count() : -1;
  }

  void CollectPolygons(ICioPolygons& set);
  TGeometryInfo& RequirePart(const char* name);
  void CollectValues();

  // Keeps the geometry alive as long as the splitter.
  CioSmartPtr<ICioGeometry> source_;
  TNameList materials_;
  // Runs parallel to `parts_`: a name's index here is its part's index there.
  TNameList part_names_;
  TArray<TGeometryInfo> parts_;
  // A polygon listed in two groups is here twice, as each listing gets its own copy.
  TArray<CioSmartPtr<ICioPolygon>> polygons_;  // Those of all parts.
  std::size_t excess_corners_ = 0;
};
