#pragma once

#include <span>
#include <vector>

#include "kit/entity.h"

class FCDGeometryPolygons;

enum class FUSemantic { kPosition, kNormal, kTexCoord, kUnknown };

/// A `<source>` of a mesh, as values of `stride` floats without gaps, however the file laid it out.
class FCDGeometrySource final : public FCDObjectWithId {
 public:
  explicit FCDGeometrySource(FCDENode& element);

  /// The first of the things it is used for.
  FUSemantic GetSemantic() const;
  bool HasSemantic(FUSemantic semantic) const;
  void AddSemantic(FUSemantic semantic);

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
  const FCDENode* array_ = nullptr;  // While the file's array can be used as it stands.
  std::vector<float> copy_;          // Otherwise.
  std::vector<float>* edited_ = nullptr;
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
  /// Moves the normals and texture coordinates of `<vertices>` into the primitive sets, so that a
  /// set can index them apart from the positions.
  void SeparateVertexInputs();
  FCDENode& RequireVertices();

  void PrepareToSave() override;

 private:
  FCDGeometrySource& RequireSource(FCDENode& element);

  std::vector<FCDGeometrySource*> sources_;
  std::vector<FCDGeometryPolygons*> sets_;
};

class FCDGeometry final : public FCDEntity {
 public:
  explicit FCDGeometry(FCDENode& element);

  /// Null for a geometry of another kind, such as a spline.
  FCDGeometryMesh* GetMesh() const { return mesh_; }

 private:
  FCDGeometryMesh* mesh_ = nullptr;
};
