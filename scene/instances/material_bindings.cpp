/*
 * Keeps the material that each symbol of an instance is drawn with, in order of arrival, and
 * carries these bindings to and from a kit instance or an XML element. A lone binding with a
 * material sits in `only_`; a second one, or any from an element, moves the list to `many_`, and
 * All() hides the difference from the other methods. Bindings from an element begin with a null
 * material and a pending reference, so Resolve has to follow ReadExtra once the document has its
 * materials.
 */
#include "scene/instances/material_bindings.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "core/find_memo.h"
#include "core/object.h"
#include "core/text.h"
#include "kit/entities/geometry.h"
#include "kit/entities/instance.h"
#include "kit/entities/material.h"
#include "kit/xml/collada.h"

namespace {

constexpr std::string_view kSymbol = "symbol";
constexpr std::string_view kTarget = "target";

/// A geometry that has no texture coordinates gets an empty set here.
FCDGeometrySource* RequireCoordinates(ICioGeometry* geometry) {
  return geometry ? NativeOf<FCDGeometrySource>(geometry->GetUVs()) : nullptr;
}

std::string ReferenceTo(const char* id) { return "#" + std::string(TextOrEmpty(id)); }

/// Up to this many bindings, a search is quicker than an index.
constexpr std::size_t kBindingsWithoutIndex = 8;

}  // namespace

// The span points into this object, so don't hold it across a Push, which may move the bindings.
std::span<const TMaterialInstance> TMaterialBindings::All() const {
  if (many_) return many_->bindings.Span();
  // `only_` counts as a binding just when it has a material, which is why Push sends one without a
  // material to `many_`.
  if (only_.material) return {&only_, 1};
  return {};
}

ICioMaterial* TMaterialBindings::GetMaterial(int index) const {
  return index >= 0 && index < Count() ? All()[index].material.Get() : nullptr;
}

const char* TMaterialBindings::GetSymbol(int index) const {
  return index >= 0 && index < Count() ? All()[index].symbol.c_str() : nullptr;
}

ICioMaterial* TMaterialBindings::Find(const char* symbol) {
  const int index = FindIndex(symbol);
  return index < 0 ? nullptr : GetMaterial(index);
}

int TMaterialBindings::FindIndex(const char* symbol) {
  if (!symbol) return -1;
  const std::span<const TMaterialInstance> all = All();
  if (all.size() <= kBindingsWithoutIndex) {
    const auto found = std::find_if(all.begin(), all.end(), [symbol](const auto& binding) {
      return binding.symbol.View() == symbol;
    });
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
  }
  // More than 8 bindings can only be in `many_`, so it isn't null here. The index catches up from
  // where the last search stopped: with 9 bindings the first search adds 0 to 8, and after one
  // more Push the next search adds 9. As emplace keeps an existing entry, a repeated symbol leads
  // to its first binding, just as in the linear search.
  for (int& i = many_->indexed; i < Count(); ++i) {
    many_->first_binding.emplace(all[i].symbol.View(), i);
  }
  const auto found = many_->first_binding.find(symbol);
  return found == many_->first_binding.end() ? -1 : found->second;
}

void TMaterialBindings::Push(const char* symbol, ICioMaterial* material) {
  if (!many_ && !only_.material && material) {
    only_.symbol = symbol;
    only_.material = material;
  } else {
    RequireMany().bindings.Push({symbol, material});
  }
}

TMaterialBindings::Many& TMaterialBindings::RequireMany() {
  if (!many_) {
    many_ = std::make_unique<Many>();
    // The lone binding goes in first and so keeps index 0, and the exchange empties `only_` so
    // that it isn't held twice.
    if (only_.material) many_->bindings.Push(std::exchange(only_, {}));
  }
  return *many_;
}

std::string_view TMaterialBindings::PendingTarget(int index) const {
  // The list of references may be shorter than the bindings, as those pushed after the last
  // element have no entry.
  if (!many_ || index >= std::ssize(many_->pending_targets)) return {};
  return many_->pending_targets[index];
}

