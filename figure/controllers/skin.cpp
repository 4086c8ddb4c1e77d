/*
 * Puts a skin's targets, joints and vertex weights into the kit's skin controller and reads them
 * back, while welds and IK chains go to a TSkinObject found through the controller. CreateNative
 * or ReadNative has to succeed first: until then skin_ is null, and the calls that need it fail,
 * return null or zero, or leave their outputs alone. After a load, Resolve passes the skin to its
 * TSkinObject, which looks up the nodes that the file named.
 */
#include "figure/controllers/skin.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/keeper.h"
#include "figure/controllers/controller_object.h"
#include "figure/rig/poser_ik_chain.h"

namespace {

// Reads a whole matrix from a bare pointer, so the callers check it for null first.
FMMatrix44 ToKitMatrix(const float* values) {
  FMMatrix44 matrix;
  std::copy_n(values, matrix.size(), matrix.begin());
  return matrix;
}

/// Whether each of the pairs that the counts use up names one of the weights.
bool WeightIndicesFit(std::span<const int> counts, std::span<const int> pairs, int weight_count) {
  // Summed in 64 bits so that large counts cannot wrap, with a negative count taken as zero.
  std::uint64_t wanted = 0;
  for (const int count : counts) wanted += std::max(count, 0);
  // A pair is two ints, the weight's index second. With counts {2, 1} and 8 ints, wanted is 3 and
  // there are 4 pairs, so the ints at 1, 3 and 5 are checked and the last pair is ignored. With 5
  // ints only 2 pairs are whole, and used is 2.
  const std::uint64_t used = std::min<std::uint64_t>(wanted, pairs.size() / 2);
  for (std::size_t pair = 0; pair < used; ++pair) {
    const int index = pairs[2 * pair + 1];
    if (index < 0 || index >= weight_count) return false;
  }
  return true;
}

}  // namespace

// The checks come before any change, so a refused target leaves both the kit's skin and the held
// pointer as they were. Giving the target that is already held succeeds even without a kit skin.
template <class Target>
CioResult TSkin::SetTarget(Target*& held, Target* target) {
  if (target == held) return CioOk;
  if (IsForeign(target, GetDocument())) return CioErrInvalidArg;
  if (!skin_) return CioErrFailed;
  if (target) skin_->SetTarget(NativeOf<FCDEntity>(target));
  held = Keep(*this, target);
  return CioOk;
}

CioResult TSkin::SetTargetGeometry(ICioGeometry* geometry) {
  return SetTarget(target_geometry_, geometry);
}

CioResult TSkin::SetTargetMorph(ICioMorph* morph) { return SetTarget(target_morph_, morph); }

CioResult TSkin::SetBindShapeMatrix(const float* matrix) {
  if (!matrix) return CioErrInvalidArg;
  if (!skin_) return CioErrFailed;
  skin_->SetBindShapeMatrix(ToKitMatrix(matrix));
  return CioOk;
}

// Without a kit skin the caller's array keeps its contents. Equals passes zeroed arrays, so it
// compares defined numbers even then.
void TSkin::GetBindShapeMatrix(float* matrix) {
  if (skin_) std::ranges::copy(skin_->GetBindShapeMatrix(), matrix);
}

CioResult TSkin::AddJoint(const char* id, const float* matrix) {
  if (!id || !matrix) return CioErrInvalidArg;
  if (!skin_) return CioErrFailed;
  skin_->AddJoint(id, ToKitMatrix(matrix));
  return CioOk;
}

int TSkin::GetJointCount() { return skin_ ? static_cast<int>(skin_->GetJoints().size()) : 0; }

// Returns null and leaves the matrix alone for an index out of range. The text belongs to the
// kit's joint and is not a copy.
const char* TSkin::GetJoint(int index, float* matrix) {
  if (index < 0 || index >= GetJointCount()) return nullptr;
  const FCDSkinController::Joint& joint = skin_->GetJoints()[index];
  std::ranges::copy(joint.inverse_bind_matrix, matrix);
  return joint.id.c_str();
}

CioResult TSkin::SetVertexWeights(int vertex_count, const int* influence_counts, int pair_int_count,
                                  const int* pairs, int weight_count, const float* weights) {
  if (vertex_count < 1 || pair_int_count < 1 || weight_count < 1) return CioErrInvalidArg;
  if (!influence_counts || !pairs || !weights) return CioErrInvalidArg;
  if (!skin_) return CioErrFailed;
  const std::span<const int> count_list(influence_counts, vertex_count);
  const std::span<const int> pair_list(pairs, pair_int_count);
  if (!WeightIndicesFit(count_list, pair_list, weight_count)) return CioErrInvalidArg;
  skin_->AddInfluences(count_list, pair_list, {weights, weights + weight_count});
  return CioOk;
}

