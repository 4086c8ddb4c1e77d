// Sweeps by chance. They are at their sharpest under the sanitizers. CIO_SEEDS=FIRST-LAST has them
// try other seeds than the usual few.
#include <cstdio>
#include <cstdlib>

#include "tests/kit/fixtures.h"
#include "tests/robustness/damage.h"
#include "tests/robustness/host.h"
#include "tests/robustness/trial.h"

namespace {

using namespace fixtures;
using robustness::Dice;

// Runs `try_seed` on the seeds from 1 to `usual_count`, or on the range in CIO_SEEDS, where 7-7
// means seed 7 alone. A bare 7 fails the assertion, which returns before any seed runs. The loop
// stops at the first failing seed, and doesn't start if the test has failed before it.
template <class Try>
void ForEachSeed(unsigned usual_count, Try try_seed) {
  unsigned first = 1, last = usual_count;
  const char* range = std::getenv("CIO_SEEDS");
  ASSERT_TRUE(!range || std::sscanf(range, "%u-%u", &first, &last) == 2) << "CIO_SEEDS=FIRST-LAST";
  for (unsigned seed = first; seed <= last && !testing::Test::HasFailure(); ++seed) {
    // A sanitizer ends the program at once, so this can't wait for a failure.
    std::fprintf(stderr, "seed %u\r", seed);
    // A new Dice for each seed, so that its rolls don't depend on the seeds tried before it.
    Dice dice(seed);
    try_seed(seed, dice);
  }
}

/// A valid file with much of what other programs write, and the library never does.
string ForeignFile() {
  const string corners = Input("VERTEX", "holed-v", 0) + Input("TEXCOORD", "holed-uv", 1, 0);
  // The indices in a `p` go in pairs, vertex then texture coordinate: "0 0 1 1 2 0" is the corners
  // 0/0, 1/1 and 2/0. All three corners of the hole `h` lie on vertex 3, so it has no area.
  const string holed = Mesh(
      "holed", "0 0 0  4 0 0  0 4 0  1 1 0",
      Tag("polygons", corners + "<p>0 0 1 1 2 0</p><ph><p>0 0 1 1 2 0</p><h>3 0 3 1 3 0</h></ph>",
          "count='2'") +
          Tag("polylist", corners + "<vcount>4</vcount><p>0 0 1 1 2 0 3 1</p>", "count='1'") +
          Tag("lines", corners + "<p>0 0 1 1</p>", "count='1'"),
      Source("holed-n", "X Y Z", "0 0 1  0 0 1  0 0 1  0 1 0") +
          Source("holed-uv", "S T", "0 0 1 1"),
      Input("NORMAL", "holed-n"));
  const string parameters = R"(
    <newparam sid="surface"><surface type="2D"><init_from>wood</init_from></surface></newparam>
    <newparam sid="sampler"><sampler2D><source>surface</source></sampler2D></newparam>
    <newparam sid="tint"><float4>1 0 0 1</float4></newparam>)";
  const string phong = R"(<phong><ambient><param ref="tint"/></ambient>
    <diffuse><texture texture="sampler" texcoord="uv"/></diffuse>
    <transparency><float sid="clear">0.5</float></transparency></phong>)";
  // Each target must match an id and a sid given below or above: "hip/move" is the translate in
  // node hip, "foot/pose" the matrix of the library node, and "clear" the transparency in `phong`.
  // "slide" has two keys with three values each.
  const string animations =
      Animation("slide", "hip/move", "0 1", "1 2 3 4 5 6") +
      Tag("animation",
          Animation("turn", "knee/turn.ANGLE", "0 2", "0 90", "BEZIER", "-1 0 1 80", "1 10 3 90") +
              Animation("blend", "smile-w(0)", "0 1", "0 1", "STEP")) +
      Animation("pose", "foot/pose", "0", kIdentity) +
      Animation("fade", "red-fx/common/clear", "0 1", "0 1");
  const string nodes = R"(
    <node id="hip" sid="hip" type="JOINT"><translate sid="move">1 2 3</translate>
      <node id="knee" sid="knee" type="JOINT"><rotate sid="turn">0 0 1 30</rotate>
        <scale>1 2 3</scale><instance_light url="#lamp"/></node></node>
    <node id="view"><lookat>1 2 3 0 0 0 0 0 1</lookat><instance_camera url="#eye"/>
      <node id="prop"><skew>30 0 1 0 1 0 0</skew><instance_node url="#foot"/></node></node>
    <node id="body"><instance_controller url="#skin"><skeleton>#hip</skeleton></instance_controller>
    </node>
    <evaluate_scene><render camera_node="#view"/></evaluate_scene>)";
  return support::Collada(
      Library("animations", animations) +
      Library("animation_clips", Tag("animation_clip", "<instance_animation url='#slide'/>")) +
      kCameraAndLight + Library("images", Image("wood", "file:///C:/a%20b.png")) +
      Material("red", phong, parameters) +
      Library("geometries", Triangle("base") + Triangle("wide") + holed) +
      Library("controllers",
              Morph("smile", "base", "wide", "0.5") + Skin("skin", "smile", "hip knee")) +
      Library("nodes", Tag("node", Tag("matrix", kIdentity, "sid='pose'") + Painted("holed", "red"),
                           "id='foot'")) +
      support::SceneOf(nodes));
}

/// What a host leaves after so many turns, which is full of the library's own extras.
support::Document Played(Dice& dice, int turns) {
  const support::Document document =
      dice.OneIn(2) ? support::NewDocument() : support::LoadText(ForeignFile());
  // The Host is a temporary, so what it holds is let go before the document is returned.
  robustness::Host(dice, document).Play(turns);
  return document;
}

TEST(Robustness, AnyCallsLeaveADocumentThatSavesValidAndLoads) {
  ForEachSeed(60, [](unsigned seed, Dice& dice) {
    // The validator takes longer than all the rest.
    const auto check = seed % 4 == 0 ? support::Check::kSchema : support::Check::kWellFormed;
    support::SaveAndReload(Played(dice, 400), check);
  });
}

TEST(Robustness, ADamagedFileIsRefusedOrSafeToUse) {
  std::vector<string> files = {ForeignFile()};
  // Makes eleven played files next to the foreign one. The fixed seed 0 gives the same files
  // whatever CIO_SEEDS says, so a seed run alone meets the file it met in the sweep.
  for (Dice dice(0); files.size() < 12;) {
    files.push_back(support::SaveText(Played(dice, 200), support::Check::kWellFormed));
  }
  std::vector<string> samples;
  for (const string& path : support::CorpusFiles()) samples.push_back(support::ReadFile(path));
  // Undamaged samples must load and equal their reloaded copies. A failure here keeps the damaged
  // files below from being tried at all.
  for (const string& sample : samples) EXPECT_TRUE(robustness::TryFile(sample, true));

  int tried = 0, loaded = 0;
  ForEachSeed(400, [&](unsigned seed, Dice& dice) {
    // Seed 4 takes the foreign file, 7 a sample, 9 any of the twelve files; 14 is even, so it
    // takes the foreign file too. Without samples, 7 is treated like 9.
    const string& file = seed % 2 == 0                       ? files.front()
                         : seed % 7 == 0 && !samples.empty() ? dice.Among(samples)
                                                             : dice.Among(files);
    ++tried;
    loaded += robustness::TryFile(robustness::Damaged(file, dice).value_or(file));
  });
  // The division rounds down: 400 tries need 200 loads, but a single seed needs none, so one
  // refused file passes when run alone.
  EXPECT_GE(loaded, tried / 2) << "Files that are refused show little.";
}

}  // namespace
