// The weights that rigs and their zones give a figure.
#include <limits>

#include "tests/figure/figure_builder.h"

namespace figures {
namespace {

/// The root "hip" and its child "arm", which has a rig.
struct Arm : Figure {
  // Gives the arm's bone a single vertex, creates the figure and reads the weights of that vertex.
  // The joints count as they stand at Create, so a test has to arrange them before this call.
  Weights WeightsAt(Point point) {
    AddBone(arm, {point});
    EXPECT_TRUE(Create());
    return WeightsOf(skin, 0);
  }

  Node arm = AddChild(root, "arm");
  ICioPoserRig* rig = AddRig(arm);
};

/// The arm takes `weight` of a vertex, and leaves the rest to the hip.
Weights Shared(float weight) {
  Weights weights;
  // A share of 0 gets no entry: Shared(1) names the arm alone, Shared(0) the hip alone, and
  // Shared(0.25f) gives 0.75 to the hip.
  if (weight < 1) weights["hip"] = 1 - weight;
  if (weight > 0) weights["arm"] = weight;
  return weights;
}

/// Has a joint give `weight` to the point (1, 0, 0).
void Weigh(ICioPoserJoint* joint, float weight) { SetAngles(joint, 3, 2, 1 - weight, -weight); }

// As the angle grows, the factor rises from 0 at d to 1 at c, stays 1 up to b and falls to 0 at a.
// With 2, 1, -1, -2, the angle -1.75 gives (-1.75 + 2) / 1 = 0.25. An interval may run through pi:
// from d = 2 to c = -2 it spans 2 pi - 4 = 2.283, and -3, which is 3.283 on that scale, gives
// 1.283 / 2.283 = 0.562.
TEST(ZoneWeights, FollowTheAnglesAboutEachAxis) {
  const struct {
    const char* what;
    float a, b, c, d, theta, weight;
  } kCases[] = {
      {"full", 2, 1, -1, -2, 0.9f, 1},
      {"rising", 2, 1, -1, -2, -1.75f, 0.25f},
      {"falling", 2, 1, -1, -2, 1.25f, 0.75f},
      {"outside", 2, 1, -1, -2, 2.1f, 0},
      {"on a bound", 2, 0, -1, -2, 0, 1},
      {"full, wrapped, before pi", -2.5f, -3, 3, 2.5f, 3.1f, 1},
      {"full, wrapped, after pi", -2.5f, -3, 3, 2.5f, -3.1f, 1},
      {"rising to a wrapped zone", -2.5f, -3, 3, 2.5f, 2.75f, 0.5f},
      {"falling from a wrapped zone", -2.5f, -3, 3, 2.5f, -2.75f, 0.5f},
      {"outside a wrapped zone", -2.5f, -3, 3, 2.5f, 0, 0},
      {"rising across pi", 0, -1, -2, 2, -3, 0.56202f},
      {"falling across pi", -2, 2, 1, 0, -3, 0.43798f},
      {"b = c is full everywhere", 2, 1, 1, 0, -2, 1},
      {"c = d has no falling zone either", 2, 1, -1, -1, 1.5f, 0},
      {"a = b is full beyond", 1, 1, -1, -2, 2.5f, 1},
  };
  for (const auto& test : kCases) {
    const float cos = std::cos(test.theta), sin = std::sin(test.theta);
    // One point per axis, at the angle theta in the plane across it: counted from -Z towards Y
    // about X, from X towards Z about Y, and from X towards Y about Z. The 5 along the axis must
    // make no difference.
    const Point points[] = {{5, sin, -cos}, {cos, 5, sin}, {cos, sin, 5}};
    for (const int axis : {CioAxisX, CioAxisY, CioAxisZ}) {
      Arm figure;
      ICioPoserJoint* joint = AddBend(figure.arm, figure.arm);
      joint->SetAxis(axis);
      SetAngles(joint, test.a, test.b, test.c, test.d);
      EXPECT_TRUE(AreNear(figure.WeightsAt(points[axis]), Shared(test.weight)))
          << test.what << ", axis " << axis;
    }
  }
}

TEST(ZoneWeights, IgnoreTheAnglesOfAnyOtherAxis) {
  for (const int axis : std::initializer_list<int>{CioAxisXY, CioAxisYZ, -1}) {
    Arm figure;
    ICioPoserJoint* joint = AddBend(figure.arm, figure.arm);
    joint->SetAxis(axis);
    // The angles would give 0.5 here and the spheres give (2.5 - 1) / 2 = 0.75. Getting the whole
    // 0.75 shows that the angles are left out while the falloff still counts.
    Weigh(joint, 0.5f);
    SetFalloff(joint, Sphere(0.5f), Sphere(2.5f));
    EXPECT_TRUE(AreNear(figure.WeightsAt({1, 0, 0}), Shared(0.75f)));
  }
}

// The factor is the point's distance to the outer surface as a part of the way between both
// surfaces. (-2, 1, 2) lies 3 from the centre, so radii of 1 and 5 give (5 - 3) / 4 = 0.5. Along a
// semi-axis of 8, 2.75 gives 5.25 / 7 = 0.75.
TEST(ZoneWeights, FallOffBetweenTheEllipsoids) {
  // Its semi-axes are 8 along Y, 2 along Z and 4 along X; inverting it takes row swaps.
  const Matrix turned{0, 8, 0, 0, 0, 0, 2, 0, 4, 0, 0, 0, 0, 0, 0, 1};
  const Matrix homogeneous{10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 2};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    Matrix inner, outer;
    Point point;
    float weight;
  } kCases[] = {
      {"inside", Sphere(1), Sphere(5), {0.5f, 0.5f, 0.5f}, 1},
      {"between", Sphere(1), Sphere(5), {-2, 1, 2}, 0.5f},
      {"outside", Sphere(1), Sphere(5), {0, 5.1f, 0}, 0},
      {"off centre", Sphere(1, {2, 0, 0}), Sphere(5), {-2, 0, 0}, 0.5f},
      {"along the long axis", Sphere(1), turned, {0, 2.75f, 0}, 0.75f},
      {"along the short axis", Sphere(1), turned, {0, 0, -1.75f}, 0.25f},
      {"divided by w", Sphere(1), homogeneous, {2, 0, 0}, 0.75f},
      // The rest give no number, which counts as 0.
      {"on both at once", Sphere(1), Sphere(1), {1, 0, 0}, 0},
      {"a flat inner one", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, Sphere(5), {2}, 0},
      {"matrices never set", {}, {}, {1, 2, 3}, 0},
      {"no number in a matrix", Sphere(nan), Sphere(5), {2, 0, 0}, 0},
  };
  for (const auto& test : kCases) {
    Arm figure;
    SetFalloff(AddBend(figure.arm, figure.arm), test.inner, test.outer);
    EXPECT_TRUE(AreNear(figure.WeightsAt(test.point), Shared(test.weight))) << test.what;
  }
}

TEST(ZoneWeights, AreMeasuredInTheDriversFrame) {
  Arm figure;
  const Node hand = AddChild(figure.arm, "hand");
  ICioPoserRig* frame = AddRig(hand, {7, 7, 7});
  frame->SetSecondPoint(10, 20, 30);
  frame->SetOrientation(20, 30, 40);
  ICioPoserJoint* joint = AddBend(figure.arm, hand);
  SetAngles(joint, Radians(60), 0, -1, -2);
  SetFalloff(joint, Sphere(1, {11, 21, 30}), Sphere(5, {11, 21, 30}));

  // In the frame, the point lies at 45 degrees (a factor of 0.25) and 3 from the spheres' centre.
  Point point{1, 1, 3};
  // Turns the point out of the frame: about X by 20 degrees, then Y by 30, then Z by 40. Such
  // turns don't commute, so the order matters. The frame's origin, added below, is the rig's
  // second point and not its (7, 7, 7).
  for (int axis = 0; axis < 3; ++axis) {
    const float angle = Radians(20.0f + 10 * axis);
    const float u = point[(axis + 1) % 3], v = point[(axis + 2) % 3];
    point[(axis + 1) % 3] = u * std::cos(angle) - v * std::sin(angle);
    point[(axis + 2) % 3] = u * std::sin(angle) + v * std::cos(angle);
  }
  // The two factors multiply: 0.25 for the angle times (5 - 3) / 4 = 0.5 for the falloff is 0.125.
  // The driver is a child of the bone here, so the rest stays with the arm instead of going to the
  // hip.
  EXPECT_TRUE(AreNear(figure.WeightsAt({point[0] + 10, point[1] + 20, point[2] + 30}),
                      {{"arm", 0.875f}, {"hand", 0.125f}}));
}

TEST(ZoneWeights, AreMeasuredAtTheWeldPointsOrElseThePositionsBeforeCentring) {
  for (const int point_count : {0, 1}) {
    Arm figure;
    // Taking this centre off first would move the points to about x = -98, outside both spheres.
    AddRig(figure.root, {100, 0, 0});
    SetFalloff(AddBend(figure.arm, figure.arm), Sphere(1), Sphere(5));
    ICioBoneAccumulator* bone = figure.AddBone(figure.arm, {{2, 0, 0}, {3, 0, 0}});
    // With a count of 0 the positions x = 2 and 3 are measured, giving 3 / 4 and 2 / 4. With one
    // weld point, vertex 0 is measured at x = 4, giving 1 / 4, and vertex 1, which has none, gets
    // 0.
    bone->SetWeldPoints(point_count, Point{4, 0, 0}.data());
    ASSERT_TRUE(figure.Create());
    EXPECT_TRUE(AreNear(WeightsOf(figure.skin, 0), Shared(point_count ? 0.25f : 0.75f)));
    EXPECT_TRUE(AreNear(WeightsOf(figure.skin, 1), Shared(point_count ? 0 : 0.5f)));
  }
}

TEST(BoneWeights, FollowTheRig) {
  const struct {
    const char* what;
    void (*arrange)(Arm&);
    Weights weights;
    int joint_count = 2;
  } kCases[] = {
      {"no joints", [](Arm&) {}, Shared(1)},
      {"bending off",
       [](Arm& figure) {
         Weigh(AddBend(figure.arm, figure.arm), 0.5f);
         figure.rig->SetApplyBend(false);
       },
       Shared(1)},
      {"other types and joints without a driver don't count",
       [](Arm& figure) {
         Weigh(AddBend(figure.arm, figure.arm), 0.25f);
         AddBend(figure.arm, figure.arm)->SetType(CioJointTwist);
         AddBend(figure.arm, nullptr);
       },
       Shared(0.25f)},
      {"the mean of the joints that reach the vertex",
       [](Arm& figure) {
         // The joint that gives 0 stays out of the mean: (0.25 + 0.75) / 2 = 0.5, where dividing
         // by three would give a third.
         for (float weight : {0.25f, 0.0f, 0.75f}) Weigh(AddBend(figure.arm, figure.arm), weight);
       },
       Shared(0.5f)},
      {"a parent that is no joint",
       [](Arm& figure) {
         figure.root->SetJoint(0);
         Weigh(AddBend(figure.arm, figure.arm), 0.5f);
       },
       {{"arm", 0.75f}}},
      {"the excess comes off the parent, then off the bone, whatever the joints' order",
       [](Arm& figure) {
         const Node hand = AddChild(figure.arm, "hand");
         AddRig(hand);
         // The hand gets 0.7, the arm 0.6 and the hip the 0.4 that the arm leaves, 1.7 together.
         // The excess of 0.7 uses up the hip's 0.4 and then takes 0.3 from the arm.
         Weigh(AddBend(figure.arm, hand), 0.7f);
         Weigh(AddBend(figure.arm, figure.arm), 0.6f);
       },
       {{"arm", 0.3f}, {"hand", 0.7f}},
       3},
      {"a driver without a rig is a joint without weights",
       [](Arm& figure) { AddBend(figure.arm, AddChild(figure.arm, "hand")); }, Shared(1), 3},
      {"a bone without a rig",
       [](Arm& figure) { figure.arm = AddChild(figure.root, "bare"); },
       {},
       1},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    Arm figure;
    test.arrange(figure);
    // This call creates the skin, so it has to come before the checks of the joint count and of
    // the saved file.
    EXPECT_TRUE(AreNear(figure.WeightsAt({1, 0, 0}), test.weights));
    EXPECT_EQ(figure.skin->GetJointCount(), test.joint_count);
    EXPECT_TRUE(
        AreNear(WeightsOf(support::SaveAndReload(figure.document)->GetSkin(0), 0), test.weights));
  }
}

}  // namespace
}  // namespace figures
