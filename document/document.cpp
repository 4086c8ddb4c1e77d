#include "document/document.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/batch.h"
#include "core/find_memo.h"
#include "core/keeper.h"
#include "core/text.h"
#include "document/asset.h"
#include "figure/controllers/morph.h"
#include "figure/controllers/skin.h"
#include "geometry/float_source.h"
#include "geometry/geometry.h"
#include "kit/entities/asset.h"
#include "kit/entities/camera.h"
#include "kit/entities/controller.h"
#include "kit/entities/geometry.h"
#include "kit/entities/image.h"
#include "kit/entities/light.h"
#include "kit/entities/material.h"
#include "kit/entities/scene_node.h"
#include "scene/camera.h"
#include "scene/image.h"
#include "scene/light.h"
#include "scene/material.h"
#include "scene/node.h"
#include "scene/scene.h"

namespace {

/// The id that any document last answered, in one text that each answer overwrites. An answer that
/// doesn't fit moves on to a larger buffer, and the earlier ones stay while a document lives, since
/// the host may still read an answer there.
class TAnswerText {
 public:
  const char* Show(std::string_view text) {
    if (buffers_.empty() || text.size() >= capacity_) {
      capacity_ = std::max(text.size() + 1, 2 * capacity_);
      buffers_.push_back(std::make_unique<char[]>(capacity_));
    }
    char* buffer = buffers_.back().get();
    buffer[text.copy(buffer, text.size())] = '\0';
    return buffer;
  }
  /// For when no document is left that could have answered a pointer.
  void Free() {
    buffers_.clear();
    capacity_ = kFirstCapacity;
  }

 private:
  static constexpr std::size_t kFirstCapacity = 256;
  std::vector<std::unique_ptr<char[]>> buffers_;
  std::size_t capacity_ = kFirstCapacity;
};

TAnswerText UniqueIdText;

/// How many documents the host hasn't released yet.
int live_documents = 0;
/// Released documents that a live one may still point into.
std::vector<CioSmartPtr<ICioDocument>> parked_documents;

}  // namespace

ICioDocument* CioCreateDocument() { return new TDocument; }

TDocument::TDocument() { ++live_documents; }

void TDocument::OnLastRelease() {
  const bool was_live = !parked_;
  if (was_live && IsLent(*this)) {
    parked_ = true;
    parked_documents.emplace_back(this);
  } else {
    delete this;
  }
  if (was_live && --live_documents == 0) {
    parked_documents = decltype(parked_documents)();
    UniqueIdText.Free();
  }
}

CioResult TDocument::New() {
  if (native_) return CioErrState;
  native_ = std::make_unique<FCDocument>(plugin_);
  asset_ = new TAsset(*this);
  return asset_->CreateNative();
}

CioResult TDocument::Load(const char* path) {
  if (!path) return CioErrInvalidArg;
  if (!native_) return CioErrState;
  ClearSourceCaches();
  if (!native_->Load(WithForwardSlashes(path))) return CioErrFailed;
  asset_ = new TAsset(*this);
  asset_->ReadNative(&native_->GetAsset());
  ImportLibraries();
  return Resolve();
}

CioResult TDocument::Save(const char* path) {
  if (!path) return CioErrInvalidArg;
  if (!native_) return CioErrState;
  WriteExtrasFlag = write_extras_;
  const bool saved = native_->Save(WithForwardSlashes(path));
  WriteExtrasFlag = true;
  return saved ? CioOk : CioErrFailed;
}

template <class Wrapper, class Interface>
void TDocument::Import(TLibrary<Interface>& library, FCDEntity& entity, FUObject* part) {
  if (!part || entity.IsReleased()) return;
  const CioSmartPtr<Interface> object = new Wrapper(entity.GetDaeId(), this);
  if (object->ReadNative(part) == CioOk) library.Add(*object);
}

template <class Wrapper, class Interface, class Entity>
void TDocument::ImportAll(TLibrary<Interface>& library, const std::vector<Entity*>& entities) {
  for (Entity* entity : entities) Import<Wrapper>(library, *entity, entity);
}

// Each kind looks up objects of the kinds before it while it is read.
void TDocument::ImportLibraries() {
  const TBatch batch;
  const FCDocument::Libraries& kit = native_->GetLibraries();
  ImportAll<TImage>(images_, kit.images);
  ImportAll<TGeometry>(geometries_, kit.geometries);
  for (FCDController* each : kit.controllers) Import<TMorph>(morphs_, *each, each->GetMorph());
  for (FCDController* each : kit.controllers) Import<TSkin>(skins_, *each, each->GetSkin());
  ImportAll<TLight>(lights_, kit.lights);
  ImportAll<TCamera>(cameras_, kit.cameras);
  ImportAll<TMaterial>(materials_, kit.materials);

  const TFindMemo memo(*this);  // What the scenes find is all there by now.
  FCDSceneNode* instanced = native_->GetInstancedScene();
  if (instanced) Import<TScene>(scenes_, *instanced, instanced);
  for (FCDSceneNode* tree : kit.visual_scenes) {
    if (tree != instanced) Import<TNode>(library_nodes_, *tree, tree);
  }
}

