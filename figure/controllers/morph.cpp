/*
 * Puts a morph's interface over two stores: the kit's morph for ordinary targets, and the
 * controller's extra object for sparse ones. Either CreateNative or ReadNative must succeed before
 * targets can be added; until then getters give defaults and most setters fail. Ordinary targets
 * are changed directly in the kit, while sparse ones are looked up through the controller at each
 * call, so several wrappers of one controller share them.
 */
#include "figure/controllers/morph.h"

#include "core/keeper.h"
#include "figure/controllers/controller_object.h"
#include "geometry/int_source.h"
#include "kit/entities/geometry.h"
#include "scene/transforms/animated_parameter.h"

using Method = FCDMorphController::Method;

CioResult TMorph::SetMethod(int method) {
  // Without a kit morph GetMethod answers normalized, so asking for that succeeds even then, while
  // any other value fails.
  if (method == GetMethod()) return CioOk;
  if (!morph_) return CioErrFailed;
  if (method != CioMorphNormalized && method != CioMorphRelative) return CioErrInvalidArg;
  morph_->SetMethod(method == CioMorphRelative ? Method::kRelative : Method::kNormalized);
  return CioOk;
}

int TMorph::GetMethod() {
  return morph_ && morph_->GetMethod() == Method::kRelative ? CioMorphRelative : CioMorphNormalized;
}

CioResult TMorph::SetBaseGeometry(ICioGeometry* geometry) {
  if (!morph_) return CioErrFailed;
  auto* native = NativeOf<FCDGeometry>(geometry);
  // Null is allowed and clears only base_; the kit keeps the base it had.
  if (geometry && (!native || !IsOfDocument(geometry, GetDocument()))) return CioErrInvalidArg;
  // A morph that names no base can't be read. The getter answers null also for a base that is a
  // controller, which must not be lost to that.
  if (native) morph_->SetBaseGeometry(native);
  base_ = Keep(*this, geometry);
  return CioOk;
}

CioResult TMorph::AddTarget(ICioGeometry* geometry, float weight) {
  if (!IsOfDocument(geometry, GetDocument())) return CioErrInvalidArg;
  if (!morph_) return CioErrFailed;
  // Only the kit's list grows, not targets_, so the new target has a weight to set but isn't in
  // GetTargetCount.
  morph_->AddMorphTarget(NativeOf<FCDGeometry>(geometry), weight);
  return CioOk;
}

CioResult TMorph::SetTargetWeight(int index, float weight) {
  if (!HasKitTarget(index)) return CioErrRange;
  morph_->SetWeight(index, weight);
  return CioOk;
}

float TMorph::GetTargetWeight(int index) {
  return HasKitTarget(index) ? morph_->GetWeight(index) : 0;
}

bool TMorph::GetTargetWeightAnimatedParameter(int index,
                                              CioSmartPtr<ICioAnimatedParameter>& parameter) {
  if (!HasKitTarget(index)) return false;
  // Asking changes nothing: the weight moves into a list of the morph's own, where it must, only
  // once it is given a curve.
  parameter = new TAnimatedParameter(
      1, [morph = morph_, weight = static_cast<std::size_t>(index)](int, bool make) {
        return make ? &morph->GetAnimatedWeight(weight).RequireCurve(0)
                    : morph->FindWeightCurve(weight);
      });
  return true;
}

CioResult TMorph::AddSparseTarget(ICioGeometry* geometry, const char* indices_id,
                                  CioSmartPtr<ICioIntSource>& indices, float weight,
                                  int vertex_count) {
  if (!IsOfDocument(geometry, GetDocument())) return CioErrInvalidArg;
  if (!morph_) return CioErrFailed;
  // The caller and the TMorphObject get the same source, so values that the caller fills in
  // afterwards are the ones saved. When a check above fails, `indices` is left as it was.
  indices = new TIntSource(indices_id, this);
  EnsureMorphObject().AddTarget(Keep(*this, geometry), indices, weight, vertex_count);
  return CioOk;
}

CioResult TMorph::SetSparseTargetWeight(int index, float weight) {
  TMorphObject* object = FindMorphObject();
  // A morph without sparse data has no valid index, so that too is a range error.
  return object && object->SetWeight(index, weight) ? CioOk : CioErrRange;
}

int TMorph::GetSparseTargetCount() {
  const TMorphObject* object = FindMorphObject();
  return object ? object->GetTargetCount() : 0;
}

ICioGeometry* TMorph::GetSparseTarget(int index) {
  const TMorphObject* object = FindMorphObject();
  return object ? object->GetTarget(index) : nullptr;
}

ICioIntSource* TMorph::GetSparseTargetIndices(int index) {
  const TMorphObject* object = FindMorphObject();
  return object ? object->GetIndices(index) : nullptr;
}

float TMorph::GetSparseTargetWeight(int index) {
  const TMorphObject* object = FindMorphObject();
  return object ? object->GetWeight(index) : 0;
}

int TMorph::GetSparseTargetVertexCount(int index) {
  const TMorphObject* object = FindMorphObject();
  return object ? object->GetVertexCount(index) : TMorphObject::kNoVertexCount;
}

CioResult TMorph::CreateNative() {
  // Must come before CreateController, which takes the controller's id from name_.
  if (document_) name_ = document_->MakeUniqueId(name_.c_str());
  if (!CreateController()) return CioErrFailed;
  morph_ = &controller_->CreateMorph();
  return CioOk;
}

CioResult TMorph::ReadNative(FUObject* native) {
  morph_ = dynamic_cast<FCDMorphController*>(native);
  if (!morph_) return CioErrFailed;
  // Needed before EnsureMorphObject below, which dereferences the controller and takes the morph's
  // id from it.
  controller_ = &morph_->GetController();
  base_ = FindGeometry(morph_->GetTarget());
  for (std::size_t i = 0; i < morph_->GetMorphTargetCount(); ++i) {
    if (ICioGeometry* target = FindGeometry(morph_->GetMorphTarget(i))) targets_.Push(target);
  }
  TMorphObject& object = EnsureMorphObject();
  // Sparse targets are read as ids only, and become geometries here, so the document must already
  // have its geometries. A further wrapper of the same controller finds this done and looks
  // nothing up.
  if (document_) object.Resolve(*document_);
  return CioOk;
}

// Weights are compared with SameNumber and geometries by content through AreEqual; sparse targets
// take no part.
bool TMorph::Equals(ICioMorph& other) {
  if (!SameText(GetId(), other.GetId()) || GetMethod() != other.GetMethod()) return false;
  for (int i = 0; i < targets_.Count(); ++i) {
    if (!SameNumber(GetTargetWeight(i), other.GetTargetWeight(i))) return false;
    if (!AreEqual(targets_[i], other.GetTarget(i))) return false;
  }
  return AreEqual(base_, other.GetBaseGeometry());
}

// Asks the kit's list rather than targets_, so that added targets are covered: after one AddTarget
// on a new morph, index 0 passes although GetTargetCount is 0.
bool TMorph::HasKitTarget(int index) const {
  return morph_ && index >= 0 && static_cast<std::size_t>(index) < morph_->GetMorphTargetCount();
}

TMorphObject* TMorph::FindMorphObject() const {
  return TControllerObject::FindMorphObject(controller_);
}

// Callers check morph_ first, which is only set along with controller_. The id is passed on every
// time because a new object has none, and the ids of the saved sources are built from it.
TMorphObject& TMorph::EnsureMorphObject() {
  TMorphObject& object = TControllerObject::RequireMorphObject(*controller_);
  object.SetMorphId(GetId());
  return object;
}
