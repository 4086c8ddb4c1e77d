#pragma once

#include <cio/materials.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/array.h"
#include "core/short_text.h"

class FCDGeometryInstance;

/// The name by which a binding ties a geometry's texture coordinates to the material's textures.
inline constexpr std::string_view kUVSet = "UVSET0";

/// The material that draws the primitive sets which name a symbol.
struct TMaterialInstance {
  TShortText symbol;
  CioSmartPtr<ICioMaterial> material;
};

/// The content of an instance's `<bind_material>`.
class TMaterialBindings {
 public:
  int Count() const { return static_cast<int>(All().size()); }
  /// These three answer null when there is no such binding.
  ICioMaterial* GetMaterial(int index) const;
  const char* GetSymbol(int index) const;
  ICioMaterial* Find(const char* symbol);

  /// Appends a binding. An instance that has a `native` also gets it there, with the texture
  /// coordinates of `geometry`, which may be null. A symbol that is bound keeps its material:
  /// binding that again changes nothing, and another one is CioErrInvalidArg, as is any material
  /// for a symbol that the native binds to one the document doesn't have.
  CioResult Bind(ICioDocument* document, ICioMaterial* material, const char* symbol,
                 FCDGeometryInstance* native, ICioGeometry* geometry);
  /// Appends those of a kit instance's bindings whose material the document has.
  void ReadNative(ICioDocument& document, const FCDGeometryInstance& native);

  /// For an instance that travels in an `<extra>`; `instance` is its element.
  void WriteExtra(FCDENode& instance, ICioGeometry* geometry) const;
  void ReadExtra(const FCDENode& instance);
  void Resolve(ICioDocument& document);

 private:
  /// All the bindings of an instance that has more than one, or that an element gave.
  struct Many {
    TArray<TMaterialInstance> bindings;
    /// By binding, the reference that an element gave, until it is resolved.
    std::vector<std::string> pending_targets;
    /// The first binding of each symbol, made by the first search among many bindings.
    std::unordered_map<std::string, int> first_binding;
    int indexed = 0;
  };

  std::span<const TMaterialInstance> All() const;
  void Push(const char* symbol, ICioMaterial* material);
  Many& RequireMany();
  /// The first binding of the symbol, or -1.
  int FindIndex(const char* symbol);
  /// The reference that an element gave for a binding, or empty.
  std::string_view PendingTarget(int index) const;

  /// Most instances have one binding, and a scene may have very many of them: that one is held
  /// here, with a material, until a second comes.
  TMaterialInstance only_;
  /// Null until the second binding, or the first that an element gives.
  std::unique_ptr<Many> many_;
};
