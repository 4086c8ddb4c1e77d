/*
 * Tests the splitter, which collects polygons into one part for each facet group name. A part has
 * its own shortened lists of the positions, normals and texture coordinates it uses, with polygon
 * indices rewritten to match, and a vertex map that leads from its positions back to those of the
 * geometry. The tests cover merged groups, indices that name nothing, a refusal by size, and a
 * mesh taken through saving and loading.
 */
#include "tests/geometry/meshes.h"

namespace meshes {
namespace {

using namespace support;

using Splitter = CioSmartPtr<ICioGeometrySplitter>;

Faces FacesOfPart(ICioGeometrySplitter* splitter, int part) {
  Faces faces;
  for (int i = 0; i < splitter->GetPartPolygonCount(part); ++i) {
    faces.push_back(CornersOf(splitter->GetPartPolygons(part)[i]));
  }
  return faces;
}

// Entry i is the geometry's index of the part's position i.
Ints VertexMapOf(ICioGeometrySplitter* splitter, int part) {
  const int* map = splitter->GetPartVertexMap(part);
  return {map, map + splitter->GetPartVertexMapCount(part)};
}

/// Ten positions, normals and texture coordinates, each of which tells its index.
CioSmartPtr<ICioGeometry> NumberedGeometry(ICioDocument* document) {
  CioSmartPtr<ICioGeometry> geometry = AddGeometry(document);
  // The loop variable goes into x of the position, y of the normal and the second texture
  // coordinate. A float counts exactly in this range.
  for (float i = 0; i < 10; ++i) {
    geometry->GetPositions()->AddValue(i, 0, 1);
    geometry->GetNormals()->AddValue(0, i, 2);
    geometry->GetUVs()->AddValue(3, i);
  }
  return geometry;
}

TEST(GeometrySplitter, MakesAPartOfEachGroupNameWithTheValuesItUses) {
  Document document = NewDocument();
  CioSmartPtr<ICioGeometry> geometry = NumberedGeometry(document);
  const Ints shared = {7, 5, 2, 3, 5, 8, 9, 4, 2};
  // Set 0 has two polygons, so facets 2 and -1 of "arm" name nothing and are dropped.
  AddPolygons(geometry, "skin", {Ints(9, 0), shared}, {{"arm", {1, 2, -1}}, {"hand", {1}}});
  AddPolygons(geometry, "", {Ints(9, 1)}, {{"hand", {0, 0}}, {"Arm", {}}});
  AddPolygons(geometry, "skin", {});

  Splitter splitter = CioCreateGeometrySplitter(geometry);
  // The two "hand" groups share a part across sets, but "arm" and "Arm" stay apart, in contrast to
  // the search for groups within a set.
  ASSERT_EQ(splitter->GetPartCount(), 3);
  EXPECT_STREQ(splitter->GetPartName(1), "hand");
  EXPECT_EQ(splitter->FindPartIndex("Arm"), 2);
  EXPECT_STREQ(splitter->GetMaterialSymbol(0), "skin");
  EXPECT_STREQ(splitter->GetMaterialSymbol(1), "");
  // Sets with the same symbol share a material, so the third set adds none.
  EXPECT_EQ(splitter->GetMaterialSymbol(2), nullptr);

  // The polygon uses positions 7, 3, 9, which in ascending order become 1, 0, 2. Normals 5, 5, 4
  // become 1, 1, 0, and texture coordinates 2, 8, 2 become 0, 1, 0.
  EXPECT_EQ(FacesOfPart(splitter, 0), (Faces{{1, 1, 0, 0, 1, 1, 2, 0, 0}}));
  EXPECT_EQ(VertexMapOf(splitter, 0), (Ints{3, 7, 9}));
  EXPECT_EQ(splitter->GetPartVertexMapEntry(0, 2), 9);
  EXPECT_EQ(splitter->GetPartVertexMapEntry(0, 3), -1);
  EXPECT_EQ(splitter->GetPartNormalCount(0), 2);
  EXPECT_EQ(splitter->GetPartUVCount(0), 2);
  EXPECT_THAT(splitter->GetPartPositions(0)[1], testing::FieldsAre(7, 0, 1));
  EXPECT_THAT(splitter->GetPartNormals(0)[1], testing::FieldsAre(0, 5, 2));
  EXPECT_THAT(splitter->GetPartUVs(0)[1], testing::FieldsAre(3, 8));

  // The second set lists its polygon twice and gets it twice. Its index 1 now comes first in each
  // list, which moves the numbers of the shared polygon up by one against part 0.
  ASSERT_EQ(FacesOfPart(splitter, 1), (Faces{{2, 2, 1, 1, 2, 2, 3, 1, 1}, Ints(9, 0), Ints(9, 0)}));
  EXPECT_EQ(splitter->GetPartPolygons(1)[0]->GetMaterialIndex(), 0);
  EXPECT_EQ(splitter->GetPartPolygons(1)[2]->GetMaterialIndex(), 1);

  EXPECT_EQ(splitter->GetPartPositionCount(2), 0);
  EXPECT_EQ(splitter->GetPartPositions(2), nullptr);
  EXPECT_EQ(splitter->GetPartPolygons(2), nullptr);
  EXPECT_EQ(FacesOf(geometry->GetPolygons(0))[1], shared);
}

TEST(GeometrySplitter, GivesMinusOneWhereACornerNamesNoValue) {
  Document document = NewDocument();
  CioSmartPtr<ICioGeometry> geometry = NumberedGeometry(document);
  geometry->GetUVs()->SetValues(0, nullptr);
  // With ten values, index 10 is one too far and 9 is the last. Texture coordinates have just been
  // emptied, so even 0 names nothing there.
  AddPolygons(geometry, "skin", {{10, 9, 0, 4, -1, 1, -7, 2000000000, 2}}, {{"arm", {0}}});

  Splitter splitter = CioCreateGeometrySplitter(geometry);
  // The parts must stay readable after the test lets go of its document.
  document = nullptr;
  EXPECT_EQ(FacesOfPart(splitter, 0), (Faces{{-1, 0, -1, 0, -1, -1, -1, -1, -1}}));
  // Position 4 is the only valid one, so it alone enters the map and becomes index 0.
  EXPECT_EQ(VertexMapOf(splitter, 0), Ints{4});
  EXPECT_EQ(splitter->GetPartUVs(0), nullptr);
}

TEST(GeometrySplitter, IsRefusedWhereAHugePolygonIsListedBeyondAllMeasure) {
  Document document = NewDocument();
  CioSmartPtr<ICioGeometry> geometry = NumberedGeometry(document);
  ICioPolygons* set = AddPolygons(geometry, "skin", {Ints(3 * 20'000, 0)}, {{"arm", Ints(20, 0)}});
  // Twenty listings of 20,000 corners make 400,000 corners, which is still accepted.
  EXPECT_EQ(Splitter(CioCreateGeometrySplitter(geometry))->GetPartPolygonCount(0), 20);

  // Each of 500 names gets the polygon twice. With the first 20 that makes 1,020 listings, or
  // 20,400,000 corners.
  for (int i = 0; i < 1'000; ++i) {
    set->AddFacetToGroup(set->FindOrAddFacetGroup(std::to_string(i % 500).c_str()), 0);
  }
  Splitter refused = CioCreateGeometrySplitter(geometry);
  // The refusal is complete: there are no parts at all, and no materials either.
  EXPECT_EQ(refused->GetPartCount(), 0);
  EXPECT_EQ(refused->GetMaterialSymbol(0), nullptr);
}

TEST(GeometrySplitter, OfNothingHasNoParts) {
  Splitter splitter = CioCreateGeometrySplitter(nullptr);
  EXPECT_EQ(splitter->GetPartCount(), 0);
  EXPECT_EQ(splitter->FindPartIndex("arm"), -1);
  EXPECT_EQ(splitter->FindPartIndex(nullptr), -1);
  EXPECT_EQ(splitter->GetPartName(0), nullptr);
  // A part that does not exist has a count of -1, which sets it apart from an empty part with 0.
  EXPECT_EQ(splitter->GetPartPolygonCount(0), -1);
  EXPECT_EQ(splitter->GetPartVertexMapEntry(0, 0), -1);
  EXPECT_EQ(splitter->GetPartVertexMap(-1), nullptr);
}

/// A strip of three faces in two materials and two groups. The last face has no texture
/// coordinates.
Accumulator Strip(bool with_normals, bool with_uvs) {
  Accumulator mesh = CioCreateGeometryAccumulator();
  // Makes eight positions, with even indices at y = 0 and odd ones at y = 1. Values such as 0.1
  // and 1/3 have no exact binary form, so they put the saved text's precision to the test.
  for (float x : {0.f, 0.1f, 1.f / 3, 1e7f}) {
    for (float y : {0, 1}) mesh->AddPosition(x, y, 0);
  }
  // An index of -1 marks a corner without that value.
  const int n = with_normals ? mesh->AddNormal(0, 0, 1) : -1;
  const int s = with_uvs ? mesh->AddUV(0, 0.5f) : -1;
  const int t = with_uvs ? mesh->AddUV(1, 0.25f) : -1;
  const int skin = mesh->FindOrAddMaterial("skin"), nail = mesh->FindOrAddMaterial("nail");
  const int arm = mesh->AddGroup("arm"), hand = mesh->AddGroup("hand");
  mesh->AddPolygonToGroup(arm, mesh->AddQuad(0, n, s, 2, n, t, 3, n, t, 1, n, s, skin));
  mesh->AddPolygonToGroup(hand, mesh->AddTriangle(4, n, t, 6, n, t, 7, n, t, nail));
  mesh->AddPolygonToGroup(hand, mesh->AddQuad(2, n, -1, 4, n, -1, 5, n, -1, 3, n, -1, skin));
  return mesh;
}

TEST(GeometrySplitter, SplitsAMeshThatWasBuiltSavedAndLoaded) {
  // Bit 0 of the counter switches normals on and bit 1 texture coordinates, which gives the four
  // combinations.
  for (int attributes = 0; attributes < 4; ++attributes) {
    SCOPED_TRACE(attributes);
    Accumulator mesh = Strip(attributes & 1, attributes & 2);
    const Faces faces = FacesOf(mesh);
    Document document = NewDocument();
    ASSERT_TRUE(mesh->WriteToGeometry(AddGeometry(document)));

    Document reloaded = SaveAndReload(document);
    ICioGeometry* geometry = reloaded->GetGeometry(0);
    ASSERT_TRUE(geometry->IsEqual(document->GetGeometry(0)));
    // Compares 8 positions of 3 floats exactly and not within a tolerance.
    EXPECT_THAT(ValuesOf(geometry->GetPositions()),
                testing::ElementsAreArray(mesh->GetPositions(), 24));
    // Each material becomes a set of its own: faces 0 and 2 are "skin", face 1 is "nail".
    EXPECT_EQ(FacesOf(geometry->GetPolygons(0)), (Faces{faces[0], faces[2]}));
    EXPECT_EQ(FacesOf(geometry->GetPolygons(1)), Faces{faces[1]});

    Splitter splitter = CioCreateGeometrySplitter(geometry);
    const int hand = splitter->FindPartIndex("hand");
    const int n = attributes & 1 ? 0 : -1, t = attributes & 2 ? 0 : -1;
    EXPECT_EQ(VertexMapOf(splitter, splitter->FindPartIndex("arm")), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(VertexMapOf(splitter, hand), (Ints{2, 3, 4, 5, 6, 7}));
    // The parts follow the order of the sets, so the "skin" quad, added last, comes before the
    // "nail" triangle. The quad's positions 2, 4, 5, 3 become 0, 2, 3, 1 through the map above.
    // The part uses just one texture coordinate, so its index becomes 0.
    ASSERT_EQ(FacesOfPart(splitter, hand),
              (Faces{{0, n, -1, 2, n, -1, 3, n, -1, 1, n, -1}, {2, n, t, 4, n, t, 5, n, t}}));
    EXPECT_STREQ(
        splitter->GetMaterialSymbol(splitter->GetPartPolygons(hand)[1]->GetMaterialIndex()),
        "nail");
  }
}

}  // namespace
}  // namespace meshes
