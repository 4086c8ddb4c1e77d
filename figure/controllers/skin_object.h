#pragma once

#include <cio/cio.h>

#include "core/array.h"
#include "core/extra_object.h"
#include "core/reference.h"

/// The welds and IK chains of a skin: the content of `<skin_extra>`.
class TSkinObject final : public TExtraObject {
 public:
  struct Weld {
    TNodeReference weld;
    TNodeReference target;
  };

  const TArray<Weld>& GetWelds() const { return welds_; }
  void AddWeld(const Weld& weld) { welds_.Push(weld); }
  const TArray<CioSmartPtr<ICioPoserIKChain>>& GetChains() const { return chains_; }
  void AddChain(ICioPoserIKChain* chain) { chains_.Push(chain); }

  /// Gives the chains their skin, and finds the nodes of all that was read in the skin's document.
  /// A weld that lacks a node is dropped.
  void Resolve(ICioSkin& skin);

  void WriteExtra(FCDENode* element) override;
  void ReadExtra(FCDENode* element) override;
  TExtraObject* CreateNew() override { return new TSkinObject; }

 private:
  void ResolveWelds(ICioDocument& document);

  TArray<Weld> pending_welds_;
  TArray<Weld> welds_;
  TArray<CioSmartPtr<ICioPoserIKChain>> chains_;
};
