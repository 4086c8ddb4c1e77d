#pragma once

#include <cio/materials.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/array.h"

class FCDGeometryInstance;

/// The name by which a binding ties a geometry's texture coordinates to the material's textures.
inline constexpr std::string_view kUVSet = "UVSET0";

/// The material that draws the primitive sets which name a symbol.
struct TMaterialInstance {
  std::string symbol;
  CioSmartPtr<ICioMaterial> material;
  /// The reference that an element gave, until it is resolved.
  std::string pending_target;
};

/// The content of an instance's `<bind_material>`.
class TMaterialBindings {
 public:
  int Count() const { return bindings_.Count(); }
  /// These three answer null when there is no such binding.
  ICioMaterial* GetMaterial(int index) const { return bindings_.Get(index).material; }
  const char* GetSymbol(int index) const;
  ICioMaterial* Find(const char* symbol);

  /// Appends a binding. An instance that has a `native` also gets it there, with the texture
  /// coordinates of `geometry`, which may be null. A symbol that is bound keeps its material:
  /// binding that again changes nothing, and another one is CioErrInvalidArg.
  CioResult Bind(ICioDocument* document, ICioMaterial* material, const char* symbol,
                 FCDGeometryInstance* native, ICioGeometry* geometry);
  /// Appends those of a kit instance's bindings whose material the document has.
  void ReadNative(ICioDocument& document, const FCDGeometryInstance& native);

  /// For an instance that travels in an `<extra>`; `instance` is its element.
  void WriteExtra(FCDENode& instance, ICioGeometry* geometry) const;
  void ReadExtra(const FCDENode& instance);
  void Resolve(ICioDocument& document);

 private:
  /// The first binding of the symbol, or -1.
  int FindIndex(const char* symbol);

  struct SymbolIndex {
    std::unordered_map<std::string, int> first_binding;
    int indexed = 0;
  };

  /// Most instances have one binding, and a scene may have very many of them.
  TArray<TMaterialInstance> bindings_{1};
  /// Made by the first search.
  std::unique_ptr<SymbolIndex> index_;
};
