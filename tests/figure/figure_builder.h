// Building figures for tests, and reading back what became of them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace figures {

using Point = std::array<float, 3>;
using Matrix = std::array<float, 16>;
using Node = CioSmartPtr<ICioNode>;
/// A vertex's weights by the names of their joints.
using Weights = std::map<std::string, float>;

inline float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

/// Maps the unit sphere onto a sphere.
inline Matrix Sphere(float radius, Point center = {}) {
  return {radius, 0, 0, 0, 0, radius, 0, 0, 0, 0, radius, 0, center[0], center[1], center[2], 1};
}

template <class T>
std::vector<T> ToVector(const T* values, int count) {
  return {values, values + count};
}

inline Node AddChild(ICioNode* parent, const char* name) {
  Node child;
  EXPECT_EQ(parent->AddChild(name, child), CioOk);
  return child;
}

inline ICioPoserRig* AddRig(ICioNode* node, Point center = {}) {
  CioSmartPtr<ICioPoserRig> rig;
  EXPECT_EQ(node->GetOrCreatePoserRig(rig), CioOk);
  rig->SetCenterPoint(center[0], center[1], center[2]);
  return rig;
}

/// Adds a Bend joint about Z to the rig of `node`. Until it is given zones, its weight is 1.
inline ICioPoserJoint* AddBend(ICioNode* node, ICioNode* driver) {
  ICioPoserRig* rig = node->GetPoserRig();
  CioSmartPtr<ICioPoserJoint> joint;
  EXPECT_EQ(rig->AddJoint(("bend" + std::to_string(rig->GetJointCount())).c_str(), joint), CioOk);
  joint->SetType(CioJointBend);
  joint->SetAxis(CioAxisZ);
  joint->SetDriver(driver);
  return joint;
}

inline void SetAngles(ICioPoserJoint* joint, float a, float b, float c, float d) {
  joint->SetApplyAngles(true);
  joint->SetBendAngles(a, b, c, d);
}

inline void SetFalloff(ICioPoserJoint* joint, const Matrix& inner, const Matrix& outer) {
  joint->SetApplyMatrix(true);
  joint->SetDynamicMatrix(inner.data());
  joint->SetStaticMatrix(outer.data());
}

/// Adds a target that moves each of `vertices` by (0, 0, `z`).
inline ICioMorphTarget* AddTarget(ICioMorphAccumulator* morphs, const char* id, const char* name,
                                  const std::vector<int>& vertices, float z = 1) {
  CioSmartPtr<ICioMorphTarget> target;
  EXPECT_EQ(morphs->AddTarget(id, name, target, 0.25f, 10), CioOk);
  for (int vertex : vertices) target->AddDelta(vertex, 0, 0, z);
  return target;
}

inline std::vector<int> IndicesOf(ICioMorphTarget* target) {
  return ToVector(target->GetDeltaIndices(), target->GetDeltaCount());
}

/// A vertex's weights by the sids that the skin has for its joints.
inline Weights WeightsOf(ICioSkin* skin, int vertex) {
  Weights weights;
  for (int i = 0; i < skin->GetInfluenceCount(vertex); ++i) {
    int joint = -1;
    float weight = 0;
    Matrix bind;
    skin->GetInfluence(vertex, i, &joint, &weight);
    const char* sid = skin->GetJoint(joint, bind.data());
    EXPECT_TRUE(weights.emplace(sid ? sid : "no joint", weight).second);
  }
  return weights;
}

inline testing::AssertionResult AreNear(const Weights& actual, const Weights& expected) {
  const auto alike = [](const auto& a, const auto& b) {
    return a.first == b.first && std::abs(a.second - b.second) < 1e-4f;
  };
  if (std::ranges::equal(actual, expected, alike)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << testing::PrintToString(actual) << " instead of " << testing::PrintToString(expected);
}

/// A figure accumulator with its root node, and what CreateFigure makes of it.
struct Figure {
  /// In a new document.
  Figure() : document(support::NewDocument()) {
    CioSmartPtr<ICioScene> scene;
    EXPECT_EQ(document->CreateScene("scene", scene), CioOk);
    EXPECT_EQ(scene->AddNode("hip", root), CioOk);
    accumulator->SetNode(root);
  }
  explicit Figure(ICioNode* node) : document(node->GetDocument()), root(node) {
    accumulator->SetNode(root);
  }

  /// Adds a bone without a mesh.
  ICioBoneAccumulator* AddBone(ICioNode* node) {
    ICioBoneAccumulator* bone = CioCreateBoneAccumulator(document);
    bone->SetNode(node);
    accumulator->AddBone(bone);
    return bone;
  }

  /// Adds a bone with these positions and weld points. Each has a triangle to itself, so that none
  /// is unused, and polygon i shows what became of vertex i.
  ICioBoneAccumulator* AddBone(ICioNode* node, const std::vector<Point>& points) {
    ICioBoneAccumulator* bone = AddBone(node);
    ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
    const int material = mesh->FindOrAddMaterial("skin");
    for (const Point& point : points) {
      const int i = mesh->AddPosition(point[0], point[1], point[2]);
      mesh->AddTriangle(i, -1, -1, i, -1, -1, i, -1, -1, material);
    }
    bone->SetWeldPoints(mesh->GetPositionCount(), mesh->GetPositions());
    return bone;
  }

  bool Create(bool with_weights = true) {
    return accumulator->CreateFigure(morph, skin, instance, with_weights);
  }

  support::Document document;
  Node root;
  CioSmartPtr<ICioFigureAccumulator> accumulator = CioCreateFigureAccumulator(document);
  CioSmartPtr<ICioMorph> morph;
  CioSmartPtr<ICioSkin> skin;
  CioSmartPtr<ICioSkinInstance> instance;
};

}  // namespace figures
