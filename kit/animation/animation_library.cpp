/*
 * Owns the animations, channels and curves of a document, and answers which curves drive a given
 * number of an element. All three lie in lists, so the pointers between them, and those that
 * tracks_ keeps by element and index, hold while more are added or moved to another library.
 * AddCurve indexes each curve as it comes; once an index has changed, Reindex must run before
 * look-ups can find the curve there.
 */
#include "kit/animation/animation_library.h"
#include "kit/xml/collada.h"

#include <algorithm>
#include <climits>

FCDAnimation& FCDAnimationLibrary::AddAnimation(FCDENode* element) {
  return animations_.emplace_back(FCDAnimation{element});
}

FCDAnimationChannel& FCDAnimationLibrary::AddChannel(FCDAnimation& animation, FCDENode& target) {
  return channels_.emplace_back(FCDAnimationChannel{&animation, &target, {}, {}});
}

FCDAnimationCurve& FCDAnimationLibrary::AddCurve(FCDAnimationChannel& channel, int index) {
  auto& track = channel.tracks.emplace_back(FCDAnimationChannel::Track{index, {}});
  tracks_[{channel.target, index}].push_back(&track);
  return track.curve;
}

const std::vector<FCDAnimationChannel::Track*>& FCDAnimationLibrary::FindTracks(
    const FCDENode& target, int index) const {
  // Gives a miss something to refer to that outlives the call.
  static const std::vector<FCDAnimationChannel::Track*> none;
  const auto found = tracks_.find({&target, index});
  return found == tracks_.end() ? none : found->second;
}

bool FCDAnimationLibrary::IsAnimated(const FCDENode& target) const {
  // INT_MIN sorts before any other index, so this lands on the element's first entry, whatever its
  // number, or else on an entry of a later element.
  const auto found = tracks_.lower_bound({&target, INT_MIN});
  return found != tracks_.end() && found->first.first == &target;
}

FCDAnimationChannel& FCDAnimationLibrary::RequireChannel(FCDENode& target, int first,
                                                         FCDAnimation* animation) {
  // The first call for a place finds a null entry and fills it. Later calls return that same
  // channel and ignore `animation`.
  FCDAnimationChannel*& channel = new_channels_[{&target, first}];
  if (!channel) channel = &AddChannel(animation ? *animation : AddAnimation(), target);
  return *channel;
}

void FCDAnimationLibrary::Reindex() {
  tracks_.clear();
  for (FCDAnimationChannel& channel : channels_) {
    for (auto& track : channel.tracks) tracks_[{channel.target, track.index}].push_back(&track);
  }
}

void FCDAnimationLibrary::Absorb(FCDAnimationLibrary& other) {
  animations_.splice(animations_.end(), other.animations_);
  channels_.splice(channels_.end(), other.channels_);
  tracks_.merge(other.tracks_);
}

void FCDAnimationLibrary::AddSuccessor(const FCDENode& earlier, FCDENode& later,
                                       std::span<const FCDAnimationCurve* const> taken) {
  // Copies the list of pointers, not the curves: FindSuccessor compares them by address.
  successors_[&earlier] = {&later, {taken.begin(), taken.end()}};
}

FCDENode* FCDAnimationLibrary::FindSuccessor(const FCDAnimationChannel& channel) const {
  const auto found = successors_.find(channel.target);
  if (found == successors_.end()) return nullptr;
  const std::vector<const FCDAnimationCurve*>& taken = found->second.taken;
  for (const FCDAnimationChannel::Track& track : channel.tracks) {
    // A single taken curve keeps the whole channel from going along.
    if (std::ranges::find(taken, &track.curve) != taken.end()) return nullptr;
  }
  return found->second.element;
}

std::vector<FCDENode*> kit::FindAnimations(const FCDENode& root) {
  std::vector<FCDENode*> animations;
  for (FCDENode& library : root.Children(kit::kLibraryAnimations)) {
    for (FCDENode* at = library.NextIn(&library); at;
         at = at->NextIn(&library, at->Is(kit::kAnimation))) {
      if (at->Is(kit::kAnimation)) animations.push_back(at);
    }
  }
  return animations;
}
