/*
 * Writes changed curves back into channel, sampler and source elements, and clears away what is
 * then no longer used. The constructor counts the users of each sampler and source; the Own
 * methods consult these counts to decide between changing an element in place and making a new
 * one, and Drop to see when the last user has gone. Every step that adds or removes a user must
 * therefore keep uses_ right. Each Store handles its channels first and removes empty animations
 * last, when it is known which have lost their contents.
 */
#include "kit/animation/animation_writer.h"

#include <algorithm>

#include "kit/accessor.h"
#include "kit/animation/sampler_inputs.h"
#include "kit/document.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace {

using Track = FCDAnimationChannel::Track;

// Outputs and tangents may differ, since a shared sampler has room for those of each curve. Times
// and interpolations are stored once for all, so they must match exactly.
bool HaveSameKeys(const FCDAnimationCurve& a, const FCDAnimationCurve& b) {
  if (a.GetKeyCount() != b.GetKeyCount()) return false;
  for (std::size_t i = 0; i < a.GetKeyCount(); ++i) {
    const FCDAnimationKey key_a = a.GetKey(i);
    const FCDAnimationKey key_b = b.GetKey(i);
    if (key_a.input != key_b.input || key_a.interpolation != key_b.interpolation) return false;
  }
  return true;
}

/// Whether one sampler can drive all numbers of the target, as other programs like it best.
bool CoverWholeValue(std::span<Track* const> tracks, const FCDENode& target) {
  if (!target.HasFloats()) return true;
  // A lone curve is turned down even if the target has just one float, so it is written with a
  // selector. Three curves for a target of three floats pass if their keys match.
  if (tracks.size() < 2 || tracks.size() != target.GetFloats().size()) return false;
  return std::ranges::all_of(
      tracks, [&](const Track* track) { return HaveSameKeys(track->curve, tracks[0]->curve); });
}

kit::SourceLayout LayoutOfValues(std::span<Track* const> tracks, const FCDENode& target) {
  constexpr std::size_t kMatrixSize = kit::FindTransform(kit::kMatrix)->size;
  // Only a full set of curves makes a matrix value; a few of its numbers are written as plain
  // floats.
  if (tracks.size() == kMatrixSize && target.Is(kit::kMatrix)) {
    return {"TRANSFORM", "float4x4", kMatrixSize};
  }
  if (tracks.size() > 1)
    return {tracks.size() <= 4 ? "X Y Z ANGLE" : "VALUE", "float", tracks.size()};
  constexpr std::string_view kAxes[] = {"X", "Y", "Z"};
  const int index = tracks[0]->index;
  // The first three numbers of a rotate are its axis, and the fourth is the angle.
  if (target.Is(kit::kRotate) && index == 3) return {"ANGLE"};
  return {target.GetEntity() && index < 3 ? kAxes[index] : "VALUE"};
}

/// Calls `visit` for the first key of every curve, then for the second, and so on.
template <class Visit>
void ForEachKey(std::span<Track* const> tracks, Visit visit) {
  // Needs at least one track, and as many keys in each as in the first. Callers pass either a
  // single track or tracks that HaveSameKeys has matched.
  for (std::size_t i = 0; i < tracks[0]->curve.GetKeyCount(); ++i) {
    for (const Track* track : tracks) visit(track->curve.GetKey(i));
  }
}

/// Where a source can stand in an animation, without a search through a long one.
FCDENode& InsertSource(FCDENode& animation, FCDENode& source, FCDENode& sampler) {
  // Looks only at the node before the sampler and at the first child, so the cost does not grow
  // with the number of sources. An asset at the start keeps its place ahead of the new source.
  FCDENode* previous = sampler.GetParent() == &animation ? sampler.GetPreviousNode() : nullptr;
  if (previous && previous->Is(kit::kSource)) return animation.Insert(source, previous);
  FCDENode* first = animation.Children().First();
  return animation.Insert(source, first && first->Is(kit::kAsset) ? first : nullptr);
}

}  // namespace

