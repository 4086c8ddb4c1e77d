// Where the corners of unskinned meshes end up in the world, by this library and by Assimp.
#include <assimp/config.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace {

using namespace support;
using Points = std::vector<aiVector3D>;

aiMatrix4x4 MatrixOf(ICioNode* node, CioResult (ICioNode::*get)(float*)) {
  aiMatrix4x4 matrix;
  EXPECT_EQ((node->*get)(&matrix.a1), CioOk);
  return matrix.Transpose();
}

void AddCorners(ICioGeometry* geometry, const aiMatrix4x4& place, Points& points) {
  for (int set = 0; ICioPolygons* polygons = geometry->GetPolygons(set); ++set) {
    CioSmartPtr<ICioPolygon> polygon;
    for (int face = 0; polygons->GetPolygon(face, polygon) == CioOk; ++face) {
      for (int corner = 0; corner < polygon->GetCornerCount(); ++corner) {
        aiVector3D point;
        const int position = polygon->GetCornerIndices()[3 * corner];
        geometry->GetPositions()->GetValue(position, &point.x, &point.y, &point.z);
        points.push_back(place * point);
      }
    }
  }
}

// `space` takes the world of the tree that the node stands in to the world of the scene.
void AddCorners(ICioNode* node, const aiMatrix4x4& space, Points& points) {
  const aiMatrix4x4 place = space * MatrixOf(node, &ICioNode::GetWorldMatrix);
  if (ICioGeometryInstance* instance = node->GetGeometryInstance()) {
    AddCorners(instance->GetGeometry(), place, points);
  }
  if (ICioNodeInstance* instance = node->GetNodeInstance()) {
    ICioNode* shown = instance->GetNode();
    aiMatrix4x4 home;
    if (shown->GetParent()) home = MatrixOf(shown->GetParent(), &ICioNode::GetWorldMatrix);
    AddCorners(shown, place * home.Inverse(), points);
  }
  for (int i = 0; ICioNode* child = node->GetChild(i); ++i) AddCorners(child, space, points);
}

// In meters, as Assimp has them.
Points OurCorners(ICioDocument* document) {
  aiMatrix4x4 to_meters;
  aiMatrix4x4::Scaling(aiVector3D(document->GetAsset()->GetUnitMeters()), to_meters);
  Points points;
  ICioScene* scene = document->GetScene(0);
  for (int i = 0; ICioNode* root = scene->GetNode(i); ++i) AddCorners(root, to_meters, points);
  return points;
}

void AddCorners(const aiScene& scene, const aiNode& node, aiMatrix4x4 place, Points& points) {
  place *= node.mTransformation;
  for (unsigned i = 0; i < node.mNumMeshes; ++i) {
    const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
    // Without post-processing each corner is a vertex of its own.
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) points.push_back(place * mesh.mVertices[v]);
  }
  for (unsigned i = 0; i < node.mNumChildren; ++i) {
    AddCorners(scene, *node.mChildren[i], place, points);
  }
}

std::string WithoutElements(std::string text, const std::string& name) {
  const std::string end_tag = "</" + name + ">";
  for (size_t start; (start = text.find("<" + name)) != text.npos;) {
    const size_t close = text.find('>', start);
    const bool is_empty = text[close - 1] == '/';
    text.erase(start, (is_empty ? close + 1 : text.find(end_tag, close) + end_tag.size()) - start);
  }
  return text;
}

// Assimp gets the file without its controllers, which don't move the meshes compared here. It
// refuses a valid file that has a skin and a morph of one mesh, and crashes on white space before
// the first number of a <v>.
Points AssimpCorners(std::string text) {
  for (const char* name : {"library_controllers", "instance_controller"}) {
    text = WithoutElements(text, name);
  }
  Assimp::Importer importer;
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  const aiScene* scene = importer.ReadFile(WriteTempFile("for-assimp.dae", text), 0);
  EXPECT_NE(scene, nullptr) << importer.GetErrorString();
  Points points;
  if (scene) AddCorners(*scene, *scene->mRootNode, {}, points);
  return points;
}

void ExpectSamePoints(const Points& ours, Points theirs) {
  ASSERT_EQ(ours.size(), theirs.size());
  float extent = 0;
  for (const aiVector3D& point : ours) extent = std::max(extent, point.Length());
  for (const aiVector3D& point : ours) {
    const auto twin = std::find_if(theirs.begin(), theirs.end(), [&](const aiVector3D& other) {
      return (point - other).Length() <= 1e-5f * extent;
    });
    ASSERT_NE(twin, theirs.end()) << "Assimp lacks " << point.x << ' ' << point.y << ' ' << point.z;
    theirs.erase(twin);
  }
}

// Answers how many corners there were to compare.
size_t ExpectAgreement(const std::string& path) {
  SCOPED_TRACE(path);
  const Document document = LoadFile(path);
  if (document->GetSceneCount() == 0) return 0;  // To Assimp that is an error.
  const Points ours = OurCorners(document);
  ExpectSamePoints(ours, AssimpCorners(ReadFile(path)));

  SCOPED_TRACE("as saved");
  ExpectSamePoints(ours, AssimpCorners(SaveText(document, Check::kWellFormed)));
  return ours.size();
}

TEST(WorldPositions, OfTheSamplesAreAssimps) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "CIO_CORPUS names no folder of samples";
  size_t corners = 0;
  for (const std::string& path : files) corners += ExpectAgreement(path);
  EXPECT_GT(corners, 0u);
}

TEST(WorldPositions, UnderNestedTransformsAndNodeInstancesAreAssimpsForEveryUpAxis) {
  const std::string content = R"(
    <library_geometries><geometry id="g"><mesh>
      <source id="p"><float_array id="a" count="9">1 2 3 -4 5 6 7 -8 9</float_array>
        <technique_common><accessor source="#a" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
      <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
    </mesh></geometry></library_geometries>
    <library_nodes><node id="part"><translate>0 1 5</translate><instance_geometry url="#g"/></node>
    </library_nodes>)" + SceneOf(R"(
    <node id="outer"><translate>1 2 3</translate><rotate>0 0.6 0.8 40</rotate><scale>2 3 4</scale>
      <node id="inner"><matrix>0 -1 0 4 2 0 1 5 0 0 3 6 0 0 0 1</matrix>
        <instance_geometry url="#g"/></node>
      <node id="holder"><rotate>1 0 0 25</rotate><instance_node url="#part"/></node>
    </node>)");
  for (const char* axis : {"X_UP", "Y_UP", "Z_UP"}) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(ExpectAgreement(WriteTempFile("nested.dae", Collada(content, axis))), 6u);
  }
}

}  // namespace
