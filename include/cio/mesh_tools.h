// Meshes in memory, apart from any document: the polygon, the accumulator that builds a mesh for
// export, and the splitter that divides an imported one into its parts.
//
// A corner is three indices, in this order: position, normal, texture coordinate. An index of -1
// says that the corner has no such attribute.
#pragma once

#include <cio/base.h>

/// A position or a normal.
struct TVec3 {
  float x;
  float y;
  float z;
};

/// A texture coordinate.
struct SimpleUV {
  float u;
  float v;
};

/// A list of corners, with a material and facet groups. It knows nothing of the lists that its
/// indices point into, and never checks them. Answers "ICioPolygon" only.
class CIO_API ICioPolygon : public virtual ICioUnknown {
  CIO_INTERFACE(ICioPolygon)

  /// CioErrInvalidArg for a negative index; only Clear takes the material away again.
  virtual CioResult SetMaterialIndex(int material) = 0;
  /// Puts the polygon in a group, unless it is there already. Always CioOk.
  virtual CioResult AddGroup(int group) = 0;
  /// Appends a corner and answers its number.
  virtual int AddCorner(int position, int normal, int uv) = 0;
  /// CioErrRange when there is no such corner.
  virtual CioResult SetCorner(int corner, int position, int normal, int uv) = 0;
  /// Drops the material, the groups and the corners.
  virtual void Clear() = 0;
  /// Cuts off the last corner, and hands out a new triangle of the first corner and the last two,
  /// with the same material and groups. With fewer than four corners: false, and `out` is null.
  virtual bool SplitOffTriangle(CioSmartPtr<ICioPolygon>& out) = 0;

  /// -1 when the polygon has no material.
  virtual int GetMaterialIndex() = 0;
  virtual int GetGroupCount() = 0;
  /// -1 when `index` is out of range.
  virtual int GetGroup(int index) = 0;
  virtual int GetCornerCount() = 0;
  /// CioErrRange, with the outputs untouched, when there is no such corner.
  virtual CioResult GetCorner(int corner, int* position, int* normal, int* uv) = 0;
  /// GetCornerCount * 3 ints; null while the polygon has never had a corner.
  virtual const int* GetCornerIndices() = 0;
  /// GetGroupCount ints; null while the polygon has never been in a group.
  virtual const int* GetGroupIndices() = 0;
};

/// Collects a mesh and writes it into a geometry. Values and polygons may come in any order, since
/// corners are never checked against the values. A call that answers -1 or false for a bad argument
/// has changed nothing. Answers "ICioGeometryAccumulator" only.
class CIO_API ICioGeometryAccumulator : public virtual ICioUnknown {
  CIO_INTERFACE(ICioGeometryAccumulator)

  /// Replaces the positions with `count` * 3 floats, which may be the accumulator's own. A count
  /// below 1 empties them. False for a null array with a positive count.
  virtual bool SetPositions(int count, const float* xyz) = 0;
  /// Appends a position and answers its index.
  virtual int AddPosition(float x, float y, float z) = 0;
  /// Makes room for `count` positions in all. Only a hint: it changes no content, and answers true.
  virtual bool ReservePositions(int count) = 0;

  /// As for the positions.
  virtual bool SetNormals(int count, const float* xyz) = 0;
  virtual int AddNormal(float x, float y, float z) = 0;
  virtual bool ReserveNormals(int count) = 0;

  /// As for the positions, with two floats to a value.
  virtual bool SetUVs(int count, const float* uv) = 0;
  virtual int AddUV(float u, float v) = 0;
  /// The index of the first texture coordinate exactly equal to this one, which is appended when
  /// there is none. -0 equals 0, and a NaN equals nothing.
  virtual int FindOrAddUV(float u, float v) = 0;
  virtual bool ReserveUVs(int count) = 0;

  /// The index of a material symbol, which is appended when it is new. Case counts. -1 for null.
  virtual int FindOrAddMaterial(const char* symbol) = 0;
  /// Appends a group name, also one that is there already, and answers its index. -1 for null.
  virtual int AddGroup(const char* name) = 0;

  /// Each appends a polygon and answers its index; -1 when `material` is not an index from
  /// FindOrAddMaterial, or while a polygon is open. The simple forms use one index for all three
  /// attributes of a corner.
  virtual int AddTriangle(int position0, int normal0, int uv0, int position1, int normal1, int uv1,
                          int position2, int normal2, int uv2, int material) = 0;
  virtual int AddTriangleSimple(int i0, int i1, int i2, int material) = 0;
  virtual int AddQuad(int position0, int normal0, int uv0, int position1, int normal1, int uv1,
                      int position2, int normal2, int uv2, int position3, int normal3, int uv3,
                      int material) = 0;
  virtual int AddQuadSimple(int i0, int i1, int i2, int i3, int material) = 0;

  /// Appends a polygon without corners and opens it. Answers as AddTriangle does.
  virtual int BeginPolygon(int material) = 0;
  /// Appends a corner to the open polygon; false when none is open.
  virtual bool AddPolygonCorner(int position, int normal, int uv) = 0;
  /// Closes the open polygon. False when none is open, or when it has fewer than three corners; it
  /// then stays open.
  virtual bool EndPolygon() = 0;