CioResult TMaterialBindings::Bind(ICioDocument* document, ICioMaterial* material,
                                  const char* symbol, FCDGeometryInstance* native,
                                  ICioGeometry* geometry) {
  auto* native_material = NativeOf<FCDMaterial>(material);
  if (!native_material || !symbol || !IsOfDocument(material, document)) return CioErrInvalidArg;
  // A file binds a symbol once, and a load would find only the first material.
  if (const int bound = FindIndex(symbol); bound >= 0) {
    return GetMaterial(bound) == material ? CioOk : CioErrInvalidArg;
  }
  if (native) {
    // The file may bind the symbol to a material that the document doesn't have, and so shows no
    // binding for.
    std::optional<FCDMaterialInstance> binding =
        native->AddMaterialInstance(symbol, *native_material);
    // The native is asked before Push, so a refusal leaves the list here unchanged.
    if (!binding) return CioErrInvalidArg;
    if (FCDGeometrySource* uvs = RequireCoordinates(geometry))
      binding->BindCoordinates(kUVSet, *uvs);
  }
  Push(symbol, material);
  return CioOk;
}

void TMaterialBindings::ReadNative(ICioDocument& document, const FCDGeometryInstance& native) {
  for (const FCDMaterialInstance& binding : native.GetMaterialInstances()) {
    ICioMaterial* material =
        TFindMemo::Find(document, &ICioDocument::FindMaterial, binding.GetTarget(),
                        [&binding] { return binding.GetMaterial(); });
    // Skipped bindings leave no gap: if the second of three has no material here, the third gets
    // index 1, so indices may differ from the native's.
    if (material) Push(binding.GetSymbol(), material);
  }
}

void TMaterialBindings::WriteExtra(FCDENode& instance, ICioGeometry* geometry) const {
  if (Count() == 0) return;
  FCDENode& technique = instance.AddChild(kit::kBindMaterial).AddChild(kit::kTechniqueCommon);
  FCDGeometrySource* uvs = RequireCoordinates(geometry);
  for (int i = 0; i < Count(); ++i) {
    const TMaterialInstance& binding = All()[i];
    // A reference that isn't resolved yet is written back as it was read. Otherwise it is made
    // from the material's present id, so `steel` gives `#steel`.
    const std::string_view pending = PendingTarget(i);
    const std::string target =
        !pending.empty() ? std::string(pending)
                         : ReferenceTo(binding.material ? binding.material->GetId() : nullptr);
    FCDENode& element = technique.AddChild(kit::kInstanceMaterial);
    element.SetAttribute(kSymbol, binding.symbol).SetAttribute(kTarget, target);
    if (!uvs) continue;
    FCDENode& bind = element.AddChild("bind");
    bind.SetAttribute("semantic", kUVSet).SetAttribute(kTarget, ReferenceTo(uvs->GetDaeId()));
  }
}

void TMaterialBindings::ReadExtra(const FCDENode& instance) {
  const FCDENode* bind_material = instance.FindChild(kit::kBindMaterial);
  const FCDENode* technique =
      bind_material ? bind_material->FindChild(kit::kTechniqueCommon) : nullptr;
  if (!technique) return;
  for (const FCDENode& element : technique->Children()) {
    if (!EqualsIgnoringCase(element.GetName(), kit::kInstanceMaterial)) continue;
    Many& many = RequireMany();
    // Pads with empty references for bindings that came another way, so both lists share their
    // indices: with 2 bindings and no references, the new reference lands at index 2.
    many.pending_targets.resize(many.bindings.Count());
    many.pending_targets.emplace_back(element.GetAttribute(kTarget));
    many.bindings.Push({element.GetAttribute(kSymbol), nullptr});
  }
}

void TMaterialBindings::Resolve(ICioDocument& document) {
  // ReadExtra creates `many_` before it stores a reference, so without it nothing is pending.
  if (!many_) return;
  for (int i = 0; i < std::ssize(many_->pending_targets); ++i) {
    std::string& pending = many_->pending_targets[i];
    // Empty means resolved already or never pending, so a second call leaves the materials alone.
    if (pending.empty()) continue;
    // Looks up `#steel` as `steel`. The binding keeps its place even when the result is null.
    many_->bindings[i].material = document.FindMaterial(std::string(WithoutHash(pending)).c_str());
    pending.clear();
  }
}
