// No host can get hold of a weight accumulator, so its own operations are tested from inside.
#include "figure/accumulators/weight_accumulator.h"

#include "tests/figure/figure_builder.h"

namespace figures {
namespace {

using testing::ElementsAre;

/// A vertex that the hip and the arm share equally, and one that the arm has alone.
class WeightAccumulator : public testing::Test {
 protected:
  void SetUp() override {
    AddRig(arm_);
    SetAngles(AddBend(arm_, arm_), 3, 2, 1, -1);
    figure_.AddBone(arm_, {{1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(figure_.accumulator->MergeBones());
    ASSERT_TRUE(Accumulate());
  }

  bool Accumulate() {
    return weights_->AccumulateFigure(figure_.accumulator,
                                      figure_.accumulator->GetGeometryAccumulator());
  }

  static std::vector<int> Counts(ICioWeightAccumulator* of) {
    return ToVector(of->GetVertexInfluenceCounts(), of->GetVertexCount());
  }
  static std::vector<int> Pairs(ICioWeightAccumulator* of) {
    return ToVector(of->GetInfluences(), 2 * of->GetInfluenceCount());
  }
  static std::vector<float> Values(ICioWeightAccumulator* of) {
    return ToVector(of->GetWeights(), of->GetWeightCount());
  }

  // Has to be declared before `arm_`, whose initialiser adds a child to this figure's root.
  Figure figure_;
  Node arm_ = AddChild(figure_.root, "arm");
  CioSmartPtr<ICioWeightAccumulator> weights_ = new TWeightAccumulator;
};

TEST_F(WeightAccumulator, AnswersOnlyItsOwnName) {
  EXPECT_EQ(support::Query<ICioWeightAccumulator>(weights_), weights_);
  EXPECT_EQ(support::Query<ICioUnknown>(weights_), nullptr);
}

TEST_F(WeightAccumulator, SharesOnlyTheFullWeightAndKeepsItsListsOnFailure) {
  // A second run gives the same lists as one, so accumulating starts anew and does not append. The
  // null bone added next makes the following run fail, and the lists checked below must still be
  // the ones from here.
  EXPECT_TRUE(Accumulate());
  figure_.accumulator->AddBone(nullptr);
  EXPECT_FALSE(Accumulate());
  EXPECT_FALSE(weights_->AccumulateFigure(nullptr, nullptr));
  EXPECT_FALSE(weights_->Append(nullptr));
  EXPECT_FALSE(weights_->WriteToSkin(nullptr, nullptr));
  EXPECT_EQ(weights_->FindOrAddJoint(nullptr), -1);

  EXPECT_THAT(Counts(weights_), ElementsAre(2, 1));
  // A pair is a joint index and a weight index. The shared vertex uses entries 1 and 2, which stay
  // apart although both are 0.5, while the vertex that the arm has alone points at the 1 in entry
  // 0.
  EXPECT_THAT(Pairs(weights_), ElementsAre(0, 1, 1, 2, 1, 0));
  EXPECT_THAT(Values(weights_), ElementsAre(1, 0.5f, 0.5f));
  EXPECT_EQ(weights_->GetJoint(1), arm_);
  EXPECT_EQ(weights_->GetJoint(2), nullptr);
}

TEST_F(WeightAccumulator, AppendsWithItsOwnJointIndicesAlsoToItself) {
  const CioSmartPtr<ICioWeightAccumulator> all = new TWeightAccumulator;
  EXPECT_EQ(all->FindOrAddJoint(arm_), 0);
  EXPECT_TRUE(all->Append(weights_));
  EXPECT_TRUE(all->Append(all));
  EXPECT_EQ(all->GetJointCount(), 2);
  EXPECT_THAT(Counts(all), ElementsAre(2, 1, 2, 1));
  // Adding the arm first swaps the joint numbers, so (0, 1) becomes (1, 1) and (1, 2) becomes (0,
  // 2). Appending the list to itself keeps the joints but moves the weight indices up by the three
  // weights held before, so (1, 1) comes back as (1, 4).
  EXPECT_THAT(Pairs(all), ElementsAre(1, 1, 0, 2, 0, 0, 1, 4, 0, 5, 0, 3));
  EXPECT_THAT(Values(all), ElementsAre(1, 0.5f, 0.5f, 1, 0.5f, 0.5f));
}

}  // namespace
}  // namespace figures
