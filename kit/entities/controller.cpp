/*
 * Reads the skin or morph of a controller element, lets a host change it and writes the changes
 * back into the elements. A skin's influences stay in the element lists and are found through
 * first_influence_, while additions wait in memory until a read, a save or their own bulk makes
 * StoreInfluences merge them. A morph reads its weights in place through an accessor until an edit
 * moves them to an array of its own, edited_weights_, which then takes precedence. Joints and
 * morph target ids are held in memory, and PrepareToSave writes them out if they need it. Both
 * kinds find their target afresh through the "source" attribute on each request.
 */
#include "kit/entities/controller.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "kit/document.h"
#include "kit/entities/geometry.h"
#include "kit/entities/scene_node.h"
#include "kit/entities/values.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace {

constexpr std::string_view kJoint = "JOINT";
constexpr std::string_view kInverseBindMatrix = "INV_BIND_MATRIX";
constexpr std::string_view kWeight = "WEIGHT";
constexpr std::string_view kMorphTarget = "MORPH_TARGET";
constexpr std::string_view kMorphWeight = "MORPH_WEIGHT";

}  // namespace

// A skin is looked for first, so an element that has both children is read as a skin. With
// neither, both pointers stay null and GetBaseGeometry returns null.
FCDController::FCDController(FCDENode& element) : FCDEntity(element) {
  if (FCDENode* skin = element.FindChild(kit::kSkin)) {
    skin_ = &GetDocument().Make<FCDSkinController>(*skin);
  } else if (FCDENode* morph = element.FindChild(kit::kMorph)) {
    morph_ = &GetDocument().Make<FCDMorphController>(*morph);
  }
}

// The controller's id has to be set beforehand because MakeValid builds the ids of the new sources
// from it: "arm" leads to requests for "arm-joints", "arm-bind-poses" and "arm-weights".
FCDSkinController& FCDController::CreateSkin() {
  skin_ = &GetDocument().Make<FCDSkinController>(GetElement().AddChild(kit::kSkin));
  skin_->MakeValid();
  return *skin_;
}

FCDMorphController& FCDController::CreateMorph() {
  morph_ = &GetDocument().Make<FCDMorphController>(GetElement().AddChild(kit::kMorph));
  morph_->MakeValid();
  return *morph_;
}

// Follows the targets from controller to controller, so a skin on a morph on a geometry takes two
// rounds. The set of visited controllers ends the walk with null when controllers name each other
// in a circle.
FCDGeometry* FCDController::GetBaseGeometry() const {
  std::unordered_set<const FCDController*> seen;
  for (const FCDController* at = this; at && seen.insert(at).second;) {
    const auto* part = at->skin_ ? static_cast<FCDControllerPart*>(at->skin_) : at->morph_;
    FCDEntity* target = part ? part->GetTarget() : nullptr;
    if (auto* geometry = dynamic_cast<FCDGeometry*>(target)) return geometry;
    at = dynamic_cast<FCDController*>(target);
  }
  return nullptr;
}

// Relies on the part's element being a direct child of the controller's element, with the
// controller as that parent's entity. The cast does not check this.
FCDController& FCDControllerPart::GetController() const {
  return *static_cast<FCDController*>(GetElement().GetParent()->GetEntity());
}

FCDEntity* FCDControllerPart::GetTarget() const {
  return EntityOf<FCDEntity>(GetDocument().GetIds().Resolve(GetElement().GetAttribute("source")));
}

// A target from another document is treated like null, because GetTarget looks the reference up
// among this document's ids. The attribute is then emptied rather than left naming the former
// target.
void FCDControllerPart::Aim(FCDEntity* target) {
  const bool is_here = target && &target->GetDocument() == &GetDocument();
  unaimed_ = !is_here;
  GetElement().SetAttribute("source", is_here ? kit::ReferenceTo(target->GetElement()) : "");
}

