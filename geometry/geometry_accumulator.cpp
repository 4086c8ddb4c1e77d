/*
 * Builds a mesh in memory, where polygons refer to values, materials and groups by index, and
 * writes it to a geometry as one polygon set for each material in use. Appending and writing first
 * check those material and group indices through ListsWhatItUses, since the steps after it use
 * them unchecked. Appending renumbers the other mesh's indices to follow what is here. A write
 * ends by shortening the material list, which can leave polygons with a stale material that makes
 * later checks fail.
 */
#include "geometry/geometry_accumulator.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

#include "geometry/polygon.h"

namespace {

/// Where an index points once `base` values stand before its own. One that names nothing must not
/// come to name one of those, nor overflow.
int Shifted(int index, int base) {
  // With base 10, index 3 becomes 13, -1 stays -1, and INT_MAX is first lowered by 10 and so ends
  // at INT_MAX again.
  return index < 0 ? index : std::min(index, INT_MAX - base) + base;
}

/// A TGeometryAccumulator makes all its polygons itself.
TPolygon& Own(ICioPolygon& polygon) { return static_cast<TPolygon&>(polygon); }

/// Where an appended mesh's materials, groups and values have gone.
struct TPlacement {
  // The polygon must have passed ListsWhatItUses, as its material is used as an index without a
  // check.
  TPolygon* Copy(ICioPolygon& polygon) {
    groups.clear();
    for (const int group : GroupsOf(polygon)) groups.push_back(first_group + group);
    corners.clear();
    for (const int index : CornersOf(polygon)) {
      // Indices run position, normal, UV, corner after corner, so the number pushed so far tells
      // the kind of the next: with four pushed, 4 % 3 = 1 picks the base for normals.
      corners.push_back(Shifted(index, first_values[corners.size() % kCornerWidth]));
    }
    return new TPolygon(materials[polygon.GetMaterialIndex()], groups, corners);
  }

  // Indexed by the appended mesh's material, giving the material here.
  std::vector<int> materials;
  int first_group = 0;
  std::array<int, kCornerWidth> first_values{};
  std::vector<int> groups;  // Scratch, as is the next.
  std::vector<int> corners;
};

}  // namespace

bool ListsWhatItUses(ICioGeometryAccumulator& mesh) {
  const auto within = [](int index, int count) { return index >= 0 && index < count; };
  const bool is_own = dynamic_cast<TGeometryAccumulator*>(&mesh);
  for (int i = 0; i < mesh.GetPolygonCount(); ++i) {
    ICioPolygon& polygon = *mesh.GetPolygon(i);
    if (!within(polygon.GetMaterialIndex(), mesh.GetMaterialCount())) return false;
    // The range test cannot notice this case: after a write has shortened the list, newly added
    // materials can bring an old index back into range under another symbol.
    if (is_own && Own(polygon).IsMaterialStale()) return false;
    for (const int group : GroupsOf(polygon)) {
      if (!within(group, mesh.GetGroupCount())) return false;
    }
  }
  return true;
}

bool TGeometryAccumulator::SetUVs(int count, const float* uv) {
  // The index describes the values being replaced, so it has to start empty. Plain AddUV does not
  // tell it anything; each search hands it the current floats instead.
  uv_index_ = {};
  return uvs_.Set(count, uv);
}

int TGeometryAccumulator::FindOrAddUV(float u, float v) {
  const int found = uv_index_.Find(uvs_.Floats(), u, v);
  return found >= 0 ? found : AddUV(u, v);
}

int TGeometryAccumulator::FindOrAddMaterial(const char* symbol) {
  return symbol ? materials_.FindOrAdd(symbol) : -1;
}

const char* TGeometryAccumulator::GetMaterialSymbol(int index) {
  return materials_.HasIndex(index) ? materials_.Get(index) : "";
}

int TGeometryAccumulator::AddClosedPolygon(int material, std::span<const int> corners) {
  // An open polygon blocks this, as does an unknown material. Corner indices are taken as they
  // come.
  if (open_polygon_ || !materials_.HasIndex(material)) return -1;
  return polygons_.Push(new TPolygon(material, {}, corners));
}

int TGeometryAccumulator::AddTriangle(int p0, int n0, int t0, int p1, int n1, int t1, int p2,
                                      int n2, int t2, int material) {
  return AddClosedPolygon(material, std::array{p0, n0, t0, p1, n1, t1, p2, n2, t2});
}

