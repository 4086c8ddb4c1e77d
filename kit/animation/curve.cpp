/*
 * Keeps the keys of one curve and computes its value at any time. Times and outputs lie in keys_,
 * while tangents and the like lie in shapes_, which stays empty until some key needs it and from
 * then on runs parallel to keys_. AddKey only appends; Sort puts the keys in order when GetKey or
 * Evaluate next needs them, and sorted_ tells how many are in order already. Evaluate finds the
 * two keys around a time and blends them as the earlier one's interpolation says.
 */
#include "kit/animation/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// In the order of FUInterpolation.
constexpr std::string_view kInterpolationNames[] = {
    "STEP", "LINEAR", "BEZIER", "TCB", "HERMITE", "CARDINAL", "BSPLINE", "NURBS", "UNKNOWN"};

/// A time that can be sorted: NaN comes last.
float Sortable(float time) {
  // NaN compares false with everything, which would break the ordering that the sorts and the
  // search rely on.
  return std::isnan(time) ? std::numeric_limits<float>::infinity() : time;
}

// A Bezier curve in one dimension: s = 0 gives p0 and s = 1 gives p3, while p1 and p2 pull in
// between.
double Cubic(double p0, double p1, double p2, double p3, double s) {
  const double r = 1 - s;
  return r * r * r * p0 + 3 * r * s * (r * p1 + s * p2) + s * s * s * p3;
}

double EvaluateBezier(const FCDAnimationKey& from, const FCDAnimationKey& to, double time) {
  // With its control points inside the segment, time never runs back, so halving finds the place.
  const double time1 = std::clamp(from.shape.out.time, from.input, to.input);
  const double time2 = std::clamp(to.shape.in.time, from.input, to.input);
  double s = 0;
  // Takes 29 steps, from 1/2 down to 1/2^29, and ends with s just at or below the wanted place.
  for (double step = 0.5; step > 1e-9; step /= 2) {
    if (Cubic(from.input, time1, time2, to.input, s + step) <= time) s += step;
  }
  // The values of the tangents are not clamped as their times are, so the curve may swing beyond
  // both keys.
  return Cubic(from.output, from.shape.out.value, to.shape.in.value, to.output, s);
}

/// Speeds up over the first `ease_out` of the way, and slows down over the last `ease_in`.
double Ease(double fraction, double ease_out, double ease_in) {
  // Two shares that add up to more than 1 are scaled to fit: 0.9 and 0.6 become 0.6 and 0.4.
  const double excess = std::max(ease_out + ease_in, 1.0);
  ease_out = std::max(ease_out, 0.0) / excess;
  ease_in = std::max(ease_in, 0.0) / excess;
  // Chosen so that the whole way comes to 1. With an `ease_out` of 0.5 and no `ease_in` it is 2/3,
  // and both formulas give 1/3 where they meet at 0.5. Without easing, the result is the fraction
  // itself.
  const double half_speed = 1 / (2 - ease_out - ease_in);
  // Only true if `ease_out` is above 0, so the division is sound; the same holds for `ease_in`
  // below.
  if (fraction < ease_out) return half_speed * fraction * fraction / ease_out;
  const double rest = 1 - fraction;
  if (rest < ease_in) return 1 - half_speed * rest * rest / ease_in;
  return half_speed * (2 * fraction - ease_out);
}

/// Sorts the items from `first_new` on, and merges them with those before, which are in order.
/// Both steps are stable, so items that are equal stay in the order they came.
template <class Item, class Earlier>
void SortAfter(std::vector<Item>& items, std::size_t first_new, Earlier earlier) {
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(first_new);
  std::stable_sort(middle, items.end(), earlier);
  std::inplace_merge(items.begin(), middle, items.end(), earlier);
}

}  // namespace

std::string_view kit::NameOfInterpolation(FUInterpolation interpolation) {
  return kInterpolationNames[static_cast<int>(interpolation)];
}

FUInterpolation kit::InterpolationOfName(std::string_view name) {
  const auto* const first = std::begin(kInterpolationNames);
  // The search leaves out the last name, so a name it does not find yields the position of that
  // one, UNKNOWN. Case counts.
  return static_cast<FUInterpolation>(std::find(first, std::end(kInterpolationNames) - 1, name) -
                                      first);
}

FCDAnimationKey FCDAnimationCurve::GetKey(std::size_t index) const {
  // An index means a place in order of time, so keys added since the last call must be sorted in
  // first.
  Sort();
  FCDAnimationKey key(keys_[index].interpolation, keys_[index].input, keys_[index].output);
  if (!shapes_.empty()) key.shape = shapes_[index];
  return key;
}

void FCDAnimationCurve::AddKey(const FCDAnimationKey& key) {
  if (!shapes_.empty() || key.HasTangents() || key.HasTcb()) {
    // Catches up when the first key with a shape arrives: after three plain keys, three default
    // shapes go in before the new one. Later the sizes match and the loop does nothing.
    for (std::size_t i = shapes_.size(); i < keys_.size(); ++i) {
      shapes_.push_back(FCDAnimationKey({}, keys_[i].input, keys_[i].output).shape);
    }
    shapes_.push_back(key.shape);
  }
  keys_.push_back({key.input, key.output, key.interpolation});
  changed_ = true;
}

