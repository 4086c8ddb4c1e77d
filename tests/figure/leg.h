// A whole figure whose weights are easy to work out by hand: a strip of quads along X, from y = 9
// to y = 11, in three welded bones.
//
//     x =   0   1   2   3   4   5   6   7   8   9  10  11  12
//           +---+---+---+---+---+---+---+---+---+---+---+---+
//           o      hip      o  left thigh   o     shin      |      o: the rig's centre
//           +---+---+---+---+---+---+---+---+---+---+---+---+
//
// In the exported mesh, the vertices at x are 2x (below) and 2x + 1 (above).
#pragma once

#include "tests/figure/figure_builder.h"

namespace figures {

inline constexpr int kLegLength = 12;

/// The weights of both vertices at `x`.
inline Weights LegWeights(int x) {
  // The thigh's factor falls from 1 at 30 degrees off the X axis to 0 at 150. Seen from its centre,
  // x = 3, 4 and 5 lie at 135, 90 and 45 degrees.
  if (x <= 2) return {{"hip", 1.0f}};
  if (x == 3) return {{"hip", 0.875f}, {"left_thigh", 0.125f}};
  if (x == 4) return {{"hip", 0.5f}, {"left_thigh", 0.5f}};
  if (x == 5) return {{"hip", 0.125f}, {"left_thigh", 0.875f}};
  // The shin's falls from 1 at a distance of 2 from the tip of the leg to 0 at 6.
  if (x == 6) return {{"left_thigh", 1.0f}};
  if (x >= 11) return {{"shin", 1.0f}};
  const float shin = (6 - std::hypot(static_cast<float>(kLegLength - x), 1.0f)) / 4;
  return {{"left_thigh", 1 - shin}, {"shin", shin}};
}

struct Leg : Figure {
  Leg() {
    AddRig(root, {0, 10, 0});
    AddRig(thigh, {4, 10, 0});
    AddRig(shin, {8, 10, 0});
    root->AddTranslation(0, 10, 0);
    thigh->AddTranslation(4, 0, 0);
    shin->AddTranslation(4, 0, 0);
    // A joint bends the bones on both sides of it.
    for (ICioNode* node : {root, thigh}) {
      SetAngles(AddBend(node, thigh), Radians(150), Radians(30), Radians(-30), Radians(-150));
    }
    for (ICioNode* node : {thigh, shin}) {
      SetFalloff(AddBend(node, shin), Sphere(2, {12, 10, 0}), Sphere(6, {12, 10, 0}));
    }
    AddStrip(root, 0, "skin");
    AddStrip(thigh, 4, "skin");
    AddStrip(shin, 8, "sock");
    accumulator->AddWeld(thigh, root);
    accumulator->AddWeld(shin, thigh);
  }

  /// "Bulge" moves the vertices 8 and 12 by 1 and vertex 18 by 2 along Z; "Twitch" moves vertex 25
  /// by 3.
  void AddMorphs(int method) {
    accumulator->GetMorphAccumulator()->SetMethod(method);
    ICioMorphAccumulator* of_thigh = accumulator->GetBone(1)->GetMorphAccumulator();
    ICioMorphAccumulator* of_shin = accumulator->GetBone(2)->GetMorphAccumulator();
    of_thigh->SetVertexCount(10);
    of_shin->SetVertexCount(10);
    AddTarget(of_thigh, "thigh-bulge", "Bulge", {0, 4}, 1);  // Vertex 0 gives way to the hip's 8.
    AddTarget(of_shin, "shin-bulge", "Bulge", {2}, 2);
    ICioMorphTarget* twitch = AddTarget(of_shin, "shin-twitch", "Twitch", {9}, 3);
    twitch->AddWeightKey(CioCurveLinear, 0, 0, nullptr);
    twitch->AddWeightKey(CioCurveLinear, 2, 1, nullptr);
  }

  /// CreateFigure, and an IK chain from the thigh to the shin.
  void Export() {
    ASSERT_TRUE(Create());
    CioSmartPtr<ICioPoserIKChain> chain;
    ASSERT_EQ(skin->AddIKChain(chain), CioOk);
    chain->SetLabel("Left Leg");
    chain->SetActive(true);
    chain->SetGoal(shin);
    chain->AddLink(thigh, 0.75f);
  }

  void AddStrip(ICioNode* node, float start, const char* symbol) {
    ICioBoneAccumulator* bone = AddBone(node);
    CioSmartPtr<ICioMaterial> material = document->FindMaterial(symbol);
    if (!material) document->CreateMaterial(symbol, material);
    bone->AddMaterial(material, symbol);

    ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
    for (float x = start; x <= start + 4; ++x) {
      for (float y : {9.0f, 11.0f}) {
        mesh->AddPosition(x, y, 0);
        mesh->AddNormal(0, 0, 1);
        mesh->AddUV(x / 16, y / 16);
      }
    }
    for (int i = 0; i < 8; i += 2) {
      mesh->AddQuadSimple(i, i + 2, i + 3, i + 1, mesh->FindOrAddMaterial(symbol));
    }
    bone->SetWeldPoints(mesh->GetPositionCount(), mesh->GetPositions());
  }

  Node thigh = AddChild(root, "left thigh");
  Node shin = AddChild(thigh, "shin");
};

}  // namespace figures
