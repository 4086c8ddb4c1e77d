// Meshes as a document holds them. To build one, or to take one apart, see mesh_tools.h.
//
//   ICioGeometry
//     positions, normals   ICioFloat3Source   x y z | x y z | ...
//     texture coordinates  ICioFloat2Source   u v | u v | ...
//     primitive sets       each drawn with one material, which it names by a symbol
//       ICioPolygons       faces whose corners are (position, normal, uv) indices into the sources
//         ICioFacetGroupList, ICioFacetGroup  named lists of the set's faces
//       ICioLines, ICioLineStrips, ICioTriFans, ICioTriStrips
#pragma once

#include <cio/base.h>

/// What ICioSource::GetValueType answers.
enum CioSourceType : int { CioSourceFloat = 1, CioSourceInt = 3 };

/// A named array of numbers, grouped into values of a fixed width. No object answers the name
/// "ICioSource".
class CIO_API ICioSource : public virtual ICioDom {
  CIO_INTERFACE(ICioSource)

  /// Never null. A float source that a geometry made is called by the geometry's id followed by
  /// "-positions", "-normals" or "-uvs", and is saved with "-array" after that.
  virtual const char* GetId() = 0;
  /// A CioSourceType.
  virtual int GetValueType() = 0;
  /// How many numbers make one value: 1, 2 or 3, by the kind of source.
  virtual int GetStride() = 0;
};

/// Integers that travel in an `<extra>`, such as the vertex indices of sparse morph targets.
/// Answers "ICioIntSource", "ICioDom" and "ICioExtra". IsEqual compares the values.
class CIO_API ICioIntSource : public virtual ICioSource, public virtual ICioExtra {
  CIO_INTERFACE(ICioIntSource)

  /// Replaces the values with `count` ints, which may be the source's own. A count below 1 empties
  /// the source. CioErrInvalidArg for a null array with a positive count.
  virtual CioResult SetValues(int count, const int* values) = 0;
  /// Appends a value and answers its index.
  virtual int AddValue(int value) = 0;
  virtual int GetValueCount() = 0;
  /// 0 when `index` is out of range.
  virtual int GetValue(int index) = 0;
  /// GetValueCount ints; null while the source has never held any.
  virtual const int* GetValues() = 0;
};

/// Texture coordinates. Answers "ICioFloat2Source" and "ICioDom". IsEqual compares the values, to
/// about five digits.
///
/// Values are always read two floats wide. What a file holds beyond that (S, T, P) is saved again
/// until SetValues replaces it; what it lacks reads as 0. The source of a geometry that is not a
/// mesh is empty and refuses changes.
class CIO_API ICioFloat2Source : public virtual ICioSource {
  CIO_INTERFACE(ICioFloat2Source)

  /// Replaces the values with `count` * 2 floats, which may be the source's own. CioErrInvalidArg
  /// for a negative count, or a null array with a positive one; CioErrFailed without a mesh.
  virtual CioResult SetValues(int count, const float* values) = 0;
  /// Appends a value and answers its index; -1 without a mesh.
  virtual int AddValue(float u, float v) = 0;
  virtual int GetValueCount() = 0;
  /// Leaves the outputs as they are when `index` is out of range.
  virtual void GetValue(int index, float* u, float* v) = 0;
  /// GetValueCount * 2 floats, or null when there are none.
  virtual const float* GetValues() = 0;
};

/// Positions or normals: as ICioFloat2Source, with values three floats wide. Answers
/// "ICioFloat3Source" and "ICioDom".
class CIO_API ICioFloat3Source : public virtual ICioSource {
  CIO_INTERFACE(ICioFloat3Source)

  /// Replaces the values with `count` * 3 floats, which may be the source's own. CioErrInvalidArg
  /// for a negative count, or a null array with a positive one; CioErrFailed without a mesh.
  virtual CioResult SetValues(int count, const float* values) = 0;
  /// Appends a value and answers its index; -1 without a mesh.
  virtual int AddValue(float x, float y, float z) = 0;
  virtual int GetValueCount() = 0;
  /// Leaves the outputs as they are when `index` is out of range.
  virtual void GetValue(int index, float* x, float* y, float* z) = 0;
  /// GetValueCount * 3 floats, or null when there are none.
  virtual const float* GetValues() = 0;
};

