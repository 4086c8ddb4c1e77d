// Morph targets, and merging and writing them.
#include <climits>

#include "tests/figure/figure_builder.h"

namespace figures {
namespace {

using testing::ElementsAre;
using Morphs = CioSmartPtr<ICioMorphAccumulator>;

class MorphAccumulator : public testing::Test {
 protected:
  Morphs NewMorphs(int vertex_count) {
    const Morphs morphs = CioCreateMorphAccumulator(document_);
    morphs->SetVertexCount(vertex_count);
    return morphs;
  }

  /// A morph over three vertices at (1, 1, 1).
  CioSmartPtr<ICioMorph> NewMorph() {
    CioSmartPtr<ICioGeometry> base;
    document_->CreateGeometry("base", base);
    base->GetPositions()->SetValues(3, std::vector<float>(9, 1).data());
    CioSmartPtr<ICioMorph> morph;
    document_->CreateMorph("morph", morph);
    morph->SetBaseGeometry(base);
    return morph;
  }

  // Has to be declared before morphs_, whose initialiser calls NewMorphs and so needs the
  // document.
  support::Document document_ = support::NewDocument();
  Morphs morphs_ = NewMorphs(0);
};

TEST_F(MorphAccumulator, RefusesBadArguments) {
  CioSmartPtr<ICioMorphTarget> target;
  EXPECT_EQ(morphs_->AddTarget(nullptr, "name", target, 0, 0), CioErrInvalidArg);
  EXPECT_EQ(morphs_->SetVertexCount(-1), CioErrInvalidArg);
  EXPECT_FALSE(morphs_->Merge(nullptr));
  // 1 + INT_MAX vertices don't fit an int, so the merge is refused.
  EXPECT_FALSE(NewMorphs(1)->Merge(NewMorphs(INT_MAX)));
  EXPECT_FALSE(morphs_->WriteToMorph(nullptr));
  EXPECT_EQ(morphs_->GetTarget(0), nullptr);
  EXPECT_EQ(morphs_->GetTargetWeight(0), 0);
  EXPECT_EQ(morphs_->GetTargetVertexCount(0), -1);
  EXPECT_EQ(morphs_->GetMappedName(nullptr), nullptr);

  CioSmartPtr<ICioMorph> baseless;
  document_->CreateMorph("baseless", baseless);
  EXPECT_FALSE(morphs_->WriteToMorph(baseless));
  EXPECT_EQ(baseless->GetMethod(), CioMorphRelative);
}

TEST_F(MorphAccumulator, GivesTargetsUniqueIdsWhenItHasADocument) {
  EXPECT_STREQ(AddTarget(morphs_, "big smile", nullptr, {})->GetId(), "big_smile");
  EXPECT_STREQ(AddTarget(morphs_, "big smile", nullptr, {})->GetId(), "big_smile_0");
  // Without a document the id stays as given, with its space and without a suffix.
  const Morphs loose = CioCreateMorphAccumulator(nullptr);
  EXPECT_STREQ(AddTarget(loose, "big smile", nullptr, {})->GetId(), "big smile");
}

TEST_F(MorphAccumulator, TargetsTakeDeltasAlsoFromThemselves) {
  ICioMorphTarget* target = AddTarget(morphs_, "target", nullptr, {});
  EXPECT_EQ(target->GetDeltas(), nullptr);
  target->AddDelta(1, 1, 2, 3);
  target->AddDelta(5, 4, 5, 6);
  // The source pointers lead into the target's own arrays, which may move as they grow. The offset
  // of 100 is added to the copied indices, so 1 and 5 come in again as 101 and 105.
  EXPECT_TRUE(target->AppendDeltas(2, target->GetDeltaIndices(), target->GetDeltas(), 100));
  EXPECT_THAT(IndicesOf(target), ElementsAre(1, 5, 101, 105));
  // The source overlaps what it replaces: starting one index and one delta of three floats further
  // on, it leaves 5 and 101. The two refused calls below must not disturb them.
  EXPECT_TRUE(target->SetDeltas(2, target->GetDeltaIndices() + 1, target->GetDeltas() + 3));
  EXPECT_FALSE(target->SetDeltas(0, target->GetDeltaIndices(), target->GetDeltas()));
  EXPECT_FALSE(target->AppendDeltas(1, nullptr, nullptr, 0));
  EXPECT_THAT(IndicesOf(target), ElementsAre(5, 101));
  EXPECT_THAT(ToVector(target->GetDeltas(), 6), ElementsAre(4, 5, 6, 1, 2, 3));
}

TEST_F(MorphAccumulator, TargetsReplaceOrAppendWeightKeys) {
  ICioMorphTarget* target = AddTarget(morphs_, "target", nullptr, {});
  const float given[5] = {1, 2, 3, 4, 5};
  target->AddWeightKey(CioCurveBezier, 0, 0, given);
  // Index 0 replaces the Bezier key and index -1 appends one, so two keys remain.
  target->SetWeightKey(0, CioCurveStep, 1, 2, nullptr);
  target->SetWeightKey(-1, CioCurveTcb, 3, 4, given);
  ASSERT_EQ(target->GetWeightKeyCount(), 2);

  int interpolation = 0;
  float time = 0, value = 0, parameters[5];
  // Reading key 1 first fills the array, so the read of key 0, which was set without parameters,
  // has to overwrite it with zeros. The failed read of key 2 then leaves the values of key 0 in
  // the variables.
  EXPECT_TRUE(target->GetWeightKey(1, &interpolation, &time, &value, parameters));
  EXPECT_THAT(parameters, ElementsAre(1, 2, 3, 4, 5));
  EXPECT_TRUE(target->GetWeightKey(0, &interpolation, &time, &value, parameters));
  EXPECT_THAT(parameters, testing::Each(0));
  EXPECT_FALSE(target->GetWeightKey(2, &interpolation, &time, &value, nullptr));
  EXPECT_EQ(std::tuple(interpolation, time, value), std::tuple(int{CioCurveStep}, 1.0f, 2.0f));
}

// Indices move up by the number of vertices merged before them: after the head's 10, and then the
// neck's 8, the neck's vertex 2 becomes 12 and 20, and its vertex 3 becomes 13 and 21. By name,
// both Smile targets become one, while "smile" stays apart because case counts. Otherwise every
// target of the head and of the neck is copied, which makes five.
TEST_F(MorphAccumulator, CopiesTheFirstTargetsAndJoinsOrCopiesLaterOnes) {
  for (const bool by_name : {true, false}) {
    // The expected suffix _0 depends on a document that has none of the ids of the round before.
    document_ = support::NewDocument();
    const Morphs all = NewMorphs(0), uncounted = NewMorphs(0), head = NewMorphs(10),
                 neck = NewMorphs(8);
    all->SetMergeByName(by_name);
    // Its accumulator has a vertex count of 0, so the merge succeeds without taking this target
    // over.
    AddTarget(uncounted, "ignored", "Smile", {0});
    ICioMorphTarget* smile = AddTarget(head, "head-smile", "Smile", {1});
    AddTarget(neck, "neck-smile", "Smile", {2})->AddWeightKey(CioCurveLinear, 0, 1, nullptr);
    AddTarget(neck, "neck-other", "smile", {3});
    for (ICioMorphAccumulator* part : {uncounted, head, neck, neck}) EXPECT_TRUE(all->Merge(part));

    EXPECT_EQ(all->GetVertexCount(), 26);
    ASSERT_EQ(all->GetTargetCount(), by_name ? 2 : 5);
    ICioMorphTarget* merged = all->GetTarget(0);
    EXPECT_STREQ(merged->GetId(), "head-smile");
    EXPECT_EQ(IndicesOf(merged), by_name ? std::vector({1, 12, 20}) : std::vector({1}));
    // The neck comes in twice, but its one weight key is taken over once. The head's own target,
    // checked next, must gain neither the key nor the deltas.
    EXPECT_EQ(merged->GetWeightKeyCount(), by_name ? 1 : 0);
    EXPECT_THAT(IndicesOf(smile), ElementsAre(1));
    EXPECT_EQ(smile->GetWeightKeyCount(), 0);
    const int copy = by_name ? 1 : 2;
    // The neck's target still holds its id, so the copy gets a suffix, and the mapping leads from
    // the copy's id back to the source's.
    EXPECT_STREQ(all->GetTarget(copy)->GetId(), "neck-other_0");
    EXPECT_STREQ(all->GetMappedName("neck-other_0"), "neck-other");
    EXPECT_EQ(IndicesOf(all->GetTarget(copy)), by_name ? std::vector({13, 21}) : std::vector({13}));
    EXPECT_EQ(all->GetTargetWeight(copy), 0.25f);
    EXPECT_EQ(all->GetTargetVertexCount(copy), 10);
    EXPECT_THAT(IndicesOf(neck->GetTarget(1)), ElementsAre(3));
  }
}

TEST_F(MorphAccumulator, MergesIntoItself) {
  for (const bool by_name : {true, false}) {
    const Morphs morphs = NewMorphs(1);
    morphs->SetMergeByName(by_name);
    AddTarget(morphs, "target", "name", {0});
    // A merge into itself reads the lists that it adds to, so it must stop at the targets and
    // deltas that were there when it began. Otherwise a round would do more than double them.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(morphs->Merge(morphs));

    // Doubled six times, the one vertex has become 64, and each of them has its delta.
    EXPECT_EQ(morphs->GetVertexCount(), 64);
    ASSERT_EQ(morphs->GetTargetCount(), by_name ? 1 : 64);
    int next = 0;
    for (int i = 0; i < morphs->GetTargetCount(); ++i) {
      // Read target by target, the indices count from 0 to 63, whether one target holds them or 64
      // do.
      for (int vertex : IndicesOf(morphs->GetTarget(i))) EXPECT_EQ(vertex, next++);
    }
    EXPECT_EQ(next, 64);
  }
}

TEST_F(MorphAccumulator, MapsEveryMergedTargetToItsGeometry) {
  const Morphs head = NewMorphs(1), neck = NewMorphs(1), arm = NewMorphs(1), hand = NewMorphs(1);
  AddTarget(head, "head-fat", "Fat", {0});
  AddTarget(neck, "neck-fat", "Fat", {0});
  AddTarget(arm, "arm-fat", "Fat", {0});
  AddTarget(hand, "hand-fat", "Fat", {0});
  AddTarget(hand, "hand-fist", "Fist", {0});
  // The hand's targets reach morphs_ through the arm, so their ids have to be followed through two
  // merges.
  arm->Merge(hand);
  for (ICioMorphAccumulator* part : {head, neck, arm}) morphs_->Merge(part);
  // The geometry can't have the id that its target asks for.
  CioSmartPtr<ICioGeometry> squatter;
  document_->CreateGeometry("head-fat", squatter);

  const CioSmartPtr<ICioMorph> morph = NewMorph();
  ASSERT_TRUE(morphs_->WriteToMorph(morph));
  ASSERT_EQ(morph->GetSparseTargetCount(), 2);
  // With "head-fat" taken, the geometry gets its final id only as the morph is written. The ids of
  // all four merged targets have to lead to that id and not to the one asked for.
  for (const char* id : {"head-fat", "neck-fat", "arm-fat", "hand-fat"}) {
    EXPECT_STREQ(morphs_->GetMappedName(id), morph->GetSparseTarget(0)->GetId()) << id;
  }
  EXPECT_STREQ(morphs_->GetMappedName("hand-fist"), morph->GetSparseTarget(1)->GetId());
  EXPECT_EQ(morphs_->GetMappedName("Fat"), nullptr);
  EXPECT_STREQ(morph->GetSparseTargetIndices(0)->GetId(), "head-fat-indices");
}

TEST_F(MorphAccumulator, AddsTheDeltasThatLieInsideTheBase) {
  // The two deltas of vertex 1 add up, so its Z becomes 1 + 1 + 1 = 3. The base has three
  // vertices, so 3 and -1 lie outside it and are passed over.
  ICioMorphTarget* target = AddTarget(morphs_, "target", nullptr, {1, 1, 3, -1});
  ICioGeometry* base = NewMorph()->GetBaseGeometry();
  CioSmartPtr<ICioGeometry> geometry;
  document_->CreateGeometry("geometry", geometry);
  EXPECT_FALSE(target->WriteTargetPositions(geometry, nullptr));
  EXPECT_FALSE(target->WriteSparseTarget(geometry, nullptr));
  ASSERT_TRUE(target->WriteTargetPositions(geometry, base));
  ICioFloat3Source* positions = geometry->GetPositions();
  EXPECT_THAT(ToVector(positions->GetValues(), 3 * positions->GetValueCount()),
              ElementsAre(1, 1, 1, 1, 1, 3, 1, 1, 1));
}

TEST_F(MorphAccumulator, AnimatesTheTargetItAddedAfterLoadedAndAddedOnes) {
  // Writes one more target, with `value` as both the time and the value of its single key. A curve
  // with one key is constant, so evaluating it later tells which target the key reached.
  const auto write = [&](ICioMorph* morph, float value) {
    const Morphs morphs = NewMorphs(3);
    morphs->SetMethod(7);  // Anything but relative writes full targets.
    AddTarget(morphs, "target", nullptr, {0})->AddWeightKey(CioCurveLinear, value, value, nullptr);
    EXPECT_TRUE(morphs->WriteToMorph(morph));
  };
  write(NewMorph(), 1);
  // From here on the morph has one loaded target. The second write adds to that, and the third
  // finds a loaded and an added one, so the index of the target to animate has to count both
  // kinds.
  document_ = support::SaveAndReload(document_);
  write(document_->GetMorph(0), 2);
  write(document_->GetMorph(0), 3);

  const support::Document loaded = support::SaveAndReload(document_);
  ASSERT_EQ(loaded->GetMorph(0)->GetTargetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CioSmartPtr<ICioAnimatedParameter> weight;
    ASSERT_TRUE(loaded->GetMorph(0)->GetTargetWeightAnimatedParameter(i, weight));
    EXPECT_EQ(weight->GetCurve(0)->Evaluate(10), i + 1);
  }
}

}  // namespace
}  // namespace figures
