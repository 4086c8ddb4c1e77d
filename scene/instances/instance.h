// What the six kinds of instance have in common. A `Kind` says how one of them differs:
//
//   Interface, Owner, Target   the public interfaces of the instance, its owner and its target
//   Native, Entity, kType      the kit's classes for the instance and the target, and its type
//   kGetTarget, kFindTarget    the interface's getter, and the document's finder, of a target
#pragma once

#include "core/batch.h"
#include "core/find_memo.h"
#include "core/keeper.h"
#include "core/object.h"
#include "kit/entities/instance.h"
#include "kit/entities/scene_node.h"
#include "scene/instances/material_bindings.h"

template <class Kind, class... OtherNames>
class TInstance : public TDom<typename Kind::Interface, ICioDom, OtherNames...>, public TBatched {
 public:
  using Interface = typename Kind::Interface;
  using Owner = typename Kind::Owner;
  using Target = typename Kind::Target;
  using Native = typename Kind::Native;

  explicit TInstance(Owner* owner) : owner_(owner) {}

  Owner* GetOwner() override { return owner_; }
  ICioDocument* GetDocument() override { return DocumentOf(owner_); }
  FUObject* GetNativeObject() override { return native_; }

  CioResult CreateNative() override {
    auto* node = NativeOf<FCDSceneNode>(owner_);
    if (!node) return CioErrFailed;
    native_ = static_cast<Native*>(node->AddInstance(Kind::kType));
    return CioOk;
  }

  CioResult ReadNative(FUObject* native) override {
    native_ = dynamic_cast<Native*>(native);
    if (!native_) return CioErrFailed;
    target_ = FindTargetOfNative();
    if (!target_) native_ = nullptr;
    return target_ ? CioOk : CioErrFailed;
  }

 protected:
  bool Equals(Interface& other) override {
    return AreEqual((this->*Kind::kGetTarget)(), (other.*Kind::kGetTarget)());
  }

  Target* FindTarget(const char* id) {
    ICioDocument* document = GetDocument();
    return document ? (document->*Kind::kFindTarget)(id) : nullptr;
  }

  Target* FindTargetOfNative() {
    ICioDocument* document = native_ ? GetDocument() : nullptr;
    if (!document) return nullptr;
    return TFindMemo::Find(*document, Kind::kFindTarget, native_->GetUrl(),
                           [this] { return native_->GetEntity(); });
  }

  /// Whether `target` is of another document, which this instance can't refer to.
  bool IsForeign(Target* target) { return ::IsForeign(target, GetDocument()); }

  /// Sets the target, which must be a real one when the kit's instance is to refer to it.
  CioResult Aim(Target* target) {
    if (target == target_) return CioOk;
    if (IsForeign(target)) return CioErrInvalidArg;
    if (native_) {
      auto* entity = NativeOf<typename Kind::Entity>(target);
      if (!entity) return CioErrInvalidArg;
      native_->SetEntity(entity);
    }
    target_ = Keep(*this, target);
    return CioOk;
  }

  Target* target_ = nullptr;
  /// Null for an instance that belongs to a rig.
  Native* native_ = nullptr;

 private:
  Owner* owner_;
};

/// An instance of something that is drawn, with the materials that it is drawn with.
template <class Kind, class... OtherNames>
class TDrawnInstance : public TInstance<Kind, OtherNames...> {
  using Base = TInstance<Kind, OtherNames...>;

 public:
  using Base::Base;

  CioResult BindMaterial(ICioMaterial* material, const char* symbol) override {
    return bindings_.Bind(this->GetDocument(), material, symbol, this->native_, GetMesh());
  }
  int GetMaterialCount() override { return bindings_.Count(); }
  ICioMaterial* FindMaterial(const char* symbol) override { return bindings_.Find(symbol); }
  ICioMaterial* GetMaterial(int index) override { return bindings_.GetMaterial(index); }
  const char* GetMaterialSymbol(int index) override { return bindings_.GetSymbol(index); }

  CioResult ReadNative(FUObject* native) override {
    const CioResult result = Base::ReadNative(native);
    if (result == CioOk) bindings_.ReadNative(*this->GetDocument(), *this->native_);
    return result;
  }

 protected:
  /// The geometry that the target shows, or null.
  virtual ICioGeometry* GetMesh() = 0;

  bool Equals(typename Kind::Interface& other) override {
    for (int i = 0; i < bindings_.Count(); ++i) {
      if (!AreEqual(bindings_.GetMaterial(i), other.GetMaterial(i))) return false;
    }
    return Base::Equals(other);
  }

  TMaterialBindings bindings_;
};