int TGeometryAccumulator::AddTriangleSimple(int i0, int i1, int i2, int material) {
  return AddTriangle(i0, i0, i0, i1, i1, i1, i2, i2, i2, material);
}

int TGeometryAccumulator::AddQuad(int p0, int n0, int t0, int p1, int n1, int t1, int p2, int n2,
                                  int t2, int p3, int n3, int t3, int material) {
  return AddClosedPolygon(material, std::array{p0, n0, t0, p1, n1, t1, p2, n2, t2, p3, n3, t3});
}

int TGeometryAccumulator::AddQuadSimple(int i0, int i1, int i2, int i3, int material) {
  return AddQuad(i0, i0, i0, i1, i1, i1, i2, i2, i2, i3, i3, i3, material);
}

int TGeometryAccumulator::BeginPolygon(int material) {
  // The member itself is passed as the output, so it stays null if the material is refused, and
  // another Begin can follow.
  return open_polygon_ ? -1 : AddPolygon(material, open_polygon_);
}

bool TGeometryAccumulator::AddPolygonCorner(int position, int normal, int uv) {
  if (!open_polygon_) return false;
  open_polygon_->AddCorner(position, normal, uv);
  return true;
}

bool TGeometryAccumulator::EndPolygon() {
  // With fewer than three corners the polygon stays open, and the host can add more and try again.
  if (!open_polygon_ || open_polygon_->GetCornerCount() < 3) return false;
  open_polygon_ = nullptr;
  return true;
}

bool TGeometryAccumulator::ReservePolygons(int count) {
  // As for the values, a count that no mesh could have is ignored: corners are counted in an int.
  if (count > polygons_.Count() && count <= INT_MAX / 3)
    polygons_.ReserveAhead(count - polygons_.Count());
  return true;
}

// Unlike the closed kinds, this is allowed while another polygon is open, since the caller fills
// the new one through `out`.
int TGeometryAccumulator::AddPolygon(int material, CioSmartPtr<ICioPolygon>& out) {
  if (!materials_.HasIndex(material)) return -1;
  out = new TPolygon(material, {}, {});
  return polygons_.Push(out);
}

bool TGeometryAccumulator::AddPolygonToGroup(int group, int polygon) {
  if (!groups_.HasIndex(group) || !polygons_.HasIndex(polygon)) return false;
  polygons_[polygon]->AddGroup(group);
  return true;
}

int TGeometryAccumulator::GetPolygonGroups(int polygon, const int** groups) {
  ICioPolygon* found = GetPolygon(polygon);
  *groups = found ? found->GetGroupIndices() : nullptr;
  return found ? found->GetGroupCount() : 0;
}

// `other` may be this accumulator, so each of its counts is taken before that list grows.
bool TGeometryAccumulator::Append(ICioGeometryAccumulator* other) {
  // Nothing has been changed yet, so a refused mesh leaves this one as it was.
  if (!other || !ListsWhatItUses(*other)) return false;
  TPlacement placement;
  for (int i = 0, count = other->GetMaterialCount(); i < count; ++i) {
    // Materials merge by symbol, while groups are always added anew: with two groups here, the
    // other's group 0 becomes 2, even if the names match.
    placement.materials.push_back(FindOrAddMaterial(other->GetMaterialSymbol(i)));
  }
  placement.first_group = groups_.Count();
  for (int i = 0, count = other->GetGroupCount(); i < count; ++i) AddGroup(other->GetGroupName(i));
  // The order must be that of the indices within a corner, because Copy picks the base by place.
  placement.first_values = {positions_.Append(other->GetPositionCount(), other->GetPositions()),
                            normals_.Append(other->GetNormalCount(), other->GetNormals()),
                            uvs_.Append(other->GetUVCount(), other->GetUVs())};
  for (int i = 0, count = other->GetPolygonCount(); i < count; ++i) {
    polygons_.Push(placement.Copy(*other->GetPolygon(i)));
  }
  return true;
}

void TGeometryAccumulator::Translate(float x, float y, float z) {
  // Normals are directions, which a shift does not alter.
  const std::span<float> floats = positions_.Floats();
  for (std::size_t i = 0; i < floats.size(); i += 3) {
    floats[i] += x;
    floats[i + 1] += y;
    floats[i + 2] += z;
  }
}