int TSkin::GetVertexCount() {
  if (!skin_) return 0;
  // Has to come before the count is read, and means that this getter can change the kit's skin.
  skin_->FollowTarget();
  return static_cast<int>(skin_->GetVertexCount());
}

int TSkin::GetInfluenceCount(int vertex) {
  // The vertices that following the target would add have no influences.
  if (!skin_ || vertex < 0 || static_cast<std::size_t>(vertex) >= skin_->GetVertexCount()) return 0;
  return static_cast<int>(skin_->GetInfluenceCount(vertex));
}

// GetInfluenceCount gives 0 for a bad vertex or a missing kit skin, so one range check covers
// those cases too. The outputs then keep their values.
void TSkin::GetInfluence(int vertex, int index, int* joint, float* weight) {
  if (index < 0 || index >= GetInfluenceCount(vertex)) return;
  const FCDSkinController::Influence influence = skin_->GetInfluence(vertex, index);
  *joint = influence.joint;
  *weight = influence.weight;
}

CioResult TSkin::AddWeld(ICioNode* weld, ICioNode* target) {
  TSkinObject* object = EnsureSkinObject();
  if (!object) return CioErrFailed;
  if (!weld || !target) return CioErrInvalidArg;
  object->AddWeld({{*this, weld}, {*this, target}});
  return CioOk;
}

int TSkin::GetWeldCount() {
  const TSkinObject* object = FindSkinObject();
  return object ? object->GetWelds().Count() : 0;
}

void TSkin::GetWeld(int index, CioSmartPtr<ICioNode>& weld, CioSmartPtr<ICioNode>& target) {
  if (index < 0 || index >= GetWeldCount()) return;
  // FindSkinObject cannot give null here, since an index below the count means that there is an
  // object with welds.
  const TSkinObject::Weld& pair = FindSkinObject()->GetWelds()[index];
  weld = pair.weld.Get();
  target = pair.target.Get();
}

CioResult TSkin::AddIKChain(CioSmartPtr<ICioPoserIKChain>& chain) {
  TSkinObject* object = EnsureSkinObject();
  if (!object) return CioErrFailed;
  chain = new TPoserIKChain(this);
  object->AddChain(chain);
  return CioOk;
}

int TSkin::GetIKChainCount() {
  const TSkinObject* object = FindSkinObject();
  return object ? object->GetChains().Count() : 0;
}

ICioPoserIKChain* TSkin::GetIKChain(int index) {
  const TSkinObject* object = FindSkinObject();
  return object ? object->GetChains().Get(index).Get() : nullptr;
}

CioResult TSkin::CreateNative() {
  if (!CreateController()) return CioErrFailed;
  skin_ = &controller_->CreateSkin();
  return CioOk;
}

CioResult TSkin::ReadNative(FUObject* native) {
  // The cast gives null both for a null object and for one of another kind.
  skin_ = dynamic_cast<FCDSkinController*>(native);
  if (!skin_) return CioErrFailed;
  controller_ = &skin_->GetController();
  if (FCDEntity* target = skin_->GetTarget(); target && document_) {
    // The kit has a single target for both kinds, so its id is tried as a morph's first, and a
    // geometry is looked up only if the document has no such morph.
    target_morph_ = document_->FindMorph(target->GetDaeId());
    if (!target_morph_) target_geometry_ = FindGeometry(target);
  }
  // Relies on controller_, which was set above.
  EnsureSkinObject();
  return CioOk;
}

CioResult TSkin::Resolve() {
  if (TSkinObject* object = FindSkinObject()) object->Resolve(*this);
  return CioOk;
}

bool TSkin::Equals(ICioSkin& other) {
  FMMatrix44 own{};
  FMMatrix44 others{};
  GetBindShapeMatrix(own.data());
  other.GetBindShapeMatrix(others.data());
  if (!SameText(GetId(), other.GetId()) || !MatricesNearlyEqual(own.data(), others.data()))
    return false;
  for (int i = 0; i < GetJointCount(); ++i) {
    // The two GetJoint calls also refill own and others, which the next line compares.
    if (!SameText(GetJoint(i, own.data()), other.GetJoint(i, others.data()))) return false;
    if (!MatricesNearlyEqual(own.data(), others.data())) return false;
  }
  return AreEqual(target_geometry_, other.GetTargetGeometry()) &&
         AreEqual(target_morph_, other.GetTargetMorph());
}

TSkinObject* TSkin::FindSkinObject() const {
  return TControllerObject::FindSkinObject(controller_);
}

TSkinObject* TSkin::EnsureSkinObject() {
  return controller_ ? &TControllerObject::RequireSkinObject(*controller_) : nullptr;
}
