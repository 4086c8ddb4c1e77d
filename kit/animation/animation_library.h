#pragma once

#include <list>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/animation/curve.h"
#include "kit/xml/element.h"

/// An `<animation>`. One that the program made has no element until it has keys to save.
struct FCDAnimation {
  FCDENode* element = nullptr;
};

/// The curves that one `<channel>` of a file aims at an element, or those that the program made for
/// one value.
struct FCDAnimationChannel {
  struct Track {
    int index;  ///< Of the number that the curve drives, in the element's list.
    FCDAnimationCurve curve;
  };

  FCDAnimation* animation = nullptr;
  FCDENode* target = nullptr;
  /// Empty when the kit has no use for the target's curves.
  std::list<Track> tracks;
  /// The `<channel>` elements that hold the curves: one, or one each where their keys differ.
  std::vector<FCDENode*> elements;
};

/// All animation of a document, and which number each curve drives.
class FCDAnimationLibrary {
 public:
  using Channels = std::list<FCDAnimationChannel>;

  FCDAnimation& AddAnimation(FCDENode* element = nullptr);
  FCDAnimationChannel& AddChannel(FCDAnimation& animation, FCDENode& target);
  FCDAnimationCurve& AddCurve(FCDAnimationChannel& channel, int index);

  Channels& GetChannels() { return channels_; }
  /// The tracks that drive one number of an element, in the order they were added.
  const std::vector<FCDAnimationChannel::Track*>& FindTracks(const FCDENode& target,
                                                             int index) const;
  bool IsAnimated(const FCDENode& target) const;
  /// The channel for new curves of the value that begins at `first` in the element.
  FCDAnimationChannel& RequireChannel(FCDENode& target, int first, FCDAnimation* animation);

  /// Indexes the tracks anew, after their indices have changed.
  void Reindex();
  void Absorb(FCDAnimationLibrary& other);

  /// While a document is saved, `later` is written in place of `earlier`, and takes the curves
  /// that aim there; all but `taken`, which were read into the program and are written anew.
  void AddSuccessor(const FCDENode& earlier, FCDENode& later,
                    std::span<const FCDAnimationCurve* const> taken);
  /// The element in whose place the channel's target is written, when the channel goes with it:
  /// when none of its curves was taken. Null otherwise.
  FCDENode* FindSuccessor(const FCDAnimationChannel& channel) const;

 private:
  using Place = std::pair<const FCDENode*, int>;
  struct Successor {
    FCDENode* element;
    std::vector<const FCDAnimationCurve*> taken;
  };

  std::list<FCDAnimation> animations_;
  Channels channels_;
  std::map<Place, std::vector<FCDAnimationChannel::Track*>> tracks_;
  std::map<Place, FCDAnimationChannel*> new_channels_;
  std::unordered_map<const FCDENode*, Successor> successors_;
};

namespace kit {

/// Every `<animation>` under a document's root, each before those nested in it.
std::vector<FCDENode*> FindAnimations(const FCDENode& root);

}  // namespace kit
