/*
 * Holds the library's side of one geometry: a pointer to the kit's object, a slot for each value
 * source and a list of sets for each kind of primitive. CreateNative or ReadNative must succeed
 * before the rest is of use, since until then id, name and mesh read as null and no set can be
 * added. Reading and the Add methods fill the lists, which the count and index getters then merely
 * look up.
 */
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"
#include "core/batch.h"
#include "core/object.h"
#include "kit/entities/primitive_set.h"

class TGeometry final : public TDom<ICioGeometry, ICioDom>, public TBatched {
 public:
  /// `name` is the id that CreateNative asks for.
  TGeometry(const char* name, ICioDocument* document);

  FUObject* GetNativeObject() override { return geometry_; }
  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  ICioDocument* GetDocument() override { return document_; }

  CioResult AddLines(CioSmartPtr<ICioLines>& out) override;
  CioResult AddLineStrips(CioSmartPtr<ICioLineStrips>& out) override;
  CioResult AddPolygons(CioSmartPtr<ICioPolygons>& out) override;
  CioResult AddTriFans(CioSmartPtr<ICioTriFans>& out) override;
  CioResult AddTriStrips(CioSmartPtr<ICioTriStrips>& out) override;

  // Asks the kit's object, not `name_`, so the answer is the id the geometry really has.
  const char* GetId() override { return geometry_ ? geometry_->GetDaeId() : nullptr; }
  CioResult SetName(const char* name) override;
  const char* GetName() override { return geometry_ ? geometry_->GetName() : nullptr; }

  // Not a plain read: this and the next two may make the source in the kit's mesh.
  ICioFloat3Source* GetPositions() override;
  ICioFloat3Source* GetNormals() override;
  ICioFloat2Source* GetUVs() override;

  int GetLinesCount() override { return lines_.Count(); }
  ICioLines* GetLines(int index) override { return lines_.Get(index); }
  int GetLineStripsCount() override { return line_strips_.Count(); }
  ICioLineStrips* GetLineStrips(int index) override { return line_strips_.Get(index); }
  int GetPolygonsCount() override { return polygons_.Count(); }
  ICioPolygons* GetPolygons(int index) override { return polygons_.Get(index); }
  int GetTriFansCount() override { return tri_fans_.Count(); }
  ICioTriFans* GetTriFans(int index) override { return tri_fans_.Get(index); }
  int GetTriStripsCount() override { return tri_strips_.Count(); }
  ICioTriStrips* GetTriStrips(int index) override { return tri_strips_.Get(index); }

  /// Null unless the geometry is a mesh.
  FCDGeometryMesh* GetMesh() const { return geometry_ ? geometry_->GetMesh() : nullptr; }
  /// The kit sources that the geometry has so far; unlike the getters it makes none.
  FCDGeometryPolygons::Sources GetKitSources() const;

 private:
  template <class Interface>
  using TSets = TArray<CioSmartPtr<Interface>>;

  bool Equals(ICioGeometry& other) override;

  void FindSourcesBySemantic();
  void FindSourcesById();
  // The bodies of the member templates are in geometry.cpp, so they can only be used there.
  template <class Source, class Interface, class... Semantic>
  Interface* RequireSource(CioSmartPtr<Interface>& slot, std::string_view suffix,
                           Semantic... semantic);

  void ReadPrimitiveSet(FCDGeometryPolygons& set);
  template <class Set, class Interface>
  void ReadSet(TSets<Interface>& sets, FCDGeometryPolygons& native);
  template <class Set, class Interface>
  CioResult AddSet(TSets<Interface>& sets, CioSmartPtr<Interface>& out);

  // A plain pointer that keeps nothing alive: the document must outlive this object, which goes
  // back to it whenever it looks for sources.
  ICioDocument* document_;
  // Only CreateNative uses it; SetName changes the kit's name and leaves this alone.
  std::string name_;
  FCDGeometry* geometry_ = nullptr;
  // An empty slot means not found so far, and the getter will search again.
  CioSmartPtr<ICioFloat3Source> positions_;
  CioSmartPtr<ICioFloat3Source> normals_;
  CioSmartPtr<ICioFloat2Source> uvs_;
  TSets<ICioLines> lines_;
  TSets<ICioLineStrips> line_strips_;
  TSets<ICioPolygons> polygons_;
  TSets<ICioTriFans> tri_fans_;
  TSets<ICioTriStrips> tri_strips_;
};
