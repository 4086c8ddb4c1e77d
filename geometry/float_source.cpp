/*
 * Presents a kit source as values of a fixed width. CreateNative or ReadNative must supply the kit
 * source first; until then the count is 0 and changes are refused. Values of the right width are
 * handed out straight from the kit, and others through a reshaped copy that is rebuilt when the
 * source's revision changes.
 */
#include "geometry/float_source.h"

#include <span>

#include "core/text.h"

namespace {

/// Fills `value` with the source's value `index`, cut to fit or filled up with zeros.
void CopyValue(const FCDGeometrySource& source, std::size_t index, std::span<float> value) {
  const std::size_t stride = source.GetStride();
  const std::span<const float> stored = source.GetData().subspan(index * stride, stride);
  // A stored (u, v) read at width 3 gives (u, v, 0); four stored floats lose the last.
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = i < stride ? stored[i] : 0;
}

}  // namespace

template <class Interface, std::size_t kWidth>
TFloatSource<Interface, kWidth>::TFloatSource(const char* id, ICioDom* owner, FCDGeometryMesh* mesh,
                                              FUSemantic semantic)
    : owner_(owner), mesh_(mesh), id_(TextOrEmpty(id)), semantic_(semantic) {}

template <class Interface, std::size_t kWidth>
CioResult TFloatSource<Interface, kWidth>::CreateNative() {
  if (!mesh_) return CioErrFailed;
  // A second call keeps the source already there instead of adding another to the mesh.
  if (!source_) source_ = &mesh_->AddSource(semantic_, id_ + "-array");
  return CioOk;
}

template <class Interface, std::size_t kWidth>
CioResult TFloatSource<Interface, kWidth>::ReadNative(FUObject* native) {
  source_ = dynamic_cast<FCDGeometrySource*>(native);
  // The new source may have the same revision number as the old one, so the copy must be
  // forgotten.
  reshaped_revision_.reset();
  return source_ ? CioOk : CioErrFailed;
}

template <class Interface, std::size_t kWidth>
CioResult TFloatSource<Interface, kWidth>::SetValues(int count, const float* values) {
  if (!source_) return CioErrFailed;
  // Null values are fine for a count of 0, which empties the source.
  if (count < 0 || (count > 0 && !values)) return CioErrInvalidArg;
  source_->SetData({values, count * kWidth}, kWidth);
  return CioOk;
}

template <class Interface, std::size_t kWidth>
int TFloatSource<Interface, kWidth>::GetValueCount() {
  return source_ ? static_cast<int>(source_->GetValueCount()) : 0;
}

template <class Interface, std::size_t kWidth>
const float* TFloatSource<Interface, kWidth>::GetValues() {
  if (GetValueCount() == 0) return nullptr;
  // The pointer leads into the kit's data or the copy, so it shouldn't be kept across a change to
  // the source.
  return source_->GetStride() == kWidth ? source_->GetData().data() : Reshape();
}

template <class Interface, std::size_t kWidth>
int TFloatSource<Interface, kWidth>::Append(const std::array<float, kWidth>& value) {
  if (!source_) return -1;
  source_->AddValue(value);
  return GetValueCount() - 1;
}

template <class Interface, std::size_t kWidth>
void TFloatSource<Interface, kWidth>::Read(int index,
                                           const std::array<float*, kWidth>& components) {
  // An index out of range leaves the outputs as they were. This also covers a missing source,
  // whose count is 0.
  if (index < 0 || index >= GetValueCount()) return;
  std::array<float, kWidth> value;
  CopyValue(*source_, index, value);
  for (std::size_t i = 0; i < kWidth; ++i) *components[i] = value[i];
}

template <class Interface, std::size_t kWidth>
bool TFloatSource<Interface, kWidth>::Equals(Interface& other) {
  const std::size_t size = GetValueCount() * kWidth;
  // Equal counts come first, because `size` is used for both sides.
  return GetValueCount() == other.GetValueCount() &&
         AllNearlyEqual({GetValues(), size}, {other.GetValues(), size});
}

template <class Interface, std::size_t kWidth>
const float* TFloatSource<Interface, kWidth>::Reshape() {
  // Another object can change the same kit source, so the revision is what tells if the copy is
  // stale. An empty revision differs from any number and forces the first fill.
  if (reshaped_revision_ != source_->GetRevision()) {
    const std::size_t count = source_->GetValueCount();
    reshaped_.resize(count * kWidth);
    for (std::size_t i = 0; i < count; ++i)
      CopyValue(*source_, i, {&reshaped_[i * kWidth], kWidth});
    reshaped_revision_ = source_->GetRevision();
  }
  return reshaped_.data();
}

// The bodies are only in this file, so another width needs a line here and an extern one in the
// header.
template class TFloatSource<ICioFloat2Source, 2>;
template class TFloatSource<ICioFloat3Source, 3>;
