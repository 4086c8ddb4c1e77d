#include "kit/entities/material.h"

#include <cmath>
#include <limits>
#include <optional>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/entities/image.h"
#include "kit/entities/values.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace {

using Channel = FCDEffectStandard::Channel;
using Color = FCDEffectStandard::Color;

// In the order of Channel.
constexpr std::string_view kChannelNames[] = {"ambient", "diffuse", "reflective", "transparent"};
constexpr std::string_view kModelNames[] = {"lambert", "phong", "blinn", "constant"};
constexpr Color kBlack = {0, 0, 0, 1};
constexpr Color kWhite = {1, 1, 1, 1};

std::string_view NameOf(Channel channel) { return kChannelNames[static_cast<int>(channel)]; }

using TransparencyMode = FCDEffectStandard::TransparencyMode;

/// In A_ONE the colour's alpha scales the factor to an opacity; in RGB_ZERO the mean of its red,
/// green and blue scales it to a transparency.
float TransparencyOf(TransparencyMode mode, float factor, const Color& color) {
  const auto [r, g, b, a] = color;
  // The mean comes first, so that white gives the factor itself.
  return mode == TransparencyMode::kRgbZero ? factor * ((r + g + b) / 3) : 1 - factor * a;
}

struct Fit {
  float factor;
  bool exact;  // Whether it gives the transparency to the last bit.
};

/// The factor from 0 to 1 that gives the transparency with the colour, or comes nearest to it;
/// none where the colour would want one outside.
std::optional<Fit> FitFactor(TransparencyMode mode, const Color& color, float transparency) {
  const auto [r, g, b, a] = color;
  const bool rises = mode == TransparencyMode::kRgbZero;
  float factor = rises ? transparency / ((r + g + b) / 3) : (1 - transparency) / a;
  if (!(factor >= 0 && factor <= 1)) return std::nullopt;
  // The roundings of the division and of the reading may leave a step or two to go.
  Fit best = {factor, false};
  float best_miss = std::numeric_limits<float>::infinity();
  for (int step = 0; step < 4 && factor >= 0 && factor <= 1; ++step) {
    const float given = TransparencyOf(mode, factor, color);
    const float miss = std::fabs(given - transparency);
    if (miss < best_miss) {
      best = {factor, miss == 0};
      best_miss = miss;
    }
    if (miss == 0) break;
    factor = std::nextafter(factor, (given < transparency) == rises ? 2.0f : -1.0f);
  }
  return best;
}

FCDENode* ChildOf(const FCDENode* element, std::string_view path) {
  return element ? element->FindPath(path) : nullptr;
}

std::string_view WordOf(const FCDENode* element) {
  return kit::Trim(element ? element->GetText() : "");
}

/// The constant model has no room for the channels that need light.
bool HasRoomFor(const FCDENode& model, Channel channel) {
  return !model.Is("constant") || channel == Channel::kReflective ||
         channel == Channel::kTransparent;
}

/// Puts the effect into its library and points the instance at it.
void UseEffect(FCDENode& instance, FCDENode& effect) {
  kit::InsertInOrder(effect.GetDocument().RequireLibrary(kit::kLibraryEffects), effect);
  if (const std::string_view earlier = instance.GetAttribute("url"); !earlier.empty()) {
    kit::RequireSpares(instance).AddChild("earlier_effect").SetAttribute("url", earlier);
  }
  instance.SetAttribute("url", kit::ReferenceTo(effect));
}

}  // namespace

Color FCDEffectStandard::GetColor(Channel channel) const {
  const FCDENode* holder = FindChannel(channel);
  const FCDENode* texture = ChildOf(holder, kit::kTexture);
  // What the file doesn't say must leave a texture as it is, and the surface opaque.
  const bool is_white = channel == Channel::kTransparent
                            ? GetTransparencyMode() == TransparencyMode::kAOne
                            : texture != nullptr;
  return kit::ReadValues(texture ? kit::FindSpare(*texture, kit::kColor) : FindValue(holder),
                         is_white ? kWhite : kBlack);
}

void FCDEffectStandard::SetColor(Channel channel, const Color& color) {
  RequireColor(channel).SetFloats(color);
}

FCDImage* FCDEffectStandard::GetImage(Channel channel) const {
  const FCDENode* texture = ChildOf(FindChannel(channel), kit::kTexture);
  return texture ? FindImage(texture->GetAttribute("texture")) : nullptr;
}