FUAnimationWriter::FUAnimationWriter(FUTree& tree)
    : tree_(tree), document_(tree.GetDocument()), ids_(document_.GetIds()), addresses_(ids_) {
  // Counts through the whole document, not just the channels to be stored, because a channel that
  // is not stored may share a sampler with one that is. Users without a usable source are all
  // counted under null, an entry that no decision depends on.
  for (const FCDENode* animation : kit::FindAnimations(document_.GetRoot())) {
    for (const FCDENode& channel : animation->Children(kit::kChannel)) ++uses_[SourceOf(channel)];
    for (const FCDENode& sampler : animation->Children(kit::kSampler)) {
      for (const FCDENode& input : sampler.Children(kit::kInput)) ++uses_[SourceOf(input)];
    }
  }
}

void FUAnimationWriter::Store(FCDAnimationLibrary::Channels& channels) {
  for (FCDAnimationChannel& channel : channels) StoreChannel(channel);
  RemoveEmptyAnimations();
}

void FUAnimationWriter::Store(std::span<FCDAnimationChannel* const> channels) {
  for (FCDAnimationChannel* channel : channels) StoreChannel(*channel);
  RemoveEmptyAnimations();
}

void FUAnimationWriter::StoreChannel(FCDAnimationChannel& channel) {
  if (channel.target->Has(FCDENode::kReleased)) {
    // The list is emptied before the elements go, so the channel keeps no pointers to them and a
    // second Store finds nothing to drop.
    for (FCDENode* element : std::exchange(channel.elements, {})) Drop(*element);
  } else if (std::ranges::any_of(channel.tracks, &FCDAnimationCurve::IsChanged, &Track::curve)) {
    StoreCurves(channel);
  } else {
    // The way to the target may have changed with a node's place or sid.
    for (FCDENode* element : channel.elements) {
      const auto [target, selector] = addresses_.Resolve(element->GetAttribute("target"));
      // An address that still leads to the target is left as it was written, even if AddressOf
      // would word it differently.
      if (target == channel.target) continue;
      element->SetAttribute("target", addresses_.AddressOf(*channel.target).append(selector));
    }
  }
}

void FUAnimationWriter::StoreCurves(FCDAnimationChannel& channel) {
  std::vector<Track*> tracks;
  for (Track& track : channel.tracks) {
    // A curve without keys gets no element, yet its mark is cleared too, or the next save would
    // come back to this channel.
    if (track.curve.GetKeyCount() > 0) tracks.push_back(&track);
    track.curve.SetChanged(false);
  }
  // The values of a shared sampler follow this order, so it has to be that of the numbers in the
  // target.
  std::ranges::sort(tracks, {}, &Track::index);

  const FCDENode& target = *channel.target;
  const std::string address = addresses_.AddressOf(*channel.target);
  const bool is_whole = CoverWholeValue(tracks, target);
  // Three curves with the same keys on a target of three floats need one channel element; if their
  // keys differ, they need three.
  const std::size_t count = is_whole ? 1 : tracks.size();
  // Elements are reused from the front. Those left over go through Drop, so that their samplers
  // and sources lose a user as well.
  for (; channel.elements.size() > count; channel.elements.pop_back())
    Drop(*channel.elements.back());
  while (channel.elements.size() < count) {
    FCDENode& animation = RequireElement(*channel.animation, address);
    channel.elements.push_back(&kit::AddInOrder(animation, kit::kChannel));
  }
  for (std::size_t i = 0; i < count; ++i) {
    FCDENode& element = *channel.elements[i];
    StoreSampler(element, is_whole ? Tracks(tracks) : Tracks(&tracks[i], 1), target);
    element.SetAttribute(
        "target", is_whole ? address : address + FUAddresses::SelectorOf(target, tracks[i]->index));
  }
}

