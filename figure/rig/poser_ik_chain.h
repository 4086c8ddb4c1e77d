/*
 * Declares an IK chain: an ordered list of weighted links to nodes, a goal node, a label and an
 * active flag. A chain made for a skin can be edited at once. One that is read from a file goes
 * through ReadExtra, SetSkin and Resolve, in that order, before its links are counted.
 */
#pragma once

#include <string>

#include "core/array.h"
#include "core/fields.h"
#include "core/keeper.h"
#include "core/object.h"
#include "core/reference.h"

class TPoserIKChain final : public TDom<ICioPoserIKChain, ICioDom, ICioExtra> {
 public:
  /// A chain that is about to be read has no skin yet.
  explicit TPoserIKChain(ICioSkin* skin) : skin_(skin) {}

  ICioSkin* GetSkin() override { return skin_; }
  void SetSkin(ICioSkin* skin) override { skin_ = home_.KeepOwner(*this, skin); }
  bool GetActive() override { return active_; }
  CioResult SetActive(bool active) override { return Store(active_, active); }
  const char* GetLabel() override { return label_.c_str(); }
  CioResult SetLabel(const char* label) override { return StoreText(label_, label); }
  // Links that were read but not yet resolved are left out.
  int GetLinkCount() override { return links_.Count(); }
  ICioNode* GetLinkNode(int index) override { return links_.Get(index).Get(); }
  CioResult AddLink(ICioNode* node, float weight) override;
  CioResult RemoveLink(int index) override;
  CioResult ClearLinks() override;
  float GetLinkWeight(int index) override { return weights_.Get(index); }
  CioResult SetLinkWeight(int index, float weight) override;
  ICioNode* GetGoal() override { return goal_.Get(); }
  CioResult SetGoal(ICioNode* node) override;

  CioResult Resolve() override;
  // Null skins matter here: Resolve fails if this gives no document.
  ICioDocument* GetDocument() override { return DocumentOf(skin_); }
  CioResult WriteExtra(FCDENode* parent) override;
  CioResult ReadExtra(FCDENode* element) override;

 private:
  bool Equals(ICioPoserIKChain& other) override;

  ICioSkin* skin_;
  THome home_;
  std::string label_;
  bool active_ = false;
  TNodeReference goal_;
  TArray<TNodeReference> links_;
  // Filled by ReadExtra and emptied by Resolve, which appends them to links_ in the same order.
  TArray<TNodeReference> pending_links_;
  TArray<float> weights_;  // Of the links, and then of the pending ones.
};
