// A small host.
//
//   figure_host        exports a rigged, morphed figure to figure.dae, and imports that file
//   figure_host FILE   imports FILE
//
// Importing prints the file's node tree, and the body parts of its meshes.
#include <cio/cio.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// The figure is a column of boxes, one for each bone, standing on each other.
struct BodyPart {
  const char* name;
  float bottom, top;
  const char* morph;  // The name of a morph target that widens the box's top, or null.
};
constexpr BodyPart kBodyParts[] = {
    {"hip", 0.0f, 0.3f, nullptr}, {"chest", 0.3f, 0.8f, "inhale"}, {"head", 0.8f, 1.0f, nullptr}};

constexpr float kHalfWidth = 0.1f;
constexpr float kRing[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};  // x and z, anticlockwise.

// A rig tells the figure accumulator how to weight the bone's vertices. Null if the library
// refuses.
CioSmartPtr<ICioNode> AddRiggedNode(ICioNode* parent, const BodyPart& part) {
  CioSmartPtr<ICioNode> node;
  CioSmartPtr<ICioPoserRig> rig;
  if (parent->AddChild(part.name, node) != CioOk) return nullptr;
  if (node->GetOrCreatePoserRig(rig) != CioOk) return nullptr;
  rig->SetCenterPoint(0, part.bottom, 0);
  rig->SetEndPoint(0, part.top, 0);

  // A node stands where its rig's centre is, seen from its parent's.
  float x = 0, y = 0, z = 0;
  if (ICioPoserRig* above = parent->GetPoserRig()) above->GetCenterPoint(&x, &y, &z);
  node->AddTranslation(-x, part.bottom - y, -z);
  return node;
}

// Gives the bone its box, with the bottom's four vertices before the top's, and its morph target.
bool FillBone(ICioBoneAccumulator* bone, const BodyPart& part) {
  ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
  for (const float y : {part.bottom, part.top}) {
    for (const auto& [x, z] : kRing) {
      mesh->AddPosition(x * kHalfWidth, y, z * kHalfWidth);
      mesh->AddNormal(x * 0.70710678f, 0, z * 0.70710678f);
      mesh->AddUV(x * z > 0 ? 0.0f : 1.0f, y);
    }
  }
  const int skin = mesh->FindOrAddMaterial("skin");
  for (int i = 0; i < 4; ++i) mesh->AddQuadSimple(i, (i + 1) % 4, (i + 1) % 4 + 4, i + 4, skin);
  bone->SetWeldPoints(mesh->GetPositionCount(), mesh->GetPositions());
  if (!part.morph) return true;

  CioSmartPtr<ICioMorphTarget> target;
  ICioMorphAccumulator* morphs = bone->GetMorphAccumulator();
  if (morphs->AddTarget(part.morph, part.morph, target, 0.5f, 8) != CioOk) return false;
  for (int i = 0; i < 4; ++i) target->AddDelta(i + 4, kRing[i][0] * 0.05f, 0, kRing[i][1] * 0.05f);
  return true;
}

bool Export(const char* path) {
  const CioSmartPtr<ICioDocument> document = CioCreateDocument();
  CioSmartPtr<ICioScene> scene;
  CioSmartPtr<ICioNode> root;
  CioSmartPtr<ICioMaterial> material;
  if (document->New() != CioOk || document->CreateScene("stage", scene) != CioOk ||
      scene->AddNode("figure", root) != CioOk ||
      document->CreateMaterial("skin", material) != CioOk) {
    return false;
  }
  material->SetDiffuseColor(0.8f, 0.6f, 0.5f);

  const CioSmartPtr<ICioFigureAccumulator> figure = CioCreateFigureAccumulator(document);
  figure->SetNode(root);
  figure->AddMaterial(material, "skin");

  CioSmartPtr<ICioNode> parent = root;
  for (const BodyPart& part : kBodyParts) {
    const CioSmartPtr<ICioNode> node = AddRiggedNode(parent, part);
    const CioSmartPtr<ICioBoneAccumulator> bone = CioCreateBoneAccumulator(document);
    if (!node || !FillBone(bone, part)) return false;
    bone->SetNode(node);
    figure->AddBone(bone);
    if (parent.Get() != root.Get()) figure->AddWeld(node, parent);  // Closes the seam.
    parent = node;
  }

  CioSmartPtr<ICioMorph> morph;
  CioSmartPtr<ICioSkin> skin;
  CioSmartPtr<ICioSkinInstance> instance;
  return figure->CreateFigure(morph, skin, instance, true) && document->Save(path) == CioOk;
}

