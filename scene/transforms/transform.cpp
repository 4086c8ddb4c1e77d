/*
 * Gives each kind of kit transform an object with the matching typed interface. The objects keep
 * no copy of the values: getters and setters work straight on the kit transform, so changes show
 * on both sides at once. A shared base handles vectors and animation, a template joins it to the
 * typed interface, and a factory picks the class by the native type.
 */
#include "scene/transforms/transform.h"

#include <algorithm>

#include "core/batch.h"
#include "core/object.h"
#include "kit/entities/transform.h"
#include "scene/transforms/animated_parameter.h"

namespace {

class TTransform : public TUnknown<ICioTransform, ICioUnknown>, public TBatched {
 public:
  // Keeps a reference, so the kit transform must outlive this object.
  explicit TTransform(FCDTransform& native) : native_(native) {}

  ICioAnimatedParameter* GetAnimatedParameter() override {
    // Made on the first call and kept, so every caller shares one parameter and its curves.
    if (!animation_) animation_ = new TAnimatedParameter(native_.GetAnimated());
    return animation_;
  }

 protected:
  FCDTransform& Native() const { return native_; }

  void GetVector(float* x, float* y, float* z) const {
    const std::span<float> values = native_.GetValues();
    *x = values[0];
    *y = values[1];
    *z = values[2];
  }
  // Overwrites only the first three values. For a rotation of {0, 0, 1, 90}, SetAxis(1, 0, 0)
  // gives {1, 0, 0, 90}: the angle stays.
  void SetVector(const FMVector3& vector) {
    std::copy(vector.begin(), vector.end(), native_.GetValues().begin());
  }

 private:
  FCDTransform& native_;
  CioSmartPtr<ICioAnimatedParameter> animation_;
};

/// A typed interface brings a second ICioTransform, which this joins to that of TTransform.
template <class Interface, CioTransformType kType>
class TTypedTransform : public TTransform, public Interface {
 public:
  using TTransform::TTransform;

  // The base is asked first. The typed interface is tried only if that left `*out` null, so an
  // answer already given, with its reference, isn't overwritten.
  void QueryInterface(const char* name, void** out) override {
    TTransform::QueryInterface(name, out);
    if (out && !*out) *out = FindInterface<Interface>(this, name);
  }
  // Both bases declare the counting methods. Forwarding them to TTransform keeps a single count,
  // whichever interface the caller holds.
  void AddRef() override { TTransform::AddRef(); }
  void Release() override { TTransform::Release(); }
  int GetType() override { return kType; }
  ICioAnimatedParameter* GetAnimatedParameter() override {
    return TTransform::GetAnimatedParameter();
  }
};

class TTranslationTransform final
    : public TTypedTransform<ICioTranslationTransform, CioTransformTranslation> {
 public:
  using TTypedTransform::TTypedTransform;

  void GetTranslation(float* x, float* y, float* z) override { GetVector(x, y, z); }
  void SetTranslation(float x, float y, float z) override { SetVector({x, y, z}); }
};

class TRotationTransform final
    : public TTypedTransform<ICioRotationTransform, CioTransformRotation> {
 public:
  using TTypedTransform::TTypedTransform;

  void GetAxis(float* x, float* y, float* z) override { GetVector(x, y, z); }
  float GetAngle() override { return Angle(); }
  void SetAxis(float x, float y, float z) override { SetVector({x, y, z}); }
  void SetAngle(float degrees) override { Angle() = degrees; }

 private:
  // The fourth value, after the axis. It can be changed from a const method because it lives in
  // the kit transform, not in this object.
  float& Angle() const { return Native().GetValues()[3]; }
};

class TScaleTransform final : public TTypedTransform<ICioScaleTransform, CioTransformScale> {
 public:
  using TTypedTransform::TTypedTransform;

  void GetScale(float* x, float* y, float* z) override { GetVector(x, y, z); }
  void SetScale(float x, float y, float z) override { SetVector({x, y, z}); }
};

class TMatrixTransform final : public TTypedTransform<ICioMatrixTransform, CioTransformMatrix> {
 public:
  using TTypedTransform::TTypedTransform;

  // `matrix` must have room for all 16 elements and isn't checked for null, unlike in SetMatrix.
  // They are copied in the kit's own order, without transposing.
  void GetMatrix(float* matrix) override {
    const FMMatrix44 own = Native().ToMatrix();
    std::copy(own.begin(), own.end(), matrix);
  }
  void SetMatrix(const float* matrix) override {
    if (!matrix) return;
    FMMatrix44 own;
    std::copy_n(matrix, own.size(), own.begin());
    Native().SetMatrix(own);
  }
};

// Returns TTransform rather than ICioTransform because the typed classes contain ICioTransform
// twice, and a direct conversion would be ambiguous. Going through TTransform selects one of them.
TTransform* MakeTransform(FCDTransform& native) {
  switch (native.GetType()) {
    case FCDTransform::Type::kTranslation:
      return new TTranslationTransform(native);
    case FCDTransform::Type::kRotation:
      return new TRotationTransform(native);
    case FCDTransform::Type::kScale:
      return new TScaleTransform(native);
    case FCDTransform::Type::kMatrix:
      return new TMatrixTransform(native);
    default:
      return nullptr;
  }
}

}  // namespace

ICioTransform* CreateTransformWrapper(FCDTransform& native) { return MakeTransform(native); }
