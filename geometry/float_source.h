#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/object.h"
#include "kit/entities/geometry.h"

/// A kit source seen as values of `kWidth` floats, however wide its own are. It keeps no values
/// that the kit doesn't have, so any number of these can stand over one kit source.
template <class Interface, std::size_t kWidth>
class TFloatSource : public TDom<Interface, ICioDom>, public TBatched {
 public:
  /// `mesh` and `semantic` say where CreateNative adds the kit source. Any pointer may be null.
  TFloatSource(const char* id, ICioDom* owner, FCDGeometryMesh* mesh, FUSemantic semantic);

  FUObject* GetNativeObject() override { return source_; }
  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  ICioDocument* GetDocument() override { return DocumentOf(owner_); }

  const char* GetId() override { return id_.c_str(); }
  int GetValueType() override { return CioSourceFloat; }
  int GetStride() override { return kWidth; }

  CioResult SetValues(int count, const float* values) override;
  int GetValueCount() override;
  const float* GetValues() override;

 protected:
  int Append(const std::array<float, kWidth>& value);
  void Read(int index, const std::array<float*, kWidth>& components);

 private:
  bool Equals(Interface& other) override;
  const float* Reshape();

  ICioDom* owner_;
  FCDGeometryMesh* mesh_;
  std::string id_;
  FUSemantic semantic_;
  FCDGeometrySource* source_ = nullptr;
  std::vector<float>
      reshaped_;  // What GetValues answers while the kit's values have another width.
  std::optional<std::size_t> reshaped_revision_;
};

extern template class TFloatSource<ICioFloat2Source, 2>;
extern template class TFloatSource<ICioFloat3Source, 3>;

class TFloat2Source final : public TFloatSource<ICioFloat2Source, 2> {
 public:
  TFloat2Source(const char* id, ICioDom* owner, FCDGeometryMesh* mesh)
      : TFloatSource(id, owner, mesh, FUSemantic::kTexCoord) {}

  int AddValue(float u, float v) override { return Append({u, v}); }
  void GetValue(int index, float* u, float* v) override { Read(index, {u, v}); }
};

class TFloat3Source final : public TFloatSource<ICioFloat3Source, 3> {
 public:
  using TFloatSource::TFloatSource;

  int AddValue(float x, float y, float z) override { return Append({x, y, z}); }
  void GetValue(int index, float* x, float* y, float* z) override { Read(index, {x, y, z}); }
};
