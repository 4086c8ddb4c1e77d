// An exported figure as another importer sees it.
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <span>

#include "tests/figure/leg.h"

namespace figures {
namespace {

constexpr int kNoMorphs = -1;

class LegInAssimp : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Morphs, LegInAssimp,
                         testing::Values(kNoMorphs, CioMorphRelative, CioMorphNormalized));

TEST_P(LegInAssimp, HasTheSameBonesAndWeights) {
  Leg leg;
  if (GetParam() != kNoMorphs) leg.AddMorphs(GetParam());
  ASSERT_NO_FATAL_FAILURE(leg.Export());
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFile(support::WriteTempFile("leg.dae", support::SaveText(leg.document)), 0);
  ASSERT_TRUE(scene) << importer.GetErrorString();

  // Assimp makes a mesh for each material, and a vertex for each corner.
  const std::map<std::string, float> centers{{"hip", 0}, {"left_thigh", 4}, {"shin", 8}};
  unsigned corners = 0;
  for (const aiMesh* mesh : std::span(scene->mMeshes, scene->mNumMeshes)) {
    std::vector<Weights> weights(mesh->mNumVertices);
    for (const aiBone* bone : std::span(mesh->mBones, mesh->mNumBones)) {
      const std::string name = bone->mName.C_Str();
      ASSERT_TRUE(centers.contains(name) && scene->mRootNode->FindNode(bone->mName)) << name;
      aiMatrix4x4 bind;
      EXPECT_TRUE(bone->mOffsetMatrix == aiMatrix4x4::Translation({-centers.at(name), 0, 0}, bind));
      for (const aiVertexWeight& weight : std::span(bone->mWeights, bone->mNumWeights)) {
        weights.at(weight.mVertexId)[name] = weight.mWeight;
      }
    }
    for (unsigned i = 0; i < mesh->mNumVertices; ++i, ++corners) {
      const int x = static_cast<int>(mesh->mVertices[i].x);
      EXPECT_TRUE(AreNear(weights[i], LegWeights(x))) << "x = " << x;
    }
  }
  EXPECT_EQ(corners, 4u * kLegLength);
}

}  // namespace
}  // namespace figures
