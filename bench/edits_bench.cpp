// A host that edits a document a piece at a time pays for the pieces, not for all that it gave
// before: four times the pieces may take at most six times as long.
#include <benchmark/benchmark.h>
#include <cio/cio.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/fresh_memory.h"

namespace {

using Document = CioSmartPtr<ICioDocument>;

Document NewDocument() {
  Document document = CioCreateDocument();
  document->New();
  return document;
}

/// A new document with a scene of one node, which its edits go to.
struct OneNode {
  OneNode() {
    CioSmartPtr<ICioScene> scene;
    document->CreateScene("scene", scene);
    scene->AddNode("node", node);
  }

  Document document = NewDocument();
  CioSmartPtr<ICioNode> node;
};

constexpr int kVertices = 100'000;

/// One call for each joint, which gives every vertex an influence.
void SetWeightsJointByJoint(benchmark::State& state) {
  const int joints = static_cast<int>(state.range(0));
  const std::vector<int> counts(kVertices, 1);
  std::vector<int> pairs(2 * kVertices);
  const float weight = 1.0f / static_cast<float>(joints);
  for (auto _ : state) {
    state.PauseTiming();
    {
      const Document document = NewDocument();
      CioSmartPtr<ICioSkin> skin;
      document->CreateSkin("skin", skin);
      ReturnFreedMemory();
      state.ResumeTiming();
      for (int joint = 0; joint < joints; ++joint) {
        for (int vertex = 0; vertex < kVertices; ++vertex) pairs[2 * vertex] = joint;
        skin->SetVertexWeights(kVertices, counts.data(), static_cast<int>(pairs.size()),
                               pairs.data(), 1, &weight);
      }
      int last_joint = -1;
      float last_weight = 0;
      skin->GetInfluence(kVertices - 1, joints - 1, &last_joint, &last_weight);
      if (skin->GetInfluenceCount(kVertices - 1) != joints || last_joint != joints - 1) {
        state.SkipWithError("the influences didn't add up");
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(SetWeightsJointByJoint)->Arg(25)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

/// Each key comes before all that came before it.
void AddKeysInFallingTime(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      const OneNode stage;
      ICioAnimationCurve* curve =
          stage.node->AddTransform(CioTransformTranslation)->GetAnimatedParameter()->GetCurve(0);
      ReturnFreedMemory();
      state.ResumeTiming();
      for (int i = count; i > 0; --i) {
        curve->AddKey(CioCurveLinear, static_cast<float>(i), static_cast<float>(2 * i), nullptr);
      }
      if (curve->Evaluate(1.5f) != 3) state.SkipWithError("the keys are out of order");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(AddKeysInFallingTime)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// All of a node's settings, one at a time in an order that no list favours: removed, or only
/// looked up. Looking a key up at random costs several times as much once the settings no longer
/// fit in the processor's caches, which they do at 25,000 and don't at 400,000, so from the first
/// size to the second the time grows faster than the work even where nothing is removed. The
/// look-ups alone show how much of the removals' time that is.
void SettingsInRandomOrder(benchmark::State& state, bool remove) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(std::to_string(i));
  for (auto _ : state) {
    state.PauseTiming();
    {
      const OneNode stage;
      ICioCustomSettings* settings = stage.node->GetCustomSettings();
      std::ranges::sort(keys);
      for (const std::string& key : keys) settings->SetInteger(key.c_str(), 1);
      std::ranges::shuffle(keys, std::mt19937(1));
      ReturnFreedMemory();
      state.ResumeTiming();
      bool found = true;
      for (const std::string& key : keys) {
        found &= (remove ? settings->RemoveSetting(key.c_str())
                         : settings->FindSettingIndex(key.c_str())) >= 0;
      }
      if (!found || settings->GetSettingCount() != (remove ? 0 : count)) {
        state.SkipWithError("a setting was lost");
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
// Look-ups and removals are read side by side, so they share their sizes.
void SettingCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(25'000)->Arg(100'000)->Arg(400'000)->Iterations(3)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(SettingsInRandomOrder, remove, true)->Apply(SettingCounts);
BENCHMARK_CAPTURE(SettingsInRandomOrder, find, false)->Apply(SettingCounts);

}  // namespace