// Reuses a source only if it is a child of this part's own element. A source that lies elsewhere
// may serve another controller, so a new one is made here and put into the group's input, and
// later writes leave the other alone.
FCDENode& FCDControllerPart::RequireSource(FCDENode& group, std::string_view semantic,
                                           std::string_view suffix) {
  FCDENode* source = kit::FindInputSource(&group, semantic);
  if (source && source->Is(kit::kSource) && source->GetParent() == &GetElement()) return *source;
  source = &kit::AddInOrder(GetElement(), kit::kSource);
  GetDocument().GetIds().Assign(*source, std::string(GetController().GetDaeId()).append(suffix));
  kit::RequireInput(group, semantic, *source);
  return *source;
}

FCDSkinController::FCDSkinController(FCDENode& element) : FCDControllerPart(element) {
  ReadJoints();
  ReadInfluences();
}

// The empty AddInfluences call is needed: StoreInfluences returns at once when no addition waits,
// and would then make neither the weights source nor the empty count and pair lists.
void FCDSkinController::MakeValid() {
  Aim(nullptr);
  StoreJoints();
  AddInfluences({}, {}, {});
  StoreInfluences();
}

void FCDSkinController::ReadJoints() {
  const FCDENode* group = GetElement().FindChild(kit::kJoints);
  const FUAccessor names(kit::FindInputSource(group, kJoint));
  const auto matrices = FUAccessor::OfWholeStride(kit::FindInputSource(group, kInverseBindMatrix));
  joints_by_id_ = names.GetArray() && names.GetArray()->Is(kit::kIdrefArray);
  // Charges the document for the memory of the joints before they are made, counted in floats: a
  // Joint of 96 bytes would cost 24 for each name.
  GetDocument().Spend(names.GetCount() * sizeof(Joint) / sizeof(float));
  for (const std::string_view name : names.CopyWords()) {
    // A joint keeps the identity when the file has no matrix for it or the matrices are narrower
    // than 16 values. With three names and two matrices, the third joint gets the identity. Here
    // joints_.size() is the index of the joint being read.
    FMMatrix44 rows = kit::kIdentity;
    if (joints_.size() < matrices.GetCount() && matrices.GetWidth() >= rows.size()) {
      for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = matrices.Get(joints_.size(), i);
    }
    joints_.push_back({std::string(name), kit::Transposed(rows)});
  }
}

// Runs on construction and again after each merge in StoreInfluences, so it has to replace what an
// earlier run found. A skin without the element keeps the single 0 in first_influence_, which
// means no vertices.
void FCDSkinController::ReadInfluences() {
  const FCDENode* group = GetElement().FindChild(kit::kVertexWeights);
  if (!group) return;
  for (const FCDENode& input : group->Children(kit::kInput)) {
    const std::size_t offset = kit::ParseSize(input.GetAttribute("offset"), 0);
    if (input.HasAttribute("semantic", kJoint)) joint_offset_ = offset;
    if (input.HasAttribute("semantic", kWeight)) weight_offset_ = offset;
  }
  // An influence also holds the offsets that a missing input leaves at their defaults.
  stride_ = std::max({kit::IndicesPerCorner(*group), joint_offset_ + 1, weight_offset_ + 1});
  weights_ = FUAccessor(kit::FindInputSource(group, kWeight));
  pairs_ = group->FindChild(kit::kV);

  const FCDENode* counts = group->FindChild(kit::kVcount);
  if (!counts) return;
  const std::size_t total = pairs_ ? pairs_->GetInts().size() / stride_ : 0;
  first_influence_.assign(1, 0);
  first_influence_.reserve(counts->GetInts().size() + 1);
  for (const int count : counts->GetInts()) {
    // Starts are running sums, with negative counts taken as 0 and ends held to the whole
    // influences present. Counts 2, -1, 3 with four influences give 0, 2, 2, 4, so the last vertex
    // gets two. This keeps GetPair inside the list when the counts promise too much.
    const std::size_t end = std::size_t{first_influence_.back()} + std::max(count, 0);
    first_influence_.push_back(static_cast<std::uint32_t>(std::min(end, total)));
  }
}

