/*
 * Turns the channel elements whose target is known into channels of the document's library, with a
 * curve for each number that can be driven. ReadAnimations hands over the channels of one
 * animation after another; ReadChannel resolves the target, finds the first number driven and has
 * a Sampler build the keys. The curves end up marked as unchanged, so that a later save can leave
 * their elements alone.
 */
#include "kit/animation/animation_reader.h"

#include <algorithm>

#include "kit/accessor.h"
#include "kit/animation/addresses.h"
#include "kit/animation/sampler_inputs.h"
#include "kit/document.h"
#include "kit/xml/collada.h"

namespace kit {
namespace {

/// The keys of a `<sampler>`: one curve for each component of its output.
class Sampler {
 public:
  explicit Sampler(const FCDENode* element)
      : times_(FindInputSource(element, kTimeInput)),
        values_(FUAccessor::OfWholeStride(FindInputSource(element, kValueInput))),
        key_count_(std::min(times_.GetCount(), values_.GetCount())) {
    for (const auto name : FUAccessor(FindInputSource(element, kInterpolationInput)).CopyWords()) {
      interpolations_.push_back(InterpolationOfName(name));
    }
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      shapes_[i] = FUAccessor::OfWholeStride(FindInputSource(element, kShapeInputs[i].semantic));
    }
  }

  std::size_t GetCurveCount() const { return key_count_ ? values_.GetWidth() : 0; }
  std::size_t GetKeyCount() const { return key_count_; }

  std::vector<FCDAnimationKey> ReadKeys(std::size_t curve) const {
    std::vector<FCDAnimationKey> keys;
    keys.reserve(key_count_);
    for (std::size_t i = 0; i < key_count_; ++i) {
      // A list that is too short, such as one name for all keys, goes on with its last entry.
      const FUInterpolation how = interpolations_.empty()
                                      ? FUInterpolation::kLinear
                                      : interpolations_[std::min(i, interpolations_.size() - 1)];
      // ReadShape writes into the key just added, and only where the file has an entry for it; the
      // rest keeps what the constructor set.
      ReadShape(i, curve, keys.emplace_back(how, times_.Get(i), values_.Get(i, curve)).shape);
    }
    return keys;
  }

 private:
  void ReadShape(std::size_t key, std::size_t curve, FCDAnimationKey::Shape& shape) const {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      const FUAccessor& source = shapes_[i];
      const ShapeInput& input = kShapeInputs[i];
      if (key >= source.GetCount()) continue;
      const std::array<float*, 3> fields = input.fields(shape);
      const bool is_in = fields[0] == &shape.in.time;
      // A source as wide as the number of curves has one value for each and no times, so a time is
      // made up. With keys at 0 and 3, the first key's out time moves on by 1 and the second key's
      // in time back by 1. Where there is no neighbour, `next` is the key itself and nothing
      // moves.
      if ((is_in || fields[0] == &shape.out.time) && source.GetWidth() == GetCurveCount()) {
        // An older form of tangent has only the value. It lies a third of the way to the next key.
        const std::size_t next = is_in ? key - (key > 0) : std::min(key + 1, key_count_ - 1);
        *fields[0] += (times_.Get(next) - times_.Get(key)) / 3;
        *fields[1] = source.Get(key, curve);
        continue;
      }
      // A source no wider than one entry serves all curves alike. Otherwise entries lie side by
      // side: with an input width of 2, curve 2 starts at 4.
      const std::size_t first = source.GetWidth() > input.width ? curve * input.width : 0;
      for (std::size_t k = 0; k < input.width; ++k) *fields[k] = source.Get(key, first + k);
    }
  }

  FUAccessor times_;
  FUAccessor values_;
  // Has to stay below times_ and values_: members are initialised in this order, and the count
  // comes from those two.
  std::size_t key_count_;
  std::vector<FUInterpolation> interpolations_;
  std::array<FUAccessor, std::size(kShapeInputs)> shapes_;
};

/// How many numbers of an element the kit keeps curves for.
std::size_t CountAnimatedNumbers(const FCDENode& target, std::string_view profile) {
  if (target.HasFloats()) return target.GetFloats().size();
  const FCDENode* technique = target.FindAncestor(kit::kTechnique);
  return technique && technique->HasAttribute("profile", profile) ? 1 : 0;
}

void ReadChannel(FCDENode& element, FCDAnimation& animation, FUAddresses& addresses) {
  const auto [target, selector] = addresses.Resolve(element.GetAttribute("target"));
  if (!target) return;
  FCDocument& document = element.GetDocument();
  FCDAnimationChannel& channel = document.GetAnimations().AddChannel(animation, *target);
  // Recorded before the checks below, so that even a channel without curves has its element, whose
  // address the writer can then update or which it can drop.
  channel.elements.push_back(&element);

  const std::size_t size =
      CountAnimatedNumbers(*target, document.GetPlugin().GetTechniqueProfile());
  const std::optional<int> first = FUAddresses::IndexOf(*target, selector);
  if (!first || static_cast<std::size_t>(*first) >= size) return;
  const Sampler sampler(document.GetIds().Resolve(element.GetAttribute("source")));
  // The sampler may have more outputs than the target has numbers left: with 4 numbers and a start
  // at 3, one curve is read.
  for (std::size_t i = 0; i < std::min(sampler.GetCurveCount(), size - *first); ++i) {
    constexpr std::size_t kCostOfCurve = 64;
    constexpr std::size_t kCostOfKey = 4;
    // Paid before the keys are read, and again for each channel that shares the sampler. A curve
    // of 100 keys costs 464.
    document.Spend(kCostOfCurve + kCostOfKey * sampler.GetKeyCount());
    std::vector<FCDAnimationKey> keys = sampler.ReadKeys(i);
    FCDAnimationCurve& curve =
        document.GetAnimations().AddCurve(channel, *first + static_cast<int>(i));
    curve.SetKeys(keys);
    // Adding keys marks a curve as changed. Without this reset, the writer would rebuild the
    // elements of every curve that was loaded.
    curve.SetChanged(false);
  }
}

}  // namespace

void ReadAnimations(FCDocument& document, const FUIdTable& private_ids) {
  FUAddresses addresses(document.GetIds(), &private_ids);
  for (FCDENode* element : FindAnimations(document.GetRoot())) {
    FCDAnimation& animation = document.GetAnimations().AddAnimation(element);
    for (FCDENode& channel : element->Children(kit::kChannel))
      ReadChannel(channel, animation, addresses);
  }
}

}  // namespace kit
