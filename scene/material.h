#pragma once

#include <array>
#include <optional>
#include <string>

#include "kit/entities/material.h"
#include "scene/library_entity.h"
#include "scene/properties/property_holder.h"

class TMaterial final : public TLibraryEntity<TPropertyHolder<ICioMaterial>, FCDMaterial> {
 public:
  using TLibraryEntity::TLibraryEntity;

  CioResult SetDiffuseColor(float r, float g, float b) override {
    return SetColor(kDiffuse, r, g, b);
  }
  CioResult SetAmbientColor(float r, float g, float b) override {
    return SetColor(kAmbient, r, g, b);
  }
  CioResult SetReflectiveColor(float r, float g, float b) override {
    return SetColor(kReflective, r, g, b);
  }
  CioResult SetTransparency(float transparency) override;
  CioResult SetDiffuseTexture(ICioImage* image) override { return SetImage(kDiffuse, image); }
  CioResult SetAmbientTexture(ICioImage* image) override { return SetImage(kAmbient, image); }
  CioResult SetReflectionTexture(ICioImage* image) override { return SetImage(kReflective, image); }
  CioResult SetTransparencyTexture(ICioImage* image) override {
    return SetImage(kTransparent, image);
  }

  void GetDiffuseColor(float* r, float* g, float* b) override { GetColor(kDiffuse, r, g, b); }
  void GetAmbientColor(float* r, float* g, float* b) override { GetColor(kAmbient, r, g, b); }
  void GetReflectiveColor(float* r, float* g, float* b) override { GetColor(kReflective, r, g, b); }
  float GetTransparency() override;
  ICioImage* GetDiffuseTexture() override { return ImageOf(kDiffuse); }
  ICioImage* GetAmbientTexture() override { return ImageOf(kAmbient); }
  ICioImage* GetReflectionTexture() override { return ImageOf(kReflective); }
  ICioImage* GetTransparencyTexture() override { return ImageOf(kTransparent); }

  const char* GetName() override { return display_name_.c_str(); }
  CioResult SetName(const char* name) override;

  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  CioResult Resolve() override;

 private:
  using Channel = FCDEffectStandard::Channel;
  using enum FCDEffectStandard::Channel;

  bool Equals(ICioMaterial& other) override;
  FCDExtensible* GetCarrier() override { return GetNative(); }
  void AdoptEffectAndExtra();
  CioResult SetColor(Channel channel, float r, float g, float b);
  void GetColor(Channel channel, float* r, float* g, float* b) const;
  CioResult SetImage(Channel channel, ICioImage* image);
  CioSmartPtr<ICioImage>& ImageOf(Channel channel) { return images_[static_cast<int>(channel)]; }

  std::string display_name_;
  std::optional<FCDEffectStandard> effect_;
  std::array<CioSmartPtr<ICioImage>, 4> images_;
};