/// A `<geometry>`: three sources, and the primitive sets that index them. One that is not a mesh (a
/// spline) has empty sources and no sets.
///
/// Answers "ICioGeometry" and "ICioDom". IsEqual compares the id, the three sources (making those
/// that are missing, as the getters do) and the primitive sets in order.
class CIO_API ICioGeometry : public virtual ICioDom {
  CIO_INTERFACE(ICioGeometry)

  /// Each appends an empty primitive set, after making the sources that are missing.
  /// CioErrNoDocument when the geometry stands for nothing in a document.
  virtual CioResult AddLines(CioSmartPtr<ICioLines>& out) = 0;
  virtual CioResult AddLineStrips(CioSmartPtr<ICioLineStrips>& out) = 0;
  virtual CioResult AddPolygons(CioSmartPtr<ICioPolygons>& out) = 0;
  virtual CioResult AddTriFans(CioSmartPtr<ICioTriFans>& out) = 0;
  virtual CioResult AddTriStrips(CioSmartPtr<ICioTriStrips>& out) = 0;

  /// The id in the document: the text the geometry was created with, made valid and unique.
  virtual const char* GetId() = 0;
  /// CioErrInvalidArg for null; CioErrState when the geometry stands for nothing in a document.
  virtual CioResult SetName(const char* name) = 0;
  /// Empty when the geometry has no name.
  virtual const char* GetName() = 0;

  /// Each answers the mesh's first source of that kind, and adds an empty one when it has none.
  /// Further sources in a file, such as a second set of texture coordinates, are saved as they
  /// were.
  virtual ICioFloat3Source* GetPositions() = 0;
  virtual ICioFloat3Source* GetNormals() = 0;
  virtual ICioFloat2Source* GetUVs() = 0;

  /// The primitive sets by kind, in the order loaded or added; null when `index` is out of range.
  /// A file's `<triangles>`, `<polylist>` and `<polygons>` are all polygons sets.
  virtual int GetLinesCount() = 0;
  virtual ICioLines* GetLines(int index) = 0;
  virtual int GetLineStripsCount() = 0;
  virtual ICioLineStrips* GetLineStrips(int index) = 0;
  virtual int GetPolygonsCount() = 0;
  virtual ICioPolygons* GetPolygons(int index) = 0;
  virtual int GetTriFansCount() = 0;
  virtual ICioTriFans* GetTriFans(int index) = 0;
  virtual int GetTriStripsCount() = 0;
  virtual ICioTriStrips* GetTriStrips(int index) = 0;
};

/// A set of lines. Only its material symbol is exposed; a file's lines are saved as they were.
/// Answers "ICioLines" and "ICioDom". IsEqual compares the symbol.
class CIO_API ICioLines : public virtual ICioDom {
  CIO_INTERFACE(ICioLines)

  /// Sets the symbol to which an instance binds a material. CioErrInvalidArg for null;
  /// CioErrFailed when the geometry is not a mesh.
  virtual CioResult SetMaterialSymbol(const char* symbol) = 0;
  /// Empty when the set has no symbol; null when the geometry is not a mesh.
  virtual const char* GetMaterialSymbol() = 0;
  /// The geometry that holds the set.
  virtual ICioGeometry* GetGeometry() = 0;
};

/// A set of line strips: as ICioLines. Answers "ICioLineStrips" and "ICioDom".
class CIO_API ICioLineStrips : public virtual ICioDom {
  CIO_INTERFACE(ICioLineStrips)

  virtual CioResult SetMaterialSymbol(const char* symbol) = 0;
  virtual const char* GetMaterialSymbol() = 0;
  virtual ICioGeometry* GetGeometry() = 0;
};

/// A set of triangle fans: as ICioLines. Answers "ICioTriFans" and "ICioDom".
class CIO_API ICioTriFans : public virtual ICioDom {
  CIO_INTERFACE(ICioTriFans)

  virtual CioResult SetMaterialSymbol(const char* symbol) = 0;
  virtual const char* GetMaterialSymbol() = 0;
  virtual ICioGeometry* GetGeometry() = 0;
};

/// A set of triangle strips: as ICioLines. Answers "ICioTriStrips" and "ICioDom".
class CIO_API ICioTriStrips : public virtual ICioDom {
  CIO_INTERFACE(ICioTriStrips)

  virtual CioResult SetMaterialSymbol(const char* symbol) = 0;
  virtual const char* GetMaterialSymbol() = 0;
  virtual ICioGeometry* GetGeometry() = 0;
};

