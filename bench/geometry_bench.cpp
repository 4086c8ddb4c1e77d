// The cost of a mesh must grow as the mesh does: four times the vertices may take at most six times
// as long. The number of groups, and so of parts, grows with the mesh.
#include <benchmark/benchmark.h>
#include <cio/cio.h>

#include <chrono>
#include <string>

namespace {

constexpr int kColumns = 500;
constexpr int kMaterials = 4;

/// The first rounds pay for growing the heap, so the sizes compare only over equally many.
void AtBothSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(250'000)->Arg(1'000'000)->Iterations(10)->Unit(benchmark::kMillisecond);
}

CioSmartPtr<ICioGeometry> NewGeometry(CioSmartPtr<ICioDocument>& document) {
  document = CioCreateDocument();
  document->New();
  CioSmartPtr<ICioGeometry> geometry;
  document->CreateGeometry("grid", geometry);
  return geometry;
}

/// A grid of quads with a group for each row, built one call at a time and with nothing reserved.
CioSmartPtr<ICioGeometryAccumulator> BuildGrid(int vertices) {
  CioSmartPtr<ICioGeometryAccumulator> mesh = CioCreateGeometryAccumulator();
  const auto uv = [&](int vertex) {
    return mesh->FindOrAddUV(vertex % kColumns / 512.f, vertex / kColumns / 512.f);
  };
  for (int i = 0; i < vertices; ++i) {
    mesh->AddPosition(i % kColumns, i / kColumns, 0);
    mesh->AddNormal(0, 0, 1);
  }
  for (int row = 0; row + 1 < vertices / kColumns; ++row) {
    const int material = mesh->FindOrAddMaterial(std::to_string(row % kMaterials).c_str());
    const int group = mesh->AddGroup(("row" + std::to_string(row)).c_str());
    for (int a = row * kColumns; a + 1 < (row + 1) * kColumns; ++a) {
      const int b = a + 1, c = b + kColumns, d = a + kColumns;
      mesh->AddPolygonToGroup(
          group, mesh->AddQuad(a, a, uv(a), b, b, uv(b), c, c, uv(c), d, d, uv(d), material));
    }
  }
  return mesh;
}

/// The counters give each step's share of the time, in milliseconds.
void BuildTriangulateWriteSplit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int vertices = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto lap = [&state, start = Clock::now()](const char* step) mutable {
      benchmark::Counter& counter = state.counters[step];
      counter.flags = benchmark::Counter::kAvgIterations;
      counter.value += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      start = Clock::now();
    };
    const CioSmartPtr<ICioGeometryAccumulator> mesh = BuildGrid(vertices);
    lap("build");
    mesh->Triangulate();
    lap("triangulate");
    CioSmartPtr<ICioDocument> document;
    const CioSmartPtr<ICioGeometry> geometry = NewGeometry(document);
    mesh->WriteToGeometry(geometry);
    lap("write");
    const CioSmartPtr<ICioGeometrySplitter> splitter = CioCreateGeometrySplitter(geometry);
    lap("split");
    if (splitter->GetPartPositionCount(vertices / kColumns - 2) != 2 * kColumns) {
      state.SkipWithError("the last part is not a row of the grid");
    }
  }
}
BENCHMARK(BuildTriangulateWriteSplit)->Apply(AtBothSizes);

/// Without an accumulator: values, faces and groups go into the document one at a time.
void FillGeometryDirectly(benchmark::State& state) {
  for (auto _ : state) {
    CioSmartPtr<ICioDocument> document;
    const CioSmartPtr<ICioGeometry> geometry = NewGeometry(document);
    CioSmartPtr<ICioPolygons> set;
    geometry->AddPolygons(set);
    for (int i = 0; i < state.range(0); ++i) {
      geometry->GetPositions()->AddValue(i, 0, 0);
      geometry->GetUVs()->AddValue(i, 0);
      const int corners[] = {i, -1, i, i / 2, -1, i, i / 3, -1, i};
      set->AddPolygon(3, corners);
      set->AddFacetToGroup(set->FindOrAddFacetGroup(std::to_string(i / 10).c_str()), i);
    }
  }
}
BENCHMARK(FillGeometryDirectly)->Apply(AtBothSizes);

}  // namespace
