// Exporting a figure of 100 welded bones with morphs. The work is linear, so 1,000,000 vertices may
// take at most 6 times as long as 250,000.
#include <benchmark/benchmark.h>
#include <cio/cio.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <string>

#include "bench/fresh_memory.h"

namespace {

constexpr int kBones = 100;
constexpr int kSharedTargets = 4;

std::array<float, 16> Sphere(float radius, float y) {
  return {radius, 0, 0, 0, 0, radius, 0, 0, 0, 0, radius, 0, 0, y, 0, 1};
}

/// A joint at height `y` whose two zones give most vertices of the bone a weight of their own.
void AddRig(ICioNode* node, float y) {
  CioSmartPtr<ICioPoserRig> rig;
  node->GetOrCreatePoserRig(rig);
  rig->SetCenterPoint(0, y, 0);
  rig->SetOrientation(5, 10, 15);
  CioSmartPtr<ICioPoserJoint> joint;
  rig->AddJoint("bend", joint);
  joint->SetType(CioJointBend);
  joint->SetAxis(CioAxisZ);
  joint->SetDriver(node);
  joint->SetApplyAngles(true);
  joint->SetBendAngles(3.1f, 2, 1, -0.5f);
  joint->SetApplyMatrix(true);
  joint->SetDynamicMatrix(Sphere(0.6f, y + 1).data());
  joint->SetStaticMatrix(Sphere(1.3f, y + 1).data());
}

/// A tube from height `y` to `y` + 1: `size` rings of `size` vertices.
void AddTube(ICioGeometryAccumulator* mesh, float y, int size) {
  const int material = mesh->FindOrAddMaterial("skin");
  for (int ring = 0; ring < size; ++ring) {
    const float v = static_cast<float>(ring) / static_cast<float>(size - 1);
    for (int step = 0; step < size; ++step) {
      const float u = static_cast<float>(step) / static_cast<float>(size);
      const float angle = 2 * std::numbers::pi_v<float> * u;
      const int vertex = mesh->AddPosition(std::cos(angle) / 2, y + v, std::sin(angle) / 2);
      mesh->AddNormal(std::cos(angle), 0, std::sin(angle));
      mesh->AddUV(u, v);
      const int next = ring * size + (step + 1) % size;
      if (ring > 0) mesh->AddQuadSimple(vertex - size, vertex, next, next - size, material);
    }
  }
}

/// Targets that all bones have and one of the bone's own, with one delta for each vertex in all.
void AddTargets(ICioMorphAccumulator* morphs, const std::string& bone, int vertex_count) {
  morphs->SetVertexCount(vertex_count);
  for (int i = 0; i <= kSharedTargets; ++i) {
    const std::string name = i < kSharedTargets ? "shared" + std::to_string(i) : bone;
    CioSmartPtr<ICioMorphTarget> target;
    morphs->AddTarget((bone + '-' + name).c_str(), name.c_str(), target, 0, vertex_count);
    for (int vertex = i; vertex < vertex_count; vertex += kSharedTargets + 1) {
      target->AddDelta(vertex, 0.01f, 0.02f, 0.03f);
    }
  }
}

/// A chain of bones, each welded to the one before.
struct Figure {
  explicit Figure(int size) {
    document->New();
    CioSmartPtr<ICioScene> scene;
    document->CreateScene("scene", scene);
    CioSmartPtr<ICioMaterial> material;
    document->CreateMaterial("skin", material);
    accumulator->AddMaterial(material, "skin");
    CioSmartPtr<ICioNode> node;
    scene->AddNode("body", node);
    accumulator->SetNode(node);

    for (int i = 0; i < kBones; ++i) {
      const std::string name = "bone" + std::to_string(i);
      ICioNode* parent = node;
      parent->AddChild(name.c_str(), node);
      AddRig(node, static_cast<float>(i));
      ICioBoneAccumulator* bone = CioCreateBoneAccumulator(document);
      accumulator->AddBone(bone);
      accumulator->AddWeld(node, parent);
      bone->SetNode(node);
      ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
      AddTube(mesh, static_cast<float>(i), size);
      bone->SetWeldPoints(mesh->GetPositionCount(), mesh->GetPositions());
      AddTargets(bone->GetMorphAccumulator(), name, mesh->GetPositionCount());
    }
  }

