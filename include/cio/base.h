// The object model: result codes, reference counting and the interfaces that all others extend.
//
// These rules hold for every operation, unless its own comment says otherwise:
//
// - A factory answers an object that nobody holds yet. Put it in a CioSmartPtr, or call AddRef.
// - A getter lends its answer. An object stays valid while its owner holds it, a text or an array
//   until its owner changes it. Take a reference to keep an object longer; copy a text.
// - A CioSmartPtr<T>& argument is filled with a reference of the caller's own.
// - Texts end with a zero byte, are UTF-8, and are copied by the operation that takes them.
// - Pointers through which a getter writes its answer must not be null.
// - A matrix is 16 floats, column by column, with the translation in elements 12, 13 and 14.
// - An object may be used while its document lives. It may be released at any time, also later.
// - The library takes no locks and its documents share state: call it from one thread at a time.
#pragma once

#include <cstdint>
#include <utility>

#if !defined(_WIN32)
#define CIO_API __attribute__((visibility("default")))
#elif defined(CIO_BUILDING)
#define CIO_API  // The linker exports by a list, since MinGW's dllexport spills over other classes.
#else
#define CIO_API __declspec(dllimport)
#endif

/// Opens an exported interface. Objects end by Release, so the destructor is neither public nor
/// virtual.
#define CIO_INTERFACE(Name) \
 protected:                 \
  ~Name() = default;        \
                            \
 public:                    \
  Name();                   \
  Name(const Name&);        \
  Name& operator=(const Name&);

// clang-format off
/// Applies X to the name of every interface whose class the library exports.
#define CIO_EXPORTED_INTERFACES(X)                                                              \
  X(ICioUnknown) X(ICioDom) X(ICioExtra) X(ICioDocument) X(ICioAsset)                           \
  X(ICioSource) X(ICioIntSource) X(ICioFloat2Source) X(ICioFloat3Source) X(ICioGeometry)        \
  X(ICioLines) X(ICioLineStrips) X(ICioPolygons) X(ICioTriFans) X(ICioTriStrips)                \
  X(ICioFacetGroupList) X(ICioFacetGroup)                                                       \
  X(ICioPolygon) X(ICioGeometryAccumulator) X(ICioGeometrySplitter)                             \
  X(ICioScene) X(ICioNode) X(ICioMaterial) X(ICioImage) X(ICioCamera) X(ICioLight)              \
  X(ICioTransform) X(ICioTranslationTransform) X(ICioRotationTransform) X(ICioScaleTransform)   \
  X(ICioMatrixTransform) X(ICioAnimatedParameter) X(ICioAnimationCurve)                         \
  X(ICioGeometryInstance) X(ICioMorphInstance) X(ICioSkinInstance) X(ICioLightInstance)         \
  X(ICioCameraInstance) X(ICioNodeInstance)                                                     \
  X(ICioPropertyHolder) X(ICioProperty) X(ICioPropertyLink) X(ICioCustomSettings)               \
  X(ICioPoserRig) X(ICioPoserJoint) X(ICioPoserIKChain) X(ICioSkin) X(ICioMorph)                \
  X(ICioBoneAccumulator) X(ICioFigureAccumulator) X(ICioWeightAccumulator) X(ICioMorphTarget)
// clang-format on

#define CIO_DECLARE(Name) class CIO_API Name;
CIO_EXPORTED_INTERFACES(CIO_DECLARE)
#undef CIO_DECLARE
class ICioMorphAccumulator;

// Classes of the document kit beneath the library. A host can only hand them back.
class FUObject;
class FCDENode;
class FCDGeometryMesh;
class FCDGeometrySource;

/// The outcome of an operation: an unsigned 32-bit integer with one of the seven values below.
#if defined(_WIN32)
using CioResult = unsigned long;
#else
using CioResult = std::uint32_t;
#endif

inline constexpr CioResult CioOk = 0;
/// An argument is null, of the wrong kind or out of its range, or a name is taken.
inline constexpr CioResult CioErrInvalidArg = 0x100;
/// The object is not in the state that the call needs.
inline constexpr CioResult CioErrState = 0x101;
/// An index is out of range.
inline constexpr CioResult CioErrRange = 0x110;
/// The document kit did not create the object.
inline constexpr CioResult CioErrKitRefused = 0x120;
/// A file could not be read or written, or the object stands for nothing in the document.
inline constexpr CioResult CioErrFailed = 0x200;
/// The document has not been started with New.
inline constexpr CioResult CioErrNoDocument = 0x201;

/// The root of every interface. All interfaces of one object share one reference count.
class CIO_API ICioUnknown {
  CIO_INTERFACE(ICioUnknown)

  /// Stores in `*out` the object's interface called `name`, such as "ICioNode", or null when the
  /// object doesn't answer that name or `name` is null. Case counts. No reference is added.
  virtual void QueryInterface(const char* name, void** out) = 0;
  /// Takes a reference.
  virtual void AddRef() = 0;
  /// Drops a reference, and destroys the object when none is left.
  virtual void Release() = 0;
};

/// An object that belongs to a document.
class CIO_API ICioDom : public virtual ICioUnknown {
  CIO_INTERFACE(ICioDom)

  /// Compares deeply; each interface says what counts. False for null and for another kind.
  virtual bool IsEqual(ICioDom* other) = 0;
  /// The kit entity that the object stands for, or null when it has none.
  virtual FUObject* GetNativeObject() = 0;
  /// Makes the kit entity of a new object; CioErrFailed when its owner has no place for one. The
  /// operations that create objects call this themselves.
  virtual CioResult CreateNative() = 0;
  /// Builds the object over a kit entity; CioErrFailed for null or an entity of another kind. Load
  /// calls this itself.
  virtual CioResult ReadNative(FUObject* native) = 0;
  /// Turns the references that were read from a file into objects. Load calls this itself.
  virtual CioResult Resolve();
  /// The document that the object belongs to, or null when it has no owner.
  virtual ICioDocument* GetDocument() = 0;
};

/// An object that COLLADA has no element for, and that travels inside an `<extra>`. Save and Load
/// call these operations themselves.
class CIO_API ICioExtra : public virtual ICioDom {
  CIO_INTERFACE(ICioExtra)

  /// Appends the object's element to `parent`. CioErrInvalidArg for null.
  virtual CioResult WriteExtra(FCDENode* parent) = 0;
  /// Reads the object from its element. Answers an error for null, and changes nothing then.
  virtual CioResult ReadExtra(FCDENode* element) = 0;
};

/// Holds one reference to an object, or nothing.
template <class T>
class CioSmartPtr {
 public:
  CioSmartPtr() = default;
  CioSmartPtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  CioSmartPtr(const CioSmartPtr& other) : CioSmartPtr(other.object_) {}
  CioSmartPtr(CioSmartPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~CioSmartPtr() {
    if (object_) object_->Release();
  }

  /// The new reference is taken before the old one is dropped, so `p = p->GetChild(0)` is safe.
  CioSmartPtr& operator=(CioSmartPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  /// The object, without a reference.
  T* Get() const { return object_; }
  operator T*() const { return object_; }
  T* operator->() const { return object_; }

 private:
  T* object_ = nullptr;
};
