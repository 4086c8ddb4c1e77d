#pragma once

#include <array>
#include <map>
#include <span>
#include <vector>

#include "kit/entities/geometry.h"

/// One input's indices, corner by corner through all faces of a set. Good until the set changes.
class FCDIndexList {
 public:
  FCDIndexList() = default;
  FCDIndexList(const int* first, std::size_t stride) : first_(first), stride_(stride) {}

  /// -1 for a corner that has no such attribute. Not checked against the source.
  int operator[](std::size_t corner) const { return first_ ? first_[corner * stride_] : -1; }

 private:
  const int* first_ = nullptr;
  std::size_t stride_ = 0;
};

/// A primitive element of a mesh. `<triangles>`, `<polylist>` and `<polygons>` are all polygons,
/// and only polygons show their faces.
class FCDGeometryPolygons final : public FCDObject, public FCDExtensible {
 public:
  enum class Type { kLines, kLineStrips, kPolygons, kTriangleFans, kTriangleStrips };
  /// The sources of positions, normals and texture coordinates, in the order of FUSemantic. Any may
  /// be null.
  using Sources = std::array<const FCDGeometrySource*, 3>;

  /// Whether an element of a mesh is a primitive set.
  static bool IsPrimitive(const FCDENode& element);
  /// Adds an empty set with an input for each of the sources. An input is saved only when its
  /// source has values and a corner uses them.
  static FCDGeometryPolygons& Create(FCDGeometryMesh& mesh, Type type, const Sources& sources);

  /// Restores the -1 of corners that lack an attribute, once all sets of a mesh have been read.
  static void ReadAbsentCorners(const FCDGeometryMesh& mesh);

  FCDGeometryPolygons(FCDENode& element, FCDGeometryMesh& mesh);
  std::string_view GetKitClassName() const override { return "FCDGeometryPolygons"; }
  const FCDObject& GetCarrier() const override { return *this; }

  Type GetType() const { return type_; }
  /// Empty when there is none.
  const char* GetMaterialSymbol() const { return GetElement().GetAttribute("material"); }
  void SetMaterialSymbol(std::string_view symbol);

  /// The number of corners of each face, those of its holes included. Every index list has as many
  /// entries as these add up to.
  std::span<const int> GetFaceSizes() const { return face_sizes_; }
  /// The indices into `source`; all -1 when the set has no input of that semantic for it.
  FCDIndexList GetIndices(FUSemantic semantic, const FCDGeometrySource* source) const;
  /// Appends a face of three ints a corner, which index the three `sources`. Those that the set has
  /// no input for are dropped. A negative index means that the corner lacks the attribute.
  void AddFace(std::span<const int> corners, const Sources& sources);
  void ReserveFaces(std::size_t faces, std::size_t corners);

  /// The values that the first change to the mesh may copy: the set then takes over the inputs of
  /// the vertices, and gives every input indices of its own.
  std::size_t GetCostOfEditing(std::size_t vertex_input_count) const;
  /// Takes over an `<input>` that leaves the mesh's `<vertices>`.
  void AdoptVertexInput(const FCDENode& input);
  void PrepareToSave() override;

 private:
  struct Input {
    FCDENode* element;
    bool is_vertex;
    FUSemantic semantic;
    const FCDGeometrySource* source;  // Null for the vertices, and when it leads nowhere.
    std::size_t offset;
  };

  void ReadInput(FCDENode& element);
  const Input* FindInput(FUSemantic semantic, const FCDGeometrySource* source) const;
  void ReadFaces();
  void ReadPolygon(const FCDENode& element);
  int ReadRing(const FCDENode& ring);
  void ReadAbsentIndices(FCDENode& absent);
  std::span<const int> GetAllIndices() const;
  void BeginEditing();
  std::vector<const Input*> StoreInputs();
  void StoreAbsentIndices(std::span<const Input* const> saved);
  void StoreFaces(std::span<const Input* const> saved);
  void StoreFacesWithHoles(std::span<const Input* const> saved);
  void StoreCorners(FCDENode& list, std::size_t first, std::size_t count,
                    std::span<const Input* const> saved) const;
  std::size_t GetCornerCount() const { return indices_.size() / stride_; }

  FCDGeometryMesh& mesh_;
  std::size_t number_;  // Among the sets of the mesh.
  Type type_;
  std::vector<Input> inputs_;
  std::size_t adopted_count_ = 0;  // Inputs taken over from the vertices, behind the vertex input.
  std::size_t stride_ = 1;         // Indices per corner.
  std::vector<int> face_sizes_;
  std::map<std::size_t, std::vector<int>> hole_sizes_;  // By face.
  const FCDENode* index_element_ = nullptr;             // While one <p> has all the indices.
  std::vector<int> indices_;                            // Otherwise.
  std::vector<FCDENode*> absent_lists_;
  bool edited_ = false;
};