// Aiming comes first because FollowTarget finds the mesh through the attribute that Aim writes.
// Following is switched on again even if influences were added before.
void FCDSkinController::SetTarget(FCDEntity* target) {
  Aim(target);
  follows_target_ = true;
  FollowTarget();
}

// Changes the vertex count by appending an addition of zero counts. Going from 8 vertices to 12
// adds four without influences; going from 12 to 8 drops the influences of the last four. It calls
// Append because AddInfluences would end the following. Without a mesh the count stays as it is,
// but a mesh without positions makes it 0.
void FCDSkinController::FollowTarget() {
  if (!follows_target_) return;
  const FCDGeometry* geometry = GetController().GetBaseGeometry();
  if (!geometry || !geometry->GetMesh()) return;
  const FCDGeometrySource* positions = geometry->GetMesh()->FindSource(FUSemantic::kPosition);
  const std::size_t count = positions ? positions->GetValueCount() : 0;
  if (count != GetVertexCount()) Append(std::vector<int>(count), {}, {});
}

// The element holds the matrix in the transposed order, so reading and writing both transpose. The
// identity is the fallback for values that are not there.
FMMatrix44 FCDSkinController::GetBindShapeMatrix() const {
  return kit::Transposed(
      kit::ReadValues(GetElement().FindChild(kit::kBindShapeMatrix), kit::kIdentity));
}

void FCDSkinController::SetBindShapeMatrix(const FMMatrix44& matrix) {
  kit::RequireChild(GetElement(), kit::kBindShapeMatrix).SetFloats(kit::Transposed(matrix));
}

// Only marks the joints as changed. Their names are settled in StoreJoints, so a node made between
// this call and the save still counts in GetSavedName.
void FCDSkinController::AddJoint(std::string_view id, const FMMatrix44& inverse_bind_matrix) {
  joints_.push_back({std::string(id), inverse_bind_matrix});
  joints_changed_ = true;
}

std::string FCDSkinController::GetSavedName(const Joint& joint) const {
  FCDocument& document = GetDocument();
  const bool names_a_node = document.GetNodeSids().Find(joint.id) ||
                            EntityOf<FCDSceneNode>(document.GetIds().Find(joint.id));
  return names_a_node ? joint.id : kit::CleanSid(joint.id);
}

// Merges the waiting additions first, so alternating reads with additions costs a merge of the
// whole lists each time. Adding everything before reading avoids that.
std::size_t FCDSkinController::GetInfluenceCount(std::size_t vertex) {
  StoreInfluences();
  return first_influence_[vertex + 1] - first_influence_[vertex];
}

// Works on the stored lists only, so callers that may have additions waiting must run
// StoreInfluences first. With a first influence of 2, index 1 and a stride of 3, the pair starts
// at int 9. The pointer must not be kept across a merge, which replaces the ints.
const int* FCDSkinController::GetPair(std::size_t vertex, std::size_t index) const {
  return &pairs_->GetInts()[(first_influence_[vertex] + index) * stride_];
}

FCDSkinController::Influence FCDSkinController::GetInfluence(std::size_t vertex,
                                                             std::size_t index) {
  StoreInfluences();
  const int* pair = GetPair(vertex, index);
  return {pair[joint_offset_], weights_.Get(pair[weight_offset_])};
}

// From here on the given counts decide the number of vertices, and changes to the target's mesh no
// longer do.
void FCDSkinController::AddInfluences(std::span<const int> counts, std::span<const int> pairs,
                                      std::span<const float> weights) {
  follows_target_ = false;
  Append(counts, pairs, weights);
}

