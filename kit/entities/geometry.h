#pragma once

#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/entity.h"

class FCDGeometryPolygons;

enum class FUSemantic { kPosition, kNormal, kTexCoord, kUnknown };

namespace kit {

FUSemantic SemanticOfInput(const FCDENode& input);
std::string_view NameOfSemantic(FUSemantic semantic);

}  // namespace kit

/// A `<source>` of a mesh, as values of `stride` floats without gaps, however the file laid it out.
class FCDGeometrySource final : public FCDObjectWithId {
 public:
  explicit FCDGeometrySource(FCDENode& element);

  /// The first of the things it is used for.
  FUSemantic GetSemantic() const;
  bool HasSemantic(FUSemantic semantic) const;
  void AddSemantic(FUSemantic semantic);

  /// The number of its set among the texture coordinates of the mesh.
  std::size_t GetSet() const { return set_; }
  void SetSet(std::size_t set) { set_ = set; }

  /// At least 1.
  std::size_t GetStride() const { return stride_; }
  std::size_t GetValueCount() const { return GetData().size() / stride_; }
  /// Good until the source changes.
  std::span<const float> GetData() const;
  /// Goes up with every change, so that a copy of the data can tell whether it is stale.
  std::size_t GetRevision() const { return revision_; }

  /// `data` may be the source's own.
  void SetData(std::span<const float> data, std::size_t stride);
  /// Appends one value, cut to the stride or filled up with zeros.
  void AddValue(std::span<const float> components);

  void PrepareToSave() override;

 private:
  FCDENode& Edit();

  const FCDENode* array_ = nullptr;  // While the values are a whole array of the document.
  std::vector<float> copy_;          // Otherwise.
  FCDENode* edited_array_ = nullptr;
  std::size_t set_ = 0;
  std::size_t stride_ = 1;
  std::size_t revision_ = 0;
  unsigned semantics_ = 0;
};

class FCDGeometryMesh final : public FCDObject {
 public:
  explicit FCDGeometryMesh(FCDENode& element);

  const std::vector<FCDGeometrySource*>& GetSources() const { return sources_; }
  /// The first source that is used so, or null.
  FCDGeometrySource* FindSource(FUSemantic semantic) const;
  /// An empty source, of stride 2 for texture coordinates and 3 otherwise, with an id like `id`.
  /// One of positions becomes the mesh's vertices; a mesh that has positions answers those.
  FCDGeometrySource& AddSource(FUSemantic semantic, std::string_view id);

  const std::vector<FCDGeometryPolygons*>& GetPrimitiveSets() const { return sets_; }
  /// Use FCDGeometryPolygons::Create.
  void AddPrimitiveSet(FCDGeometryPolygons& set) { sets_.push_back(&set); }

  /// The source that an `<input>` of the mesh names, or null.
  FCDGeometrySource* ReadInput(const FCDENode& input);
  /// Whether `<vertices>` has an input for the source, which the positions' indices then serve.
  bool HasVertexInput(FUSemantic semantic, const FCDGeometrySource* source) const;
  /// Moves the normals and texture coordinates of `<vertices>` into the primitive sets, so that a
  /// set can index them apart from the positions.
  void SeparateVertexInputs();
  FCDENode& RequireVertices();

  void PrepareToSave() override;

 private:
  /// Lists the source unless it is listed already.
  FCDGeometrySource& RequireSource(FCDENode& element);
  std::string MakeId(std::string_view suffix) const;

  std::vector<FCDGeometrySource*> sources_;
  std::vector<FCDGeometryPolygons*> sets_;
  /// The listed sources of other meshes, which an input may name. The mesh lists each of its own
  /// as it reads it or adds it, so those need no set.
  std::set<const FCDGeometrySource*> listed_others_;
  std::set<std::pair<FUSemantic, const FCDGeometrySource*>> vertex_inputs_;
};

class FCDGeometry final : public FCDEntity {
 public:
  explicit FCDGeometry(FCDENode& element);

  /// Null for a geometry of another kind, such as a spline.
  FCDGeometryMesh* GetMesh() const { return mesh_; }

 private:
  FCDGeometryMesh* mesh_ = nullptr;
};
