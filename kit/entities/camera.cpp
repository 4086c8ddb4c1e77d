/*
 * Holds a camera's projection, extents, aspect ratio and clipping distances in fields, read once
 * from the elements. Each setter changes its field and calls Store, which brings the elements into
 * line. Extents may be absent, and the getters then derive them from the ratio; a ratio that
 * disagrees with two given extents is kept among the camera's spares.
 */
#include "kit/entities/camera.h"

#include <cmath>

#include "kit/entities/values.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace {

struct Names {
  std::string_view shape;
  std::string_view horizontal;
  std::string_view vertical;
};

// In the order of Projection.
constexpr Names kNames[] = {{"perspective", "xfov", "yfov"}, {"orthographic", "xmag", "ymag"}};
constexpr std::string_view kAspectRatio = "aspect_ratio";
constexpr float kDefaultVertical = 60;

const Names& NamesOf(FCDCamera::Projection projection) {
  return kNames[static_cast<int>(projection)];
}

// Keeps an absent element apart from one that says 0.
std::optional<float> ReadOptional(const FCDENode* element) {
  return element ? std::optional(kit::ReadValue(element, 0)) : std::nullopt;
}

FCDENode& RequireShape(FCDENode& camera, FCDCamera::Projection projection) {
  FCDENode& common = kit::RequireChild(kit::RequireChild(camera, "optics"), kit::kTechniqueCommon);
  return kit::RequireChild(common, NamesOf(projection).shape);
}

}  // namespace

FCDCamera::FCDCamera(FCDENode& element) : FCDEntity(element) {
  const FCDENode* common = element.FindPath("optics/technique_common");
  if (!common) return;
  // Falls back to orthographic, and to perspective again below when that shape is missing too.
  if (!common->FindChild(NamesOf(projection_).shape)) projection_ = Projection::kOrthographic;
  const Names& names = NamesOf(projection_);
  const FCDENode* shape = common->FindChild(names.shape);
  if (!shape) {
    projection_ = Projection::kPerspective;
    return;
  }
  horizontal_ = ReadOptional(shape->FindChild(names.horizontal));
  vertical_ = ReadOptional(shape->FindChild(names.vertical));
  aspect_ratio_ = ReadOptional(shape->FindChild(kAspectRatio));
  if (!aspect_ratio_) aspect_ratio_ = ReadOptional(kit::FindSpare(element, kAspectRatio));
  // The last resort: extents of 80 and 40 give a ratio of 2.
  if (!aspect_ratio_) aspect_ratio_ = GetQuotient();
  near_z_ = kit::ReadValue(shape->FindChild("znear"), near_z_);
  far_z_ = kit::ReadValue(shape->FindChild("zfar"), far_z_);
}

float FCDCamera::GetHorizontal() const {
  return horizontal_ ? *horizontal_ : GetVertical() * GetAspectRatio();
}

float FCDCamera::GetVertical() const {
  // The default serves only when neither extent is known. A horizontal 90 alone, with ratio 1.5,
  // gives 60; a ratio of 0 gives the horizontal extent itself, as it can't divide.
  if (vertical_ || !horizontal_) return vertical_.value_or(kDefaultVertical);
  return GetAspectRatio() == 0 ? *horizontal_ : *horizontal_ / GetAspectRatio();
}

float FCDCamera::GetAspectRatio() const { return aspect_ratio_.value_or(1); }

void FCDCamera::SetProjection(Projection projection) {
  // The elements are renamed, not replaced, since curves may be aimed at them.
  FCDENode& shape = RequireShape(GetElement(), projection_);
  shape.SetName(NamesOf(projection).shape);
  // Children are found by their old names, so projection_ may change only after this loop. Store
  // then finds the renamed elements and adds no second set.
  for (const auto value : {&Names::horizontal, &Names::vertical}) {
    FCDENode* element = shape.FindChild(NamesOf(projection_).*value);
    if (element) element->SetName(NamesOf(projection).*value);
  }
  projection_ = projection;
  Store();
}

void FCDCamera::SetHorizontal(float value) {
  horizontal_ = value;
  // Two known extents settle the ratio. With only one, or a horizontal extent near 0, there is no
  // quotient and the ratio stays.
  if (GetQuotient()) aspect_ratio_ = GetQuotient();
  Store();
}

void FCDCamera::SetVertical(float value) {
  vertical_ = value;
  if (GetQuotient()) aspect_ratio_ = GetQuotient();
  Store();
}

void FCDCamera::SetAspectRatio(float ratio) {
  aspect_ratio_ = ratio;
  Store();
}

void FCDCamera::SetNearZ(float distance) {
  near_z_ = distance;
  Store();
}

void FCDCamera::SetFarZ(float distance) {
  far_z_ = distance;
  Store();
}

std::optional<float> FCDCamera::GetQuotient() const {
  if (!horizontal_ || !vertical_ || std::fabs(*horizontal_) < 1e-4f) return std::nullopt;
  return *horizontal_ / *vertical_;
}

void FCDCamera::Store() {
  FCDENode& camera = GetElement();
  FCDENode& shape = RequireShape(camera, projection_);
  const Names& names = NamesOf(projection_);
  if (horizontal_) kit::StoreValue(kit::RequireChild(shape, names.horizontal), *horizontal_);
  // Writes the default when there is no extent at all. With only a horizontal one, the vertical
  // element goes, so that it is still derived after a reload.
  if (vertical_ || !horizontal_) {
    kit::StoreValue(kit::RequireChild(shape, names.vertical), GetVertical());
  } else {
    shape.ReleaseChildren(names.vertical);
  }
  kit::StoreValue(kit::RequireChild(shape, "znear"), near_z_);
  kit::StoreValue(kit::RequireChild(shape, "zfar"), far_z_);

  // The schema has room for two of the three values.
  const bool is_third = horizontal_ && vertical_;
  if (is_third) shape.ReleaseChildren(kAspectRatio);
  // Removed in any case and made again below if it is still needed.
  if (FCDENode* spare = kit::FindSpare(camera, kAspectRatio)) spare->Release();
  // A ratio equal to the quotient isn't written, as reading works it out again. With 80 and 40, a
  // ratio of 2 is left out and 1.5 goes to the spares.
  if (aspect_ratio_ && aspect_ratio_ != GetQuotient()) {
    FCDENode& home = is_third ? kit::RequireSpares(camera) : shape;
    kit::StoreValue(kit::RequireChild(home, kAspectRatio), *aspect_ratio_);
  }
  kit::TidySpares(camera);
}
