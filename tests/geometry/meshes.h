// Small meshes for the geometry tests, and meshes as plain values that a matcher can compare.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/support.h"

namespace meshes {

using Ints = std::vector<int>;
using Floats = std::vector<float>;
using Faces = std::vector<Ints>;
using Groups = std::vector<std::pair<std::string, Ints>>;
using Accumulator = CioSmartPtr<ICioGeometryAccumulator>;
using Polygon = CioSmartPtr<ICioPolygon>;

// Takes three indices for each corner. The length must be a multiple of three, or the last round
// reads past the end of the vector.
inline Polygon MakePolygon(const Ints& corners) {
  Polygon polygon = CioCreatePolygon();
  for (size_t i = 0; i < corners.size(); i += 3) {
    polygon->AddCorner(corners[i], corners[i + 1], corners[i + 2]);
  }
  return polygon;
}

// Uses EXPECT and not ASSERT, because ASSERT can only stand in a function that returns void. The
// tests use the given name as the geometry's id.
inline CioSmartPtr<ICioGeometry> AddGeometry(ICioDocument* document, const char* name = "g") {
  CioSmartPtr<ICioGeometry> geometry;
  EXPECT_EQ(document->CreateGeometry(name, geometry), CioOk);
  return geometry;
}

// Returns a raw pointer after the local smart pointer is gone, so the result relies on the
// geometry, and through it the document, to keep the set alive.
inline ICioPolygons* AddPolygons(ICioGeometry* geometry, const char* symbol, const Faces& faces,
                                 const Groups& groups = {}) {
  CioSmartPtr<ICioPolygons> set;
  EXPECT_EQ(geometry->AddPolygons(set), CioOk);
  EXPECT_EQ(set->SetMaterialSymbol(symbol), CioOk);
  for (const Ints& face : faces) {
    // Three indices make a corner, so the nine numbers of a triangle are passed as a count of 3.
    EXPECT_EQ(set->AddPolygon(static_cast<int>(face.size() / 3), face.data()), CioOk);
  }
  for (const auto& [name, facets] : groups) {
    // Names are matched in any case, so two entries such as "arm" and "Arm" would end up in one
    // group.
    const int group = set->FindOrAddFacetGroup(name.c_str());
    for (int facet : facets) EXPECT_EQ(set->AddFacetToGroup(group, facet), CioOk);
  }
  return set;
}

inline Ints CornersOf(ICioPolygon* polygon) {
  return {polygon->GetCornerIndices(), polygon->GetCornerIndices() + 3 * polygon->GetCornerCount()};
}

inline Ints GroupsOf(ICioPolygon* polygon) {
  return {polygon->GetGroupIndices(), polygon->GetGroupIndices() + polygon->GetGroupCount()};
}

/// As the document has them now, whatever was cached.
inline Faces FacesOf(ICioPolygons* set) {
  // A cached polygon may carry edits that never reached the document, and polygons added later may
  // be missing from the cache.
  set->ClearPolygonCache();
  Faces faces;
  // The number of faces read so far is the next index, and the loop ends at the first failure.
  for (Polygon polygon; set->GetPolygon(static_cast<int>(faces.size()), polygon) == CioOk;) {
    faces.push_back(CornersOf(polygon));
  }
  // Tells a regular end from a polygon that could not be read halfway through.
  EXPECT_EQ(static_cast<int>(faces.size()), set->GetPolygonCount());
  return faces;
}

// Reads straight from the accumulator, with no cache to clear.
inline Faces FacesOf(ICioGeometryAccumulator* mesh) {
  Faces faces;
  for (int i = 0; i < mesh->GetPolygonCount(); ++i) faces.push_back(CornersOf(mesh->GetPolygon(i)));
  return faces;
}

// Keeps the order of the groups, repeated facets and empty groups, so a comparison notices each of
// them.
inline Groups GroupsOf(ICioFacetGroupList* list) {
  Groups groups;
  for (int i = 0; i < list->GetGroupCount(); ++i) {
    ICioFacetGroup* group = list->GetGroup(i);
    // The reference into the vector holds while the facets are filled in, because the next group
    // is added only in the next round.
    Ints& facets = groups.emplace_back(group->GetName(), Ints()).second;
    for (int k = 0; k < group->GetFacetCount(); ++k) facets.push_back(group->GetFacet(k));
  }
  return groups;
}

template <class Source>
Floats ValuesOf(Source* source) {
  // Counts are in values and not in floats: two texture coordinates with a stride of 2 make four
  // floats.
  return {source->GetValues(), source->GetValues() + source->GetValueCount() * source->GetStride()};
}

/// A `<source>` of `count` values, with a component for each letter of `parameters`.
inline std::string Source(const std::string& id, int count, std::string_view parameters,
                          const std::string& numbers) {
  // The array counts single floats and the accessor whole values: two values of "XY" give an array
  // count of 4, an accessor count of 2 and a stride of 2. The numbers themselves are not checked
  // against this.
  std::string text = "<source id='" + id + "'><float_array id='" + id + "-a' count='" +
                     std::to_string(count * parameters.size()) + "'>" + numbers +
                     "</float_array><technique_common><accessor source='#" + id + "-a' count='" +
                     std::to_string(count) + "' stride='" + std::to_string(parameters.size()) +
                     "'>";
  for (char name : parameters) text += std::string("<param name='") + name + "' type='float'/>";
  return text + "</accessor></technique_common></source>";
}

// The offset is the input's place within the group of indices that makes up one corner; inputs
// with the same offset share an index.
inline std::string Input(const std::string& semantic, const std::string& source, int offset) {
  return "<input semantic='" + semantic + "' source='#" + source + "' offset='" +
         std::to_string(offset) + "'/>";
}

/// The VERTEX input for the sets of LoadMesh.
inline const std::string kVertexInput = Input("VERTEX", "v", 0);

/// A document with the geometry "mesh", which has four positions, further `sources`, and `sets`.
inline support::Document LoadMesh(const std::string& sources, const std::string& sets,
                                  const std::string& vertex_inputs = "") {
  // The four positions form a unit square, so valid position indices run from 0 to 3. Inputs given
  // for the vertices reach a set through its VERTEX input.
  return support::LoadFragment("<library_geometries><geometry id='mesh'><mesh>" +
                               Source("p", 4, "XYZ", "0 0 0 1 0 0 1 1 0 0 1 0") + sources +
                               "<vertices id='v'><input semantic='POSITION' source='#p'/>" +
                               vertex_inputs + "</vertices>" + sets +
                               "</mesh></geometry></library_geometries>");
}

// The indices must hold three corners, each as wide as the highest offset plus one: with a further
// input at offset 1 that makes six numbers.
inline std::string Triangle(const std::string& inputs, const std::string& indices) {
  return "<triangles count='1'>" + kVertexInput + inputs + "<p>" + indices + "</p></triangles>";
}

}  // namespace meshes
