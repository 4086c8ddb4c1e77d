// The cost of a scene must grow as the scene does: four times the nodes may take at most six times
// as long. All nodes are siblings of one name, which is the worst case for ids and for lists.
#include <benchmark/benchmark.h>
#include <cio/cio.h>

#include <filesystem>
#include <string>

#include "bench/fresh_memory.h"

namespace {

using Document = CioSmartPtr<ICioDocument>;
using Node = CioSmartPtr<ICioNode>;

Document NewDocument() {
  Document document = CioCreateDocument();
  document->New();
  return document;
}

struct Scene {
  Scene() {
    document->CreateScene("scene", scene);
    scene->AddNode("parent", parent);
    scene->AddNode("elsewhere", elsewhere);
  }
  ~Scene() { std::filesystem::remove(path); }

  Document document = NewDocument();
  CioSmartPtr<ICioScene> scene;
  Node parent;
  Node elsewhere;
  Document loaded = NewDocument();
  std::string path = (std::filesystem::temp_directory_path() / "cio_scene_bench.dae").string();
};

// A step answers whether it did its work.
using Step = bool (*)(Scene&, int count);

bool Create(Scene& s, int count) {
  Node node;
  for (int i = 0; i < count; ++i) {
    s.parent->AddChild("node", node);
    node->AddTranslation(i, 0, 0);
  }
  return s.parent->GetChildCount() == count;
}

bool CreateRoots(Scene& s, int count) {
  Node node;
  for (int i = 0; i < count; ++i) s.scene->AddNode("node", node);
  return true;
}

/// Each node refers to a material and an image of its own, and to another node.
bool CreateWithReferences(Scene& s, int count) {
  CioSmartPtr<ICioGeometry> geometry;
  s.document->CreateGeometry("mesh", geometry);
  geometry->GetPositions()->AddValue(0, 0, 0);
  Create(s, count);
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioImage> image;
    s.document->CreateImage("image", image);
    image->SetFileName("image.png");
    CioSmartPtr<ICioMaterial> material;
    s.document->CreateMaterial("material", material);
    material->SetDiffuseTexture(image);
    CioSmartPtr<ICioGeometryInstance> instance;
    s.parent->GetChild(i)->CreateGeometryInstance(instance);
    instance->SetGeometry(geometry);
    instance->BindMaterial(material, "symbol");
    CioSmartPtr<ICioProperty> property;
    s.parent->GetChild(i)->AddProperty("property", property);
    property->SetMappable(true);
    property->SetImage(image);
    property->SetValueSource(material);
    property->SetTargetNode(s.parent->GetChild(count - 1 - i));
  }
  return true;
}

/// One skin whose joints are all the nodes, and an instance of it on each node: a load that listed
/// each instance's joints would take the square of the nodes.
bool CreateSkinned(Scene& s, int count) {
  constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  CioSmartPtr<ICioGeometry> geometry;
  s.document->CreateGeometry("mesh", geometry);
  geometry->GetPositions()->AddValue(0, 0, 0);
  CioSmartPtr<ICioSkin> skin;
  s.document->CreateSkin("skin", skin);
  skin->SetTargetGeometry(geometry);
  Create(s, count);
  for (int i = 0; i < count; ++i) skin->AddJoint(s.parent->GetChild(i)->GetId(), kIdentity);
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioSkinInstance> instance;
    s.parent->GetChild(i)->CreateSkinInstance(instance);
    if (instance->SetSkin(skin) != CioOk) return false;
  }
  return true;
}

bool Save(Scene& s, int) { return s.document->Save(s.path.c_str()) == CioOk; }

bool Load(Scene& s, int count) {
  return s.loaded->Load(s.path.c_str()) == CioOk &&
         s.loaded->FindNode("parent")->GetChildCount() == count;
}

bool LoadReferences(Scene& s, int count) {
  return Load(s, count) && s.loaded->FindNode("node")->GetProperty(0)->GetImage();
}

bool Resolve(Scene& s, int) { return s.document->Resolve() == CioOk; }