void FUAnimationWriter::StoreSampler(FCDENode& element, Tracks tracks, const FCDENode& target) {
  // Comes first, since the sources below are replaced through the sampler's inputs, and changing
  // those of a shared sampler would alter other channels.
  FCDENode& sampler = OwnSampler(element);
  std::vector<float> times;
  std::vector<std::string> interpolations;
  // One track is enough here: if there are more, their times and interpolations are the same.
  ForEachKey(tracks.first(1), [&](const FCDAnimationKey& key) {
    times.push_back(key.input);
    interpolations.emplace_back(kit::NameOfInterpolation(key.interpolation));
  });
  std::vector<float> values;
  // Interleaves the curves: two of them with two keys give x0 y0 x1 y1.
  ForEachKey(tracks, [&](const FCDAnimationKey& key) { values.push_back(key.output); });

  // Times and interpolations are often shared, and stay so while they are the same.
  if (FUAccessor(kit::FindInputSource(&sampler, kit::kTimeInput)).CopyFloats(1) != times) {
    kit::StoreFloats(OwnSource(sampler, kit::kTimeInput), times, {"TIME"});
  }
  kit::StoreFloats(OwnSource(sampler, kit::kValueInput), values, LayoutOfValues(tracks, target));
  const FUAccessor names(kit::FindInputSource(&sampler, kit::kInterpolationInput));
  if (!std::ranges::equal(names.CopyWords(), interpolations, std::equal_to<>())) {
    kit::StoreWords(OwnSource(sampler, kit::kInterpolationInput), kit::kNameArray, interpolations,
                    {kit::kInterpolationInput, "name"});
  }

  for (const kit::ShapeInput& input : kit::kShapeInputs) {
    // An input that is already there is rewritten even if no key needs it now, because its old
    // entries would not fit the new keys.
    bool is_needed = kit::FindInput(&sampler, input.semantic);
    ForEachKey(tracks, [&](const FCDAnimationKey& key) { is_needed |= (key.*input.is_needed)(); });
    if (!is_needed) continue;
    values.clear();
    // Takes the key by value, as `fields` hands out pointers into a shape that can be written to.
    ForEachKey(tracks, [&](FCDAnimationKey key) {
      const std::array<float*, 3> fields = input.fields(key.shape);
      for (std::size_t i = 0; i < input.width; ++i) values.push_back(*fields[i]);
    });
    // Each key has one entry for every curve. With an input width of 2, three curves make 6
    // numbers a key, which the reader tells apart by that width.
    kit::StoreFloats(OwnSource(sampler, input.semantic), values,
                     {input.parameters, "float", input.width * tracks.size()});
  }
}

FCDENode& FUAnimationWriter::RequireElement(FCDAnimation& animation, std::string_view address) {
  // Made only now that there are keys to save. Later channels of the same animation find the
  // element and keep its id, whichever address came first.
  if (!animation.element) {
    animation.element = &kit::InsertInOrder(document_.RequireLibrary(kit::kLibraryAnimations),
                                            tree_.NewNode(kit::kAnimation));
    ids_.Assign(*animation.element, std::string(address) + "-animation");
  }
  return *animation.element;
}

/// The channel's sampler, or a new one in its place when others use that too.
FCDENode& FUAnimationWriter::OwnSampler(FCDENode& channel) {
  FCDENode* shared = SourceOf(channel);
  // A count of 1 means this channel is the only user, so changes to the sampler reach nobody else.
  if (shared && uses_[shared] == 1) return *shared;
  FCDENode& animation = *channel.GetParent();
  FCDENode& sampler = animation.GetTree().NewNode(kit::kSampler);
  if (shared && shared->GetParent() == &animation) {
    animation.Insert(sampler, shared);
  } else {
    kit::InsertInOrder(animation, sampler);
  }
  // The new sampler has no inputs yet, so StoreSampler goes on to give it sources of its own and
  // leaves those of the shared one untouched.
  ids_.Assign(sampler, ids_.Require(animation) + std::string("-sampler"));
  channel.SetAttribute("source", kit::ReferenceTo(sampler));
  // Moves one use from the old sampler to the new. If the channel had none, the null entry takes
  // the change.
  --uses_[shared];
  ++uses_[&sampler];
  return sampler;
}

