// Small cases of what once crashed the library, or took it a time or memory out of all proportion.
#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;

TEST(Findings, APropertyWithABorrowedOwnerKeepsItsDocument) {
  const string content = SceneOf("<node id='n'/>");
  const Document kept = LoadFragment(content);
  Document released = LoadFragment(content);
  CioSmartPtr<ICioProperty> follower, master;
  kept->FindNode("n")->AddProperty("follower", follower);
  released->FindNode("n")->AddProperty("master", master);
  master->SetOwner(kept->FindNode("n"));
  follower->SetMaster(master);
  released->Resolve();  // Gives the property back to its own node.
  released = nullptr;
  EXPECT_STREQ(follower->GetMaster()->GetOwner()->GetId(), "n");
  SaveText(kept);
}

// Turning the file to Y up replaces the content of its <up_axis>, and so takes these out of the
// tree.
TEST(Findings, ElementsThatAreInUseInsideATextThatIsRewritten) {
  const string reader =
      "<source id='n'><technique_common><accessor source='#p-array'/></technique_common></source>";
  const string inputs = Input("NORMAL", "n") + Input("POSITION", "p");
  const string cases[] = {
      Collada(Library("geometries", Tag("geometry", Tag("mesh", reader + Tag("vertices", inputs)))),
              "Z_UP" + Source("p", "X Y", "1 2")),
      Replaced(Collada(Library("animations", Animation("a", "up/s", "0", "0")),
                       "Z_UP<float_array sid='s'/>"),
               "<up_axis>", "<up_axis id='up'>"),
  };
  for (const string& text : cases) SaveAndReload(LoadText(text), Check::kWellFormed);
}

TEST(Findings, TwoKindsOfReferenceToADeletedNodeInOneRendering) {
  const Document document = LoadFragment(
      SceneOf("<node id='n'/><evaluate_scene><render camera_node='#n'/><instance_node url='#n'/>"
              "</evaluate_scene>"));
  document->FindNode("n")->Delete();
  EXPECT_EQ(CountOf(SaveText(document), "#n"), 0);
}

TEST(Findings, SourcesThatNameEachOtherAreNotDroppedInAChain) {
  constexpr int kLength = 60'000;
  string sources, inputs;
  for (int i = 0; i < kLength; ++i) {
    const string id = "s" + std::to_string(i);
    sources += Tag("source", Input("I", "s" + std::to_string(i + 1)), "id='" + id + "'");
    if (i > 0) inputs += Input("I", id);
  }
  const string animation =
      sources + Tag("sampler", Input("I", "s0"), "id='dropped'") +
      Tag("sampler", inputs, "id='kept'") +
      "<channel source='#dropped' target='n'/><channel source='#kept' target='m'/>";
  const Document document = LoadFragment(Library("animations", Tag("animation", animation)) +
                                         SceneOf("<node id='n'/><node id='m'/>"));
  document->FindNode("n")->Delete();
  EXPECT_EQ(CountOf(SaveText(document, Check::kWellFormed), "<source "), kLength - 1);
}

// A mesh reads the sources of geometries. Those of a controller are the controller's to change.
TEST(Findings, AMeshThatNamesAMorphsWeightsAsItsPositions) {
  const string mesh = Tag("mesh", Tag("vertices", Input("POSITION", "smile-w"), "id='v'") +
                                      Tag("triangles", Input("VERTEX", "v", 0) + "<p>0 0 0</p>"));
  const Document document =
      LoadFragment(Library("geometries", Tag("geometry", mesh, "id='shape'")) +
                   Library("controllers", Morph("smile", "shape", "shape", "0.5")));
  ICioGeometry* shape = document->GetGeometry(0);
  ICioFloat3Source* positions = shape->GetPositions();
  const int count = positions->GetValueCount();
  positions->GetValues();
  ASSERT_EQ(document->GetMorph(0)->AddTarget(shape, 1), CioOk);
  ASSERT_EQ(document->GetMorph(0)->AddTarget(shape, 1), CioOk);

  ASSERT_EQ(positions->GetValueCount(), count);
  const float* values = positions->GetValues();
  for (int i = 0; i < count; ++i) {
    float x, y, z;
    positions->GetValue(i, &x, &y, &z);
    EXPECT_EQ(Floats(values + 3 * i, values + 3 * i + 3), (Floats{x, y, z}));
  }
  SaveAndReload(document, Check::kWellFormed);
}

// A damaged file had elements inside a value of the kit's own technique, which then moved with it
// into the common profile. There a value holds one number, and here it may have more.
TEST(Findings, AValueThatMovesIntoTheCommonProfileTakesOnlyItsNumberAlong) {
  const std::pair<string, float> values[] = {
      {"<linear_attenuation sid='l' id='x' a='b'>3<triangles count='1'><p>0 ;55 1</p></triangles>"
       "</linear_attenuation>",
       3},
      {"<linear_attenuation>3 4 5</linear_attenuation>", 3}};
  for (const auto& [value, number] : values) {
    const string lamp =
        Library("lights",
                "<light id='lamp'><technique_common><ambient><color>1 1 1</color></ambient>"
                "</technique_common><extra><technique profile='CIO'>"
                "<constant_attenuation>2</constant_attenuation>" +
                    value + "</technique></extra></light>");
    for (const int type : {CioLightPoint, CioLightSpot}) {
      SCOPED_TRACE(value);
      const Document document = LoadFragment(lamp);
      ASSERT_EQ(document->GetLight(0)->SetType(type), CioOk);
      const Document again = SaveAndReload(document);
      ICioLight* light = again->GetLight(0);
      EXPECT_EQ(light->GetType(), type);
      EXPECT_EQ(light->GetConstantAttenuation(), 2);
      EXPECT_EQ(light->GetLinearAttenuation(), number);
    }
  }
}

}  // namespace
