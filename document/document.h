/*
 * Holds one kit document and the wrappers made for its parts, and answers the host's lookups from
 * them. New comes first and works once; only then can Load, Save or a Create method succeed. Load
 * reads the file, wraps its entities into the library of their kind, then indexes the nodes and
 * resolves references. The libraries hold references to their objects, so the pointers that their
 * getters return are borrowed. A released document may stay in memory until the last live one
 * goes.
 */
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/extra_plugin.h"
#include "core/object.h"
#include "document/id_index.h"
#include "document/library.h"
#include "document/unique_ids.h"
#include "kit/document.h"
#include "scene/node_walk.h"

/// The root of all objects, and the owner of the kit document beneath them.
class TDocument final : public TDom<ICioDocument, ICioDom> {
 public:
  TDocument();

  CioResult New() override;
  CioResult Load(const char* path) override;
  CioResult Save(const char* path) override;

  // The Create methods share one path: a null name gives CioErrInvalidArg, a missing New gives
  // CioErrNoDocument, and in both cases `out` is left as it was.
  CioResult CreateScene(const char* name, CioSmartPtr<ICioScene>& out) override;
  CioResult CreateGeometry(const char* name, CioSmartPtr<ICioGeometry>& out) override;
  CioResult CreateMaterial(const char* name, CioSmartPtr<ICioMaterial>& out) override;
  CioResult CreateLight(const char* name, CioSmartPtr<ICioLight>& out) override;
  CioResult CreateCamera(const char* name, CioSmartPtr<ICioCamera>& out) override;
  CioResult CreateSkin(const char* name, CioSmartPtr<ICioSkin>& out) override;
  CioResult CreateMorph(const char* name, CioSmartPtr<ICioMorph>& out) override;
  CioResult CreateImage(const char* name, CioSmartPtr<ICioImage>& out) override;

  ICioAsset* GetAsset() override { return asset_; }

  int GetSceneCount() override { return scenes_.Count(); }
  ICioScene* GetScene(int index) override { return scenes_.Get(index); }
  ICioScene* FindScene(const char* id) override { return scenes_.Find(id); }
  int GetGeometryCount() override { return geometries_.Count(); }
  ICioGeometry* GetGeometry(int index) override { return geometries_.Get(index); }
  ICioGeometry* FindGeometry(const char* id) override { return geometries_.Find(id); }
  int GetMaterialCount() override { return materials_.Count(); }
  ICioMaterial* GetMaterial(int index) override { return materials_.Get(index); }
  ICioMaterial* FindMaterial(const char* id) override { return materials_.Find(id); }
  int GetLightCount() override { return lights_.Count(); }
  ICioLight* GetLight(int index) override { return lights_.Get(index); }
  ICioLight* FindLight(const char* id) override { return lights_.Find(id); }
  int GetCameraCount() override { return cameras_.Count(); }
  ICioCamera* GetCamera(int index) override { return cameras_.Get(index); }
  ICioCamera* FindCamera(const char* id) override { return cameras_.Find(id); }
  int GetSkinCount() override { return skins_.Count(); }
  ICioSkin* GetSkin(int index) override { return skins_.Get(index); }
  ICioSkin* FindSkin(const char* id) override { return skins_.Find(id); }
  int GetMorphCount() override { return morphs_.Count(); }
  ICioMorph* GetMorph(int index) override { return morphs_.Get(index); }
  ICioMorph* FindMorph(const char* id) override { return morphs_.Find(id); }
  int GetImageCount() override { return images_.Count(); }
  ICioImage* GetImage(int index) override { return images_.Get(index); }
  ICioImage* FindImage(const char* id) override { return images_.Find(id); }

  // Looks in node_index_, which only Resolve fills, then asks the kit, so that nodes created since
  // then can be found too. The instanced scene's own id gives null unless the index has it.
  ICioNode* FindNode(const char* id) override;
  // Null counts as "id". The text lasts until the next call on any document.
  const char* MakeUniqueId(const char* base) override;
  // There is one wrapper per source: `mesh` matters only on the call that creates it. A failed
  // read isn't cached, so the next call tries again.
  ICioFloat3Source* GetFloat3Source(FCDGeometrySource* source, FCDGeometryMesh* mesh) override;
  ICioFloat2Source* GetFloat2Source(FCDGeometrySource* source, FCDGeometryMesh* mesh) override;
  void ClearSourceCaches() override;
  void SetWriteExtras(bool write) override { write_extras_ = write; }
  bool GetWriteExtras() override { return write_extras_; }
  bool RemoveNodeId(const char* id) override { return node_index_.Remove(id); }

  FUObject* GetNativeObject() override { return native_.get(); }
  CioResult CreateNative() override { return CioErrFailed; }
  CioResult ReadNative(FUObject*) override { return CioErrFailed; }
  CioResult Resolve() override;
  ICioDocument* GetDocument() override { return this; }

 private:
  template <class Interface>
  using SourceCache = std::unordered_map<const FCDGeometrySource*, CioSmartPtr<Interface>>;

  bool Equals(ICioDocument& other) override;
  // A document for which IsLent holds is parked instead of deleted. With such an A and another
  // document B, releasing A takes the live count from 2 to 1 and parks A; releasing B brings it to
  // 0, which empties the parking list and so deletes A.
  void OnLastRelease() override;

  template <class Wrapper, class Interface>
  CioResult Create(TLibrary<Interface>& library, const char* name, CioSmartPtr<Interface>& out);
  /// Wraps `part`, which is the entity or a controller's skin or morph. Nothing for null.
  template <class Wrapper, class Interface>
  void Import(TLibrary<Interface>& library, FCDEntity& entity, FUObject* part);
  template <class Wrapper, class Interface, class Entity>
  void ImportAll(TLibrary<Interface>& library, const std::vector<Entity*>& entities);
  void ImportLibraries();
  template <class Wrapper, class Interface, class... Arguments>
  Interface* GetSource(SourceCache<Interface>& cache, FCDGeometrySource& source,
                       Arguments... arguments);
  void IndexNodes(TNodeWalk walk);

  // Declared before native_, which is built with it, so that it is destroyed after it.
  TExtraPlugin plugin_;
  // Comes before the wrappers below, since members are destroyed in reverse order and the wrappers
  // refer to kit objects.
  std::unique_ptr<FCDocument> native_;  // Null until New.
  CioSmartPtr<ICioAsset> asset_;
  TLibrary<ICioScene> scenes_;
  TLibrary<ICioGeometry> geometries_;
  TLibrary<ICioMaterial> materials_;
  TLibrary<ICioLight> lights_;
  TLibrary<ICioCamera> cameras_;
  TLibrary<ICioSkin> skins_;
  TLibrary<ICioMorph> morphs_;
  TLibrary<ICioImage> images_;
  TLibrary<ICioNode> library_nodes_;  // The trees of loaded files besides the instanced scene.
  TIdIndex<ICioNode> node_index_;
  TUniqueIds unique_ids_;
  SourceCache<ICioFloat3Source> float3_sources_;
  SourceCache<ICioFloat2Source> float2_sources_;
  bool write_extras_ = true;
  // Keeps the second OnLastRelease, when the parking list lets go, from lowering the live count
  // again.
  bool parked_ = false;
};