void FCDSkinController::Append(std::span<const int> counts, std::span<const int> pairs,
                               std::span<const float> weights) {
  // The caller's weight indices start at 0 for each call and are shifted behind all earlier
  // weights. With five weights in the lists and three waiting, index 1 becomes 9. It has to be
  // computed before the new weights are inserted.
  const auto first_new_weight = static_cast<int>(weights_.GetCount() + added_weights_.size());
  added_weights_.insert(added_weights_.end(), weights.begin(), weights.end());
  Addition& addition = additions_.emplace_back();
  addition.counts.reserve(counts.size());
  for (const int count : counts) {
    // The span shrinks as pairs are taken, so a count is cut to the whole pairs still left. Counts
    // 2, 2 with seven ints give 2, 1, and the odd int is ignored.
    const std::size_t taken = std::min<std::size_t>(std::max(count, 0), pairs.size() / 2);
    addition.counts.push_back(static_cast<int>(taken));
    for (std::size_t i = 0; i < taken; ++i, pairs = pairs.subspan(2)) {
      addition.pairs.push_back(pairs[0]);
      addition.pairs.push_back(first_new_weight + pairs[1]);
    }
  }
  // Waiting holds each call's counts, which many calls with few pairs would make far larger than
  // the lists. Bringing the lists up to date once the counts outgrow them and the waiting pairs
  // bounds that, and still costs each addition only a share of its own size.
  constexpr std::size_t kFewCounts = 1 << 16;
  waiting_counts_ += addition.counts.size();
  waiting_pairs_ += addition.pairs.size();
  const std::size_t lists = first_influence_.size() + 2 * std::size_t{first_influence_.back()};
  // On a new skin with empty lists, additions of 10000 counts without pairs are merged at the
  // seventh: 70000 exceeds 65536 + 1.
  if (waiting_counts_ > kFewCounts + lists + waiting_pairs_) StoreInfluences();
}

// Rebuilds the lists in one pass over the vertices. Each vertex gets its stored influences first,
// then those of the additions in the order they were made.
void FCDSkinController::StoreInfluences() {
  if (additions_.empty()) return;
  // A vertex loses its influences to any later addition that has fewer vertices.
  std::vector<std::size_t> kept_below(additions_.size());
  std::size_t fewest = SIZE_MAX;
  // Walking backwards gives each addition the smallest vertex count among those after it.
  // Additions of 8, 5 and 9 vertices get limits of 5, 9 and none, so vertices 5 to 7 lose what the
  // first gave them and keep only what the third gives.
  for (std::size_t i = additions_.size(); i-- > 0;) {
    kept_below[i] = fewest;
    fewest = std::min(fewest, additions_[i].counts.size());
  }
  // The stored vertex count is taken from first_influence_, because GetVertexCount already answers
  // with the last addition's count while additions wait.
  const std::size_t stored_kept_below = std::min(fewest, first_influence_.size() - 1);
  std::vector<float> all_weights = weights_.CopyFloats(1);
  all_weights.insert(all_weights.end(), added_weights_.begin(), added_weights_.end());

  const std::size_t vertex_count = GetVertexCount();
  std::vector<int> all_counts(vertex_count);
  std::vector<int> all_pairs;
  std::size_t pair_ints = 2 * std::size_t{first_influence_.back()};
  for (const Addition& addition : additions_) pair_ints += addition.pairs.size();
  all_pairs.reserve(pair_ints);
  std::vector<std::size_t> next_pair(additions_.size());
  for (std::size_t vertex = 0; vertex < vertex_count; ++vertex) {
    const std::size_t start = all_pairs.size();
    const std::size_t stored =
        vertex < stored_kept_below ? first_influence_[vertex + 1] - first_influence_[vertex] : 0;
    for (std::size_t i = 0; i < stored; ++i) {
      // The old pairs are read with the old offsets and stride, and written as joint, then weight.
      // Indices of other inputs are left behind, which is why the inputs are made anew below with
      // offsets 0 and 1.
      const int* pair = GetPair(vertex, i);
      all_pairs.push_back(pair[joint_offset_]);
      all_pairs.push_back(pair[weight_offset_]);
    }
    for (std::size_t i = 0; i < additions_.size(); ++i) {
      const Addition& addition = additions_[i];
      if (vertex >= addition.counts.size()) continue;
      const auto from = addition.pairs.begin() + static_cast<std::ptrdiff_t>(next_pair[i]);
      next_pair[i] += 2 * static_cast<std::size_t>(addition.counts[vertex]);
      const auto to = addition.pairs.begin() + static_cast<std::ptrdiff_t>(next_pair[i]);
      if (vertex < kept_below[i]) all_pairs.insert(all_pairs.end(), from, to);
    }
    all_counts[vertex] = static_cast<int>((all_pairs.size() - start) / 2);
  }
  // All that is needed from the old lists has been copied by now, and vertex_count was read while
  // the additions could still tell it. The steps below overwrite those lists.
  additions_.clear();
  added_weights_.clear();
  waiting_counts_ = waiting_pairs_ = 0;

  FCDENode& joints =
      RequireSource(kit::RequireChild(GetElement(), kit::kJoints), kJoint, "-joints");
  if (!FUAccessor::FindArray(joints)) joints_changed_ = true;  // They lay in another controller.
  FCDENode& group = kit::RequireChild(GetElement(), kit::kVertexWeights).SetCount(vertex_count);
  FCDENode& source = RequireSource(group, kWeight, "-weights");
  kit::StoreFloats(source, all_weights, {kWeight});
  // Released only after RequireSource has found the weights source through these inputs; otherwise
  // a usable source would be missed and another made.
  group.ReleaseChildren(kit::kInput);
  kit::RequireInput(group, kJoint, joints).SetAttribute("offset", "0");
  kit::RequireInput(group, kWeight, source).SetAttribute("offset", "1");
  kit::RequireChild(group, kit::kVcount).SetInts(all_counts);
  kit::RequireChild(group, kit::kV).SetInts(all_pairs);
  ReadInfluences();
}

