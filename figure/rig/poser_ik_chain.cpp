/*
 * Edits an IK chain and converts it to and from XML. Links and weights are parallel arrays, so
 * every change has to keep their indices in step. ReadExtra stores only references and weights;
 * Resolve, which needs the skin to be set, then looks up the nodes and moves the pending links
 * into the list.
 */
#include "figure/rig/poser_ik_chain.h"

#include <string_view>

#include "core/text.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kChain = "poser_ik_chain";
constexpr std::string_view kLabel = "label";
constexpr std::string_view kActive = "active";
constexpr std::string_view kGoal = "goal";
constexpr std::string_view kLink = "poser_ik_link";
constexpr std::string_view kTarget = "target";
constexpr std::string_view kWeight = "weight";

}  // namespace

CioResult TPoserIKChain::AddLink(ICioNode* node, float weight) {
  if (!node) return CioErrInvalidArg;
  links_.Push({*this, node});
  weights_.Push(weight);
  return CioOk;
}

CioResult TPoserIKChain::RemoveLink(int index) {
  if (!links_.HasIndex(index)) return CioErrInvalidArg;
  // Both arrays lose the same index, or each later link would take its neighbour's weight.
  links_.RemoveRange(index, 1);
  weights_.RemoveRange(index, 1);
  return CioOk;
}

CioResult TPoserIKChain::ClearLinks() {
  links_.Clear();
  weights_.Clear();
  return CioOk;
}

CioResult TPoserIKChain::SetLinkWeight(int index, float weight) {
  return weights_.HasIndex(index) ? Store(weights_[index], weight) : CioErrInvalidArg;
}

CioResult TPoserIKChain::SetGoal(ICioNode* node) {
  goal_ = {*this, node};
  // A goal that has a rig is also marked there as an IK target. A null node empties the goal and
  // marks nothing.
  if (ICioPoserRig* rig = node ? node->GetPoserRig() : nullptr) rig->SetIKTarget(true);
  return CioOk;
}

CioResult TPoserIKChain::Resolve() {
  ICioDocument* document = GetDocument();
  // Fails before anything is moved, so the pending links stay for a later call.
  if (!document) return CioErrFailed;
  goal_.Resolve(*document);
  for (TNodeReference& link : pending_links_) {
    link.Resolve(*document);
    // A link is kept even if its node was not found, because its weight is already in place. With
    // links A, B and C weighing 0.5, 1 and 0.25, dropping B would give C the weight 1.
    links_.Push(link);
  }
  pending_links_ = {};
  return CioOk;
}

CioResult TPoserIKChain::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  FCDENode& element = parent->AddChild(kChain)
                          .SetAttribute(kLabel, label_)
                          .SetAttribute(kActive, BoolToString(active_))
                          .SetAttribute(kGoal, goal_.GetText());
  for (int i = 0; i < links_.Count(); ++i) {
    const std::string target = links_[i].GetText();
    // Skips the weight along with the link; the index still counts on, so later links keep their
    // own weights.
    if (target.empty()) continue;
    element.AddChild(kLink)
        .SetAttribute(kTarget, target)
        .SetAttribute(kWeight, DoubleToString(weights_.Get(i)));
  }
  return CioOk;
}

CioResult TPoserIKChain::ReadExtra(FCDENode* element) {
  if (!element) return CioErrInvalidArg;
  // The failure tells TSkinObject not to list this chain.
  if (!EqualsIgnoringCase(element->GetName(), kChain)) return CioErrFailed;
  ReadStringAttribute(element, kLabel, label_);
  ReadBoolAttribute(element, kActive, active_);
  goal_ = TNodeReference(element->GetAttribute(kGoal));
  for (const FCDENode& link : element->Children()) {
    if (!EqualsIgnoringCase(link.GetName(), kLink)) continue;
    pending_links_.Push(TNodeReference(link.GetAttribute(kTarget)));
    weights_.Push(static_cast<float>(StringToDouble(link.GetAttribute(kWeight))));
  }
  return CioOk;
}

bool TPoserIKChain::Equals(ICioPoserIKChain& other) {
  // Equal counts make each index below valid for both chains. The order of the links matters too.
  if (GetLinkCount() != other.GetLinkCount()) return false;
  for (int i = 0; i < GetLinkCount(); ++i) {
    if (!NodesHaveSameId(GetLinkNode(i), other.GetLinkNode(i))) return false;
    if (!NearlyEqual(GetLinkWeight(i), other.GetLinkWeight(i))) return false;
  }
  return SameText(GetLabel(), other.GetLabel()) && active_ == other.GetActive() &&
         NodesHaveSameId(GetGoal(), other.GetGoal());
}
