#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// How a curve runs from a key to the next. Those after kTcb are kept, and evaluated as lines.
enum class FUInterpolation : std::uint8_t {
  kStep,
  kLinear,
  kBezier,
  kTcb,
  kHermite,
  kCardinal,
  kBSpline,
  kNurbs,
  kUnknown,
};

namespace kit {

/// "STEP", "LINEAR", "BEZIER", "TCB" and so on, as a file has them.
std::string_view NameOfInterpolation(FUInterpolation interpolation);
FUInterpolation InterpolationOfName(std::string_view name);

}  // namespace kit

struct FCDAnimationKey {
  struct Point {
    float time;
    float value;
    bool operator==(const Point&) const = default;
  };
  /// What a Bezier or TCB key has beyond its time and value.
  struct Shape {
    Point in;  ///< The control points before and after the key. On the key, they give a line.
    Point out;
    float tension = 0;
    float continuity = 0;
    float bias = 0;
    float ease_in = 0;
    float ease_out = 0;
  };

  FCDAnimationKey(FUInterpolation how, float time, float value)
      : interpolation(how), input(time), output(value), shape{{time, value}, {time, value}} {}

  bool HasTangents() const {
    return interpolation == FUInterpolation::kBezier || shape.in != Point{input, output} ||
           shape.out != Point{input, output};
  }
  bool HasTcb() const {
    return interpolation == FUInterpolation::kTcb || shape.tension != 0 || shape.continuity != 0 ||
           shape.bias != 0 || shape.ease_in != 0 || shape.ease_out != 0;
  }

  FUInterpolation interpolation;
  float input;
  float output;
  Shape shape;
};

/// One number over time.
class FCDAnimationCurve {
 public:
  std::size_t GetKeyCount() const { return keys_.size(); }
  FCDAnimationKey GetKey(std::size_t index) const;
  /// Adds the key behind all that aren't later.
  void AddKey(const FCDAnimationKey& key);
  /// Replaces the keys by these, in any order.
  void SetKeys(std::vector<FCDAnimationKey>& keys);
  /// Before the first key and after the last, their values; 0 without keys.
  float Evaluate(float time) const;
  void Negate();

  /// Whether the keys are no longer those that the document's elements hold.
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

 private:
  struct Key {
    float input;
    float output;
    FUInterpolation interpolation;
  };

  /// Puts the keys that have come since the last read in their places, in one go.
  void Sort() const;
  std::size_t CountKeysUpTo(float time) const;
  double GetTcbTangent(std::size_t index, bool leaving) const;

  // A host may add keys in any order, so they are sorted when they are read, not as they come.
  mutable std::vector<Key> keys_;
  mutable std::vector<FCDAnimationKey::Shape>
      shapes_;                      // Beside the keys; empty while none has one.
  mutable std::size_t sorted_ = 0;  // The keys before it are in order; those after, as they came.
  bool changed_ = false;
};
