#include "kit/load/file_reader.h"

#include "kit/animation/animation_reader.h"
#include "kit/entities/camera.h"
#include "kit/entities/controller.h"
#include "kit/entities/geometry.h"
#include "kit/entities/image.h"
#include "kit/entities/light.h"
#include "kit/entities/material.h"
#include "kit/entities/scene_node.h"
#include "kit/load/unique_ids.h"
#include "kit/load/y_up.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace kit {
namespace {

template <class Entity>
void ReadLibraries(FCDocument& file, std::string_view library_name, std::string_view name,
                   std::vector<Entity*>& entities) {
  for (const FCDENode& library : file.GetRoot().Children(library_name)) {
    for (FCDENode& element : library.Children(name))
      entities.push_back(&file.Make<Entity>(element));
  }
}

void ReadImagesOfEffects(FCDocument& file) {
  for (FCDENode& library : file.GetRoot().Children(kit::kLibraryEffects)) {
    for (FCDENode* at = &library; at; at = at->NextIn(&library, !at->Is(kit::kExtra))) {
      if (at->Is(kit::kImage)) file.EditLibraries().images.push_back(&file.Make<FCDImage>(*at));
    }
  }
}

/// Each material searches its effect for its values, and any number of them can share one.
void SpendOnEffects(FCDocument& file) {
  for (const FCDMaterial* material : file.GetLibraries().materials) {
    const FCDENode* instance = material->GetElement().FindChild(kit::kInstanceEffect);
    FCDENode* effect = instance ? file.GetIds().Resolve(instance->GetAttribute("url")) : nullptr;
    if (effect) file.SpendOnSearch(*effect);
  }
}

/// The carriers that reading the nodes made, and those of them that have an extra, in their order.
struct NodeCarriers {
  std::size_t first = 0;
  std::size_t end = 0;
  std::vector<FCDExtensible*> with_extras;
};

NodeCarriers ReadNodes(FCDocument& file) {
  NodeCarriers read;
  read.first = file.GetCarriers().size();
  for (const FCDENode& library : file.GetRoot().Children()) {
    if (!library.Is(kit::kLibraryNodes) && !library.Is(kit::kLibraryVisualScenes)) continue;
    for (FCDENode& top :
         library.Children(library.Is(kit::kLibraryNodes) ? kit::kNode : kit::kVisualScene)) {
      file.EditLibraries().visual_scenes.push_back(&FCDSceneNode::ReadTree(top, read.with_extras));
    }
  }
  read.end = file.GetCarriers().size();
  return read;
}

void ReadTechniques(FCDocument& file, const NodeCarriers& nodes) {
  FCPExtraTechnique& plugin = file.GetPlugin();
  const auto read = [&plugin](FCDExtensible& entity) {
    FCDENode* technique =
        FindTechnique(entity.GetCarrier().GetElement(), plugin.GetTechniqueProfile());
    if (!technique) return;
    entity.SetPluginObject(plugin.ReadTechnique(*technique, entity));
    if (!entity.GetPluginObject()) return;
    // The empty technique keeps the place. Curves aimed into it go with the next save, but for
    // those that the plug-in's objects hand on to what they write in its place.
    technique->ReleaseChildren();
    technique->SetText({});
  };
  // A large scene has many nodes, and few of them have an extra: of the carriers that reading the
  // nodes made, only those are looked at. Reading may make more, which are read in turn.
  const FCDocument::Carriers& carriers = file.GetCarriers();
  for (std::size_t i = 0; i < nodes.first; ++i) read(*carriers[i]);
  for (FCDExtensible* node : nodes.with_extras) read(*node);
  for (std::size_t i = nodes.end; i < carriers.size(); ++i) read(*carriers[i]);
}

}  // namespace

FCDENode& TakeRoot(FCDENode& top) {
  FCDENode& root = *top.Children().First();
  const std::string_view version = Trim(root.GetAttribute("version"));
  const bool is_known = version.empty() ? root.HasAttribute("xmlns", kNamespace)
                                        : version == "1.4" || version.starts_with("1.4.");
  if (!root.Is(kit::kCollada) || !is_known) throw FUError("the file is not COLLADA 1.4");
  return root.SetAttribute("xmlns", kNamespace).SetAttribute("version", kVersion);
}

void ReadEntities(FCDocument& file) {
  FUIdTable private_ids;
  EnterIds(file, private_ids);
  const NodeCarriers nodes = ReadNodes(file);
  ReadAnimations(file, private_ids);
  TurnToYUp(file, file.GetAsset().GetUpAxis());

  FCDocument::Libraries& libraries = file.EditLibraries();
  ReadLibraries(file, kit::kLibraryImages, kit::kImage, libraries.images);
  ReadImagesOfEffects(file);
  ReadLibraries(file, kit::kLibraryGeometries, kit::kGeometry, libraries.geometries);
  ReadLibraries(file, kit::kLibraryControllers, kit::kController, libraries.controllers);
  ReadLibraries(file, kit::kLibraryLights, kit::kLight, libraries.lights);
  ReadLibraries(file, kit::kLibraryCameras, kit::kCamera, libraries.cameras);
  ReadLibraries(file, kit::kLibraryMaterials, kit::kMaterial, libraries.materials);
  SpendOnEffects(file);
  ReadTechniques(file, nodes);
}

}  // namespace kit
