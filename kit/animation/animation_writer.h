#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "kit/animation/addresses.h"
#include "kit/animation/animation_library.h"
#include "kit/xml/tree.h"

/// Brings the elements of a document's animations up to date with its curves. A channel whose
/// curves and target are as they were loaded is left exactly as it is.
class FUAnimationWriter {
 public:
  /// New animations are made in `tree`.
  explicit FUAnimationWriter(FUTree& tree);

  void Store(FCDAnimationLibrary::Channels& channels);
  void Store(std::span<FCDAnimationChannel* const> channels);

 private:
  using Tracks = std::span<FCDAnimationChannel::Track* const>;

  void StoreChannel(FCDAnimationChannel& channel);
  void StoreCurves(FCDAnimationChannel& channel);
  void StoreSampler(FCDENode& element, Tracks tracks, const FCDENode& target);
  FCDENode& RequireElement(FCDAnimation& animation, std::string_view address);
  FCDENode& OwnSampler(FCDENode& channel);
  FCDENode& OwnSource(FCDENode& sampler, std::string_view semantic);

  FCDENode* SourceOf(const FCDENode& user) const;
  void Drop(FCDENode& user);
  void Discard(FCDENode& element);
  void RemoveEmptyAnimations();
  void RemoveFromClips(const std::unordered_set<std::string_view>& animation_ids);

  FUTree& tree_;
  FCDocument& document_;
  FUIdTable& ids_;
  FUAddresses addresses_;
  // Channels may share a sampler, and samplers a source.
  std::unordered_map<const FCDENode*, int> uses_;
  std::unordered_set<const FCDENode*> thinned_;  // Animations that have lost something.
};