/// Nodes that the host has created are in no index.
bool Find(Scene& s, int count) {
  for (int i = 0; i < count; ++i) {
    ICioNode* node = s.parent->GetChild(i);
    if (s.document->FindNode(node->GetId()) != node || s.document->FindNode("nobody")) return false;
  }
  return true;
}

/// A child's world matrix takes its parent's transforms, which must not cost a walk of the
/// parent's other children.
bool WorldMatrices(Scene& s, int count) {
  float matrix[16];
  if (s.parent->AddTranslation(0, 1, 0) != CioOk) return false;
  for (int i = 0; i < count; ++i) {
    if (s.parent->GetChild(i)->GetWorldMatrix(matrix) != CioOk || matrix[13] != 1) return false;
  }
  return true;
}

bool Compare(Scene& s, int) { return s.scene->IsEqual(s.loaded->GetScene(0)); }

bool Move(Scene& s, int count) {
  while (ICioNode* node = s.parent->GetChild(0)) {
    if (!node->MoveTo(s.elsewhere)) return false;
  }
  return s.elsewhere->GetChildCount() == count;
}

bool MoveIntoAChain(Scene& s, int) {
  for (Node end = s.elsewhere; ICioNode* node = s.parent->GetChild(0); end = node) {
    if (!node->MoveTo(end)) return false;
  }
  return true;
}

bool DeleteFirstToLast(Scene& s, int count) {
  for (int i = 0; i < count; ++i) s.parent->GetChild(0)->Delete();
  return s.parent->GetChildCount() == 0;
}

bool DeleteLastToFirst(Scene& s, int count) {
  for (int i = count - 1; i >= 0; --i) s.parent->GetChild(i)->Delete();
  return s.parent->GetChildCount() == 0;
}

bool DeleteFromTheMiddle(Scene& s, int count) {
  for (int i = count - 1; i >= 0; --i) s.parent->GetChild(i / 2)->Delete();
  return s.parent->GetChildCount() == 0;
}

bool DeleteRoots(Scene& s, int) {
  while (ICioNode* root = s.scene->GetNode(0)) root->Delete();
  return true;
}

bool DeleteParent(Scene& s, int) {
  s.parent->Delete();
  return s.scene->GetNodeCount() == 1;
}

/// Times the first of the steps, after the others have prepared the scene.
template <Step kTimed, Step... kPreparations>
void Nodes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene scene;
      const bool prepared = (kPreparations(scene, count) && ...);
      ReturnFreedMemory();
      state.ResumeTiming();
      if (!prepared || !kTimed(scene, count)) state.SkipWithError("a step failed");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(25'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Nodes<Create>)->Apply(Sizes);
BENCHMARK(Nodes<Save, Create>)->Apply(Sizes);
BENCHMARK(Nodes<Load, Create, Save>)->Apply(Sizes);
BENCHMARK(Nodes<Resolve, Create>)->Apply(Sizes);
BENCHMARK(Nodes<Find, Create>)->Apply(Sizes);
BENCHMARK(Nodes<WorldMatrices, Create>)->Apply(Sizes);
BENCHMARK(Nodes<Compare, Create, Save, Load>)->Apply(Sizes);
BENCHMARK(Nodes<CreateWithReferences>)->Apply(Sizes);
BENCHMARK(Nodes<Save, CreateWithReferences>)->Apply(Sizes);
BENCHMARK(Nodes<LoadReferences, CreateWithReferences, Save>)->Apply(Sizes);
BENCHMARK(Nodes<Load, CreateSkinned, Save>)->Apply(Sizes);
BENCHMARK(Nodes<Move, Create>)->Apply(Sizes);
BENCHMARK(Nodes<MoveIntoAChain, Create>)->Apply(Sizes);
BENCHMARK(Nodes<DeleteFirstToLast, Create>)->Apply(Sizes);
BENCHMARK(Nodes<DeleteLastToFirst, Create>)->Apply(Sizes);
BENCHMARK(Nodes<DeleteFromTheMiddle, Create>)->Apply(Sizes);
BENCHMARK(Nodes<DeleteRoots, CreateRoots>)->Apply(Sizes);
BENCHMARK(Nodes<DeleteParent, Create, Resolve>)->Apply(Sizes);

}  // namespace