  /// As ReservePositions, for polygons.
  virtual bool ReservePolygons(int count) = 0;
  /// Appends a polygon without corners for the caller to fill, also while another is open, and
  /// answers its index. -1, with `out` untouched, for a bad material.
  virtual int AddPolygon(int material, CioSmartPtr<ICioPolygon>& out) = 0;

  /// Appends a copy of the other's mesh, which may be this one. Equal material symbols merge, group
  /// names don't, and corners follow their values; a negative corner index stays as it is. False
  /// for null, and when one of the other's polygons has a material or a group that it doesn't list.
  virtual bool Append(ICioGeometryAccumulator* other) = 0;
  /// Puts a polygon in a group, unless it is there already. False when either is out of range.
  virtual bool AddPolygonToGroup(int group, int polygon) = 0;
  /// Moves every position.
  virtual void Translate(float x, float y, float z) = 0;
  /// Replaces every polygon of more than three corners, where it stands, with a fan of triangles
  /// around its first corner that keep its material and groups. Later polygons move up.
  virtual bool Triangulate() = 0;

  /// The arrays hold their count times 3 floats (texture coordinates: 2), and are null while they
  /// have never held or reserved any.
  virtual bool HasPositions() = 0;
  virtual int GetPositionCount() = 0;
  virtual const float* GetPositions() = 0;
  virtual int GetNormalCount() = 0;
  virtual const float* GetNormals() = 0;
  virtual int GetUVCount() = 0;
  virtual const float* GetUVs() = 0;

  virtual int GetMaterialCount() = 0;
  /// Empty when `index` is out of range.
  virtual const char* GetMaterialSymbol(int index) = 0;
  /// Counts the open polygon too.
  virtual int GetPolygonCount() = 0;
  /// The accumulator's own polygon, not a copy; null when `index` is out of range.
  virtual ICioPolygon* GetPolygon(int index) = 0;
  virtual int GetGroupCount() = 0;
  /// Empty when `index` is out of range.
  virtual const char* GetGroupName(int index) = 0;
  /// Stores a polygon's group indices in `*groups` and answers how many they are; null and 0 when
  /// `polygon` is out of range.
  virtual int GetPolygonGroups(int polygon, const int** groups) = 0;

  /// Replaces the geometry's three sources, and adds a polygons set for each material that some
  /// polygon uses, in the order of the materials. Every set lists every group; names that differ
  /// only in case become one facet group.
  ///
  /// Afterwards the accumulator lists only the materials that were used, one for each new set. Its
  /// polygons keep their old material indices. One whose material has moved down the list counts
  /// as having an unlisted material, whatever is added later, until SetMaterialIndex gives it one.
  ///
  /// False for null, for a geometry that is not a mesh, and when a polygon has a material or a
  /// group that the accumulator doesn't list.
  virtual bool WriteToGeometry(ICioGeometry* geometry) = 0;
};

/// The parts of a geometry, one for each facet-group name (case counts) in order of first
/// appearance. A part has copies of its groups' polygons, from all polygons sets, and of just the
/// values that they use, in the geometry's order. Its corners index those copies, and are -1 where
/// they named no value. Polygons in no group belong to no part.
///
/// Texts and arrays stay valid while the splitter lives. For a part out of range a count is -1, and
/// a text or an array is null; so is an empty array. Answers "ICioGeometrySplitter" only.
class CIO_API ICioGeometrySplitter : public virtual ICioUnknown {
  CIO_INTERFACE(ICioGeometrySplitter)

  virtual int GetPartCount() = 0;
  /// -1 when no part has exactly that name, and for null.
  virtual int FindPartIndex(const char* name) = 0;
  virtual const char* GetPartName(int part) = 0;

  /// The lengths of the arrays below. The vertex map has one entry for each position.
  virtual int GetPartPositionCount(int part) = 0;
  virtual int GetPartVertexMapCount(int part) = 0;
  virtual int GetPartUVCount(int part) = 0;
  virtual int GetPartNormalCount(int part) = 0;
  virtual int GetPartPolygonCount(int part) = 0;

  /// The symbol that a polygon's material index stands for; null when `index` is out of range. The
  /// list holds each symbol of the geometry's polygons sets once, the empty one included.
  virtual const char* GetMaterialSymbol(int index) = 0;
  /// Where the part's position `index` lies among the geometry's positions; -1 when out of range.
  virtual int GetPartVertexMapEntry(int part, int index) = 0;

  virtual const TVec3* GetPartPositions(int part) = 0;
  virtual const int* GetPartVertexMap(int part) = 0;
  virtual const SimpleUV* GetPartUVs(int part) = 0;
  virtual const TVec3* GetPartNormals(int part) = 0;
  virtual ICioPolygon* const* GetPartPolygons(int part) = 0;
};

/// A polygon without material, groups or corners.
extern "C" CIO_API ICioPolygon* CioCreatePolygon();

/// An empty accumulator.
extern "C" CIO_API ICioGeometryAccumulator* CioCreateGeometryAccumulator();

/// Splits `geometry` at once, and holds it; later changes to it don't show. The caches of its
/// polygons sets are cleared. Null gives a splitter without parts and without material symbols.
///
/// So does a geometry whose parts would need memory out of all proportion to it: one whose groups
/// list polygons of over 16 corners more than 16 times, so that those further copies have more than
/// some 8 million corners in all. Any other mesh with a polygons set gives at least one symbol.
extern "C" CIO_API ICioGeometrySplitter* CioCreateGeometrySplitter(ICioGeometry* geometry);