// The order matters: FollowTarget may leave an addition for StoreInfluences to merge, and
// StoreInfluences may make a new, empty joints source and set joints_changed_ for the last step.
void FCDSkinController::PrepareToSave() {
  FollowTarget();
  StoreInfluences();
  if (joints_changed_) StoreJoints();
}

void FCDSkinController::StoreJoints() {
  std::vector<std::string> names;
  std::vector<float> matrices;
  for (const Joint& joint : joints_) {
    names.push_back(GetSavedName(joint));
    const FMMatrix44 rows = kit::Transposed(joint.inverse_bind_matrix);
    matrices.insert(matrices.end(), rows.begin(), rows.end());
  }
  // An empty list is written as names even if the joints were read as ids, as in
  // FCDMorphController::PrepareToSave.
  const bool by_id = joints_by_id_ && !names.empty();
  FCDENode& group = kit::RequireChild(GetElement(), kit::kJoints);
  kit::StoreWords(RequireSource(group, kJoint, "-joints"),
                  by_id ? kit::kIdrefArray : kit::kNameArray, names,
                  {kJoint, by_id ? "IDREF" : "name"});
  kit::StoreFloats(RequireSource(group, kInverseBindMatrix, "-bind-poses"), matrices,
                   {"TRANSFORM", "float4x4", 16});
}

FCDMorphController::FCDMorphController(FCDENode& element) : FCDControllerPart(element) {
  const FCDENode* group = element.FindChild("targets");
  const FUAccessor targets(kit::FindInputSource(group, kMorphTarget));
  GetDocument().Spend(targets.GetCount() * sizeof(std::string) / sizeof(float));
  for (const std::string_view id : targets.CopyWords()) target_ids_.emplace_back(id);
  weights_ = FUAccessor(kit::FindInputSource(group, kMorphWeight));
}

void FCDMorphController::MakeValid() {
  Aim(nullptr);
  SetMethod(Method::kNormalized);
  RequireSource(kit::RequireChild(GetElement(), "targets"), kMorphTarget, "-targets");
  OwnWeights();
}

FCDMorphController::Method FCDMorphController::GetMethod() const {
  return GetElement().HasAttribute("method", "RELATIVE") ? Method::kRelative : Method::kNormalized;
}

void FCDMorphController::SetMethod(Method method) {
  GetElement().SetAttribute("method", method == Method::kRelative ? "RELATIVE" : "NORMALIZED");
}

