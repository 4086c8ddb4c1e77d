// The two-bone bend of docs/rigging.md, built as a host builds it, with the weights it documents.
#include <initializer_list>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfWidth = 0.25f;

/// The sid of each joint that moves a vertex, with its weight.
using Weights = std::map<std::string, float>;

/// A box around the Y axis, with a ring of four vertices at each height. Its weld points are its
/// positions.
void FillBone(ICioBoneAccumulator* bone, std::initializer_list<float> heights) {
  ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
  const int material = mesh->FindOrAddMaterial("skin");
  int ring = 0;
  for (const float y : heights) {
    for (const float x : {kHalfWidth, -kHalfWidth}) {
      for (const float z : {kHalfWidth, -kHalfWidth}) {
        mesh->AddPosition(x, y, z);
        mesh->AddNormal(x, 0, z);
        mesh->AddUV(0, y);
      }
    }
    if (ring > 0) {
      // The corners of a ring, in order round it: (+,+), (-,+), (-,-), (+,-).
      const int order[] = {0, 2, 3, 1};
      const int below = 4 * (ring - 1), above = 4 * ring;
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        mesh->AddQuadSimple(below + order[i], below + order[j], above + order[j], above + order[i],
                            material);
      }
    }
    ++ring;
  }
  bone->SetWeldPoints(mesh->GetPositionCount(), mesh->GetPositions());
}

/// The ellipsoids of a falloff, as the matrices that map the unit sphere onto them.
struct Falloff {
  float inner[16], outer[16];
};

using WeightsByHeight = std::map<float, std::vector<Weights>>;

/// Exports the arm, and gives the weights of its vertices by the height they stand at. With
/// `falloff`, the elbow applies it too.
void ExportArm(const Falloff* falloff, WeightsByHeight& by_height) {
  const CioSmartPtr<ICioDocument> document = CioCreateDocument();
  CioSmartPtr<ICioScene> scene;
  CioSmartPtr<ICioNode> arm, upper, lower;
  CioSmartPtr<ICioPoserRig> upper_rig, lower_rig;
  ASSERT_EQ(document->New(), CioOk);
  ASSERT_EQ(document->CreateScene("scene", scene), CioOk);
  ASSERT_EQ(scene->AddNode("arm", arm), CioOk);
  ASSERT_EQ(arm->AddChild("upper", upper), CioOk);
  ASSERT_EQ(upper->AddChild("lower", lower), CioOk);

  // The rest space: the upper arm runs up the Y axis from 0 to 1, the lower arm from 1 to 2.
  upper->GetOrCreatePoserRig(upper_rig);
  upper_rig->SetCenterPoint(0, 0, 0);
  upper_rig->SetEndPoint(0, 1, 0);
  lower->GetOrCreatePoserRig(lower_rig);
  lower_rig->SetCenterPoint(0, 1, 0);
  lower_rig->SetEndPoint(0, 2, 0);

  // The elbow bends the lower arm about Z. Above the elbow, the angle about Z runs from 0 on the
  // +X side to pi on the -X side; the zone rises from pi / 8 to 3 pi / 8, is full up to 5 pi / 8,
  // and falls to 7 pi / 8.
  CioSmartPtr<ICioPoserJoint> elbow;
  ASSERT_EQ(lower_rig->AddJoint("elbow", elbow), CioOk);
  elbow->SetType(CioJointBend);
  elbow->SetAxis(CioAxisZ);
  elbow->SetDriver(lower);
  elbow->SetApplyAngles(true);
  elbow->SetBendAngles(7 * kPi / 8, 5 * kPi / 8, 3 * kPi / 8, kPi / 8);
  if (falloff) {
    elbow->SetApplyMatrix(true);
    elbow->SetDynamicMatrix(falloff->inner);
    elbow->SetStaticMatrix(falloff->outer);
  }

  // The pose: each node stands at its centre, seen from its parent's, and the elbow is bent.
  lower->AddTranslation(0, 1, 0);
  lower->AddEulerRotation(0, 0, 30, CioRotationXYZ);

  const CioSmartPtr<ICioFigureAccumulator> figure = CioCreateFigureAccumulator(document);
  const CioSmartPtr<ICioBoneAccumulator> upper_bone = CioCreateBoneAccumulator(document);
  const CioSmartPtr<ICioBoneAccumulator> lower_bone = CioCreateBoneAccumulator(document);
  figure->SetNode(arm);
  FillBone(upper_bone, {0, 1});
  upper_bone->SetNode(upper);
  FillBone(lower_bone, {1, 1.25f, 2});
  lower_bone->SetNode(lower);
  figure->AddBone(upper_bone);
  figure->AddBone(lower_bone);
  ASSERT_EQ(figure->AddWeld(lower, upper), CioOk);  // The upper arm's top ring closes the seam.

  CioSmartPtr<ICioMorph> morph;
  CioSmartPtr<ICioSkin> skin;
  CioSmartPtr<ICioSkinInstance> instance;
  ASSERT_TRUE(figure->CreateFigure(morph, skin, instance, true));

  // Each vertex's weights, by the height it stands at.
  ICioFloat3Source* positions = skin->GetTargetGeometry()->GetPositions();
  ASSERT_EQ(positions->GetValueCount(), 16);  // The lower arm's bottom ring was welded away.
  ASSERT_EQ(skin->GetVertexCount(), 16);
  for (int vertex = 0; vertex < skin->GetVertexCount(); ++vertex) {
    Weights weights;
    for (int i = 0; i < skin->GetInfluenceCount(vertex); ++i) {
      int joint = -1;
      float weight = 0;
      skin->GetInfluence(vertex, i, &joint, &weight);
      float bind[16];
      const char* sid = skin->GetJoint(joint, bind);
      weights[sid ? sid : "?"] = weight;
    }
    float x, y, z;
    positions->GetValue(vertex, &x, &y, &z);
    by_height[y].push_back(weights);
  }
}

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pair;
using testing::SizeIs;

/// Four vertices that the upper arm and the lower arm share in these parts.
auto Shared(float upper, float lower) {
  return AllOf(SizeIs(4), Each(ElementsAre(Pair("lower", FloatNear(lower, 1e-6f)),
                                           Pair("upper", FloatNear(upper, 1e-6f)))));
}

/// Four vertices that follow `joint` alone.
auto Only(const char* joint) { return AllOf(SizeIs(4), Each(ElementsAre(Pair(joint, 1.0f)))); }

TEST(BendExample, GivesTheDocumentedWeights) {
  WeightsByHeight weights;
  ASSERT_NO_FATAL_FAILURE(ExportArm(nullptr, weights));
  EXPECT_THAT(weights, ElementsAre(Pair(0.0f, Only("upper")), Pair(1.0f, Only("upper")),
                                   Pair(1.25f, Shared(0.5f, 0.5f)), Pair(2.0f, Only("lower"))));
}

TEST(BendExample, GivesTheDocumentedWeightsWithAFalloff) {
  // Balls about the lower arm's end, of radius 0.5 and 1. The ring at 1.25 lies 0.829 from it.
  const Falloff falloff = {{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 2, 0, 1},
                           {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1}};
  WeightsByHeight weights;
  ASSERT_NO_FATAL_FAILURE(ExportArm(&falloff, weights));
  EXPECT_THAT(weights,
              ElementsAre(Pair(0.0f, Only("upper")), Pair(1.0f, Only("upper")),
                          Pair(1.25f, Shared(0.829156f, 0.170844f)), Pair(2.0f, Only("lower"))));
}

}  // namespace
