#pragma once

#include <array>
#include <string>

#include "kit/entity.h"

class FCDImage;

/// The common profile of a material's effect, as that material sees it. It is a handle: all values
/// stay in the effect, which materials may share.
class FCDEffectStandard {
 public:
  enum class Channel { kAmbient, kDiffuse, kReflective, kTransparent };
  enum class TransparencyMode { kAOne, kRgbZero };
  using Color = std::array<float, 4>;

  FCDEffectStandard(FCDENode& technique, FCDENode& instance)
      : technique_(&technique), instance_(&instance) {}

  /// A channel has a colour beside its texture, and both are saved.
  Color GetColor(Channel channel) const;
  void SetColor(Channel channel, const Color& color);
  /// Null when the channel has no texture, or its image isn't in the document.
  FCDImage* GetImage(Channel channel) const;
  /// Null takes the texture away. `coordinates` is the name by which instances bind its UV set.
  void SetImage(Channel channel, FCDImage* image, std::string_view coordinates);

  TransparencyMode GetTransparencyMode() const;
  /// From 0 for opaque to 1 for clear: what the mode makes of the factor and the transparent
  /// colour. 0 for a new effect.
  float GetTransparency() const;
  /// Sets the factor that gives the transparency with the transparent colour, in the mode the
  /// effect has. Where no factor from 0 to 1 gives it exactly with that colour, the colour is made
  /// plain, so that the factor alone gives it: alpha 1 in A_ONE, and white in RGB_ZERO.
  void SetTransparency(float transparency);

 private:
  FCDENode* FindModel() const;
  FCDENode& RequireModel();
  FCDENode* FindChannel(Channel channel) const;
  FCDENode& RequireChannel(Channel channel);
  FCDENode* FindParameter(std::string_view sid) const;
  FCDENode* FindValue(const FCDENode* holder) const;
  FCDImage* FindImage(std::string_view sampler) const;
  FCDENode& RequireColor(Channel channel);
  std::string RequireSampler(FCDImage& image);
  void DropSampler(std::string_view sid);

  FCDENode* technique_;
  FCDENode* instance_;  // The material's <instance_effect>, which may set parameters of its own.
};

class FCDMaterial final : public FCDEntity, public FCDExtensible {
 public:
  using FCDEntity::FCDEntity;
  std::string_view GetKitClassName() const override { return "FCDMaterial"; }
  const FCDObject& GetCarrier() const override { return *this; }

  /// The common profile of the material's effect. A material that has none is first made to use a
  /// new, lambert effect with an id like `effect_id`; the earlier effect stays in its library.
  /// One whose effect lies in another file goes on using that until a value is set.
  FCDEffectStandard RequireStandardEffect(std::string_view effect_id);

 private:
  FCDENode* new_technique_ = nullptr;  // Of the new effect, which may not be in use yet.
};
