// The curves of a file: what they are aimed at, and how they run.
#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;

// The places of the three transforms, 0 for move, 1 for turn and 2 for m, are what CurveOf takes
// as its `transform`, so a new one belongs behind them.
const string kNode = R"(<node id="n">
  <translate sid="move">0 0 0</translate><rotate sid="turn">0 1 0 0</rotate>
  <matrix sid="m">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix><instance_geometry url="#g"/></node>)";

// The animations stand before the scene, so a channel names its target before the reader has come
// to that node.
string Animated(const string& animations) {
  return Collada(Library("animations", animations) + Library("geometries", Triangle("g")) +
                 SceneOf(kNode));
}

ICioAnimationCurve* CurveOf(ICioDocument* document, int transform, int component) {
  return document->FindNode("n")->GetTransform(transform)->GetAnimatedParameter()->GetCurve(
      component);
}

Floats Samples(ICioAnimationCurve* curve, const Floats& times) {
  Floats values;
  for (const float time : times) values.push_back(curve->Evaluate(time));
  return values;
}

// Whatever the form of the target, the component looked at runs from 0 at time 0 to 8 at time 2,
// which is why one check for 4 at time 1 serves all the cases.
TEST(LoadedAnimation, ChannelsReachTheComponentTheyName) {
  const struct {
    string target, values;
    // A matrix counts its components down the columns: (3)(0) is column 3, row 0, so 3 * 4 + 0 =
    // 12. A single index counts along the rows as the file writes them: (7) is row 1, column 3, so
    // 3 * 4 + 1 = 13.
    int transform, component;
  } cases[] = {
      {"n/move", "0 0 0  1 8 3", 0, 1},
      {"n/move.Z", "0 8", 0, 2},
      {"n/move(1)", "0 8", 0, 1},
      {"n/turn.ANGLE", "0 8", 1, 3},
      {"n/turn(3)", "0 8", 1, 3},
      {"n/turn", "0 1 0 0  0 1 0 8", 1, 3},
      {"n/m(3)(0)", "0 8", 2, 12},
      {"n/m(7)", "0 8", 2, 13},
      {"n/m", kIdentity + " 1 0 0 1  0 1 0 2  0 0 1 8  0 0 0 1", 2, 14},
  };
  for (const auto& [target, values, transform, component] : cases) {
    SCOPED_TRACE(target);
    const string text =
        Animated(Tag("animation", Tag("animation", Animation("a", target, "0 2", values))));
    const Document document = LoadText(text);
    ICioAnimationCurve* curve = CurveOf(document, transform, component);
    EXPECT_FLOAT_EQ(curve->Evaluate(1), 4);
    RoundTrip(text);

    // A further key for one component leaves the channel's others as they were.
    curve->AddKey(CioCurveLinear, 4, 0, nullptr);
    const Document reloaded = SaveAndReload(document);
    // Time 3 lies halfway from the 8 at time 2 to the new 0 at time 4, so it gives 4 as time 1
    // does.
    EXPECT_THAT(Samples(CurveOf(reloaded, transform, component), {1, 3}), AreNear({4, 4}));
    // Time 1 comes before the added key's stretch, so the node's whole matrix there must equal
    // that of the unchanged text. This catches a component that lost its curve when the channel
    // was written anew.
    EXPECT_EQ(WorldAt(ParseXml(SaveText(document)), 1), WorldAt(ParseXml(text), 1));
  }
}

TEST(LoadedAnimation, MorphWeightsAreAimedAtThroughTheSourceOrItsArray) {
  for (const char* target : {"smile-w(1)", "smile-w-array(1)"}) {
    const string text = Collada(Library("animations", Animation("a", target, "0 2", "0 1")) +
                                Library("controllers", Morph("smile", "g", "t0 t1", "0 0")) +
                                Library("geometries", Triangle("g") + Triangle("t0") +
                                                          Triangle("t1", "0 0 0 0 0 1 1 0 0")) +
                                SceneOf("<node><instance_controller url='#smile'/></node>"));
    RoundTrip(text);
    const Document document = LoadText(text);
    // A third target makes the list of weights longer. The curve must still belong to weight 1
    // afterwards, in the open document and in the one read back.
    document->GetMorph(0)->AddTarget(document->GetGeometry(0), 1);
    for (const Document& each : {document, SaveAndReload(document)}) {
      CioSmartPtr<ICioAnimatedParameter> weight;
      ASSERT_TRUE(each->GetMorph(0)->GetTargetWeightAnimatedParameter(1, weight));
      EXPECT_FLOAT_EQ(weight->GetCurve(0)->Evaluate(0.5f), 0.25f) << target;
    }
  }
}

// The times -1 and 9 lie outside the keys, where a curve holds its first or last value. LINEAR at
// 0.75 is a quarter of the way, 2 + 8 / 4 = 4, and STEP keeps 2 until the key at 3.
TEST(LoadedAnimation, EachInterpolationRunsAsItShould) {
  const Floats times = {-1, 0, 0.75f, 1.5f, 3, 9};
  const std::pair<string, Floats> cases[] = {
      {Animation("a", "n/move.X", "0 3", "2 10", "STEP"), {2, 2, 2, 2, 10, 10}},
      {Animation("a", "n/move.X", "0 3", "2 10", "LINEAR"), {2, 2, 4, 6, 10, 10}},
      // Flat handles a third of the way along give 3s^2 - 2s^3.
      {Animation("a", "n/move.X", "0 3", "2 10", "BEZIER", "-1 2 2 10", "1 2 4 10"),
       {2, 2, 3.25f, 6, 10, 10}},
      // Here the time is 3s^3, so the curve must be solved for it: s is 0.63 and 0.7937.
      {Animation("a", "n/move.X", "0 3", "2 10", "BEZIER", "0 2 0 10", "0 2 3 10"),
       {2, 2, 7.52441f, 9.11905f, 10, 10}},
  };
  for (const auto& [animation, values] : cases) {
    // The loaded document is a temporary that lives to the end of this statement, so the curve
    // must be sampled within it.
    EXPECT_THAT(Samples(CurveOf(LoadText(Animated(animation)), 0, 0), times), AreNear(values));
    RoundTrip(Animated(animation));
  }
}

TEST(LoadedAnimation, TcbKeysKeepTheirShapeThroughAFile) {
  // Between the middle keys, no tension gives the slopes 4 and 0, and full tension none.
  for (const auto& [tension, value] : {std::pair{0.0f, 6.5f}, {1.0f, 6.0f}}) {
    const Document document = LoadText(Animated(Animation("a", "n/move.Y", "0 1", "0 1")));
    // The tension is the first of the five shape values. At 1.5 the curve gives (4 + 8) / 2 + (4 -
    // 0) / 8 = 6.5 with the slopes 4 and 0, and just the middle, 6, without slopes.
    const float shape[] = {tension, 0, 0, 0, 0}, keys[] = {0, 4, 8, 4};
    for (int i = 0; i < 4; ++i)
      CurveOf(document, 0, 0)->AddKey(CioCurveTcb, static_cast<float>(i), keys[i], shape);
    for (const Document& each : {document, SaveAndReload(document)}) {
      EXPECT_THAT(Samples(CurveOf(each, 0, 0), {1, 1.5f, 2}), AreNear({4, value, 8}));
    }
  }
}

}  // namespace
