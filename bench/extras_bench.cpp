// What travels in extras, and what that refers to, costs in proportion to its number: four times as
// many may take at most six times as long to create, save, load and compare.
#include <benchmark/benchmark.h>
#include <cio/cio.h>

#include <filesystem>
#include <string>

namespace {

/// Has `fill` give a node and its document `count` things, and takes them through a file.
void RoundTrip(benchmark::State& state, void (*fill)(ICioNode* node, int count)) {
  const std::string path = (std::filesystem::temp_directory_path() / "cio_extras.dae").string();
  for (auto _ : state) {
    const CioSmartPtr<ICioDocument> document = CioCreateDocument(), loaded = CioCreateDocument();
    document->New();
    loaded->New();
    CioSmartPtr<ICioScene> scene;
    CioSmartPtr<ICioNode> node;
    document->CreateScene("scene", scene);
    scene->AddNode("node", node);
    fill(node, static_cast<int>(state.range(0)));
    if (document->Save(path.c_str()) != CioOk || loaded->Load(path.c_str()) != CioOk ||
        !document->IsEqual(loaded) ||
        !node->GetCustomSettings()->IsEqual(loaded->FindNode("node")->GetCustomSettings())) {
      state.SkipWithError("the document didn't come back as it was");
    }
  }
  std::filesystem::remove(path);
}

/// Each has a key, and follows the one before.
void AddProperties(ICioNode* node, int count) {
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioProperty> property;
    node->AddProperty(("p" + std::to_string(i)).c_str(), property);
    property->AddNumericKey(CioPropertyKeyLinear, 0, 1);
    property->SetMaster(node->GetProperty(i - 1));
  }
}

/// Twice as many are set, and the older half is removed.
void AddSettings(ICioNode* node, int count) {
  ICioCustomSettings* settings = node->GetCustomSettings();
  for (int i = 0; i < 2 * count; ++i) settings->SetInteger(std::to_string(i).c_str(), i);
  for (int i = 0; i < count; ++i) settings->RemoveSetting(settings->GetSettingKey(0));
}

/// Each has an image, and a property on a node of its own refers to both.
void AddMaterials(ICioNode* node, int count) {
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioImage> image;
    CioSmartPtr<ICioMaterial> material;
    CioSmartPtr<ICioNode> child;
    CioSmartPtr<ICioProperty> property;
    node->GetDocument()->CreateImage("image", image);
    node->GetDocument()->CreateMaterial("material", material);
    material->SetDiffuseTexture(image);
    node->AddChild("child", child);
    child->AddProperty("p", property);
    property->SetImage(image);
    property->SetValueSource(material);
  }
}

void AddJoints(ICioNode* node, int count) {
  CioSmartPtr<ICioPoserRig> rig;
  node->GetOrCreatePoserRig(rig);
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioPoserJoint> joint;
    rig->AddJoint(std::to_string(i).c_str(), joint);
    joint->SetDriver(node);
  }
}

/// Each node has a weld, an IK chain and an instance of the one skin. A skin is saved only once it
/// has something to deform.
void AddChains(ICioNode* node, int count) {
  CioSmartPtr<ICioSkin> skin;
  CioSmartPtr<ICioGeometry> mesh;
  node->GetDocument()->CreateSkin("skin", skin);
  node->GetDocument()->CreateGeometry("mesh", mesh);
  skin->SetTargetGeometry(mesh);
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioNode> child;
    CioSmartPtr<ICioSkinInstance> instance;
    CioSmartPtr<ICioPoserIKChain> chain;
    node->AddChild("child", child);
    child->CreateSkinInstance(instance);
    instance->SetSkin(skin);
    skin->AddWeld(child, node);
    skin->AddIKChain(chain);
    chain->AddLink(child, 1);
  }
}

/// Their sources of indices all have the same id. A morph is saved only once it has a base.
void AddSparseTargets(ICioNode* node, int count) {
  CioSmartPtr<ICioMorph> morph;
  CioSmartPtr<ICioGeometry> base, geometry;
  node->GetDocument()->CreateMorph("morph", morph);
  node->GetDocument()->CreateGeometry("base", base);
  node->GetDocument()->CreateGeometry("target", geometry);
  morph->SetBaseGeometry(base);
  for (int i = 0; i < count; ++i) {
    CioSmartPtr<ICioIntSource> indices;
    morph->AddSparseTarget(geometry, "indices", indices, 1, count);
    indices->AddValue(i);
  }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(RoundTrip, properties, AddProperties)->Apply(Sizes);
BENCHMARK_CAPTURE(RoundTrip, settings, AddSettings)->Apply(Sizes);
BENCHMARK_CAPTURE(RoundTrip, materials, AddMaterials)->Apply(Sizes);
BENCHMARK_CAPTURE(RoundTrip, joints, AddJoints)->Apply(Sizes);
BENCHMARK_CAPTURE(RoundTrip, chains, AddChains)->Apply(Sizes);
BENCHMARK_CAPTURE(RoundTrip, sparse_targets, AddSparseTargets)->Apply(Sizes);

}  // namespace
