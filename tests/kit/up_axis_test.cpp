// A file that isn't Y up is turned as it is loaded. RoundTrip compares what the saved file shows
// with what the original shows, turned, at rest and at several times.
#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;
using testing::ElementsAre;

// Runs each test once per up axis, with the axis name as the parameter. Most checks go through
// Check, which wraps a fragment in a whole file under that axis and saves it through the loader;
// the others load a document and compare what the host reads with Turned.
class UpAxis : public testing::TestWithParam<string> {
 protected:
  /// Where a point of the file lies once Y is up.
  Floats Turned(float x, float y, float z) const {
    // Both cases are pure rotations, so handedness is kept and no triangle flips. The point (1, 2,
    // 3) goes to (1, 3, -2) from Z_UP and to (-2, 1, 3) from X_UP.
    return GetParam() == "Z_UP" ? Floats{x, z, -y} : Floats{-y, x, z};
  }

  // The content has to look different when it is declared Y_UP. With symmetric data a loader that
  // ignored the axis would pass, so the first expectation rejects such input.
  void Check(const string& content) const {
    const string text = Collada(content, GetParam());
    EXPECT_FALSE(ShowsTheSame(text, Collada(content, "Y_UP"))) << "the file would pass unturned";
    // The saved file must say Y_UP, or the next reader would turn the data a second time.
    EXPECT_EQ(ParseXml(RoundTrip(text)).Child("asset").Child("up_axis").text, "Y_UP");
  }
};

// The parameter also names the test instance, and gtest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(From, UpAxis, testing::Values("Z_UP", "X_UP"),
                         [](const auto& axis) { return axis.param; });

// One of each transform element, each with a sid so that a channel can target it. The values
// differ between axes, so a swapped component or a lost sign shows.
const string kTransforms = R"(
  <translate sid="move">1 2 3</translate><rotate sid="turn">1 2 3 40</rotate>
  <scale sid="size">2 3 0.5</scale><matrix sid="m">0 2 0 4  0 0 1 5  1 0.5 0 6  0 0 0 1</matrix>
  <lookat sid="look">4 5 6  1 0 2  0.1 0.2 1</lookat><skew sid="lean">30  0 1 0  0 0 1</skew>)";

TEST_P(UpAxis, TheHostSeesTurnedDataInTheSameUnit) {
  // The unit goes in front of up_axis because the schema fixes the order of elements in the asset.
  const Document document = LoadText(Replaced(
      Collada(
          Library("geometries", Triangle("g")) +
              SceneOf(
                  "<node id='n'><translate>4 5 6</translate><instance_geometry url='#g'/></node>"),
          GetParam()),
      "<up_axis>", "<unit name='inch' meter='0.0254'/><up_axis>"));
  EXPECT_EQ(document->GetAsset()->GetUpAxis(), CioUpAxisY);
  EXPECT_EQ(document->GetAsset()->GetUnitMeters(), 0.0254f);
  Floats positions = ValuesOf(document->GetGeometry(0)->GetPositions());
  positions.resize(3);
  EXPECT_EQ(positions, Turned(1, 2, 3));
  // Still one transform: the turn goes into the translation's own numbers and isn't added to the
  // node as a rotation. From Z_UP, 4 5 6 becomes 4 6 -5.
  EXPECT_EQ(document->FindNode("n")->GetTransformCount(), 1);
  EXPECT_THAT(InWorld(document->FindNode("n"), {0, 0, 0}), AreNear(Turned(4, 5, 6)));
}

TEST_P(UpAxis, DirectionsTurnOnceAndOtherValuesNotAtAll) {
  string sources, inputs;
  for (const string semantic :
       {"NORMAL", "TANGENT", "BINORMAL", "TEXTANGENT", "TEXBINORMAL", "TEXCOORD", "COLOR"}) {
    // The sources all name their parameters X Y Z, even TEXCOORD and COLOR, so only the semantic
    // tells a direction from other values.
    sources += Source(semantic, "X Y Z", "0.1 0.2 0.3");
    // These inputs share offset 1 and the vertices use offset 0, so "0 0 1 0 2 0" reads as corners
    // 0, 1 and 2, each with entry 0 of every source.
    inputs += Input(semantic, semantic, 1);
  }
  const string set =
      Tag("triangles", Input("VERTEX", "g-v", 0) + inputs + "<p>0 0 1 0 2 0</p>", "count='1'");
  // A second mesh reads the first one's array.
  const string borrower = Replaced(Triangle("h"), "source='#h-p-array'", "source='#g-p-array'");
  // The set appears twice and the second mesh borrows the first one's positions. Turning data once
  // per use, instead of once per array, would turn it too often.
  Check(Library("geometries", Mesh("g", "1 2 3 4 5 6 7 8 10", set + set, sources) + borrower) +
        SceneOf("<node><instance_geometry url='#g'/><instance_geometry url='#h'/></node>"));
}

