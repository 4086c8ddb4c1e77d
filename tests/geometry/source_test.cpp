/*
 * Tests the float sources of a geometry, which present values at a fixed width, three floats for
 * positions and normals and two for texture coordinates, whatever width the loaded file uses. The
 * tests fill them, read them back and look at the saved text.
 */
#include "tests/geometry/meshes.h"

namespace meshes {
namespace {

using namespace support;

TEST(FloatSource, HoldsWhatIsSetAndAdded) {
  Document document = NewDocument();
  ICioFloat3Source* source = AddGeometry(document)->GetPositions();
  EXPECT_STREQ(source->GetId(), "g-positions");
  EXPECT_EQ(source->GetValueType(), CioSourceFloat);
  EXPECT_EQ(source->GetDocument(), document.Get());

  const float values[] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(source->SetValues(2, values), CioOk);
  EXPECT_EQ(source->AddValue(7, 8, 9), 2);
  EXPECT_EQ(source->SetValues(-1, values), CioErrInvalidArg);
  EXPECT_EQ(source->SetValues(1, nullptr), CioErrInvalidArg);
  float x = 0, y = 0, z = 0;
  // Only index 1 exists among these; the reads at -1 and 3 must leave x, y and z untouched.
  for (int index : {1, -1, 3}) source->GetValue(index, &x, &y, &z);
  EXPECT_EQ((Floats{x, y, z}), (Floats{4, 5, 6}));

  // Copies from the source's own storage: three floats on is the second value, so {4, 5, 6} moves
  // to the front.
  EXPECT_EQ(source->SetValues(2, source->GetValues() + 3), CioOk);
  EXPECT_EQ(ValuesOf(source), (Floats{4, 5, 6, 7, 8, 9}));
  EXPECT_THAT(SaveText(document), testing::HasSubstr(R"(<source id="g-positions-array")"));

  EXPECT_EQ(source->SetValues(0, nullptr), CioOk);
  EXPECT_EQ(source->GetValues(), nullptr);
}

TEST(FloatSource, ReadsAtItsStatedWidthWhateverTheFileHas) {
  Document document =
      LoadMesh(Source("n", 2, "XY", "1 2 3 4") + Source("t", 2, "STP", "1 2 3 4 5 6"),
               Triangle(Input("NORMAL", "n", 1) + Input("TEXCOORD", "t", 1), "0 0 1 1 2 1"));
  ICioFloat3Source* normals = document->GetGeometry(0)->GetNormals();
  ICioFloat2Source* uvs = document->GetGeometry(0)->GetUVs();
  // The file has two components for each normal, so the third is filled with 0. The texture
  // coordinates have three, and the last is left out.
  EXPECT_EQ(ValuesOf(normals), (Floats{1, 2, 0, 3, 4, 0}));
  EXPECT_EQ(ValuesOf(uvs), (Floats{1, 2, 4, 5}));
  float x = 9, y = 9, z = 9;
  normals->GetValue(1, &x, &y, &z);
  EXPECT_EQ((Floats{x, y, z}), (Floats{3, 4, 0}));

  EXPECT_EQ(uvs->AddValue(7, 8), 2);
  EXPECT_EQ(ValuesOf(uvs), (Floats{1, 2, 4, 5, 7, 8}));
  // The hidden components 3 and 6 survive the edit, and the new value gets a 0 to fill the file's
  // width.
  EXPECT_THAT(SaveText(document), testing::HasSubstr("1 2 3 4 5 6 7 8 0"));

  // The pointer leads into the two-wide view, so two floats on is the second value, 4 5.
  EXPECT_EQ(uvs->SetValues(2, uvs->GetValues() + 2), CioOk);
  EXPECT_EQ(ValuesOf(SaveAndReload(document)->GetGeometry(0)->GetUVs()), (Floats{4, 5, 7, 8}));
}

TEST(FloatSource, ComparesValuesWithinATolerance) {
  Document document = NewDocument();
  // Each call adds another geometry to the same document, with two floats to a value.
  const auto source_of = [&](const Floats& values) {
    ICioFloat2Source* source = AddGeometry(document)->GetUVs();
    source->SetValues(static_cast<int>(values.size() / 2), values.data());
    return source;
  };
  ICioFloat2Source* source = source_of({0, 0.5f});
  EXPECT_TRUE(source->IsEqual(source_of({0, 0.500001f})));
  EXPECT_FALSE(source->IsEqual(source_of({0, 0.501f})));
  // The extra value is zero, so it is the count that tells them apart.
  EXPECT_FALSE(source->IsEqual(source_of({0, 0.5f, 0, 0})));
  // Both sources are empty here, so the difference lies in their kind.
  EXPECT_FALSE(source_of({})->IsEqual(AddGeometry(document)->GetNormals()));
}

}  // namespace
}  // namespace meshes
