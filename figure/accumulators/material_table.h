#pragma once

#include <cio/cio.h>

#include <string>
#include <unordered_map>

#include "core/array.h"

/// A list of material symbols. A symbol may be listed more than once, but has one material.
class TMaterialTable {
 public:
  /// What Bind does about a symbol that is listed already.
  enum class OnRepeat { kKeepMaterial, kReplaceMaterial, kReplaceAndListAgain };

  /// Does nothing when either is null.
  void Bind(const char* symbol, ICioMaterial* material, OnRepeat on_repeat);
  /// Null when the symbol isn't listed.
  ICioMaterial* Find(const char* symbol) const;

  int Count() const { return listed_.Count(); }
  /// Null and the empty text out of range.
  ICioMaterial* MaterialAt(int index) const;
  const char* SymbolAt(int index) const;

 private:
  using Bindings = std::unordered_map<std::string, CioSmartPtr<ICioMaterial>>;

  Bindings bindings_;
  TArray<const Bindings::value_type*> listed_;
};