std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void PrintNode(ICioNode* node, int depth) {
  std::string line = *node->GetName() ? node->GetName() : node->GetId();
  if (line.empty()) line = "(no name)";
  if (node->IsJoint()) line += ", joint";
  if (node->GetPoserRig()) line += ", rigged";
  if (node->GetGeometryInstance()) line += ", mesh";
  if (node->GetMorphInstance()) line += ", morphed mesh";
  if (node->GetLightInstance()) line += ", light";
  if (node->GetCameraInstance()) line += ", camera";
  if (node->GetNodeInstance()) line += ", instance of another node";
  if (ICioSkinInstance* instance = node->GetSkinInstance()) {
    line += ", skin of " + Count(instance->GetJointCount(), "joint", "joints");
    ICioSkin* skin = instance->GetSkin();
    if (ICioMorph* morph = skin ? skin->GetTargetMorph() : nullptr) {
      const int targets = morph->GetTargetCount() + morph->GetSparseTargetCount();
      line += " over a morph of " + Count(targets, "target", "targets");
    }
  }
  std::printf("%*s%s\n", 2 * depth, "", line.c_str());
  for (int i = 0; i < node->GetChildCount(); ++i) PrintNode(node->GetChild(i), depth + 1);
}

// A body part is a facet group. Answers how many the geometry has.
int PrintBodyParts(ICioGeometry* geometry) {
  const CioSmartPtr<ICioGeometrySplitter> parts = CioCreateGeometrySplitter(geometry);
  if (parts->GetPartCount() > 0) std::printf("Body parts of %s\n", geometry->GetId());
  for (int i = 0; i < parts->GetPartCount(); ++i) {
    std::printf("  %s: %s, %s\n", parts->GetPartName(i),
                Count(parts->GetPartPositionCount(i), "vertex", "vertices").c_str(),
                Count(parts->GetPartPolygonCount(i), "polygon", "polygons").c_str());
  }
  return parts->GetPartCount();
}

bool Import(const char* path) {
  const CioSmartPtr<ICioDocument> document = CioCreateDocument();
  if (document->New() != CioOk || document->Load(path) != CioOk) return false;
  std::printf("Imported %s\n", path);

  for (int i = 0; i < document->GetSceneCount(); ++i) {
    ICioScene* scene = document->GetScene(i);
    std::printf("Scene %s\n", scene->GetId());
    for (int j = 0; j < scene->GetNodeCount(); ++j) PrintNode(scene->GetNode(j), 1);
  }
  int parts = 0;
  for (int i = 0; i < document->GetGeometryCount(); ++i) {
    parts += PrintBodyParts(document->GetGeometry(i));
  }
  if (parts == 0) std::puts("No mesh is divided into body parts.");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("Usage: figure_host [FILE]\n", stderr);
    return 2;
  }
  const char* path = argc == 2 ? argv[1] : "figure.dae";
  if (argc < 2) {
    if (!Export(path)) {
      std::fprintf(stderr, "Can't export the figure to %s.\n", path);
      return 1;
    }
    std::printf("Exported %s\n", path);
  }
  if (!Import(path)) {
    std::fprintf(stderr,
                 "Can't import %s: it is not a readable COLLADA 1.4 file ending in .dae or .xml.\n",
                 path);
    return 1;
  }
}