bool TGeometryAccumulator::Triangulate() {
  int total = 0;
  // A fan of n corners makes n - 2 triangles; a polygon with fewer than three corners still counts
  // as one. Every term is at least 1, so a total equal to the polygon count means there is nothing
  // to cut.
  for (ICioPolygon* polygon : polygons_) total += std::max(polygon->GetCornerCount() - 2, 1);
  if (total == polygons_.Count()) return true;

  TArray<CioSmartPtr<ICioPolygon>> triangles;
  triangles.Reserve(total);
  for (CioSmartPtr<ICioPolygon>& polygon : polygons_) {
    // Taken before the pointer moves to the new list; the polygon itself stays where it is and
    // shrinks to the first triangle.
    ICioPolygon& rest = *polygon;
    const int first = triangles.Push(std::move(polygon));
    for (CioSmartPtr<ICioPolygon> cut; rest.SplitOffTriangle(cut);) triangles.Push(std::move(cut));
    // The triangles come off the end of the fan.
    std::reverse(triangles.begin() + first + 1, triangles.end());
  }
  // Polygon indices that were returned earlier may now name other polygons.
  polygons_ = std::move(triangles);
  return true;
}

bool TGeometryAccumulator::WriteToGeometry(ICioGeometry* geometry) {
  // The sources are written before any set. If a later step fails, what was already written stays
  // in the geometry and the material list keeps its length.
  if (!geometry || !ListsWhatItUses(*this) || !WriteSources(*geometry)) return false;
  std::vector<std::vector<ICioPolygon*>> by_material(materials_.Count());
  for (ICioPolygon* polygon : polygons_)
    by_material[polygon->GetMaterialIndex()].push_back(polygon);

  for (int material = 0; material < materials_.Count(); ++material) {
    if (by_material[material].empty()) continue;
    if (!WriteSet(*geometry, materials_.Get(material), by_material[material])) return false;
  }
  // Must come last: the loop above still needs the old numbering, by which the polygons are
  // grouped.
  DropUnusedMaterials(by_material);
  return true;
}

void TGeometryAccumulator::DropUnusedMaterials(
    std::span<const std::vector<ICioPolygon*>> by_material) {
  TNameList used;
  for (int material = 0; material < materials_.Count(); ++material) {
    if (by_material[material].empty()) continue;
    // With materials a, b and c of which b is unused, a keeps 0 but c moves from 2 to 1, so the
    // polygons of c are marked.
    if (used.FindOrAdd(materials_.Get(material)) == material) continue;
    for (ICioPolygon* polygon : by_material[material]) Own(*polygon).MarkMaterialStale();
  }
  materials_ = std::move(used);
}

bool TGeometryAccumulator::WriteSources(ICioGeometry& geometry) {
  const auto write = [](auto* source, const auto& values) {
    // A source the geometry cannot give counts as written, but one that refuses its values stops
    // the write.
    return !source || source->SetValues(values.Count(), values.Data()) == CioOk;
  };
  return write(geometry.GetPositions(), positions_) && write(geometry.GetNormals(), normals_) &&
         write(geometry.GetUVs(), uvs_);
}

bool TGeometryAccumulator::WriteSet(ICioGeometry& geometry, const char* symbol,
                                    std::span<ICioPolygon* const> polygons) {
  CioSmartPtr<ICioPolygons> set;
  if (geometry.AddPolygons(set) != CioOk) return false;
  set->SetMaterialSymbol(symbol);
  std::vector<int> facet_groups;
  for (const std::string& name : groups_) {
    // Every set gets all groups, even those its own polygons do not use, so that `facet_groups`
    // can be indexed by the group numbers here.
    facet_groups.push_back(set->FindOrAddFacetGroup(name.c_str()));
  }
  int facet = 0;
  int corners = 0;
  for (ICioPolygon* polygon : polygons) {
    // Facets are numbered within the set: if polygons 4 and 7 are the first of this material, they
    // become facets 0 and 1.
    for (const int group : GroupsOf(*polygon)) set->AddFacetToGroup(facet_groups[group], facet);
    corners += polygon->GetCornerCount();
    ++facet;
  }
  return set->SetPolygons(facet, corners, polygons.data()) == CioOk;
}

ICioGeometryAccumulator* CioCreateGeometryAccumulator() { return new TGeometryAccumulator; }
