/*
 * Turns a component of a value into a place among its element's numbers, and leaves finding,
 * making and handing on curves to the animation library of the element's document. No curve is
 * kept here, so each call looks it up afresh.
 */
#include "kit/animation/animated.h"

#include "kit/document.h"
#include "kit/xml/collada.h"

int FCDAnimated::GetCurveCount(int component) const {
  const FCDAnimationLibrary& library = element_->GetDocument().GetAnimations();
  return static_cast<int>(library.FindTracks(*element_, IndexOf(component)).size());
}

FCDAnimationCurve* FCDAnimated::FindCurve(int component) const {
  const auto& tracks =
      element_->GetDocument().GetAnimations().FindTracks(*element_, IndexOf(component));
  return tracks.empty() ? nullptr : &tracks.front()->curve;
}

FCDAnimationCurve& FCDAnimated::RequireCurve(int component, FCDAnimation* animation) const {
  if (FCDAnimationCurve* curve = FindCurve(component)) return *curve;
  FCDAnimationLibrary& library = element_->GetDocument().GetAnimations();
  return library.AddCurve(library.RequireChannel(*element_, first_, animation), IndexOf(component));
}

FCDAnimation& FCDAnimated::AddAnimation() const {
  return element_->GetDocument().GetAnimations().AddAnimation();
}

void FCDAnimated::Succeed(const FCDENode& earlier,
                          std::span<const FCDAnimationCurve* const> taken) const {
  element_->GetDocument().GetAnimations().AddSuccessor(earlier, *element_, taken);
}

int FCDAnimated::IndexOf(int component) const {
  // A matrix element is stored row by row, so the place is transposed: component 12, the
  // translation along X, is number 12 % 4 * 4 + 12 / 4 = 3. first_ plays no part there.
  return element_->Is(kit::kMatrix) ? component % 4 * 4 + component / 4 : first_ + component;
}
