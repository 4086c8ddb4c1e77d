/*
 * Tests a polygon by itself, with no document behind it: its material, groups and corners, and the
 * cutting of triangles from it. Results are read back through the helpers as flat lists of
 * indices.
 */
#include "tests/geometry/meshes.h"

namespace meshes {
namespace {

TEST(Polygon, KeepsItsMaterialGroupsAndCornersUntilCleared) {
  Polygon polygon = CioCreatePolygon();
  EXPECT_EQ(polygon->GetCornerIndices(), nullptr);
  EXPECT_EQ(polygon->GetGroupIndices(), nullptr);
  EXPECT_EQ(polygon->GetGroup(0), -1);
  EXPECT_EQ(support::Query<ICioDom>(polygon), nullptr);

  EXPECT_EQ(polygon->SetMaterialIndex(2), CioOk);
  // The refused index leaves 2 in place; -1 comes back only through Clear below.
  EXPECT_EQ(polygon->SetMaterialIndex(-1), CioErrInvalidArg);
  EXPECT_EQ(polygon->GetMaterialIndex(), 2);
  // A repeated group is accepted but not stored again, negative numbers are allowed, and the order
  // of first addition is kept.
  for (int group : {5, -3, 5, 0}) EXPECT_EQ(polygon->AddGroup(group), CioOk);
  EXPECT_EQ(GroupsOf(polygon), (Ints{5, -3, 0}));
  EXPECT_EQ(polygon->AddCorner(1, 2, 3), 0);
  EXPECT_EQ(polygon->AddCorner(4, 5, 6), 1);
  EXPECT_EQ(polygon->SetCorner(1, 7, 8, 9), CioOk);

  int position = 0, normal = 0, uv = 0;
  EXPECT_EQ(polygon->GetCorner(1, &position, &normal, &uv), CioOk);
  // With two corners, -1 and 2 lie just outside the range. The failed reads must leave the three
  // variables as they were.
  for (int corner : {-1, 2}) {
    EXPECT_EQ(polygon->SetCorner(corner, 0, 0, 0), CioErrRange);
    EXPECT_EQ(polygon->GetCorner(corner, &position, &normal, &uv), CioErrRange);
  }
  EXPECT_EQ((Ints{position, normal, uv}), (Ints{7, 8, 9}));
  EXPECT_EQ(CornersOf(polygon), (Ints{1, 2, 3, 7, 8, 9}));

  polygon->Clear();
  EXPECT_EQ(polygon->GetMaterialIndex(), -1);
  EXPECT_EQ(polygon->GetGroupCount() + polygon->GetCornerCount(), 0);
}

TEST(Polygon, SplitsTrianglesOffItsEnd) {
  Polygon quad = MakePolygon({0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32});
  quad->SetMaterialIndex(2);
  quad->AddGroup(4);
  quad->AddGroup(1);

  Polygon triangle;
  // From corners A, B, C, D the triangle takes A, C, D, and the polygon keeps A, B, C.
  ASSERT_TRUE(quad->SplitOffTriangle(triangle));
  EXPECT_EQ(CornersOf(triangle), (Ints{0, 1, 2, 20, 21, 22, 30, 31, 32}));
  EXPECT_EQ(triangle->GetMaterialIndex(), 2);
  EXPECT_EQ(GroupsOf(triangle), (Ints{4, 1}));
  EXPECT_EQ(CornersOf(quad), (Ints{0, 1, 2, 10, 11, 12, 20, 21, 22}));

  // Three corners are too few to split, and the pointer loses the triangle it held from before.
  EXPECT_FALSE(quad->SplitOffTriangle(triangle));
  EXPECT_EQ(triangle.Get(), nullptr);
}

TEST(Polygon, MaySplitIntoThePointerThatHoldsIt) {
  Polygon polygon = MakePolygon({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  // Storing the result replaces the pointer through which the call was made, while the method of
  // the old polygon is still running.
  ASSERT_TRUE(polygon->SplitOffTriangle(polygon));
  EXPECT_EQ(CornersOf(polygon), (Ints{0, 0, 0, 2, 2, 2, 3, 3, 3}));
}

}  // namespace
}  // namespace meshes
