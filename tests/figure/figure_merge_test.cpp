// Bones, and MergeBones up to the weights: materials, groups, morphs, welding and compaction.
#include <limits>
#include <numeric>
#include <random>

#include "tests/figure/figure_builder.h"

namespace figures {
namespace {

using testing::ElementsAre;

std::vector<int> VertexMapOf(ICioFigureAccumulator* figure) {
  return ToVector(figure->GetVertexMap(), figure->GetVertexMapCount());
}

/// The position of each polygon's first corner.
std::vector<int> FirstCorners(ICioFigureAccumulator* figure) {
  ICioGeometryAccumulator* mesh = figure->GetGeometryAccumulator();
  std::vector<int> positions;
  for (int i = 0; i < mesh->GetPolygonCount(); ++i) {
    // A corner is position, normal and UV in that order, so entry 0 is the first corner's
    // position.
    positions.push_back(mesh->GetPolygon(i)->GetCornerIndices()[0]);
  }
  return positions;
}

TEST(FigureAccumulators, AnswerTheirOwnNamesOnly) {
  Figure figure;
  ICioBoneAccumulator* bone = figure.AddBone(figure.root);
  ICioMorphAccumulator* morphs = bone->GetMorphAccumulator();
  ICioMorphTarget* target = AddTarget(morphs, "target", nullptr, {});
  EXPECT_EQ(support::Query<ICioFigureAccumulator>(figure.accumulator), figure.accumulator);
  EXPECT_EQ(support::Query<ICioBoneAccumulator>(bone), bone);
  EXPECT_EQ(support::Query<ICioMorphAccumulator>(morphs), morphs);
  EXPECT_EQ(support::Query<ICioMorphTarget>(target), target);
  // Each object answers for its own interface, but gives null when asked for the base that they
  // share.
  for (ICioUnknown* object :
       std::initializer_list<ICioUnknown*>{figure.accumulator, bone, morphs, target}) {
    EXPECT_EQ(support::Query<ICioUnknown>(object), nullptr);
  }
}

TEST(BoneAccumulator, HoldsItsNodeAndItsWeldLists) {
  Figure figure;
  const Node node = AddChild(figure.root, "arm");
  ICioBoneAccumulator* bone = figure.AddBone(node);
  // A null node is ignored, so the bone keeps the one it has.
  bone->SetNode(nullptr);
  EXPECT_EQ(bone->GetNode(), node);
  EXPECT_TRUE(node->IsJoint());

  EXPECT_EQ(bone->GetWeldIndices(), nullptr);
  for (int index : {5, 6, 7}) bone->AddWeldIndex(index);
  // The source is part of the list that is being replaced. The setter has to cope with that
  // overlap: from 5, 6, 7 it must keep 6, 7.
  bone->SetWeldIndices(2, bone->GetWeldIndices() + 1);
  // A null array with a count above zero changes nothing.
  bone->SetWeldIndices(4, nullptr);
  EXPECT_THAT(ToVector(bone->GetWeldIndices(), bone->GetWeldIndexCount()), ElementsAre(6, 7));
  // An index outside the list is answered with 0, which is also a valid vertex. A caller has to go
  // by the count.
  EXPECT_EQ(bone->GetWeldIndex(-1), 0);
  EXPECT_EQ(bone->GetWeldIndex(2), 0);

  bone->SetWeldPoints(1, Point{1, 2, 3}.data());
  bone->SetWeldPoints(4, nullptr);
  EXPECT_EQ(bone->GetWeldPointCount(), 1);
  // A count of zero does clear the list, even with a null array, unlike the call with a count of 4
  // above.
  bone->SetWeldPoints(0, nullptr);
  EXPECT_EQ(bone->GetWeldPointCount(), 0);
}

TEST(MergeBones, TakesTheFiguresMaterialOrElseTheFirstBonesLast) {
  Figure figure;
  CioSmartPtr<ICioMaterial> first, second, third;
  figure.document->CreateMaterial("first", first);
  figure.document->CreateMaterial("second", second);
  figure.document->CreateMaterial("third", third);
  ICioFigureAccumulator* merged = figure.accumulator;
  merged->AddMaterial(first, "own");
  // The same symbol again replaces the material in its place, and a null material is ignored. So
  // "own" stays one entry, with the second material.
  merged->AddMaterial(second, "own");
  merged->AddMaterial(nullptr, "own");
  ICioBoneAccumulator* bone = figure.AddBone(figure.root);
  bone->AddMaterial(first, "shared");
  bone->AddMaterial(third, "own");
  bone->AddMaterial(second, "shared");
  // An entry without a symbol counts in the bone, which has three, but isn't taken into the
  // figure, which has two.
  bone->AddMaterial(first, nullptr);
  // This comes too late: "shared" is already taken from the first bone, where its last material
  // was the second.
  figure.AddBone(figure.root)->AddMaterial(third, "shared");
  EXPECT_EQ(bone->GetMaterialCount(), 3);
  EXPECT_EQ(bone->GetMaterial(0), second);

  ASSERT_TRUE(merged->MergeBones());
  ASSERT_EQ(merged->GetMaterialCount(), 2);
  EXPECT_EQ(merged->GetMaterial(0), second);
  // Index 0 is the figure's "own", which the bone's third material didn't replace. Index 1 is
  // "shared", from the first bone.
  EXPECT_EQ(merged->GetMaterial(1), second);
  EXPECT_STREQ(merged->GetMaterialSymbol(1), "shared");
  EXPECT_EQ(merged->GetMaterial(2), nullptr);
  EXPECT_STREQ(merged->GetMaterialSymbol(-1), "");
}

TEST(MergeBones, GroupsEachBoneByItsNameOrElseItsId) {
  for (const bool grouped : {true, false}) {
    Figure figure;
    figure.accumulator->SetBoneFacetGroups(grouped);
    const Node nameless = AddChild(figure.root, "arm");
    // With an empty name, the id is all that is left to call the group by.
    nameless->SetName("");
    figure.AddBone(AddChild(figure.root, "left leg"), {{}});
    figure.AddBone(nameless, {{}});
    ASSERT_TRUE(figure.accumulator->MergeBones());

    ICioGeometryAccumulator* mesh = figure.accumulator->GetGeometryAccumulator();
    EXPECT_STREQ(mesh->GetGroupName(mesh->GetPolygon(0)->GetGroup(0)), grouped ? "left leg" : "");
    EXPECT_STREQ(mesh->GetGroupName(mesh->GetPolygon(1)->GetGroup(0)), grouped ? "arm" : "");
  }
}

TEST(MergeBones, MergesEachBoneOnceAndCanResumeAfterAFailure) {
  Figure figure;
  // Merged positions are relative to the root rig's centre, so each y of 0 becomes -100 below.
  AddRig(figure.root, {0, 100, 0});
  ICioBoneAccumulator* skipped = figure.AddBone(figure.root, {{9, 9, 9}});
  // A bone that is marked to be skipped adds neither its mesh nor its targets.
  skipped->SetSkipMerge(true);
  AddTarget(skipped->GetMorphAccumulator(), "skipped", "skipped", {0});
  figure.AddBone(figure.root, {{1, 0, 0}});
  // Without a node this bone stops the merge, after the bone before it has been merged already.
  ICioBoneAccumulator* faulty = figure.AddBone(nullptr, {{2, 0, 0}, {3, 0, 0}});
  ICioFigureAccumulator* merged = figure.accumulator;
  EXPECT_FALSE(merged->MergeBones());

  faulty->SetNode(figure.root);
  ICioPolygon* polygon = faulty->GetGeometryAccumulator()->GetPolygon(1);
  // There is no material 7. The fault is in the second polygon, so a merge that copied as it
  // checked would leave the first polygon and its positions behind.
  polygon->SetMaterialIndex(7);
  EXPECT_FALSE(merged->MergeBones());
  // The mark is set when a bone has been merged, so after a failure it must still be clear for the
  // next call to take the bone up again.
  EXPECT_FALSE(faulty->GetSkipMerge());

  polygon->SetMaterialIndex(0);
  EXPECT_TRUE(merged->MergeBones());
  // Nothing is left to merge, and a second call must not add anything twice.
  EXPECT_TRUE(merged->MergeBones());
  ICioGeometryAccumulator* mesh = merged->GetGeometryAccumulator();
  EXPECT_THAT(ToVector(mesh->GetPositions(), 3 * mesh->GetPositionCount()),
              ElementsAre(1, -100, 0, 2, -100, 0, 3, -100, 0));
  // One group only, so the failed attempts left none on the polygon.
  EXPECT_EQ(mesh->GetPolygon(2)->GetGroupCount(), 1);
  EXPECT_TRUE(faulty->GetSkipMerge());
  // The bone's vertices are 1 and 2 in the merged mesh, after the one vertex of the bone before
  // it.
  EXPECT_THAT(ToVector(faulty->GetWeldIndices(), faulty->GetWeldIndexCount()), ElementsAre(1, 2));
  EXPECT_EQ(skipped->GetWeldIndexCount(), 0);
  EXPECT_EQ(merged->GetMorphAccumulator()->GetTargetCount(), 0);
}

TEST(MergeBones, FailsWithoutARootAndAtANullBone) {
  const CioSmartPtr<ICioFigureAccumulator> rootless = CioCreateFigureAccumulator(nullptr);
  EXPECT_FALSE(rootless->MergeBones());
  Figure figure;
  EXPECT_EQ(figure.accumulator->AddWeld(figure.root, nullptr), CioErrInvalidArg);
  // Adding a null bone succeeds, and it is the merge that fails on it.
  EXPECT_TRUE(figure.accumulator->AddBone(nullptr));
  EXPECT_FALSE(figure.Create());
}

TEST(MergeBones, ShiftsDeltasByTheBonesBaseWhateverTheVertexCountsSay) {
  Figure figure;
  const std::vector<Point> three(3);
  figure.AddBone(figure.root, three);
  // The counts say too little, too much and the truth. The shift has to come from the positions
  // merged so far.
  for (int vertex_count : {0, 100, 3}) {
    ICioMorphAccumulator* morphs = figure.AddBone(figure.root, three)->GetMorphAccumulator();
    morphs->SetVertexCount(vertex_count);
    AddTarget(morphs, "smile", "Smile", {1});
  }
  ASSERT_TRUE(figure.accumulator->MergeBones());
  ICioMorphAccumulator* merged = figure.accumulator->GetMorphAccumulator();
  ASSERT_EQ(merged->GetTargetCount(), 1);
  // The bones start at vertices 3, 6 and 9, and each has a delta at its own vertex 1. As the
  // targets share a name, their deltas end up in one.
  EXPECT_THAT(IndicesOf(merged->GetTarget(0)), ElementsAre(4, 7, 10));
  EXPECT_EQ(merged->GetVertexCount(), 12);
}

TEST(MergeBones, WeldsAndCompactsAsItIsSwitched) {
  // Before welding, the root has vertices 0 and 1, and the arm has 2, 3 and 4. Vertex 2 coincides
  // with 1, and no polygon uses 4. With both switches on, 2 becomes 1, 3 moves up to 2, and 4 is
  // dropped, so the arm's deltas at 2, 3, 4 end up at 1, 2. In the map, -1 marks a vertex that is
  // gone, and without compaction there is no map.
  const struct {
    bool weld, compact;
    std::vector<int> corners, vertex_map, deltas;
  } kCases[] = {
      {true, true, {0, 1, 1, 2}, {0, 1, -1, 2, -1}, {1, 2}},
      {true, false, {0, 1, 1, 3}, {}, {1, 3, 4}},
      {false, true, {0, 1, 2, 3}, {0, 1, 2, 3, -1}, {2, 3}},
      {false, false, {0, 1, 2, 3}, {}, {2, 3, 4}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "weld " << test.weld << ", compact " << test.compact);
    Figure figure;
    const Node arm = AddChild(figure.root, "arm");
    figure.AddBone(figure.root, {{0, 0, 0}, {1, 0, 0}});
    ICioBoneAccumulator* bone = figure.AddBone(arm, {{1, 0, 0}, {2, 0, 0}});
    // Added on its own, so it has no triangle and isn't a weld point.
    bone->GetGeometryAccumulator()->AddPosition(3, 0, 0);
    AddTarget(bone->GetMorphAccumulator(), "all", "all", {0, 1, 2});
    // Vertex 2 is the one without a triangle, and the other two are outside the mesh.
    AddTarget(bone->GetMorphAccumulator(), "unused", "unused", {2, 99, -99});
    ICioFigureAccumulator* merged = figure.accumulator;
    merged->AddWeld(arm, figure.root);
    merged->SetWeldVertices(test.weld);
    merged->SetCompactGeometry(test.compact);
    ASSERT_TRUE(merged->MergeBones());

    EXPECT_EQ(FirstCorners(merged), test.corners);
    EXPECT_EQ(VertexMapOf(merged), test.vertex_map);
    EXPECT_EQ(merged->GetGeometryAccumulator()->GetPositionCount(),
              test.compact ? test.corners.back() + 1 : 5);
    EXPECT_EQ(IndicesOf(merged->GetMorphAccumulator()->GetTarget(0)), test.deltas);
    // Compaction takes the last vertex that this target could move, and leaves it empty. The
    // target itself stays, so the order of the targets doesn't change.
    EXPECT_EQ(merged->GetMorphAccumulator()->GetTarget(1)->HasDeltas(), !test.compact);
  }
}

TEST(MergeBones, CompactsEachArrayAndSurvivesIndicesOutsideThem) {
  Figure figure;
  const Node arm = AddChild(figure.root, "arm");
  ICioBoneAccumulator* bone = figure.AddBone(figure.root);
  ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
  for (float i : {0.0f, 1.0f, 2.0f}) {
    mesh->AddPosition(i, 0, 0);
    mesh->AddNormal(0, i, 0);
    mesh->AddUV(0, i);
  }
  // The corners are (2, 1, 2), (0, 1000, -1) and (1000, -1, 1). Positions 0 and 2, normal 1, and
  // UVs 1 and 2 are used and inside their arrays.
  mesh->AddTriangle(2, 1, 2, 0, 1000, -1, 1000, -1, 1, mesh->FindOrAddMaterial("skin"));
  bone->SetWeldPoints(3, mesh->GetPositions());
  // A bone that the host says it has merged itself, with more weld points than indices.
  ICioBoneAccumulator* premerged = figure.AddBone(arm, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  premerged->SetSkipMerge(true);
  premerged->AddWeldIndex(1000);
  premerged->AddWeldIndex(-1000);
  AddRig(arm);
  AddBend(arm, arm);
  figure.accumulator->AddWeld(arm, figure.root);
  // Each bone is now the other's partner and their points coincide, so welding comes upon the
  // missing index and the ones out of range. No vertex may be sent to those.
  figure.accumulator->AddWeld(figure.root, arm);
  ASSERT_TRUE(figure.accumulator->MergeBones());

  ICioGeometryAccumulator* merged = figure.accumulator->GetGeometryAccumulator();
  // Each array is numbered anew by itself: position 2 becomes 1, normal 1 becomes 0, and UVs 1 and
  // 2 become 0 and 1. An index that was outside its array becomes -1, like one that was never set.
  EXPECT_THAT(ToVector(merged->GetPolygon(0)->GetCornerIndices(), 9),
              ElementsAre(1, 0, 1, 0, -1, -1, -1, -1, 0));
  EXPECT_THAT(ToVector(merged->GetPositions(), 3 * merged->GetPositionCount()),
              ElementsAre(0, 0, 0, 2, 0, 0));
  EXPECT_THAT(ToVector(merged->GetNormals(), 3 * merged->GetNormalCount()), ElementsAre(0, 1, 0));
  EXPECT_THAT(ToVector(merged->GetUVs(), 2 * merged->GetUVCount()), ElementsAre(0, 1, 0, 2));
}

/// Each delta's vertex and its offset along Z.
std::vector<std::pair<int, float>> ZDeltas(ICioMorphTarget* target) {
  std::vector<std::pair<int, float>> deltas;
  for (int i = 0; i < target->GetDeltaCount(); ++i) {
    // Deltas are flat triples of x, y and z, so the Z of delta i is at 3 * i + 2.
    deltas.emplace_back(target->GetDeltaIndices()[i], target->GetDeltas()[3 * i + 2]);
  }
  return deltas;
}

/// What a host can read of each target of an accumulator.
std::vector<std::string> TargetsOf(ICioMorphAccumulator* morphs) {
  std::vector<std::string> targets;
  for (int i = 0; i < morphs->GetTargetCount(); ++i) {
    ICioMorphTarget* target = morphs->GetTarget(i);
    // A printed tuple is easy to compare, and a failure then shows what differs. The weight is
    // asked of the accumulator, not of the target.
    targets.push_back(testing::PrintToString(
        std::tuple(std::string(target->GetId()), std::string(target->GetName()),
                   ToVector(target->GetDeltaIndices(), target->GetDeltaCount()),
                   ToVector(target->GetDeltas(), 3 * target->GetDeltaCount()),
                   target->GetWeightKeyCount(), morphs->GetTargetWeight(i))));
  }
  return targets;
}

/// Two bones side by side, the second welded to the first: its vertex 0 gives way to the first's
/// vertex 1, and its vertex 1 becomes vertex 2.
struct Seam : Figure {
  Seam() {
    // The members below are initialised before this body runs, so both nodes and bones exist by
    // now.
    accumulator->AddWeld(arm, root);
    body->GetMorphAccumulator()->SetVertexCount(2);
    limb->GetMorphAccumulator()->SetVertexCount(2);
  }

  // The order of these members matters: limb needs arm, and body has to be added before limb for
  // its vertices to come first.
  Node arm = AddChild(root, "arm");
  ICioBoneAccumulator* body = AddBone(root, {{0, 0, 0}, {1, 0, 0}});
  ICioBoneAccumulator* limb = AddBone(arm, {{1, 0, 0}, {2, 0, 0}});
};

TEST(MergeBones, GivesAWeldedVertexsDeltasToItsPartnerUnlessThatHasOne) {
  Seam seam;
  AddTarget(seam.body->GetMorphAccumulator(), "body-smile", "Smile", {1}, 1);
  AddTarget(seam.limb->GetMorphAccumulator(), "arm-smile", "Smile", {0, 1}, 2);
  AddTarget(seam.limb->GetMorphAccumulator(), "arm-flex", "Flex", {0, 1}, 3);
  ASSERT_TRUE(seam.accumulator->MergeBones());
  ICioMorphAccumulator* merged = seam.accumulator->GetMorphAccumulator();
  ASSERT_EQ(merged->GetTargetCount(), 2);
  // The arm's vertex 0 is welded to vertex 1, where the body's "Smile" has a delta already, so the
  // arm's is dropped and not added to it. The arm's vertex 1 becomes 2 and keeps its own.
  EXPECT_THAT(ZDeltas(merged->GetTarget(0)), ElementsAre(std::pair(1, 1.0f), std::pair(2, 2.0f)));
  // The body has no "Flex", so the delta of the welded vertex passes to its partner. Without that,
  // the seam would open when the target is applied.
  EXPECT_THAT(ZDeltas(merged->GetTarget(1)), ElementsAre(std::pair(1, 3.0f), std::pair(2, 3.0f)));
}

TEST(CreateFigure, LeavesTheBonesMorphsAsTheHostMadeThemAndWritesThemAgainAlike) {
  Seam seam;
  AddTarget(seam.body->GetMorphAccumulator(), "body-smile", "Smile", {1});
  AddTarget(seam.limb->GetMorphAccumulator(), "arm-smile", "Smile", {1}, 2);
  AddTarget(seam.limb->GetMorphAccumulator(), "arm-flex", "Flex", {0})
      ->AddWeightKey(CioCurveLinear, 0, 1, nullptr);
  const std::vector<ICioBoneAccumulator*> bones{seam.body, seam.limb};
  const auto targets = [&] {
    std::vector<std::vector<std::string>> all;
    for (ICioBoneAccumulator* bone : bones) all.push_back(TargetsOf(bone->GetMorphAccumulator()));
    return all;
  };
  const auto made = targets();
  ASSERT_TRUE(seam.Create());
  EXPECT_EQ(targets(), made);

  Figure again(seam.root);
  for (ICioBoneAccumulator* bone : bones) {
    // The first merge marked the bones as merged, and the second figure would pass over them.
    bone->SetSkipMerge(false);
    again.accumulator->AddBone(bone);
  }
  // Weld pairs are kept by the figure accumulator and not by its bones, so the new one has to be
  // given them again.
  again.accumulator->AddWeld(seam.arm, seam.root);
  ASSERT_TRUE(again.Create());
  EXPECT_EQ(targets(), made);
  const auto written = [](ICioMorph* morph) {
    std::vector<std::vector<float>> deltas;
    for (int i = 0; i < morph->GetSparseTargetCount(); ++i) {
      ICioFloat3Source* positions = morph->GetSparseTarget(i)->GetPositions();
      ICioIntSource* indices = morph->GetSparseTargetIndices(i);
      deltas.push_back(ToVector(positions->GetValues(), 3 * positions->GetValueCount()));
      for (int k = 0; k < indices->GetValueCount(); ++k) {
        // The indices follow the offsets in one list, so that a single comparison covers both.
        deltas.back().push_back(static_cast<float>(indices->GetValues()[k]));
      }
    }
    return deltas;
  };
  EXPECT_EQ(written(again.morph), written(seam.morph));
  ICioGeometry* first = seam.morph->GetBaseGeometry();
  ICioGeometry* second = again.morph->GetBaseGeometry();
  EXPECT_TRUE(second->GetPositions()->IsEqual(first->GetPositions()));
  ASSERT_EQ(second->GetPolygonsCount(), 1);
  EXPECT_TRUE(second->GetPolygons(0)->IsEqual(first->GetPolygons(0)));
  // "Smile" has z = 1 and z = 2, at vertices 1 and 2. "Flex" has z = 1 at vertex 1, where the weld
  // has put the arm's vertex 0.
  EXPECT_THAT(written(seam.morph),
              ElementsAre(ElementsAre(0, 0, 1, 0, 0, 2, 1, 2), ElementsAre(0, 0, 1, 1)));
}

TEST(Welding, AveragesNormalsOnlyWhereEachSideHasOne) {
  const float half = 0.70710677f;
  // The root's normal is (0, 1, 0). With (1, 0, 0) the sum is (1, 1, 0), which is 0.7071 in x and
  // y at unit length, and both entries get it. Opposite normals add up to zero and must stay zero,
  // not become NaN by a division. In the last case the arm's vertex has two normals, as at a hard
  // edge, and nothing is averaged.
  const struct {
    std::vector<Point> bone_normals;
    std::vector<float> expected;
  } kCases[] = {
      {{{1, 0, 0}}, {half, half, 0, half, half, 0}},
      {{{0, 1, 0}}, {0, 1, 0, 0, 1, 0}},
      {{{0, -1, 0}}, {0, 0, 0, 0, 0, 0}},
      {{{1, 0, 0}, {0, 0, 1}}, {0, 1, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const auto& test : kCases) {
    Figure figure;
    const auto add_vertex = [&](ICioNode* node, const std::vector<Point>& normals) {
      ICioBoneAccumulator* bone = figure.AddBone(node);
      ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
      mesh->AddPosition(0, 0, 0);
      bone->SetWeldPoints(1, mesh->GetPositions());
      for (const Point& normal : normals) {
        const int n = mesh->AddNormal(normal[0], normal[1], normal[2]);
        // A triangle for each normal keeps it in use. Compaction, which is on unless it is
        // switched off, would drop it otherwise.
        mesh->AddTriangle(0, n, -1, 0, n, -1, 0, n, -1, mesh->FindOrAddMaterial("skin"));
      }
    };
    const Node arm = AddChild(figure.root, "arm");
    add_vertex(figure.root, {{0, 1, 0}});
    add_vertex(arm, test.bone_normals);
    figure.accumulator->AddWeld(arm, figure.root);
    ASSERT_TRUE(figure.accumulator->MergeBones());
    ICioGeometryAccumulator* merged = figure.accumulator->GetGeometryAccumulator();
    EXPECT_EQ(ToVector(merged->GetNormals(), 3 * merged->GetNormalCount()), test.expected);
  }
}

/// Welding by its definition, one pair of bones at a time.
void WeldByNestedSearch(const std::vector<Point>& bone, int bone_base,
                        const std::vector<Point>& partner, int partner_base, float tolerance,
                        std::vector<int>& map) {
  // Each partner point takes the first bone point that is near it. So of two equal bone points
  // only the first is welded, and a bone point near several partner points goes to the last of
  // them. The bounds are strict, so points exactly a tolerance apart stay apart, and NaN is near
  // nothing.
  for (int i = 0; i < std::ssize(partner); ++i) {
    const auto match = std::ranges::find_if(bone, [&](const Point& b) {
      return std::ranges::equal(
          b, partner[i], [&](float x, float p) { return x - tolerance < p && p < x + tolerance; });
    });
    if (match != bone.end()) map[bone_base + (match - bone.begin())] = partner_base + i;
  }
}

TEST(Welding, AgreesWithTheNestedSearch) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // The bones have 300 points each, so bone b starts at vertex 300 * b.
  constexpr int kPoints = 300;
  // Two bones share the first as their partner, one welds to a welded bone, and one to itself.
  constexpr int kPartners[] = {3, 0, 0, 1, 4};
  // A fixed seed gives the same points in each run, so a failure can be repeated.
  std::mt19937 random(1);
  int welded = 0;
  // On a lattice, many points are equal or exactly a tolerance apart. Far from the origin the
  // bounds are rounded, even to nothing.
  for (const float origin : {0.0f, -0.3f, 1e6f, 3e38f}) {
    for (const float tolerance : {1e-4f, 0.05f, 0.1f, 0.25f, 10.0f, 0.0f, -1.0f, kInfinity, kNan}) {
      Figure figure;
      std::vector<std::vector<Point>> points(std::size(kPartners), std::vector<Point>(kPoints));
      std::vector<Node> nodes;
      for (std::vector<Point>& of_bone : points) {
        for (Point& point : of_bone) {
          for (float& x : point) x = origin + 0.1f * static_cast<float>(random() % 8);
        }
        // One coordinate is enough to keep a point from matching by an ordinary tolerance.
        for (float odd : {kNan, kInfinity, -kInfinity}) of_bone[random() % kPoints][1] = odd;
        nodes.push_back(AddChild(figure.root, "bone"));
        figure.AddBone(nodes.back(), of_bone);
      }

      std::vector<int> expected(kPoints * points.size());
      // Each vertex starts as its own, and the search then changes those that are welded.
      std::iota(expected.begin(), expected.end(), 0);
      for (int bone = 0; const int partner : kPartners) {
        figure.accumulator->AddWeld(nodes[bone], nodes[partner]);
        figure.accumulator->AddWeld(nodes[bone], nodes[2]);  // Only a node's first pair counts.
        // The map gets the partner's own index, even if that vertex is welded elsewhere. Bones 0,
        // 3 and 1 form a ring, so a weld that followed the partners onward would give other
        // results.
        WeldByNestedSearch(points[bone], bone * kPoints, points[partner], partner * kPoints,
                           tolerance, expected);
        ++bone;
      }
      figure.accumulator->SetWeldTolerance(tolerance);
      // Compaction would number the vertices anew, and they could no longer be compared with the
      // expected ones.
      figure.accumulator->SetCompactGeometry(false);
      ASSERT_TRUE(figure.accumulator->MergeBones());
      EXPECT_EQ(FirstCorners(figure.accumulator), expected) << origin << ", " << tolerance;
      for (int i = 0; i < std::ssize(expected); ++i) welded += expected[i] != i;
    }
  }
  // Some tolerances weld nothing at all. This makes sure that the others did, or the comparison
  // would prove little.
  EXPECT_GT(welded, 1000);
}

}  // namespace
}  // namespace figures
