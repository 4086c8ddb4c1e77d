#include "scene/instances/material_bindings.h"

#include "core/object.h"
#include "core/text.h"
#include "kit/entities/geometry.h"
#include "kit/entities/instance.h"
#include "kit/entities/material.h"

namespace {

constexpr std::string_view kBindMaterial = "bind_material";
constexpr std::string_view kTechnique = "technique_common";
constexpr std::string_view kBinding = "instance_material";
constexpr std::string_view kSymbol = "symbol";
constexpr std::string_view kTarget = "target";

/// A geometry that has no texture coordinates gets an empty set here.
FCDGeometrySource* RequireCoordinates(ICioGeometry* geometry) {
  return geometry ? NativeOf<FCDGeometrySource>(geometry->GetUVs()) : nullptr;
}

std::string ReferenceTo(const char* id) { return "#" + std::string(TextOrEmpty(id)); }

std::string TargetOf(const TMaterialInstance& binding) {
  if (!binding.pending_target.empty()) return binding.pending_target;
  return ReferenceTo(binding.material ? binding.material->GetId() : nullptr);
}

}  // namespace

const char* TMaterialBindings::GetSymbol(int index) const {
  return bindings_.HasIndex(index) ? bindings_[index].symbol.c_str() : nullptr;
}

ICioMaterial* TMaterialBindings::Find(const char* symbol) {
  const int index = FindIndex(symbol);
  return index < 0 ? nullptr : GetMaterial(index);
}

int TMaterialBindings::FindIndex(const char* symbol) {
  if (!symbol) return -1;
  if (!index_) index_ = std::make_unique<SymbolIndex>();
  for (int& i = index_->indexed; i < Count(); ++i) {
    index_->first_binding.emplace(bindings_[i].symbol, i);
  }
  const auto found = index_->first_binding.find(symbol);
  return found == index_->first_binding.end() ? -1 : found->second;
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
    FCDMaterialInstance binding = native->RequireMaterialInstance(symbol, *native_material);
    if (FCDGeometrySource* uvs = RequireCoordinates(geometry))
      binding.BindCoordinates(kUVSet, *uvs);
  }
  bindings_.Push({symbol, material, {}});
  return CioOk;
}

void TMaterialBindings::ReadNative(ICioDocument& document, const FCDGeometryInstance& native) {
  for (const FCDMaterialInstance& binding : native.GetMaterialInstances()) {
    FCDMaterial* entity = binding.GetMaterial();
    ICioMaterial* material = entity ? document.FindMaterial(entity->GetDaeId()) : nullptr;
    if (material) bindings_.Push({binding.GetSymbol(), material, {}});
  }
}

void TMaterialBindings::WriteExtra(FCDENode& instance, ICioGeometry* geometry) const {
  if (bindings_.IsEmpty()) return;
  FCDENode& technique = instance.AddChild(kBindMaterial).AddChild(kTechnique);
  FCDGeometrySource* uvs = RequireCoordinates(geometry);
  for (const TMaterialInstance& binding : bindings_) {
    FCDENode& element = technique.AddChild(kBinding);
    element.SetAttribute(kSymbol, binding.symbol).SetAttribute(kTarget, TargetOf(binding));
    if (!uvs) continue;
    FCDENode& bind = element.AddChild("bind");
    bind.SetAttribute("semantic", kUVSet).SetAttribute(kTarget, ReferenceTo(uvs->GetDaeId()));
  }
}

void TMaterialBindings::ReadExtra(const FCDENode& instance) {
  const FCDENode* bind_material = instance.FindChild(kBindMaterial);
  const FCDENode* technique = bind_material ? bind_material->FindChild(kTechnique) : nullptr;
  if (!technique) return;
  for (const FCDENode& element : technique->Children()) {
    if (!EqualsIgnoringCase(element.GetName(), kBinding)) continue;
    bindings_.Push({element.GetAttribute(kSymbol), nullptr, element.GetAttribute(kTarget)});
  }
}

void TMaterialBindings::Resolve(ICioDocument& document) {
  for (TMaterialInstance& binding : bindings_) {
    if (binding.pending_target.empty()) continue;
    binding.material =
        document.FindMaterial(std::string(WithoutHash(binding.pending_target)).c_str());
    binding.pending_target.clear();
  }
}
