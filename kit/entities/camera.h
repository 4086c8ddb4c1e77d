#pragma once

#include <optional>

#include "kit/entity.h"

class FCDCamera final : public FCDEntity {
 public:
  enum class Projection { kPerspective, kOrthographic };

  explicit FCDCamera(FCDENode& element);

  Projection GetProjection() const { return projection_; }
  /// The field of view in degrees, or the magnification. Of these two and the aspect ratio, one
  /// that was never given follows from the others.
  float GetHorizontal() const;
  float GetVertical() const;
  float GetAspectRatio() const;
  float GetNearZ() const { return near_z_; }
  float GetFarZ() const { return far_z_; }

  void SetProjection(Projection projection);
  /// Once both have been given, setting either makes the aspect ratio their quotient.
  void SetHorizontal(float value);
  void SetVertical(float value);
  void SetAspectRatio(float ratio);
  void SetNearZ(float distance);
  void SetFarZ(float distance);

  /// Writes the values into the element, as every setter does.
  void Store();

 private:
  /// The aspect ratio that the horizontal and the vertical value imply.
  std::optional<float> GetQuotient() const;

  Projection projection_ = Projection::kPerspective;
  std::optional<float> horizontal_;
  std::optional<float> vertical_;
  std::optional<float> aspect_ratio_;
  float near_z_ = 1;
  float far_z_ = 1000;
};