// The mesh gets no faces, so a search that starts from the inputs of faces would miss these
// normals, though the host can read them.
TEST_P(UpAxis, NormalsThatNoFaceUsesTurnToo) {
  const Document document = LoadFragment(
      Library("geometries", Mesh("g", "0 0 0", "", Source("g-normals", "X Y Z", "1 2 3"))),
      GetParam());
  EXPECT_EQ(ValuesOf(document->GetGeometry(0)->GetNormals()), Turned(1, 2, 3));
}

// Each entry holds the values of two keys, at times 0 and 2. Single components start at their
// value in kTransforms: m(3)(0) is column 3, row 0, which is 4, while m(6) counts along the rows
// to the 1 in row 1. From Z_UP a curve on move.Y has to drive Z with its sign changed, 2 to 7
// becoming -2 to -7, but one on size.Y drives the Z scale with its sign kept.
TEST_P(UpAxis, EveryTransformTurnsWithTheCurvesThatDriveIt) {
  const std::pair<string, string> channels[] = {
      {"move", "1 2 3  -4 5 9"},
      {"move.X", "1 7"},
      {"move.Y", "2 7"},
      {"move(2)", "3 7"},
      {"turn", "1 2 3 40  3 -1 2 100"},
      {"turn.ANGLE", "40 100"},
      {"turn.Y", "2 -3"},
      {"size", "2 3 0.5  1 5 2"},
      {"size.X", "2 5"},
      {"size.Y", "3 5"},
      {"size.Z", "0.5 5"},
      {"m", kIdentity + " 1 2 3 4  5 6 7 8  9 10 12 11  0 0 0 1"},
      {"m(3)(0)", "4 9"},
      {"m(3)(1)", "5 9"},
      {"m(1)(2)", "0.5 2"},
      {"m(6)", "1 3"},
      {"look", "4 5 6 1 0 2 0 0 1  -3 2 1 0 1 0 1 0 1"},
      {"look(1)", "5 -5"},
      {"look(5)", "2 -2"},
      {"lean(0)", "30 10"},
  };
  for (const auto& [target, values] : channels) {
    SCOPED_TRACE(target);
    // The camera sits in a child node, so its view also depends on the animated transforms above
    // it.
    Check(
        Library("animations", Animation("a", "n/" + target, "0 2", values)) +
        Library("geometries", Triangle("g")) + kCameraAndLight +
        SceneOf("<node id='n'>" + kTransforms +
                "<instance_geometry url='#g'/><node><instance_camera url='#eye'/></node></node>"));
  }
}

TEST_P(UpAxis, TangentsSharedSamplersAndEveryClipTurn) {
  // Tangents are pairs of time and value for each component. Only the value may change sign: from
  // Z_UP the pair 0.5 6 of Y becomes 0.5 -6 of Z.
  const string bezier =
      Animation("a", "n/move", "0 3", "1 2 3  4 -5 9", "BEZIER", "-1 0 -1 0 -1 0  2 7 2.5 -9 1.5 3",
                "1 -2 0.5 6 1 8  4 0 4 0 4 0");
  // One sampler drives a component that changes its sign and others that don't.
  const string shared = Replaced(Animation("b", "o/move.Y", "0 3", "1 5", "STEP"), "</animation>",
                                 "<channel source='#b-s' target='o/move.Z'/>"
                                 "<channel source='#b-s' target='o/size.Y'/></animation>");
  // Closes the node that its user opens, which makes n, o and p siblings. Their sids repeat, which
  // is fine because a channel's target begins with the node's id.
  const string content = kTransforms + "<instance_geometry url='#g'/></node>";
  // Two animations drive p/move.Y and only one belongs to the clip; both have to be turned.
  Check(Library("animations", bezier + shared + Animation("walk", "p/move.Y", "0 3", "0 1") +
                                  Animation("run", "p/move.Y", "0 3", "2 9")) +
        Library("animation_clips",
                "<animation_clip id='clip'><instance_animation url='#run'/></animation_clip>") +
        Library("geometries", Triangle("g")) +
        SceneOf("<node id='n'>" + content + "<node id='o'>" + content + "<node id='p'>" + content));
}

