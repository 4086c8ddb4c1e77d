// Where the corners of unskinned meshes end up in the world, by this library and by Assimp.
#include <assimp/config.h>
#include <assimp/scene.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/kit/forms.h"
#include "tests/support/support.h"
#include "tests/support/xml.h"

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
  for (size_t start = 0; (start = text.find("<" + name, start)) != text.npos;) {
    const size_t close = text.find('>', start);
    const auto after = static_cast<unsigned char>(text[start + 1 + name.size()]);
    if (std::isalnum(after) || after == '_') {
      start = close;  // Another element whose name begins with this one's.
      continue;
    }
    const bool is_empty = text[close - 1] == '/';
    text.erase(start, (is_empty ? close + 1 : text.find(end_tag, close) + end_tag.size()) - start);
  }
  return text;
}

// Assimp gets the file without its controllers, which don't move the meshes compared here, and
// without the lines, strips and fans that the library shows no corners of. It refuses a valid file
// that has a skin and a morph of one mesh, and crashes on white space before the first number of a
// <v>.
std::string ForAssimp(std::string text) {
  for (const char* name : {"library_controllers", "instance_controller", "lines", "linestrips",
                           "trifans", "tristrips"}) {
    text = WithoutElements(text, name);
  }
  return text;
}

// What Assimp is known to read wrongly in a valid file, or nothing.
std::string WhatAssimpMisreads(const std::string& text) {
  const Xml file = ParseXml(text);
  // It takes the up vector as the node's Y axis, where that must stand at a right angle to the aim.
  if (file.First("lookat")) return "Assimp misplaces a node that has a <lookat>";
  for (const Xml* vertices : file.All("vertices")) {
    const Xml& accessor =
        file.ById(vertices->With("semantic", "POSITION")["source"]).First("accessor");
    std::string names;
    for (const Xml& param : accessor.children) names += param["name"] + " ";
    if (!names.starts_with("X Y Z ")) return "Assimp misreads positions that aren't X, Y and Z";
  }
  return "";
}

// The corners that Assimp places, or why it places none.
struct Reading {
  Points points;
  std::string trouble;
};

// Assimp reads in a child process, so that its crash or its abort ends only that process.
Reading ReadWithAssimp(const std::string& text) {
  const std::string path = WriteTempFile("for-assimp.dae", text);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {{}, "no pipe for Assimp"};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    Assimp::Importer importer;
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    const aiScene* scene = importer.ReadFile(path, 0);
    Points points;
    if (scene) AddCorners(*scene, *scene->mRootNode, {}, points);
    const std::string error = scene ? "" : importer.GetErrorString();
    const char* bytes = scene ? reinterpret_cast<const char*>(points.data()) : error.data();
    size_t left = scene ? points.size() * sizeof(aiVector3D) : error.size();
    for (ssize_t written; left > 0 && (written = write(pipe_ends[1], bytes, left)) > 0;) {
      bytes += written;
      left -= static_cast<size_t>(written);
    }
    _exit(scene ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string bytes;
  char buffer[65536];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return {{}, "Assimp didn't run"};
  if (WIFSIGNALED(status)) {
    return {{}, "Assimp stops on it with signal " + std::to_string(WTERMSIG(status))};
  }
  if (WEXITSTATUS(status) != 0) return {{}, "Assimp refuses it: " + bytes};
  Points points(bytes.size() / sizeof(aiVector3D));
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(points.data()));
  return {points, ""};
}

bool IsFinite(const aiVector3D& point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// A point that isn't finite is the same as one with the same numbers, counting NaN as one number.
bool AreSame(const aiVector3D& a, const aiVector3D& b, float tolerance) {
  if (IsFinite(a) && IsFinite(b)) return (a - b).Length() <= tolerance;
  for (int i = 0; i < 3; ++i) {
    if (a[i] != b[i] && !(std::isnan(a[i]) && std::isnan(b[i]))) return false;
  }
  return true;
}

void ExpectSamePoints(const Points& ours, Points theirs) {
  ASSERT_EQ(ours.size(), theirs.size());
  float extent = 0;
  for (const aiVector3D& point : ours) {
    if (IsFinite(point)) extent = std::max(extent, point.Length());
  }
  for (const aiVector3D& point : ours) {
    const auto twin = std::find_if(theirs.begin(), theirs.end(), [&](const aiVector3D& other) {
      return AreSame(point, other, 1e-5f * extent);
    });
    ASSERT_NE(twin, theirs.end()) << "Assimp lacks " << point.x << ' ' << point.y << ' ' << point.z;
    theirs.erase(twin);
  }
}

// Answers how many corners there were to compare, or nothing for a file that Assimp can't read
// soundly, which is left out and said so.
std::optional<size_t> ExpectAgreement(const std::string& path) {
  SCOPED_TRACE(path);
  const std::string text = ReadFile(path);
  const Document document = LoadFile(path);
  if (document->GetSceneCount() == 0) return 0;  // To Assimp that is an error.
  Reading theirs = {{}, WhatAssimpMisreads(text)};
  if (theirs.trouble.empty()) theirs = ReadWithAssimp(ForAssimp(text));
  if (!theirs.trouble.empty()) {
    std::cout << "Not compared with Assimp, " << path << ": " << theirs.trouble << '\n';
    return std::nullopt;
  }
  const Points ours = OurCorners(document);
  ExpectSamePoints(ours, theirs.points);

  SCOPED_TRACE("as saved");
  const Reading saved = ReadWithAssimp(ForAssimp(SaveText(document, Check::kWellFormed)));
  EXPECT_EQ(saved.trouble, "");
  ExpectSamePoints(ours, saved.points);
  return ours.size();
}

TEST(WorldPositions, OfTheSamplesAreAssimps) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "CIO_CORPUS names no folder of samples";
  size_t corners = 0;
  for (const std::string& path : files) corners += ExpectAgreement(path).value_or(0);
  EXPECT_GT(corners, 0u);
}

// The comparison follows every form of sound file, and leaves out what Assimp misreads.
class AssimpForm : public testing::TestWithParam<fixtures::Form> {};

TEST_P(AssimpForm, IsComparedUnlessAssimpMisreadsIt) {
  // Assimp refuses an instance of another file's geometry, aborts on a <skew>, misplaces a
  // <lookat>, and reads only positions of X, Y and Z.
  const std::set<std::string> misread = {"outside_reference", "skew", "lookat", "positions_2d",
                                         "positions_4d"};
  const std::string path = WriteTempFile(GetParam().name + ".dae", GetParam().text);
  EXPECT_EQ(ExpectAgreement(path).has_value(), !misread.contains(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Of, AssimpForm, testing::ValuesIn(fixtures::Forms()), fixtures::FormName);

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
