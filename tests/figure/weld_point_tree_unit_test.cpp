// The tree's answers, against a search of every pair, over clouds that crowd and stray.
#include "figure/accumulators/weld_point_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<TWeldMatch> EveryPair(const std::vector<float>& partner, const std::vector<float>& bone,
                                  float tolerance) {
  std::vector<TWeldMatch> matches;
  for (std::size_t p = 0; p < partner.size() / 3; ++p) {
    for (std::size_t b = 0; b < bone.size() / 3; ++b) {
      bool inside = true;
      for (int axis = 0; axis < 3; ++axis) {
        const float value = partner[3 * p + axis], centre = bone[3 * b + axis];
        inside &= centre - tolerance < value && value < centre + tolerance;
      }
      if (inside) {
        matches.push_back({static_cast<int>(p), static_cast<int>(b)});
        break;
      }
    }
  }
  return matches;
}

TEST(WeldPointTree, FindsTheFirstBonePointWithinTheStrictBounds) {
  std::mt19937 random(7);
  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  // Places on a coarse grid meet the bounds exactly; a stray of a few steps of a float leaves
  // bone points apart that a tolerance joins; and a few points are not finite.
  for (int round = 0; round < 40; ++round) {
    const float tolerance = round % 4 == 1 ? 0.25f : uniform(1e-4f, 0.4f);
    const float stray = round % 3 == 0 ? 0 : 4e-7f;
    const auto place = [&](int places) {
      return static_cast<float>(random() % places) / static_cast<float>(places);
    };
    std::vector<float> partner, bone;
    for (int i = 0; i < 3 * 600; ++i) partner.push_back(round % 2 ? place(8) : uniform(0, 1));
    for (int i = 0; i < 3 * 300; ++i) bone.push_back(place(round % 5 + 1) + uniform(-stray, stray));
    partner[3 * (round % 7)] = std::numeric_limits<float>::quiet_NaN();
    bone[3 * (round % 5) + 1] = std::numeric_limits<float>::infinity();
    TWeldPointTree tree(partner);
    SCOPED_TRACE(round);
    EXPECT_EQ(tree.Match(bone, tolerance), EveryPair(partner, bone, tolerance));
    // A later bone that welds to the same partner finds what it would find alone.
    std::vector<float> other(bone.rbegin(), bone.rend());
    EXPECT_EQ(tree.Match(other, tolerance / 2), EveryPair(partner, other, tolerance / 2));
  }
}

}  // namespace