void FCDMorphController::SetBaseGeometry(FCDGeometry* geometry) { Aim(geometry); }

FCDGeometry* FCDMorphController::GetMorphTarget(std::size_t index) const {
  return GetDocument().Find<FCDGeometry>(target_ids_[index]);
}

// The id is added before the weight is set, because RequireWeight lengthens the weights to the
// number of targets and would otherwise leave no place for the new one.
void FCDMorphController::AddMorphTarget(FCDGeometry* geometry, float weight) {
  OwnWeights();
  // A list can't have a gap, and the weights must keep their places.
  const bool is_here = geometry && &geometry->GetDocument() == &GetDocument();
  target_ids_.emplace_back(is_here ? geometry->GetDaeId() : "missing-morph-target");
  SetWeight(target_ids_.size() - 1, weight);
}

float FCDMorphController::GetWeight(std::size_t index) const {
  if (!edited_weights_) return weights_.Get(index);
  return index < edited_weights_->GetFloats().size() ? edited_weights_->GetFloats()[index] : 0;
}

void FCDMorphController::SetWeight(std::size_t index, float weight) {
  const auto [array, place] = RequireWeight(index);
  array->EditFloats()[place] = weight;
}

FCDAnimationCurve* FCDMorphController::FindWeightCurve(std::size_t index) const {
  const auto [array, place] = FindWeight(index);
  return array ? FCDAnimated(*array, static_cast<int>(place)).FindCurve(0) : nullptr;
}

FCDAnimated FCDMorphController::GetAnimatedWeight(std::size_t index) {
  const auto [array, place] = RequireWeight(index);
  return FCDAnimated(*array, static_cast<int>(place));
}

std::pair<FCDENode*, std::size_t> FCDMorphController::FindWeight(std::size_t index) const {
  if (edited_weights_) {
    return {index < edited_weights_->GetFloats().size() ? edited_weights_ : nullptr, index};
  }
  if (index >= weights_.GetCount()) return {nullptr, 0};
  const std::size_t place = weights_.IndexOf(index, 0);
  // An accessor may promise more weights than its array holds, so the place is checked against the
  // array itself.
  return {place < weights_.GetArray()->GetFloats().size() ? weights_.GetArray() : nullptr, place};
}

std::pair<FCDENode*, std::size_t> FCDMorphController::RequireWeight(std::size_t index) {
  // An array that other sources read as well is theirs too: a weight set or animated there would
  // change them. The morph then takes a list of its own.
  const auto found = FindWeight(index);
  if (found.first && (edited_weights_ || !found.first->Has(FCDENode::kShared))) return found;
  OwnWeights();
  edited_weights_->EditFloats().resize(target_ids_.size());
  return {edited_weights_, index};
}

/// Gives the morph a plain list of weights that it can lengthen.
void FCDMorphController::OwnWeights() {
  if (edited_weights_) return;
  // Copied out before the source or array is touched, since the array to be filled may be the one
  // being read. The copy is packed, so a weight's index is its place from then on.
  const std::vector<float> weights = weights_.CopyFloats(1);
  FCDENode& group = kit::RequireChild(GetElement(), "targets");
  edited_weights_ =
      &kit::RequireOwnArray(RequireSource(group, kMorphWeight, "-weights"), kit::kFloatArray);
  edited_weights_->SetFloats(weights);
}

void FCDMorphController::PrepareToSave() {
  // This also tells whether targets were added, since AddMorphTarget calls OwnWeights first. An
  // unedited morph keeps its elements as read.
  if (!edited_weights_) return;
  // The schema allows an empty list of names, but not of ids.
  const bool by_id = !target_ids_.empty();
  FCDENode& group = kit::RequireChild(GetElement(), "targets");
  kit::StoreWords(RequireSource(group, kMorphTarget, "-targets"),
                  by_id ? kit::kIdrefArray : kit::kNameArray, target_ids_,
                  {kMorphTarget, by_id ? "IDREF" : "name"});
  kit::DescribeArray(*edited_weights_, edited_weights_->GetFloats().size(), {kMorphWeight});
}
