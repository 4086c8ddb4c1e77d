#include "scene/material.h"

#include <string_view>

#include "core/keeper.h"
#include "kit/entities/image.h"
#include "scene/instances/material_bindings.h"

namespace {

/// Goes before a name that doesn't begin with a letter.
constexpr std::string_view kNamePrefix = "morvik_";

std::array<float, 9> ColorsOf(ICioMaterial& material) {
  std::array<float, 9> colors{};
  material.GetDiffuseColor(&colors[0], &colors[1], &colors[2]);
  material.GetReflectiveColor(&colors[3], &colors[4], &colors[5]);
  material.GetAmbientColor(&colors[6], &colors[7], &colors[8]);
  return colors;
}

}  // namespace

CioResult TMaterial::SetColor(Channel channel, float r, float g, float b) {
  if (!effect_) return CioErrFailed;
  // The host has no say over alpha, so the channel keeps its own; a new channel's is 1.
  effect_->SetColor(channel, {r, g, b, effect_->GetColor(channel)[3]});
  return CioOk;
}

void TMaterial::GetColor(Channel channel, float* r, float* g, float* b) const {
  const auto color = effect_ ? effect_->GetColor(channel) : FCDEffectStandard::Color{};
  *r = color[0];
  *g = color[1];
  *b = color[2];
}

CioResult TMaterial::SetImage(Channel channel, ICioImage* image) {
  if (!effect_) return CioErrFailed;
  if (IsForeign(image, GetDocument())) return CioErrInvalidArg;
  // The kit may have a texture whose image this document doesn't show. Null leaves that alone.
  if (image == ImageOf(channel)) return CioOk;
  ImageOf(channel) = Keep(*this, image);
  effect_->SetImage(channel, NativeOf<FCDImage>(image), kUVSet);
  return CioOk;
}

CioResult TMaterial::SetTransparency(float transparency) {
  if (!effect_) return CioErrFailed;
  // The transparency that the effect gives already leaves the effect as the file wrote it.
  if (!SameNumber(transparency, effect_->GetTransparency())) effect_->SetTransparency(transparency);
  return CioOk;
}

float TMaterial::GetTransparency() { return effect_ ? effect_->GetTransparency() : 0; }

CioResult TMaterial::SetName(const char* name) {
  return name ? Set(&FCDMaterial::SetName, name) : CioErrInvalidArg;
}

CioResult TMaterial::CreateNative() {
  if (AddNative(&FCDocument::AddMaterial) != CioOk) return CioErrFailed;
  display_name_ = GetGivenName();
  if (!display_name_.empty() && !IsAsciiLetter(display_name_[0])) {
    display_name_.insert(0, kNamePrefix);
  }
  GetNative()->SetName(display_name_);
  AdoptEffectAndExtra();
  return CioOk;
}

CioResult TMaterial::ReadNative(FUObject* native) {
  if (TLibraryEntity::ReadNative(native) != CioOk) return CioErrFailed;
  display_name_ = GetNative()->GetName();
  if (display_name_.starts_with(kNamePrefix)) display_name_.erase(0, kNamePrefix.size());
  AdoptEffectAndExtra();
  for (const Channel channel : {kTransparent, kDiffuse, kAmbient, kReflective}) {
    FCDImage* image = effect_->GetImage(channel);
    if (image && GetDocument()) ImageOf(channel) = GetDocument()->FindImage(image->GetDaeId());
  }
  return CioOk;
}

void TMaterial::AdoptEffectAndExtra() {
  effect_ = GetNative()->RequireStandardEffect(std::string(GetId()) + "-effect");
  AdoptHolderObject();
}

CioResult TMaterial::Resolve() {
  ResolveHolderObject();
  return CioOk;
}

bool TMaterial::Equals(ICioMaterial& other) {
  return SameText(GetId(), other.GetId()) && HasEqualProperties(other) &&
         AllNearlyEqual(ColorsOf(*this), ColorsOf(other)) &&
         SameNumber(GetTransparency(), other.GetTransparency()) &&
         AreEqual(GetDiffuseTexture(), other.GetDiffuseTexture()) &&
         AreEqual(GetTransparencyTexture(), other.GetTransparencyTexture()) &&
         AreEqual(GetAmbientTexture(), other.GetAmbientTexture()) &&
         AreEqual(GetReflectionTexture(), other.GetReflectionTexture());
}