void FCDEffectStandard::SetImage(Channel channel, FCDImage* image, std::string_view coordinates) {
  if (image && &image->GetDocument() != &technique_->GetDocument()) image = nullptr;
  FCDENode* texture = ChildOf(FindChannel(channel), kit::kTexture);
  if (!image && !texture) return;
  const std::string earlier_sampler = texture ? texture->GetAttribute("texture") : "";

  // A channel holds a colour or a texture. Beside a texture, the colour is among its spares.
  FCDENode& color = RequireColor(channel);
  FCDENode& holder = RequireChannel(channel);
  if (image) {
    if (!texture) texture = &holder.AddChild(kit::kTexture);
    texture->SetAttribute("texture", RequireSampler(*image)).SetAttribute("texcoord", coordinates);
    kit::RequireSpares(*texture).Append(color);
  } else {
    kit::KeepOnlyValue(color, color.GetFloats());
    holder.Append(color);
    texture->Release();
  }
  DropSampler(earlier_sampler);
}

FCDEffectStandard::TransparencyMode FCDEffectStandard::GetTransparencyMode() const {
  const FCDENode* holder = FindChannel(Channel::kTransparent);
  return holder && holder->HasAttribute("opaque", "RGB_ZERO") ? TransparencyMode::kRgbZero
                                                              : TransparencyMode::kAOne;
}

float FCDEffectStandard::GetTransparency() const {
  const float factor = kit::ReadValue(FindValue(ChildOf(FindModel(), "transparency")), 1);
  return TransparencyOf(GetTransparencyMode(), factor, GetColor(Channel::kTransparent));
}

void FCDEffectStandard::SetTransparency(float transparency) {
  const TransparencyMode mode = GetTransparencyMode();
  const bool is_rgb_zero = mode == TransparencyMode::kRgbZero;
  const Color present = GetColor(Channel::kTransparent);
  // With the plain colour the factor gives the transparency alone.
  const Color plain =
      is_rgb_zero ? Color{1, 1, 1, present[3]} : Color{present[0], present[1], present[2], 1};
  Fit fit = FitFactor(mode, plain, transparency)
                .value_or(Fit{is_rgb_zero ? transparency : 1 - transparency, false});
  // The file's colour stays wherever a factor gives the transparency with it, unless only the
  // plain colour gives it exactly.
  const std::optional<Fit> kept = FitFactor(mode, present, transparency);
  const bool keep = kept && (kept->exact || !fit.exact);
  if (keep) fit = *kept;
  const Color& color = keep ? present : plain;
  // Other programs heed the factor only beside a transparent colour.
  if (color != present || !FindChannel(Channel::kTransparent)) {
    SetColor(Channel::kTransparent, color);
  }
  FCDENode& holder = kit::RequireChild(RequireModel(), "transparency");
  holder.ReleaseChildren(kit::kParam);
  kit::StoreValue(kit::RequireChild(holder, "float"), fit.factor);
}

FCDENode* FCDEffectStandard::FindModel() const {
  for (const std::string_view name : kModelNames) {
    if (FCDENode* model = technique_->FindChild(name)) return model;
  }
  return nullptr;
}

FCDENode& FCDEffectStandard::RequireModel() {
  FCDENode& effect = *technique_->GetParent()->GetParent();
  if (!effect.GetParent()) UseEffect(*instance_, effect);
  FCDENode* model = FindModel();
  return model ? *model : kit::AddInOrder(*technique_, kModelNames[0]);
}

FCDENode* FCDEffectStandard::FindChannel(Channel channel) const {
  FCDENode* holder = ChildOf(FindModel(), NameOf(channel));
  return holder ? holder : kit::FindSpare(*technique_, NameOf(channel));
}

FCDENode& FCDEffectStandard::RequireChannel(Channel channel) {
  FCDENode& model = RequireModel();
  if (FCDENode* holder = FindChannel(channel)) return *holder;
  if (channel == Channel::kReflective && !model.FindChild("reflectivity")) {
    kit::StoreValue(kit::AddInOrder(model, "reflectivity").AddChild("float"), 1);
  }
  FCDENode& holder = kit::AddInOrder(
      HasRoomFor(model, channel) ? model : kit::RequireSpares(*technique_), NameOf(channel));
  return channel == Channel::kTransparent ? holder.SetAttribute("opaque", "A_ONE") : holder;
}

FCDENode& FCDEffectStandard::RequireColor(Channel channel) {
  const Color present = GetColor(channel);
  FCDENode& holder = RequireChannel(channel);
  holder.ReleaseChildren(kit::kParam);
  FCDENode* texture = holder.FindChild(kit::kTexture);
  FCDENode& color = kit::RequireChild(texture ? kit::RequireSpares(*texture) : holder, kit::kColor);
  color.SetFloats(present);
  return color;
}