CioResult TDocument::Resolve() {
  // The index is complete before anything resolves, since references lead anywhere in a file. Each
  // node at the top of a tree has an entry, and a large scene is mostly those.
  int tops = library_nodes_.Count();
  for (ICioScene* scene : scenes_) tops += scene->GetNodeCount();
  node_index_.Reserve(static_cast<std::size_t>(tops));
  for (ICioScene* scene : scenes_) IndexNodes(TNodeWalk(*scene));
  for (ICioNode* node : library_nodes_) IndexNodes(TNodeWalk(*node));

  for (ICioScene* scene : scenes_) scene->Resolve();
  for (ICioMaterial* material : materials_) material->Resolve();
  for (ICioNode* node : library_nodes_) node->Resolve();
  // Also those that no instance shows: a skin saves only the welds and chains it has resolved.
  for (ICioSkin* skin : skins_) skin->Resolve();
  return CioOk;
}

void TDocument::IndexNodes(TNodeWalk walk) {
  node_index_.EnterAll([&] {
    ICioNode* node = walk.Next();
    // The id is read from the node's element, and a large scene's next node is mostly its next
    // sibling, whose element is then on its way.
    if (const auto* native = NativeOf<FCDSceneNode>(node))
      kit::FetchNextSibling(native->GetElement());
    return node;
  });
}

template <class Wrapper, class Interface>
CioResult TDocument::Create(TLibrary<Interface>& library, const char* name,
                            CioSmartPtr<Interface>& out) {
  if (!name) return CioErrInvalidArg;
  if (!native_) return CioErrNoDocument;
  out = new Wrapper(name, this);
  out->CreateNative();
  library.Add(*out);
  return CioOk;
}

CioResult TDocument::CreateScene(const char* name, CioSmartPtr<ICioScene>& out) {
  return Create<TScene>(scenes_, name, out);
}

CioResult TDocument::CreateGeometry(const char* name, CioSmartPtr<ICioGeometry>& out) {
  return Create<TGeometry>(geometries_, name, out);
}

CioResult TDocument::CreateMaterial(const char* name, CioSmartPtr<ICioMaterial>& out) {
  return Create<TMaterial>(materials_, name, out);
}

CioResult TDocument::CreateLight(const char* name, CioSmartPtr<ICioLight>& out) {
  return Create<TLight>(lights_, name, out);
}

CioResult TDocument::CreateCamera(const char* name, CioSmartPtr<ICioCamera>& out) {
  return Create<TCamera>(cameras_, name, out);
}

CioResult TDocument::CreateSkin(const char* name, CioSmartPtr<ICioSkin>& out) {
  return Create<TSkin>(skins_, name, out);
}

CioResult TDocument::CreateMorph(const char* name, CioSmartPtr<ICioMorph>& out) {
  return Create<TMorph>(morphs_, name, out);
}

CioResult TDocument::CreateImage(const char* name, CioSmartPtr<ICioImage>& out) {
  return Create<TImage>(images_, name, out);
}

ICioNode* TDocument::FindNode(const char* id) {
  if (ICioNode* indexed = node_index_.Find(id)) return indexed;
  // A file may have any number of references that lead to no node. They must not cost a search
  // each.
  const FCDSceneNode* native = id && native_ ? native_->Find<FCDSceneNode>(id) : nullptr;
  if (!native || native == native_->GetInstancedScene()) return nullptr;
  if (ICioNode* created = TNode::FindWithoutSearch(*native)) return created;
  for (ICioScene* scene : scenes_) {
    if (ICioNode* node = scene->FindNode(id)) return node;
  }
  return nullptr;
}

const char* TDocument::MakeUniqueId(const char* base) {
  return UniqueIdText.Show(unique_ids_.Make(base ? base : "id"));
}

template <class Wrapper, class Interface, class... Arguments>
Interface* TDocument::GetSource(SourceCache<Interface>& cache, FCDGeometrySource& source,
                                Arguments... arguments) {
  if (const auto cached = cache.find(&source); cached != cache.end()) return cached->second;
  const CioSmartPtr<Interface> wrapper = new Wrapper(source.GetDaeId(), this, arguments...);
  if (wrapper->ReadNative(&source) != CioOk) return nullptr;
  return cache[&source] = wrapper;
}

ICioFloat3Source* TDocument::GetFloat3Source(FCDGeometrySource* source, FCDGeometryMesh* mesh) {
  if (!source) return nullptr;
  return GetSource<TFloat3Source>(float3_sources_, *source, mesh, source->GetSemantic());
}

ICioFloat2Source* TDocument::GetFloat2Source(FCDGeometrySource* source, FCDGeometryMesh* mesh) {
  if (!source) return nullptr;
  return GetSource<TFloat2Source>(float2_sources_, *source, mesh);
}

void TDocument::ClearSourceCaches() {
  float3_sources_.clear();
  float2_sources_.clear();
}

bool TDocument::Equals(ICioDocument& other) {
  using Other = ICioDocument;
  return AreEqual(asset_, other.GetAsset()) &&
         scenes_.Equals(other, &Other::GetSceneCount, &Other::GetScene) &&
         geometries_.Equals(other, &Other::GetGeometryCount, &Other::GetGeometry) &&
         materials_.Equals(other, &Other::GetMaterialCount, &Other::GetMaterial) &&
         lights_.Equals(other, &Other::GetLightCount, &Other::GetLight) &&
         cameras_.Equals(other, &Other::GetCameraCount, &Other::GetCamera) &&
         skins_.Equals(other, &Other::GetSkinCount, &Other::GetSkin) &&
         morphs_.Equals(other, &Other::GetMorphCount, &Other::GetMorph) &&
         images_.Equals(other, &Other::GetImageCount, &Other::GetImage);
}
