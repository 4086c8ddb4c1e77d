#pragma once

#include <span>

#include "kit/animation/curve.h"
#include "kit/xml/element.h"

struct FCDAnimation;

/// A value of the document that curves can drive, component by component. It is a handle: copies
/// mean the same value, and stay good as long as the element does.
class FCDAnimated {
 public:
  /// `count` numbers of an element from `first` on. By default the one number of an extra's
  /// element.
  explicit FCDAnimated(FCDENode& element, int first = 0, int count = 1)
      : element_(&element), first_(first), count_(count) {}

  /// A matrix has its components column by column, unlike its element.
  int GetValueCount() const { return count_; }
  /// How many curves drive the component. A file may have several, one for each clip.
  int GetCurveCount(int component) const;
  /// The first of them, or null.
  FCDAnimationCurve* FindCurve(int component) const;
  /// The same, made when there is none. A new curve goes into `animation` when that is given, and
  /// otherwise joins the curves made for the value before.
  FCDAnimationCurve& RequireCurve(int component, FCDAnimation* animation = nullptr) const;
  /// A new animation of the value's document, for the curves of several values that belong
  /// together. It is saved only if they have keys.
  FCDAnimation& AddAnimation() const;
  /// For an element that a save writes anew: the curves that a file aimed at `earlier`, which
  /// this element replaces, are saved aiming here. All but `taken`, whose keys were read into the
  /// program, which writes them again itself.
  void Succeed(const FCDENode& earlier, std::span<const FCDAnimationCurve* const> taken) const;

 private:
  int IndexOf(int component) const;

  FCDENode* element_;
  int first_;
  int count_;
};
