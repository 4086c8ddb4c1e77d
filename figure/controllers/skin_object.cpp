/*
 * Reads and writes a skin's welds and IK chains as XML. Welds that were read wait in a pending
 * list, which WriteExtra does not write, until Resolve finds their nodes. Chains are listed at
 * once and get their skin in Resolve.
 */
#include "figure/controllers/skin_object.h"

#include <string>
#include <string_view>

#include "figure/rig/poser_ik_chain.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kWelds = "welds";
constexpr std::string_view kJointWeld = "joint_weld";
constexpr std::string_view kWeld = "weld";
constexpr std::string_view kTarget = "target";
constexpr std::string_view kChains = "chains";

}  // namespace

void TSkinObject::Resolve(ICioSkin& skin) {
  if (ICioDocument* document = skin.GetDocument()) ResolveWelds(*document);
  for (ICioPoserIKChain* chain : chains_) {
    // Has to come first, since a chain reaches the document through its skin.
    chain->SetSkin(&skin);
    chain->Resolve();
  }
}

void TSkinObject::ResolveWelds(ICioDocument& document) {
  for (Weld& pair : pending_welds_) {
    pair.weld.Resolve(document);
    pair.target.Resolve(document);
    // If three pairs were read and the document lacks the target of one, two welds are added.
    if (pair.weld.Get() && pair.target.Get()) welds_.Push(pair);
  }
  // Emptied so that a second Resolve does not add the same welds again.
  pending_welds_ = {};
}

void TSkinObject::WriteExtra(FCDENode* element) {
  FCDENode& welds = element->AddChild(kWelds);
  for (const Weld& pair : welds_) {
    const std::string weld = pair.weld.GetText();
    const std::string target = pair.target.GetText();
    if (weld.empty() || target.empty()) continue;
    welds.AddChild(kJointWeld).SetAttribute(kWeld, weld).SetAttribute(kTarget, target);
  }
  FCDENode& chains = element->AddChild(kChains);
  for (ICioPoserIKChain* chain : chains_) chain->WriteExtra(&chains);
}

void TSkinObject::ReadExtra(FCDENode* element) {
  if (const FCDENode* welds = element->FindChild(kWelds)) {
    for (const FCDENode& pair : welds->Children()) {
      pending_welds_.Push(
          {TNodeReference(pair.GetAttribute(kWeld)), TNodeReference(pair.GetAttribute(kTarget))});
    }
  }
  if (const FCDENode* chains = element->FindChild(kChains)) {
    for (FCDENode& child : chains->Children()) {
      // A chain that refuses its element is not listed and goes with this smart pointer.
      const CioSmartPtr<ICioPoserIKChain> chain = new TPoserIKChain(nullptr);
      if (chain->ReadExtra(&child) == CioOk) AddChain(chain);
    }
  }
}