/// The sampler's source of that semantic, or a new one in its place when others use that too.
FCDENode& FUAnimationWriter::OwnSource(FCDENode& sampler, std::string_view semantic) {
  const FCDENode* input = kit::FindInput(&sampler, semantic);
  FCDENode* shared = input ? SourceOf(*input) : nullptr;
  if (shared && uses_[shared] == 1) return *shared;
  FCDENode& source =
      InsertSource(*sampler.GetParent(), sampler.GetTree().NewNode(kit::kSource), sampler);
  ids_.Assign(source, ids_.Require(sampler) + ('-' + std::string(semantic)));
  // Points the input at the new source, adding the input if the sampler lacks it; the counts below
  // follow that change.
  kit::RequireInput(sampler, semantic, source);
  --uses_[shared];
  ++uses_[&source];
  return source;
}

/// The sampler that a channel names, or the source that an input does; null unless it lies in an
/// animation, since only those are this writer's to change.
FCDENode* FUAnimationWriter::SourceOf(const FCDENode& user) const {
  FCDENode* element = ids_.Resolve(user.GetAttribute("source"));
  const bool fits = element && element->Is(user.Is(kit::kChannel) ? kit::kSampler : kit::kSource) &&
                    element->GetParent() && element->GetParent()->Is(kit::kAnimation);
  return fits ? element : nullptr;
}

/// Removes a channel or an input, and with it what nothing else uses.
void FUAnimationWriter::Drop(FCDENode& user) {
  FCDENode* used = SourceOf(user);
  // While others still use the element, only the count falls. With the last user gone, a sampler
  // first gives up its inputs, which may in turn free their sources.
  if (used && --uses_[used] == 0) {
    if (used->Is(kit::kSampler)) {
      for (FCDENode& input : used->Children(kit::kInput)) Drop(input);
    }
    Discard(*used);
  }
  Discard(user);
}

void FUAnimationWriter::Discard(FCDENode& element) {
  // Noted before the release, while the parent can still be asked for. It tells
  // RemoveEmptyAnimations which animations were emptied here and which were loaded without
  // channels.
  thinned_.insert(element.GetParent());
  ids_.Forget(element);
  element.Release();
}

void FUAnimationWriter::RemoveEmptyAnimations() {
  std::vector<FCDENode*> animations = kit::FindAnimations(document_.GetRoot());
  const auto with_channels = std::ranges::find_if(
      animations, [](const FCDENode* at) { return at->FindChild(kit::kChannel); });
  // The first animation with a channel is certain to stay, so sources that are still needed can
  // move there.
  FCDENode* const refuge = with_channels == animations.end() ? nullptr : *with_channels;

  std::unordered_set<std::string_view> removed;
  std::ranges::reverse(animations);  // Those within come first.
  for (FCDENode* animation : animations) {
    if (animation->FindChild(kit::kChannel)) continue;
    // An animation that has lost nothing stays as it was loaded, unless it has no children at all.
    if (!thinned_.contains(animation) && animation->Children().First()) continue;
    // Without a channel it may hold no sampler, and other animations may use what it has.
    for (FCDENode& child : animation->Children()) {
      // A count above 0 means that an input elsewhere still names this child, and it would be lost
      // with its parent.
      if (refuge && uses_[&child] > 0) kit::InsertInOrder(*refuge, child);
    }
    animation->ReleaseChildren(kit::kSampler);
    // Nested animations have been dealt with already, so one found here is staying and needs its
    // parent. One that was removed has marked this parent as thinned.
    if (animation->FindChild(kit::kAnimation)) continue;
    if (const char* id = animation->FindAttribute("id")) removed.insert(id);
    Discard(*animation);
  }
  if (!removed.empty()) RemoveFromClips(removed);
}

void FUAnimationWriter::RemoveFromClips(const std::unordered_set<std::string_view>& animation_ids) {
  for (const FCDENode& library : document_.GetRoot().Children("library_animation_clips")) {
    for (FCDENode& clip : library.Children("animation_clip")) {
      for (FCDENode& instance : clip.Children("instance_animation")) {
        const std::string_view url = instance.GetAttribute("url");
        // Only references within the document count: "#walk" is looked up as "walk".
        if (!url.starts_with('#') || !animation_ids.contains(url.substr(1))) continue;
        instance.Release();
        // A clip must have at least one instance, so it goes with its last. One that had none from
        // the start is never touched.
        if (!clip.FindChild("instance_animation")) clip.Release();
      }
    }
  }
}
