/*
 * Tests polygon sets from both sides: polygons handed in through calls, and index lists read from
 * loaded XML. FacesOf turns a set into triples of position, normal and texture coordinate index,
 * with -1 where the set names no such value, and many tests repeat the check after saving and
 * reloading. The last tests do the same for facet groups, which are saved among the extras.
 */
#include <functional>

#include "tests/geometry/meshes.h"

namespace meshes {
namespace {

using namespace support;

const Ints kTriangle = {0, 1, 2, 1, 2, 3, 2, 3, 0};
// The indices differ within each corner and stay within 0 to 3, so they fit the four positions of
// LoadMesh and the four values of each source below.
const Ints kQuad = {3, 0, 1, 2, 1, 0, 1, 2, 3, 0, 3, 2};
const std::string kNormals = Source("n", 4, "XYZ", "1 0 0 0 1 0 0 0 1 0 0 -1");
const std::string kUVs = Source("t", 4, "ST", "0 0 1 0 1 1 0 1");

// The pointer is borrowed from the document, which must stay alive while it is used.
ICioPolygons* SetOf(ICioDocument* document, int index = 0) {
  return document->GetGeometry(0)->GetPolygons(index);
}

TEST(Polygons, HandsOutCachedPolygonsUntilTheCacheIsCleared) {
  Document document = NewDocument();
  ICioPolygons* set = AddPolygons(AddGeometry(document), "skin", {kTriangle});
  // A polygon needs at least three corners; two are refused.
  EXPECT_EQ(set->AddPolygon(2, kQuad.data()), CioErrInvalidArg);
  EXPECT_EQ(set->AddPolygon(3, nullptr), CioErrInvalidArg);

  Polygon first, again;
  ASSERT_EQ(set->GetPolygon(0, first), CioOk);
  EXPECT_EQ(first->GetMaterialIndex(), -1);
  // Changes the cached object alone. The set's own indices stay as they were, as the last check of
  // this test shows.
  first->SetCorner(0, 9, 9, 9);
  EXPECT_EQ(set->AddPolygon(4, kQuad.data()), CioOk);
  EXPECT_EQ(set->GetPolygonCount(), 2);
  EXPECT_EQ(set->GetPolygon(0, again), CioOk);
  // The cache was filled while the set had one polygon, so the second is counted but cannot be
  // fetched until the cache is cleared. The failed calls leave the pointer alone.
  EXPECT_EQ(set->GetPolygon(1, again), CioErrRange);
  EXPECT_EQ(set->GetPolygon(-1, again), CioErrRange);
  EXPECT_EQ(again.Get(), first.Get());

  EXPECT_EQ(FacesOf(set), (Faces{kTriangle, kQuad}));
}

TEST(Polygons, AreSetAllAtOnceOrNotAtAll) {
  Document document = NewDocument();
  ICioPolygons* set = AddPolygons(AddGeometry(document), "skin", {});
  const Polygon triangle = MakePolygon(kTriangle), quad = MakePolygon(kQuad);
  ICioPolygon* const polygons[] = {triangle, quad, nullptr};

  // The triangle and the quad have 3 + 4 = 7 corners, and the stated total must match exactly. The
  // last pair has the right total but reaches the null third entry.
  for (auto [count, corners] : {std::pair{-1, 0}, {2, -7}, {2, 6}, {2, 8}, {3, 7}}) {
    EXPECT_EQ(set->SetPolygons(count, corners, polygons), CioErrInvalidArg) << count << corners;
  }
  EXPECT_EQ(set->SetPolygons(2, 7, nullptr), CioErrInvalidArg);
  // A set that has polygons refuses this call, as the next line shows, so success here also proves
  // that the failures above left none behind.
  EXPECT_EQ(set->SetPolygons(2, 7, polygons), CioOk);
  EXPECT_EQ(set->SetPolygons(2, 7, polygons), CioErrState);
  EXPECT_EQ(FacesOf(set), (Faces{kTriangle, kQuad}));
}

TEST(Polygons, WithHolesHaveTheCornersOfAllTheirRings) {
  Document document =
      LoadMesh("", "<polygons count='2'>" + kVertexInput +
                       "<ph><p>0 1 2 3</p><h>2 1 0</h></ph><p>1 2 3</p></polygons>");
  const std::string before = SaveText(document);
  // The outer ring gives 0 1 2 3 and the hole adds 2 1 0, so one polygon has seven corners. There
  // are no inputs for normals or texture coordinates, hence the -1 entries.
  EXPECT_EQ(FacesOf(SetOf(document)),
            (Faces{{0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 2, -1, -1, 1, -1, -1, 0, -1, -1},
                   {1, -1, -1, 2, -1, -1, 3, -1, -1}}));
  EXPECT_EQ(SaveText(document), before) << "reading must add no source";
}

TEST(Polygons, IndexOnlyTheGeometrysOwnSources) {
  const std::string others = Source("n2", 1, "XYZ", "0.25 0.5 0.75") + Source("t2", 1, "ST", "7 8");
  const std::string other_inputs = Input("NORMAL", "n2", 1) + Input("TEXCOORD", "t2", 1);
  // The first set has four indices for each corner. In "0 0 1 2" the second belongs to n2 and t2
  // and is passed over, which leaves 0, 1, 2 as the first corner of kTriangle.
  Document document =
      LoadMesh(kNormals + kUVs + others,
               Triangle(other_inputs + Input("NORMAL", "n", 2) + Input("TEXCOORD", "t", 3),
                        "0 0 1 2  1 0 2 3  2 0 3 0") +
                   Triangle(other_inputs, "0 0 1 0 2 0"));

  for (const Document& each : {document, SaveAndReload(document)}) {
    EXPECT_EQ(FacesOf(SetOf(each, 0)), Faces{kTriangle});
    // This set refers just to the foreign sources, so its normals and texture coordinates read as
    // absent.
    EXPECT_EQ(FacesOf(SetOf(each, 1)), (Faces{{0, -1, -1, 1, -1, -1, 2, -1, -1}}));
  }
  // What is not shown through the interface must still be saved, both the foreign values and the
  // indices to them.
  EXPECT_THAT(SaveText(document),
              testing::AllOf(testing::HasSubstr("0.25 0.5 0.75"), testing::HasSubstr("7 8"),
                             testing::HasSubstr("<p>0 0 1 0 2 0</p>")));
}

// In both documents one number serves as all three indices of a corner. The added quad needs three
// different ones, so the layout has to widen while the old triangle keeps its meaning.
TEST(Polygons, KeepAllThreeIndicesWhenLoadedInputsShareOne) {
  const Document documents[] = {
      LoadMesh(kNormals + kUVs,
               Triangle(Input("NORMAL", "n", 0) + Input("TEXCOORD", "t", 0), "0 1 2")),
      LoadMesh(kNormals + kUVs, Triangle("", "0 1 2"),
               "<input semantic='NORMAL' source='#n'/><input semantic='TEXCOORD' source='#t'/>"),
  };
  const Faces expected = {{0, 0, 0, 1, 1, 1, 2, 2, 2}, kQuad};
  for (const Document& document : documents) {
    EXPECT_EQ(SetOf(document)->AddPolygon(4, kQuad.data()), CioOk);
    EXPECT_EQ(FacesOf(SetOf(document)), expected);
    EXPECT_EQ(FacesOf(SetOf(SaveAndReload(document))), expected);
  }
}

// An edit moves the normals and texture coordinates of <vertices> into every set. A set that has
// inputs of its own for those sources goes on reading the ones it read before.
TEST(Polygons, ThatAreNotEditedKeepTheirCornersWhenAnotherIs) {
  const std::string own = Input("NORMAL", "n", 1) + Input("TEXCOORD", "t", 1);
  // The order of the inputs decides. With VERTEX first, the corner "0 3" reads as 0, 0, 0 through
  // the vertices; with the set's own inputs first, it reads as 0, 3, 3. The third set is empty and
  // serves as the target of the edits.
  const std::string sets = Triangle(own, "0 3 1 3 2 3") + "<triangles count='1'>" + own +
                           kVertexInput + "<p>0 3 1 3 2 3</p></triangles>" +
                           "<triangles count='0'>" + kVertexInput + "</triangles>";
  const std::string vertex_inputs =
      "<input semantic='NORMAL' source='#n'/><input semantic='TEXCOORD' source='#t'/>";
  const Faces first = {{0, 0, 0, 1, 1, 1, 2, 2, 2}}, second = {{0, 3, 3, 1, 3, 3, 2, 3, 3}};
  const Polygon quad = MakePolygon(kQuad);
  ICioPolygon* const polygons[] = {quad};

  // Four routes to an edit, each applied to a fresh document. SetPolygons captures the local array
  // by reference, so that array has to outlive the loop below.
  const std::pair<const char*, std::function<void(ICioDocument*)>> edits[] = {
      {"AddPolygon",
       [](ICioDocument* d) { EXPECT_EQ(SetOf(d, 2)->AddPolygon(4, kQuad.data()), CioOk); }},
      {"SetPolygons",
       [&](ICioDocument* d) { EXPECT_EQ(SetOf(d, 2)->SetPolygons(1, 4, polygons), CioOk); }},
      {"AddPolygons", [](ICioDocument* d) { AddPolygons(d->GetGeometry(0), "paint", {kQuad}); }},
      {"WriteToGeometry",
       [](ICioDocument* d) {
         const Accumulator mesh = CioCreateGeometryAccumulator();
         // Four positions, normals and texture coordinates, as many as the loaded mesh has: 12
         // floats at three each and 8 at two each.
         mesh->SetPositions(4, Floats(12).data());
         mesh->SetNormals(4, Floats(12).data());
         mesh->SetUVs(4, Floats(8).data());
         mesh->AddTriangleSimple(0, 1, 2, mesh->FindOrAddMaterial("paint"));
         EXPECT_TRUE(mesh->WriteToGeometry(d->GetGeometry(0)));
       }},
  };
  for (const auto& [what, edit] : edits) {
    Document document = LoadMesh(kNormals + kUVs, sets, vertex_inputs);
    // Checks the reading before the edit, so that a later difference can be put down to the edit.
    ASSERT_EQ(FacesOf(SetOf(document, 0)), first);
    ASSERT_EQ(FacesOf(SetOf(document, 1)), second);
    edit(document);
    for (const Document& each : {document, SaveAndReload(document)}) {
      EXPECT_EQ(FacesOf(SetOf(each, 0)), first) << what;
      EXPECT_EQ(FacesOf(SetOf(each, 1)), second) << what;
    }
  }
}

TEST(FacetGroups, AreFoundInAnyCaseAndSavedWithTheExtras) {
  Document document = NewDocument();
  // Facets are not checked against the set, which has one polygon: 4, a repeated 4 and -1 are all
  // kept. The second name needs escaping in XML.
  const Groups groups = {{"Arm", {0, 4, 4}}, {"<left & \"leg\">", {}}, {"", {-1}}};
  ICioPolygons* set = AddPolygons(AddGeometry(document), "skin", {kTriangle}, groups);
  EXPECT_EQ(set->FindOrAddFacetGroup("ARM"), 0);
  EXPECT_EQ(set->FindOrAddFacetGroup(nullptr), -1);
  // There are three groups, and "Arm" has three facets, so -1 and 3 are out of range for both. A
  // facet out of range reads as 0, which is also a valid facet.
  for (int group : {-1, 3}) {
    EXPECT_EQ(set->AddFacetToGroup(group, 0), CioErrInvalidArg);
    EXPECT_EQ(set->GetFacetGroupList()->GetGroup(group), nullptr);
    EXPECT_EQ(set->GetFacetGroupList()->GetGroup(0)->GetFacet(group), 0);
  }

  EXPECT_THAT(SaveText(document),
              testing::HasSubstr(R"(<face_set set_name="Arm"> 0 4 4</face_set>)"));
  EXPECT_EQ(GroupsOf(SetOf(SaveAndReload(document))->GetFacetGroupList()), groups);
  // Without extras the groups are lost on saving, while the set itself remains.
  document->SetWriteExtras(false);
  EXPECT_EQ(GroupsOf(SetOf(SaveAndReload(document))->GetFacetGroupList()), Groups());
}

TEST(FacetGroups, AreReadAsFarAsTheyMakeSense) {
  // The element name matches in any case, another element is skipped, and the numbers end at the
  // first thing that is none: "1 +2 x 5" gives {1, 2}.
  Document document = LoadMesh("", "<triangles count='1'>" + kVertexInput + R"(<p>0 1 2</p>
      <extra type='MORVIK'><technique profile='MORVIK'><face_sets>
        <FACE_SET set_name='arm'>1 +2 x 5</FACE_SET>
        <group set_name='skipped'>3</group>
        <face_set set_name='Arm'> 1 2
        </face_set>
      </face_sets></technique></extra></triangles>)");
  ICioFacetGroupList* list = SetOf(document)->GetFacetGroupList();
  // Names that differ by case stay separate when loaded, although adding through the interface
  // would merge them.
  ASSERT_EQ(GroupsOf(list), (Groups{{"arm", {1, 2}}, {"Arm", {1, 2}}}));
  EXPECT_FALSE(list->GetGroup(0)->IsEqual(list->GetGroup(1)));
  // The search returns the first match in any case, so even the exact spelling of group 1 leads to
  // group 0.
  EXPECT_EQ(list->FindOrAddGroup("Arm"), 0);
  EXPECT_EQ(list->FindOrAddGroup("leg"), 2);
}

}  // namespace
}  // namespace meshes
