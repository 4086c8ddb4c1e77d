/*
 * Gathers values, materials, groups and polygons for one mesh until the host writes them to a
 * geometry. A material has to be added before the polygons that use it, whereas corner indices are
 * not checked when a polygon is added. Methods that return an index give -1 when they refuse a
 * material, group or polygon. Triangulating and writing change the lists in place, so indices kept
 * from before may no longer fit.
 */
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/object.h"
#include "geometry/name_list.h"
#include "geometry/uv_index.h"
#include "geometry/value_list.h"

/// Whether the mesh lists the material and the groups of each of its polygons. The host can give a
/// polygon any, and a write shortens the list of materials under them.
bool ListsWhatItUses(ICioGeometryAccumulator& mesh);

class TGeometryAccumulator final : public TUnknown<ICioGeometryAccumulator> {
 public:
  bool SetPositions(int count, const float* xyz) override { return positions_.Set(count, xyz); }
  int AddPosition(float x, float y, float z) override { return positions_.Add({x, y, z}); }
  bool ReservePositions(int count) override { return positions_.Reserve(count); }

  bool SetNormals(int count, const float* xyz) override { return normals_.Set(count, xyz); }
  int AddNormal(float x, float y, float z) override { return normals_.Add({x, y, z}); }
  bool ReserveNormals(int count) override { return normals_.Reserve(count); }

  bool SetUVs(int count, const float* uv) override;
  // Appends even a pair that is already there; FindOrAddUV is the one that reuses it.
  int AddUV(float u, float v) override { return uvs_.Add({u, v}); }
  int FindOrAddUV(float u, float v) override;
  bool ReserveUVs(int count) override { return uvs_.Reserve(count); }

  int FindOrAddMaterial(const char* symbol) override;
  // Does not merge by name: adding "a" twice gives two groups, whereas a repeated material symbol
  // gives the same index.
  int AddGroup(const char* name) override { return name ? groups_.Push(name) : -1; }

  int AddTriangle(int p0, int n0, int t0, int p1, int n1, int t1, int p2, int n2, int t2,
                  int material) override;
  int AddTriangleSimple(int i0, int i1, int i2, int material) override;
  int AddQuad(int p0, int n0, int t0, int p1, int n1, int t1, int p2, int n2, int t2, int p3,
              int n3, int t3, int material) override;
  int AddQuadSimple(int i0, int i1, int i2, int i3, int material) override;
  // Begin, corners, End, in that order. While a polygon is open, another Begin and the triangle
  // and quad methods return -1.
  int BeginPolygon(int material) override;
  bool AddPolygonCorner(int position, int normal, int uv) override;
  bool EndPolygon() override;
  // Only a hint, which is why it returns true even for a count it ignores.
  bool ReservePolygons(int count) override;
  int AddPolygon(int material, CioSmartPtr<ICioPolygon>& out) override;

  bool Append(ICioGeometryAccumulator* other) override;
  bool AddPolygonToGroup(int group, int polygon) override;
  void Translate(float x, float y, float z) override;
  bool Triangulate() override;

  bool HasPositions() override { return positions_.Count() > 0; }
  int GetPositionCount() override { return positions_.Count(); }
  const float* GetPositions() override { return positions_.Data(); }
  int GetNormalCount() override { return normals_.Count(); }
  const float* GetNormals() override { return normals_.Data(); }
  int GetUVCount() override { return uvs_.Count(); }
  const float* GetUVs() override { return uvs_.Data(); }
  int GetMaterialCount() override { return materials_.Count(); }
  const char* GetMaterialSymbol(int index) override;
  int GetPolygonCount() override { return polygons_.Count(); }
  ICioPolygon* GetPolygon(int index) override { return polygons_.Get(index); }
  int GetGroupCount() override { return groups_.Count(); }
  const char* GetGroupName(int index) override { return groups_.Get(index).c_str(); }
  // `groups` must not be null, for it is written in either case: a polygon out of range gives null
  // and a count of 0.
  int GetPolygonGroups(int polygon, const int** groups) override;

  bool WriteToGeometry(ICioGeometry* geometry) override;

  /// The normals, three floats each, to be changed where they are.
  std::span<float> EditNormals() { return normals_.Floats(); }

 private:
  // Takes the indices in threes of position, normal and UV.
  int AddClosedPolygon(int material, std::span<const int> corners);
  bool WriteSources(ICioGeometry& geometry);
  bool WriteSet(ICioGeometry& geometry, const char* symbol, std::span<ICioPolygon* const> polygons);
  // `by_material` needs an entry for each material, empty where no polygon uses it.
  void DropUnusedMaterials(std::span<const std::vector<ICioPolygon*>> by_material);

  // The number is the floats in each value.
  TValueList<3> positions_;
  TValueList<3> normals_;
  TValueList<2> uvs_;
  // Serves FindOrAddUV alone, and is emptied when SetUVs replaces the values.
  TUVIndex uv_index_;
  TArray<CioSmartPtr<ICioPolygon>> polygons_;
  // Null while none is open.
  CioSmartPtr<ICioPolygon> open_polygon_;  // It is among the polygons too.
  TNameList materials_;
  TArray<std::string> groups_;
};
