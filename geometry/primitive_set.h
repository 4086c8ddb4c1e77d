/*
 * Ties a host interface to one kind of kit primitive set within a geometry. CreateNative makes a
 * new set in the owner's mesh and ReadNative takes over a loaded one; both go through the virtual
 * Bind, where a derived class can set up more. Until then `set_` is null, and the material calls
 * answer an error or null.
 */
#pragma once

#include "core/batch.h"
#include "core/object.h"
#include "core/text.h"
#include "geometry/geometry.h"
#include "kit/entities/primitive_set.h"

/// What the five kinds of primitive set have in common, which for four of them is everything.
template <class Interface, FCDGeometryPolygons::Type kType>
class TPrimitiveSet : public TDom<Interface, ICioDom>, public TBatched {
 public:
  explicit TPrimitiveSet(TGeometry& owner) : owner_(owner) {}

  FUObject* GetNativeObject() override { return set_; }
  ICioDocument* GetDocument() override { return owner_.GetDocument(); }

  CioResult CreateNative() override {
    FCDGeometryMesh* mesh = owner_.GetMesh();
    if (!mesh) return CioErrFailed;
    // A repeated call keeps the set that is there and still succeeds.
    if (!set_) Bind(FCDGeometryPolygons::Create(*mesh, kType, owner_.GetKitSources()));
    return CioOk;
  }

  CioResult ReadNative(FUObject* native) override {
    // Cleared first, so a failed read leaves no kit entity instead of the old one.
    set_ = nullptr;
    auto* set = dynamic_cast<FCDGeometryPolygons*>(native);
    // The kinds share one kit class, so the cast alone can't tell lines from polygons. A null
    // `native` casts to null and fails here too.
    if (!set || set->GetType() != kType) return CioErrFailed;
    Bind(*set);
    return CioOk;
  }

  CioResult SetMaterialSymbol(const char* symbol) override {
    if (!set_) return CioErrFailed;
    if (!symbol) return CioErrInvalidArg;
    set_->SetMaterialSymbol(symbol);
    return CioOk;
  }

  const char* GetMaterialSymbol() override { return set_ ? set_->GetMaterialSymbol() : nullptr; }
  ICioGeometry* GetGeometry() override { return &owner_; }

 protected:
  /// Makes `set` the kit entity, whether it is new or loaded.
  virtual void Bind(FCDGeometryPolygons& set) { set_ = &set; }
  bool Equals(Interface& other) override {
    return SameText(GetMaterialSymbol(), other.GetMaterialSymbol());
  }

  // A plain reference that adds no count, so the geometry must outlive every use of it here.
  TGeometry& owner_;
  FCDGeometryPolygons* set_ = nullptr;
};

using TLines = TPrimitiveSet<ICioLines, FCDGeometryPolygons::Type::kLines>;
using TLineStrips = TPrimitiveSet<ICioLineStrips, FCDGeometryPolygons::Type::kLineStrips>;
using TTriFans = TPrimitiveSet<ICioTriFans, FCDGeometryPolygons::Type::kTriangleFans>;
using TTriStrips = TPrimitiveSet<ICioTriStrips, FCDGeometryPolygons::Type::kTriangleStrips>;