  CioSmartPtr<ICioDocument> document = CioCreateDocument();
  CioSmartPtr<ICioFigureAccumulator> accumulator = CioCreateFigureAccumulator(document);
};

void ExportFigure(benchmark::State& state) {
  const int size = static_cast<int>(std::lround(std::sqrt(state.range(0) / kBones)));
  const auto path = std::filesystem::temp_directory_path() / "cio_figure_bench.dae";
  std::optional<Figure> figure;
  for (auto _ : state) {
    state.PauseTiming();
    figure.reset();
    figure.emplace(size);
    ReturnFreedMemory();
    state.ResumeTiming();

    CioSmartPtr<ICioMorph> morph;
    CioSmartPtr<ICioSkin> skin;
    CioSmartPtr<ICioSkinInstance> instance;
    if (!figure->accumulator->CreateFigure(morph, skin, instance, true) ||
        skin->GetVertexCount() != kBones * size * size - (kBones - 1) * size ||
        figure->document->Save(path.string().c_str()) != CioOk) {
      state.SkipWithError("The figure wasn't welded, weighted and saved");
      break;
    }
  }
  std::filesystem::remove(path);
}

BENCHMARK(ExportFigure)->Arg(250'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

/// The bone's weld points crowd onto the eight corners of a cube, and the one inside the partner's
/// cloud of points reaches a fifth of them. With a second argument of 1, each of the bone's points
/// strays from its corner by a few steps of a float, so that few of them are equal.
void WeldCrowdedPoints(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool stray = state.range(1) != 0;
  std::mt19937 random(1);
  std::uniform_real_distribution<float> step(-4e-7f, 4e-7f);
  for (auto _ : state) {
    state.PauseTiming();
    {
      CioSmartPtr<ICioDocument> document = CioCreateDocument();
      document->New();
      CioSmartPtr<ICioScene> scene;
      document->CreateScene("scene", scene);
      CioSmartPtr<ICioNode> partner, bone;
      scene->AddNode("partner", partner);
      partner->AddChild("bone", bone);
      CioSmartPtr<ICioFigureAccumulator> figure = CioCreateFigureAccumulator(document);
      figure->SetNode(partner);
      figure->SetCompactGeometry(false);
      figure->SetWeldTolerance(0.3f);
      figure->AddWeld(bone, partner);
      for (const int places : {1'000'000, 2}) {
        ICioBoneAccumulator* accumulator = CioCreateBoneAccumulator(document);
        figure->AddBone(accumulator);
        accumulator->SetNode(places == 2 ? bone : partner);
        ICioGeometryAccumulator* mesh = accumulator->GetGeometryAccumulator();
        const auto place = [&] {
          const float corner = static_cast<float>(random() % places) / places;
          return places == 2 && stray ? corner + step(random) : corner;
        };
        for (int i = 0; i < count; ++i) mesh->AddPosition(place(), place(), place());
        accumulator->SetWeldPoints(mesh->GetPositionCount(), mesh->GetPositions());
        // The polygon shows where the bone's first vertex has gone.
        mesh->AddTriangleSimple(0, 0, 0, mesh->FindOrAddMaterial("skin"));
      }
      ReturnFreedMemory();
      state.ResumeTiming();
      if (!figure->MergeBones() ||
          figure->GetGeometryAccumulator()->GetPolygon(1)->GetCornerIndices()[0] >= count) {
        state.SkipWithError("the bones weren't welded");
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(WeldCrowdedPoints)
    ->ArgsProduct({{50'000, 200'000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