// A COLLADA camera or light aims along its own -Z whatever the up axis is. Rewriting coordinates
// can't change that, so the aim needs a rotation that must not reach a mesh, child node or
// instanced node beside it.
TEST_P(UpAxis, CamerasAndLightsKeepTheirAimWhateverSharesTheirNode) {
  const string camera = "<instance_camera url='#eye'/>", light = "<instance_light url='#lamp'/>";
  const string mesh = "<instance_geometry url='#g'/>", child = "<node><translate>1 2 3</translate>";
  const string rig = "<instance_node url='#rig'/>";
  // The content with a child ends in a closing tag because the child string leaves its node open.
  for (const string& content : {camera, light, camera + light, camera + mesh, mesh + light,
                                light + rig, camera + child + mesh + light + "</node>", rig}) {
    for (const string& transforms :
         {string(), kTransforms, string("<lookat>4 5 6  0 0 0  0 0 1</lookat>")}) {
      SCOPED_TRACE(transforms + content);
      const string text =
          Library("geometries", Triangle("g")) + kCameraAndLight +
          Library("nodes", "<node id='rig'><rotate>1 0 0 30</rotate>" + camera + mesh + "</node>") +
          SceneOf("<node id='n'>" + transforms + content + "</node>");
      const string original = Collada(text, GetParam());
      const Document document = LoadText(original);
      EXPECT_TRUE(ShowsTheSame(original, SaveText(document)));
      // The host finds an only instance where the file had it.
      EXPECT_TRUE(content != camera || document->FindNode("n")->GetCameraInstance());
    }
  }
}

TEST_P(UpAxis, ARenderingFollowsACameraThatHadToLeaveItsNode) {
  const Xml saved = ParseXml(SaveText(LoadFragment(
      Library("geometries", Triangle("g")) + kCameraAndLight +
          SceneOf("<node id='n'><instance_camera url='#eye'/><instance_geometry url='#g'/></node>"
                  "<evaluate_scene><render camera_node='#n'/></evaluate_scene>"),
      GetParam())));
  // Follows the reference of the saved render element to its node, which must hold the camera
  // itself and not merely have it somewhere below.
  EXPECT_TRUE(saved.ById(saved.First("render")["camera_node"]).Child("instance_camera"));
}

// The skin deforms a morph, which deforms the mesh, so all three must turn alike while joints and
// weight move. The curves for the angle and the weight are plain numbers without a direction.
TEST_P(UpAxis, SkinsAndMorphsFollowTheirAnimatedJointsAndWeights) {
  // NORMALIZED blends towards the target and RELATIVE adds it. At weight 0.5 the first vertex 1 2
  // 3 with target 3 1 2 gives 2 1.5 2.5 or 2.5 2.5 4.
  for (const char* method : {"NORMALIZED", "RELATIVE"}) {
    Check(Library("animations", Animation("a", "hip/move.Y", "0 2", "2 -6") +
                                    Animation("b", "knee/bend.ANGLE", "0 2", "10 80") +
                                    Animation("c", "smile-w(0)", "0 2", "0 1")) +
          Library("controllers",
                  Skin("skin", "smile", "hip knee") + Morph("smile", "g", "wide", "0.5", method)) +
          Library("geometries", Triangle("g") + Triangle("wide", "3 1 2  0 5 1  2 2 7")) +
          kCameraAndLight + SceneOf("<node id='hip' sid='hip' type='JOINT'>" + kTransforms + R"(
              <node id="knee" sid="knee" type="JOINT">
                <translate>0 1 4</translate><rotate sid="bend">0 1 0 10</rotate><instance_light url="#lamp"/>
              </node></node>
            <node><instance_controller url="#skin"><skeleton>#hip</skeleton></instance_controller></node>)"));
  }
}

TEST_P(UpAxis, ExtrasAndEarlierContentStayAsTheyAre) {
  const string extra =
      "<extra><technique profile='other'><translate>1 2 3</translate></technique></extra>";
  const Document document = LoadFragment(Library("geometries", Triangle("earlier")));
  const string text =
      Collada(Library("geometries", Triangle("g")) + SceneOf("<node id='n'>" + extra + "</node>"),
              GetParam());
  // A load may turn only what it brings in. If it turned the whole document, the earlier geometry
  // would move too, and so would what the first of these two loads added.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(TryLoadText(document, text), CioOk);

  const Xml saved = ParseXml(SaveText(document));
  // The translate inside a foreign profile has a familiar name, but its meaning belongs to that
  // profile, so its numbers stay.
  EXPECT_THAT(saved.ById("n").Child("extra").First("translate").Numbers(), ElementsAre(1, 2, 3));
  EXPECT_THAT(ValuesOf(document->FindGeometry("earlier")->GetPositions()),
              ElementsAre(1, 2, 3, 4, -5, 6, -7, 8, 10));
  Floats positions = ValuesOf(document->FindGeometry("g")->GetPositions());
  positions.resize(3);
  EXPECT_EQ(positions, Turned(1, 2, 3));
}

}  // namespace