void FCDAnimationCurve::Sort() const {
  if (sorted_ == keys_.size()) return;
  const auto earlier = [](const Key& a, const Key& b) {
    return Sortable(a.input) < Sortable(b.input);
  };
  const std::size_t first_new = std::exchange(sorted_, keys_.size());
  // Starts at the last key already in order. With five sorted keys and one new, a single
  // comparison shows whether the new one belongs at the end.
  if (std::is_sorted(keys_.begin() + static_cast<std::ptrdiff_t>(first_new - (first_new > 0)),
                     keys_.end(), earlier)) {
    return;
  }
  if (shapes_.empty()) return SortAfter(keys_, first_new, earlier);
  // Keys and shapes are paired for the sort, or a shape would end up with another key.
  std::vector<std::pair<Key, FCDAnimationKey::Shape>> both;
  both.reserve(keys_.size());
  for (std::size_t i = 0; i < keys_.size(); ++i) both.emplace_back(keys_[i], shapes_[i]);
  SortAfter(both, first_new,
            [&](const auto& a, const auto& b) { return earlier(a.first, b.first); });
  for (std::size_t i = 0; i < keys_.size(); ++i) std::tie(keys_[i], shapes_[i]) = both[i];
}

void FCDAnimationCurve::SetKeys(std::vector<FCDAnimationKey>& keys) {
  const auto time_of = [](const FCDAnimationKey& key) { return Sortable(key.input); };
  // Sorts the caller's own vector. Keys with equal times keep their order, which decides which of
  // them Evaluate uses.
  if (!std::ranges::is_sorted(keys, {}, time_of)) std::ranges::stable_sort(keys, {}, time_of);
  keys_.clear();
  shapes_.clear();
  sorted_ = 0;
  keys_.reserve(keys.size());
  for (const FCDAnimationKey& key : keys) AddKey(key);
}

float FCDAnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  Sort();
  // Of several keys at one time, the last counts: with keys at 0, 1, 1 and 2, time 1 gives 3 and
  // so starts from the second key at 1.
  const std::size_t next = CountKeysUpTo(time);
  if (next == 0) return keys_.front().output;
  const FCDAnimationKey from = GetKey(next - 1);
  // Past the last key its output holds on, also for a NaN time. Beyond this line `to` is later
  // than `from`, so the fraction never divides by zero.
  if (next == keys_.size() || time == from.input) return from.output;

  const FCDAnimationKey to = GetKey(next);
  const double fraction = (double{time} - from.input) / (double{to.input} - from.input);
  switch (from.interpolation) {
    case FUInterpolation::kStep:
      return from.output;
    case FUInterpolation::kBezier:
      return static_cast<float>(EvaluateBezier(from, to, time));
    case FUInterpolation::kTcb:
      // A third of each tangent, added to or taken from its key's output, gives the inner control
      // points of the same cubic in Bezier form.
      return static_cast<float>(Cubic(from.output, from.output + GetTcbTangent(next - 1, true) / 3,
                                      to.output - GetTcbTangent(next, false) / 3, to.output,
                                      Ease(fraction, from.shape.ease_out, to.shape.ease_in)));
    // The remaining kinds, such as HERMITE or UNKNOWN, are blended in a straight line.
    default:
      return static_cast<float>(from.output + (double{to.output} - from.output) * fraction);
  }
}

void FCDAnimationCurve::Negate() {
  // Subtracting from 0 makes no negative zeros.
  for (Key& key : keys_) key.output = 0 - key.output;
  // Tangent values are points on the same scale as the outputs, so they turn over too; their times
  // stay. Tension, continuity and bias need no change, as TCB tangents are worked out from the
  // outputs.
  for (FCDAnimationKey::Shape& shape : shapes_) {
    shape.in.value = 0 - shape.in.value;
    shape.out.value = 0 - shape.out.value;
  }
  changed_ = true;
}

// Does not sort by itself: the keys must be in order, as Evaluate sees to before the call.
std::size_t FCDAnimationCurve::CountKeysUpTo(float time) const {
  if (keys_.empty() || time >= keys_.back().input) return keys_.size();
  const auto time_of = [](const Key& key) { return Sortable(key.input); };
  return std::ranges::upper_bound(keys_, Sortable(time), {}, time_of) - keys_.begin();
}

/// The tangent of Kochanek and Bartels, over the segment that leaves the key or arrives at it.
double FCDAnimationCurve::GetTcbTangent(std::size_t index, bool leaving) const {
  // At either end of the curve, the one segment stands for both.
  const std::size_t before = std::max<std::size_t>(index, 1);
  // Needs at least two keys. At index 0 both `before` and `after` are 1, the first segment.
  const std::size_t after = std::min(index + 1, keys_.size() - 1);
  const auto rise = [&](std::size_t i) { return double{keys_[i].output} - keys_[i - 1].output; };
  const auto run = [&](std::size_t i) { return double{keys_[i].input} - keys_[i - 1].input; };

  const FCDAnimationKey::Shape shape = GetKey(index).shape;
  const double corner = leaving ? shape.continuity : -shape.continuity;
  const double tangent = (1 - shape.tension) * ((1 + shape.bias) * (1 + corner) * rise(before) +
                                                (1 - shape.bias) * (1 - corner) * rise(after));
  // Scales for uneven spacing: with runs of 1 and 3, the leaving tangent gets 3/4 of the sum and
  // the arriving one 1/4. With even spacing, neutral settings and outputs 0, 2 and 6, the middle
  // tangent is (2 + 4) / 2 = 3.
  return tangent * run(leaving ? after : before) / (run(before) + run(after));
}