FCDENode* FCDEffectStandard::FindParameter(std::string_view sid) const {
  FCDENode* parameter = instance_->FindChild("setparam", "ref", sid);
  for (const FCDENode* scope = technique_; !parameter && scope; scope = scope->GetParent()) {
    parameter = scope->FindChild(kit::kNewparam, "sid", sid);
    if (scope->Is(kit::kEffect)) break;
  }
  return parameter;
}

FCDENode* FCDEffectStandard::FindValue(const FCDENode* holder) const {
  if (const FCDENode* reference = ChildOf(holder, kit::kParam)) {
    holder = FindParameter(reference->GetAttribute("ref"));
  }
  constexpr std::string_view kValueNames[] = {kit::kColor, "float", "float3", "float4"};
  for (const std::string_view name : kValueNames) {
    if (FCDENode* value = ChildOf(holder, name)) return value;
  }
  return nullptr;
}

FCDImage* FCDEffectStandard::FindImage(std::string_view sampler) const {
  // The road is sampler, surface, image. Exporters leave out either of the first two, or both.
  std::string_view name = sampler;
  for (const std::string_view step : {"sampler2D/source", "surface/init_from"}) {
    if (const FCDENode* next = ChildOf(FindParameter(name), step)) name = WordOf(next);
  }
  return EntityOf<FCDImage>(technique_->GetDocument().GetIds().Resolve(name));
}

std::string FCDEffectStandard::RequireSampler(FCDImage& image) {
  const std::string base = kit::CleanSid(image.GetDaeId());
  if (FindParameter(base + "-sampler") && FindImage(base + "-sampler") == &image) {
    return base + "-sampler";
  }
  const auto add_parameter = [&](const std::string& wish) -> FCDENode& {
    const auto is_taken = [&](std::string_view sid) { return FindParameter(sid) != nullptr; };
    const std::string sid = FUSuffixes().MakeUnique(wish, is_taken);
    return kit::AddInOrder(*technique_->GetParent(), kit::kNewparam).SetAttribute("sid", sid);
  };
  FCDENode& surface = add_parameter(base + "-surface");
  surface.AddChild(kit::kSurface)
      .SetAttribute("type", "2D")
      .AddChild(kit::kInitFrom)
      .SetText(image.GetDaeId());
  FCDENode& sampler = add_parameter(base + "-sampler");
  sampler.AddChild(kit::kSampler2D).AddChild(kit::kSource).SetText(surface.GetAttribute("sid"));
  return sampler.GetAttribute("sid");
}

void FCDEffectStandard::DropSampler(std::string_view sid) {
  // Only what lies within the profile and has no user left: first the sampler, then its surface.
  FCDENode& profile = *technique_->GetParent();
  while (!sid.empty()) {
    FCDENode* parameter = nullptr;
    for (FCDENode& element : profile.Subtree()) {
      if (element.HasAttribute("texture", sid) || element.HasAttribute("ref", sid)) return;
      if (element.Is(kit::kSource) && WordOf(&element) == sid) return;
      if (element.Is(kit::kNewparam) && element.HasAttribute("sid", sid)) parameter = &element;
    }
    if (!parameter) return;
    sid = WordOf(parameter->FindPath("sampler2D/source"));
    parameter->Release();
  }
}

FCDEffectStandard FCDMaterial::RequireStandardEffect(std::string_view effect_id) {
  FUIdTable& ids = GetDocument().GetIds();
  FCDENode& instance = kit::RequireChild(GetElement(), kit::kInstanceEffect);
  const std::string_view url = kit::Trim(instance.GetAttribute("url"));
  const FCDENode* present = ids.Resolve(url);
  if (present && present->Is(kit::kEffect)) {
    if (FCDENode* technique = present->FindPath("profile_COMMON/technique")) {
      return {*technique, instance};
    }
  }
  if (!new_technique_) {
    FCDENode& effect = GetElement().GetTree().NewNode(kit::kEffect);
    ids.Assign(effect, effect_id);
    new_technique_ = &effect.AddChild(kit::kProfileCommon).AddChild(kit::kTechnique);
    new_technique_->SetAttribute("sid", "common").AddChild(kModelNames[0]);
    const bool is_elsewhere = !present && !url.empty() && !url.starts_with('#');
    if (!is_elsewhere) UseEffect(instance, effect);
  }
  return {*new_technique_, instance};
}
