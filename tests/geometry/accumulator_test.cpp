/*
 * Tests an accumulator that gathers positions, normals, UVs, materials, groups and polygons, and
 * then triangulates them, appends them to another accumulator or writes them into a geometry. The
 * tests build small meshes by hand and compare faces, groups and symbols as plain lists. A polygon
 * names its material and groups by number, so much of the checking is about numbers that shift
 * when meshes are joined or unused materials drop out.
 */
#include <climits>
#include <cmath>

#include "tests/geometry/meshes.h"

namespace meshes {
namespace {

using namespace support;

using Texts = std::vector<std::string>;

// Materials go in through a lookup and groups do not, so equal symbols share one index while equal
// group names get an index each.
Accumulator WithMaterials(const Texts& symbols, const Texts& groups = {}) {
  Accumulator mesh = CioCreateGeometryAccumulator();
  for (const std::string& symbol : symbols) mesh->FindOrAddMaterial(symbol.c_str());
  for (const std::string& group : groups) mesh->AddGroup(group.c_str());
  return mesh;
}

Texts MaterialsOf(ICioGeometryAccumulator* mesh) {
  Texts symbols;
  for (int i = 0; i < mesh->GetMaterialCount(); ++i) symbols.push_back(mesh->GetMaterialSymbol(i));
  return symbols;
}

Floats PositionsOf(ICioGeometryAccumulator* mesh) {
  return {mesh->GetPositions(), mesh->GetPositions() + 3 * mesh->GetPositionCount()};
}

TEST(GeometryAccumulator, CollectsValues) {
  Accumulator mesh = CioCreateGeometryAccumulator();
  EXPECT_EQ(mesh->GetPositions(), nullptr);
  EXPECT_TRUE(mesh->SetPositions(2, Floats{1, 2, 3, 4, 5, 6}.data()));
  EXPECT_EQ(mesh->AddPosition(7, 8, 9), 2);
  EXPECT_EQ(mesh->AddNormal(0, 0, 1), 0);
  EXPECT_FALSE(mesh->SetPositions(1, nullptr));
  // Reserving reports success even for negative and huge counts, and must leave the values in
  // place for the checks that follow.
  for (int count : {INT_MIN, 1, 5000, INT_MAX}) {
    EXPECT_TRUE(mesh->ReservePositions(count));
    EXPECT_TRUE(mesh->ReservePolygons(count));
  }
  // The source lies inside the accumulator's own array, so it must not be lost while it is copied.
  // This drops 1, 2, 3, and the translation then turns 4, 5, 6 into 14, 25, 36.
  EXPECT_TRUE(mesh->SetPositions(2, mesh->GetPositions() + 3));
  mesh->Translate(10, 20, 30);
  EXPECT_EQ(PositionsOf(mesh), (Floats{14, 25, 36, 17, 28, 39}));
  EXPECT_EQ(mesh->GetNormals()[2], 1);

  EXPECT_TRUE(mesh->HasPositions());
  EXPECT_TRUE(mesh->SetPositions(-1, nullptr));
  EXPECT_FALSE(mesh->HasPositions());
}

TEST(GeometryAccumulator, FindsTheFirstEqualUV) {
  Accumulator mesh = CioCreateGeometryAccumulator();
  // The values probe float equality: 0 and -0 are equal, 1e-40f is not 0, and NaN equals nothing,
  // so a search for a pair with NaN adds it again.
  const float choices[] = {0.f, -0.f, 0.25f, 0.5f, 1, -1, 3, 1e-40f, INFINITY, NAN, 7, 8, 9};
  unsigned state = 1;
  const auto next = [&] { return (state = state * 1103515245 + 12345) >> 16; };
  for (int step = 1; step < 3000; ++step) {
    const float u = choices[next() % std::size(choices)], v = choices[next() % std::size(choices)];
    if (step % 3 == 0) mesh->AddUV(v, u);
    // Replaces the list by its own tail without the first nine pairs. The indices of the rest go
    // down by nine, so an index remembered from before would be wrong.
    if (step % 700 == 0) mesh->SetUVs(mesh->GetUVCount() - 9, mesh->GetUVs() + 18);
    const float* uvs = mesh->GetUVs();
    const int count = mesh->GetUVCount();
    int first = 0;
    while (first < count && !(uvs[2 * first] == u && uvs[2 * first + 1] == v)) ++first;
    ASSERT_EQ(mesh->FindOrAddUV(u, v), first) << "step " << step;
    ASSERT_EQ(mesh->GetUVCount(), count + (first == count));
  }
}

TEST(GeometryAccumulator, MergesEqualMaterialsButNotGroups) {
  Accumulator mesh = WithMaterials({"skin", "Skin", "skin"}, {"arm", "arm"});
  EXPECT_EQ(MaterialsOf(mesh), (Texts{"skin", "Skin"}));
  EXPECT_EQ(mesh->FindOrAddMaterial("Skin"), 1);
  // The name passed in comes from the accumulator itself and has to stay readable while the list
  // of groups grows.
  EXPECT_EQ(mesh->AddGroup(mesh->GetGroupName(1)), 2);
  EXPECT_EQ(mesh->FindOrAddMaterial(nullptr), -1);
  EXPECT_EQ(mesh->AddGroup(nullptr), -1);
  EXPECT_STREQ(mesh->GetMaterialSymbol(2), "");
  EXPECT_STREQ(mesh->GetGroupName(3), "");
}

TEST(GeometryAccumulator, RefusesBadMaterialsAndASecondOpenPolygon) {
  Accumulator mesh = WithMaterials({"skin"}, {"arm"});
  Polygon extra;
  for (int material : {-1, 1}) {
    EXPECT_EQ(mesh->AddTriangleSimple(0, 1, 2, material), -1);
    EXPECT_EQ(mesh->BeginPolygon(material), -1);
    EXPECT_EQ(mesh->AddPolygon(material, extra), -1);
  }
  EXPECT_FALSE(mesh->AddPolygonCorner(0, 0, 0));
  EXPECT_FALSE(mesh->EndPolygon());

  EXPECT_EQ(mesh->BeginPolygon(0), 0);
  for (int i = 0; i < 3; ++i) {
    // Closing is refused at 0, 1 and 2 corners, so an open polygon needs at least three.
    EXPECT_FALSE(mesh->EndPolygon());
    EXPECT_TRUE(mesh->AddPolygonCorner(i, 5, 6));
  }
  EXPECT_EQ(mesh->BeginPolygon(0), -1);
  EXPECT_EQ(mesh->AddQuadSimple(0, 1, 2, 3, 0), -1);
  // The open polygon blocks another BeginPolygon and the quad, but not AddPolygon, which takes
  // index 1 while polygon 0 can still be closed.
  EXPECT_EQ(mesh->AddPolygon(0, extra), 1);
  EXPECT_TRUE(mesh->EndPolygon());
  EXPECT_EQ(mesh->AddQuad(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0), 2);
  EXPECT_EQ(FacesOf(mesh),
            (Faces{{0, 5, 6, 1, 5, 6, 2, 5, 6}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}));

  EXPECT_FALSE(mesh->AddPolygonToGroup(1, 0));
  EXPECT_FALSE(mesh->AddPolygonToGroup(0, 3));
  EXPECT_TRUE(mesh->AddPolygonToGroup(0, 2));
  const int* groups = nullptr;
  ASSERT_EQ(mesh->GetPolygonGroups(2, &groups), 1);
  EXPECT_EQ(groups[0], 0);
  EXPECT_EQ(mesh->GetPolygonGroups(3, &groups), 0);
  EXPECT_EQ(groups, nullptr);
}

TEST(GeometryAccumulator, TriangulatesEachPolygonWhereItStands) {
  Accumulator mesh = WithMaterials({"a", "b"}, {"arm"});
  Polygon pentagon, edge;
  mesh->AddPolygon(1, pentagon);
  for (int i = 0; i < 5; ++i) pentagon->AddCorner(i, i, i);
  mesh->AddPolygonToGroup(0, 0);
  mesh->AddPolygon(0, edge);
  for (int i : {8, 9}) edge->AddCorner(i, i, i);
  mesh->AddQuadSimple(4, 5, 6, 7, 0);

  ASSERT_TRUE(mesh->Triangulate());
  // The pentagon becomes a fan around its first corner, in its old place before the others, and
  // the polygon of two corners stays as it is. The first triangle keeps the pentagon's object, and
  // the third still has its material and group.
  ASSERT_EQ(FacesOf(mesh), (Faces{{0, 0, 0, 1, 1, 1, 2, 2, 2},
                                  {0, 0, 0, 2, 2, 2, 3, 3, 3},
                                  {0, 0, 0, 3, 3, 3, 4, 4, 4},
                                  {8, 8, 8, 9, 9, 9},
                                  {4, 4, 4, 5, 5, 5, 6, 6, 6},
                                  {4, 4, 4, 6, 6, 6, 7, 7, 7}}));
  EXPECT_EQ(mesh->GetPolygon(0), pentagon.Get());
  EXPECT_EQ(mesh->GetPolygon(2)->GetMaterialIndex(), 1);
  EXPECT_EQ(GroupsOf(mesh->GetPolygon(2)), Ints{0});
}

TEST(GeometryAccumulator, AppendsAMeshWithoutGivingItsCornersAttributes) {
  Accumulator mesh = WithMaterials({"b"}, {"arm"});
  mesh->SetPositions(1, Floats{1, 2, 3}.data());
  mesh->SetNormals(2, Floats(6).data());
  mesh->SetUVs(3, Floats(6).data());
  Accumulator other = WithMaterials({"a", "b"}, {"arm"});
  other->AddPosition(4, 5, 6);
  other->AddTriangle(0, 0, 0, 1, -1, 1, INT_MAX, 2, -1, 0);
  other->AddTriangleSimple(0, 0, 0, 1);
  other->AddPolygonToGroup(0, 1);

  EXPECT_FALSE(mesh->Append(nullptr));
  ASSERT_TRUE(mesh->Append(other));
  EXPECT_EQ(PositionsOf(mesh), (Floats{1, 2, 3, 4, 5, 6}));
  // Indices move up by what the target held, 1 position, 2 normals and 3 UVs, so 0, 0, 0 becomes
  // 1, 2, 3. An index of -1 stays as it is, and so does INT_MAX, which would overflow.
  ASSERT_EQ(FacesOf(mesh),
            (Faces{{1, 2, 3, 2, -1, 4, INT_MAX, 4, -1}, {1, 2, 3, 1, 2, 3, 1, 2, 3}}));
  EXPECT_EQ(MaterialsOf(mesh), (Texts{"b", "a"}));
  EXPECT_EQ(mesh->GetPolygon(0)->GetMaterialIndex(), 1);
  EXPECT_EQ(mesh->GetPolygon(1)->GetMaterialIndex(), 0);
  EXPECT_EQ(GroupsOf(mesh->GetPolygon(1)), Ints{1});
}

TEST(GeometryAccumulator, DoublesWhenAppendedToItself) {
  Accumulator mesh = WithMaterials({"skin"}, {"arm"});
  mesh->AddPosition(1, 2, 3);
  mesh->AddPolygonToGroup(0, mesh->AddTriangle(0, -1, -1, 0, -1, -1, 0, -1, -1, 0));
  // Five doublings give 32 copies. A copy brings its own "arm", so polygon i ends up in group i,
  // while the material is merged into one.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(mesh->Append(mesh));

  ASSERT_EQ(mesh->GetPolygonCount(), 32);
  ASSERT_EQ(mesh->GetPositionCount(), 32);
  EXPECT_EQ(mesh->GetMaterialCount(), 1);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(CornersOf(mesh->GetPolygon(i)), (Ints{i, -1, -1, i, -1, -1, i, -1, -1}));
    EXPECT_EQ(GroupsOf(mesh->GetPolygon(i)), Ints{i});
    EXPECT_STREQ(mesh->GetGroupName(i), "arm");
    EXPECT_EQ(mesh->GetPositions()[3 * i + 2], 3);
  }
}

TEST(GeometryAccumulator, WritesASetForEachUsedMaterialWithEveryGroup) {
  Accumulator mesh = WithMaterials({"a", "b", "c"}, {"arm", "Arm", "leg"});
  mesh->AddPolygonToGroup(2, mesh->AddTriangleSimple(0, 0, 0, 2));
  mesh->AddTriangleSimple(1, 1, 1, 0);
  mesh->AddPolygonToGroup(1, mesh->AddTriangleSimple(2, 2, 2, 0));
  Document document = NewDocument();
  CioSmartPtr<ICioGeometry> geometry = AddGeometry(document);

  EXPECT_FALSE(mesh->WriteToGeometry(nullptr));
  ASSERT_TRUE(mesh->WriteToGeometry(geometry));
  ASSERT_EQ(geometry->GetPolygonsCount(), 2);
  ICioPolygons* a = geometry->GetPolygons(0);
  EXPECT_STREQ(a->GetMaterialSymbol(), "a");
  EXPECT_EQ(FacesOf(a), (Faces{Ints(9, 1), Ints(9, 2)}));
  // Facet numbers count within the set, so polygon 2 of the mesh is facet 1 here. "Arm" is joined
  // with "arm" in spite of its case, and "leg" is listed though it is empty.
  EXPECT_EQ(GroupsOf(a->GetFacetGroupList()), (Groups{{"arm", {1}}, {"leg", {}}}));
  ICioPolygons* c = geometry->GetPolygons(1);
  EXPECT_STREQ(c->GetMaterialSymbol(), "c");
  EXPECT_EQ(GroupsOf(c->GetFacetGroupList()), (Groups{{"arm", {}}, {"leg", {0}}}));
  // Writing removes the unused "b" from the mesh's own list as well. Polygon 0 keeps its index 2
  // although "c" now stands at 1, so it has to be set again before another write.
  EXPECT_EQ(MaterialsOf(mesh), (Texts{"a", "c"}));
  EXPECT_EQ(mesh->GetPolygon(0)->GetMaterialIndex(), 2);
}

TEST(GeometryAccumulator, KeepsFacetNumbersThroughASaveWithUnfinishedPolygons) {
  Accumulator mesh = WithMaterials({"skin"}, {"arm"});
  mesh->AddPosition(0, 0, 0);
  Polygon empty;
  mesh->AddPolygon(0, empty);
  mesh->AddPolygonToGroup(0, mesh->AddTriangle(0, -1, -1, 0, -1, -1, 0, -1, -1, 0));
  mesh->BeginPolygon(0);
  mesh->AddPolygonCorner(0, -1, -1);
  Document document = NewDocument();
  ASSERT_TRUE(mesh->WriteToGeometry(AddGeometry(document)));

  Document reloaded = SaveAndReload(document);
  ICioPolygons* set = reloaded->GetGeometry(0)->GetPolygons(0);
  EXPECT_EQ(FacesOf(set), FacesOf(mesh));
  // The triangle can still be facet 1 after the reload because the empty polygon before it goes
  // into the file too.
  EXPECT_EQ(GroupsOf(set->GetFacetGroupList()), (Groups{{"arm", {1}}}));
}

TEST(GeometryAccumulator, ChangesNothingForAPolygonWhoseMaterialOrGroupIsNotListed) {
  void (*const spoilers[])(ICioGeometryAccumulator*) = {
      [](ICioGeometryAccumulator* mesh) { mesh->GetPolygon(1)->SetMaterialIndex(3); },
      [](ICioGeometryAccumulator* mesh) { mesh->GetPolygon(1)->Clear(); },
      [](ICioGeometryAccumulator* mesh) { mesh->GetPolygon(1)->AddGroup(1); },
      [](ICioGeometryAccumulator* mesh) { mesh->GetPolygon(1)->AddGroup(-1); },
      [](ICioGeometryAccumulator* mesh) {
        // This first write drops "unused" and leaves two materials, so index 2 of polygon 1 falls
        // outside the list.
        Document document = NewDocument();
        EXPECT_TRUE(mesh->WriteToGeometry(AddGeometry(document)));
      },
  };
  for (const auto& spoil : spoilers) {
    SCOPED_TRACE(&spoil - spoilers);
    Accumulator mesh = WithMaterials({"unused", "b", "c"}, {"arm"});
    mesh->AddPosition(1, 2, 3);
    for (int material : {1, 2}) mesh->AddTriangleSimple(0, 0, 0, material);
    spoil(mesh);

    Document document = NewDocument();
    CioSmartPtr<ICioGeometry> geometry = AddGeometry(document);
    // The second polygon is the spoiled one, so a check made while writing would already have left
    // something of the first behind.
    EXPECT_FALSE(mesh->WriteToGeometry(geometry));
    EXPECT_EQ(geometry->GetPolygonsCount() + geometry->GetPositions()->GetValueCount(), 0);
    Accumulator target = CioCreateGeometryAccumulator();
    EXPECT_FALSE(target->Append(mesh));
    EXPECT_EQ(target->GetMaterialCount() + target->GetGroupCount() + target->GetPositionCount() +
                  target->GetPolygonCount(),
              0);
  }
}

TEST(GeometryAccumulator, WritesAgainOnlyOnceEveryMovedMaterialIsSetAgain) {
  Accumulator mesh = WithMaterials({"a", "unused", "c", "d"}, {});
  for (int material : {0, 2, 3}) mesh->AddQuadSimple(0, 0, 0, 0, material);
  Document document = NewDocument();
  ASSERT_TRUE(mesh->WriteToGeometry(AddGeometry(document)));
  // "new" takes index 3, which meant "d" before the write. The last quad's 3 is therefore in range
  // but out of date, and both of its triangles have to be set again.
  ASSERT_EQ(mesh->FindOrAddMaterial("new"), 3);
  ASSERT_TRUE(mesh->Triangulate());

  CioSmartPtr<ICioGeometry> geometry = AddGeometry(document);
  // Polygon 4 is given the 3 that it already has, and that still counts as setting it. Polygons 0
  // and 1 need nothing, since "a" has stayed at 0.
  for (const auto& [polygon, material] : {std::pair{4, 3}, {5, 2}, {2, 1}, {3, 1}}) {
    EXPECT_FALSE(mesh->WriteToGeometry(geometry));
    EXPECT_FALSE(Accumulator(CioCreateGeometryAccumulator())->Append(mesh));
    mesh->GetPolygon(polygon)->SetMaterialIndex(material);
  }
  EXPECT_TRUE(mesh->WriteToGeometry(geometry));
  EXPECT_EQ(MaterialsOf(mesh), (Texts{"a", "c", "d", "new"}));
}

}  // namespace
}  // namespace meshes
