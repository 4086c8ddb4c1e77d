// An exported figure as another importer sees it.
//
// Assimp 5.2.5 can't read two things that the schema allows, whichever program wrote them. It
// refuses a file with a technique in a primitive set's <extra>, which is where facet groups travel.
// And it can't follow a <morph> to its geometry: it refuses the file, or drops the mesh when a skin
// lies over the morph. So those two are cut out of the saved text, and the rest is compared.
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <span>

#include "tests/figure/leg.h"

namespace figures {
namespace {

/// Cuts out each `element` that is the first to open after a `marker`.
void CutOut(std::string& text, const std::string& element, std::string_view marker) {
  const std::string close = "</" + element + ">";
  for (std::size_t at = 0; (at = text.find(marker, at)) != std::string::npos; ++at) {
    const std::size_t start = text.find("<" + element, at);
    text.erase(start, text.find(close, start) + close.size() - start);
  }
}

void ExpectTheLegsBonesAndWeights(std::string_view text) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(support::WriteTempFile("leg.dae", text), 0);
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

TEST(LegInAssimp, HasItsBonesAndWeightsWhenSavedWithoutExtras) {
  Leg leg;
  ASSERT_NO_FATAL_FAILURE(leg.Export());
  leg.document->SetWriteExtras(false);
  ExpectTheLegsBonesAndWeights(support::SaveText(leg.document));
}

TEST(LegInAssimp, HasItsMeshWhenSavedWithoutWeights) {
  Leg leg;
  ASSERT_TRUE(leg.Create(false));
  leg.document->SetWriteExtras(false);
  Assimp::Importer importer;
  const std::string text = support::SaveText(leg.document);
  const aiScene* scene = importer.ReadFile(support::WriteTempFile("unweighted.dae", text), 0);
  ASSERT_TRUE(scene) << importer.GetErrorString();
  unsigned corners = 0;
  for (const aiMesh* mesh : std::span(scene->mMeshes, scene->mNumMeshes)) {
    EXPECT_EQ(mesh->mNumBones, 0u);
    corners += mesh->mNumVertices;
  }
  EXPECT_EQ(corners, 4u * kLegLength);
}

TEST(LegInAssimp, HasItsBonesAndWeightsBesideItsRigsAndTargets) {
  for (const int method : {CioMorphRelative, CioMorphNormalized}) {
    SCOPED_TRACE(method);
    Leg leg;
    leg.AddMorphs(method);
    ASSERT_NO_FATAL_FAILURE(leg.Export());
    std::string text = support::SaveText(leg.document);
    CutOut(text, "extra", "<polylist");
    CutOut(text, "controller", "<library_controllers");
    const std::string_view over_morph = R"(<skin source="#hip-morph")";
    text.replace(text.find(over_morph), over_morph.size(), R"(<skin source="#hip-geom")");
    ExpectTheLegsBonesAndWeights(text);
  }
}

}  // namespace
}  // namespace figures