/// A set of polygons with their facet groups. A corner is three indices, into the geometry's
/// positions, normals and texture coordinates; -1 says that the corner has no such attribute.
///
/// A loaded set that indexes no normals or texture coordinates, or other ones than the geometry's
/// own sources, reads -1 for them and doesn't store what it is given for them. A set added to a
/// geometry that is not a mesh is empty, and refuses changes with CioErrFailed or -1.
///
/// Answers "ICioPolygons" and "ICioDom". IsEqual compares the symbol, the facet groups and the
/// number of polygons, but not their corners.
class CIO_API ICioPolygons : public virtual ICioDom {
  CIO_INTERFACE(ICioPolygons)

  /// As ICioLines::SetMaterialSymbol.
  virtual CioResult SetMaterialSymbol(const char* symbol) = 0;
  /// Appends a polygon from `cornerCount` * 3 ints. CioErrInvalidArg for null or fewer than three
  /// corners.
  virtual CioResult AddPolygon(int cornerCount, const int* corners) = 0;
  /// ICioFacetGroupList::FindOrAddGroup on the set's list.
  virtual int FindOrAddFacetGroup(const char* name) = 0;
  /// ICioFacetGroupList::AddFacetToGroup on the set's list.
  virtual CioResult AddFacetToGroup(int group, int facet) = 0;
  /// As ICioLines::GetMaterialSymbol.
  virtual const char* GetMaterialSymbol() = 0;
  /// Null only when the geometry is not a mesh.
  virtual ICioFacetGroupList* GetFacetGroupList() = 0;
  virtual int GetPolygonCount() = 0;
  /// Hands out a polygon without material or groups. One with holes has its outer ring's corners
  /// followed by those of the holes. CioErrRange, with `out` untouched, for a bad index.
  /// The corners' indices are the file's own: a damaged file's may lie beyond their sources.
  ///
  /// The first call copies all polygons into a cache, and later calls hand out those very objects.
  /// Changing one changes the cache but not the document, and polygons added since are out of range
  /// until ClearPolygonCache.
  virtual CioResult GetPolygon(int index, CioSmartPtr<ICioPolygon>& out) = 0;
  /// Forgets the cache of GetPolygon.
  virtual void ClearPolygonCache() = 0;
  /// The geometry that holds the set.
  virtual ICioGeometry* GetGeometry() = 0;
  /// Fills an empty set with the corners of `count` polygons, which have `cornerCount` corners in
  /// all. Their materials and groups are ignored. CioErrState when the set has polygons;
  /// CioErrInvalidArg for a negative count, a null array or polygon, or a wrong total. A call that
  /// fails changes nothing.
  virtual CioResult SetPolygons(int count, int cornerCount, ICioPolygon* const* polygons) = 0;
};

/// The facet groups of one polygons set. They are saved only with the document's extras.
/// Answers "ICioFacetGroupList", "ICioDom" and "ICioExtra"; GetDocument answers null. IsEqual
/// compares the groups in order.
class CIO_API ICioFacetGroupList : public ICioExtra {
  CIO_INTERFACE(ICioFacetGroupList)

  /// The index of the first group called `name`, whatever the case of its ASCII letters. Appends an
  /// empty group when there is none. -1 for null.
  virtual int FindOrAddGroup(const char* name) = 0;
  /// ICioFacetGroup::AddFacet on that group; CioErrInvalidArg when `group` is out of range.
  virtual CioResult AddFacetToGroup(int group, int facet) = 0;
  virtual int GetGroupCount() = 0;
  /// Null when `index` is out of range.
  virtual ICioFacetGroup* GetGroup(int index) = 0;
};

/// A named list of facets, which are indices of polygons in one set. Answers "ICioFacetGroup",
/// "ICioDom" and "ICioExtra"; GetDocument answers null. IsEqual compares the name, with its case,
/// and the facets in order.
class CIO_API ICioFacetGroup : public virtual ICioExtra {
  CIO_INTERFACE(ICioFacetGroup)

  /// Appends a facet, without checking that the polygon exists or is new to the group.
  virtual CioResult AddFacet(int facet) = 0;
  /// Never null.
  virtual const char* GetName() = 0;
  virtual int GetFacetCount() = 0;
  /// 0 when `index` is out of range.
  virtual int GetFacet(int index) = 0;
};
