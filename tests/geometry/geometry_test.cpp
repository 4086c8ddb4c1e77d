/*
 * Exercises geometries through a document: their names and primitive sets, what equality takes in,
 * which sources serve as normals or texture coordinates, and how a geometry without a mesh
 * answers. Most tests build or load a small document, then edit it or save and reload it, and
 * compare the contents as plain vectors. Geometry and set pointers taken from a document are raw,
 * so the document has to outlive their use.
 */
#include "tests/geometry/meshes.h"

namespace meshes {
namespace {

using namespace support;

const Floats kThreeValues = {0, 0, 1, 0, 1, 0, 1, 0, 0};
// Three corners, each a position, a normal and a texture coordinate index, which is why calls pass
// a count of 3 with these nine numbers.
const Ints kTriangle = {0, 1, 2, 1, 2, 0, 2, 0, 1};

TEST(Geometry, SavesItsNameAndEveryKindOfSet) {
  Document document = NewDocument();
  CioSmartPtr<ICioGeometry> geometry = AddGeometry(document, "body");
  EXPECT_STREQ(geometry->GetName(), "");
  EXPECT_EQ(geometry->SetName("Body"), CioOk);
  EXPECT_EQ(geometry->SetName(nullptr), CioErrInvalidArg);
  // The set type is deduced from the parameter of the member function, so one body serves the five
  // kinds of set. A failed ASSERT leaves just this lambda, and the test goes on with the next
  // kind.
  const auto add = [&]<class Set>(CioResult (ICioGeometry::*operation)(CioSmartPtr<Set>&),
                                  const char* symbol) {
    CioSmartPtr<Set> set;
    ASSERT_EQ((geometry.Get()->*operation)(set), CioOk);
    EXPECT_STREQ(set->GetMaterialSymbol(), "");
    EXPECT_EQ(set->SetMaterialSymbol(symbol), CioOk);
    EXPECT_EQ(set->SetMaterialSymbol(nullptr), CioErrInvalidArg);
    EXPECT_EQ(set->GetGeometry(), geometry.Get());
    EXPECT_EQ(set->GetDocument(), document.Get());
  };
  add(&ICioGeometry::AddLines, "lines");
  add(&ICioGeometry::AddLineStrips, "line-strips");
  add(&ICioGeometry::AddPolygons, "first");
  add(&ICioGeometry::AddTriFans, "fans");
  add(&ICioGeometry::AddTriStrips, "strips");
  // Sets are indexed within their kind: this is the sixth set added, but polygon set 1.
  add(&ICioGeometry::AddPolygons, "second");

  Document reloaded = SaveAndReload(document);
  // The lookup goes by the id given at creation, "body", which the later SetName("Body") leaves as
  // it was.
  ICioGeometry* loaded = reloaded->FindGeometry("body");
  ASSERT_TRUE(loaded && loaded->IsEqual(geometry));
  EXPECT_STREQ(loaded->GetName(), "Body");
  EXPECT_STREQ(loaded->GetLines(0)->GetMaterialSymbol(), "lines");
  EXPECT_STREQ(loaded->GetLineStrips(0)->GetMaterialSymbol(), "line-strips");
  EXPECT_STREQ(loaded->GetPolygons(1)->GetMaterialSymbol(), "second");
  EXPECT_STREQ(loaded->GetTriFans(0)->GetMaterialSymbol(), "fans");
  EXPECT_STREQ(loaded->GetTriStrips(0)->GetMaterialSymbol(), "strips");
  EXPECT_EQ(loaded->GetPolygons(-1), nullptr);
  EXPECT_EQ(loaded->GetPolygons(2), nullptr);
}

TEST(Geometry, DiffersByIdValuesAndSetsButNotByCorners) {
  // Returns the document and not the geometry, because the raw pointer needs a living document. A
  // temporary one lasts to the end of the full expression, long enough for a single comparison.
  const auto make = [](const char* id, const Ints& face) {
    Document document = NewDocument();
    AddPolygons(AddGeometry(document, id), "skin", {face}, {{"arm", {0}}});
    return document;
  };
  Document original = make("g", kTriangle);
  ICioGeometry* geometry = original->GetGeometry(0);
  // Four zero corners against the three of kTriangle still compare equal: neither the corner
  // indices nor their number count.
  EXPECT_TRUE(geometry->IsEqual(make("g", Ints(12, 0))->GetGeometry(0)));
  EXPECT_FALSE(geometry->IsEqual(make("h", kTriangle)->GetGeometry(0)));

  // Each change alone must break equality. The added polygon does it through the polygon count, 2
  // against 1, the symbol through case alone, and the last change through a repeated facet, {0, 0}
  // against {0}.
  void (*const changes[])(ICioGeometry*) = {
      [](ICioGeometry* g) { g->GetPositions()->AddValue(0, 0, 0); },
      [](ICioGeometry* g) { g->GetNormals()->AddValue(0, 0, 0); },
      [](ICioGeometry* g) { g->GetUVs()->AddValue(0, 0); },
      [](ICioGeometry* g) { AddPolygons(g, "skin", {}); },
      [](ICioGeometry* g) { g->GetPolygons(0)->SetMaterialSymbol("Skin"); },
      [](ICioGeometry* g) { g->GetPolygons(0)->AddPolygon(3, kTriangle.data()); },
      [](ICioGeometry* g) { g->GetPolygons(0)->FindOrAddFacetGroup("leg"); },
      [](ICioGeometry* g) { g->GetPolygons(0)->AddFacetToGroup(0, 0); },
  };
  for (const auto& change : changes) {
    Document changed = make("g", kTriangle);
    change(changed->GetGeometry(0));
    // The loop variable is a reference into the array, so the subtraction yields the index of the
    // failing change. With a copy it would be meaningless.
    EXPECT_FALSE(geometry->IsEqual(changed->GetGeometry(0))) << "change " << &change - changes;
  }
}

TEST(Geometry, KnowsUnusedSourcesByTheirIds) {
  // No input refers to either source, so their ids have to decide. The first id contains both
  // words and counts by its ending's neighbour, as texture coordinates; the second does not begin
  // with the geometry's id.
  Document document = LoadMesh(
      Source("mesh-uvs-normals", 1, "ST", "1 2") + Source("x-normals", 1, "XYZ", "3 4 5"), "");
  EXPECT_EQ(ValuesOf(document->GetGeometry(0)->GetUVs()), (Floats{1, 2}));
  EXPECT_EQ(ValuesOf(document->GetGeometry(0)->GetNormals()), (Floats{3, 4, 5}));
}

TEST(Geometry, IsNotMisledByItsOwnId) {
  for (const char* id : {"body-uvs", "body-normals"}) {
    SCOPED_TRACE(id);
    Document document = NewDocument();
    CioSmartPtr<ICioGeometry> geometry = AddGeometry(document, id);
    geometry->GetPositions()->SetValues(3, kThreeValues.data());
    // Saved before normals and texture coordinates are added, so this file holds positions alone.
    const std::string positions_only = WriteTempFile("positions.dae", SaveText(document));
    geometry->GetNormals()->AddValue(1, 2, 3);
    geometry->GetUVs()->AddValue(4, 5);
    EXPECT_TRUE(SaveAndReload(document)->GetGeometry(0)->IsEqual(geometry));

    // Here the file's geometry gets another id, with which those of its sources no longer begin.
    ASSERT_EQ(document->Load(positions_only.c_str()), CioOk);
    // A load appends to the geometries already there, so the one from the file is the last.
    ICioGeometry* renamed = document->GetGeometry(document->GetGeometryCount() - 1);
    EXPECT_EQ(ValuesOf(renamed->GetPositions()), kThreeValues);
    // The id of the position source contains "uvs" or "normals" through the old geometry id, and
    // must still not pass for either kind.
    EXPECT_EQ(renamed->GetNormals()->GetValueCount(), 0);
    EXPECT_EQ(renamed->GetUVs()->GetValueCount(), 0);
  }
}

TEST(Geometry, SharesItsMeshWithTheObjectThatASecondLoadMakes) {
  Document document =
      LoadMesh(Source("t", 1, "STP", "1 2 3"), Triangle(Input("TEXCOORD", "t", 1), "0 0 1 0 2 0"));
  // The second text brings no geometry of its own, yet the count becomes two: the mesh already in
  // the document gets a further object.
  ASSERT_EQ(TryLoadText(document, Collada("")), CioOk);
  ASSERT_EQ(document->GetGeometryCount(), 2);
  ICioGeometry* first = document->GetGeometry(0);
  ICioGeometry* second = document->GetGeometry(1);

  EXPECT_EQ(ValuesOf(second->GetUVs()), (Floats{1, 2}));
  first->GetUVs()->AddValue(4, 5);
  // The mesh has no normals before this call, so the other object must also notice a source that
  // appears after it was made.
  first->GetNormals()->AddValue(0, 0, 1);
  first->GetPolygons(0)->AddPolygon(3, Ints{1, 0, 1, 2, 0, 1, 3, 0, 1}.data());
  first->GetPolygons(0)->FindOrAddFacetGroup("arm");

  EXPECT_EQ(ValuesOf(second->GetUVs()), (Floats{1, 2, 4, 5}));
  EXPECT_EQ(ValuesOf(second->GetNormals()), (Floats{0, 0, 1}));
  EXPECT_EQ(FacesOf(second->GetPolygons(0)), FacesOf(first->GetPolygons(0)));
  EXPECT_TRUE(first->IsEqual(second));
}

TEST(Geometry, ThatIsNotAMeshIsEmptyAndRefusesContent) {
  Document document = LoadFragment("<library_geometries><geometry id='s'><spline>" +
                                   Source("p", 1, "XYZ", "1 2 3") + R"(
      <control_vertices><input semantic='POSITION' source='#p'/></control_vertices>
      </spline></geometry></library_geometries>)");
  // Taken before the refused calls, to be compared at the end: a refusal must leave no trace in
  // the saved text.
  const std::string before = SaveText(document);
  ICioGeometry* spline = document->GetGeometry(0);
  // The source object exists even without a mesh; it is empty, although the spline has a POSITION
  // input with a value.
  EXPECT_EQ(spline->GetPositions()->GetValueCount(), 0);
  EXPECT_EQ(spline->GetPositions()->SetValues(3, kThreeValues.data()), CioErrFailed);
  EXPECT_EQ(spline->GetUVs()->AddValue(0, 0), -1);
  EXPECT_FALSE(Accumulator(CioCreateGeometryAccumulator())->WriteToGeometry(spline));
  CioSmartPtr<ICioMorphTarget> target;
  // The temporary accumulator is released at the end of this statement, while the target lives on
  // through its own smart pointer.
  CioSmartPtr(CioCreateMorphAccumulator(nullptr))->AddTarget("t", nullptr, target, 0, 0);
  EXPECT_FALSE(target->WriteTargetPositions(spline, spline));

  CioSmartPtr<ICioPolygons> set;
  // Adding a set still reports success here. It is the set that refuses content afterwards, so
  // callers cannot take CioOk as proof of a mesh.
  ASSERT_EQ(spline->AddPolygons(set), CioOk);
  EXPECT_EQ(set->SetMaterialSymbol("skin"), CioErrFailed);
  EXPECT_EQ(set->AddPolygon(3, kTriangle.data()), CioErrFailed);
  EXPECT_EQ(set->SetPolygons(0, 0, nullptr), CioErrFailed);
  EXPECT_EQ(set->FindOrAddFacetGroup("arm"), -1);
  EXPECT_EQ(set->AddFacetToGroup(0, 0), CioErrFailed);
  EXPECT_EQ(FacesOf(set), Faces());
  EXPECT_TRUE(spline->IsEqual(spline));
  EXPECT_EQ(CioSmartPtr(CioCreateGeometrySplitter(spline))->GetPartCount(), 0);
  EXPECT_EQ(SaveText(document), before);
}

}  // namespace
}  // namespace meshes
