/*
 * Keeps one material for each symbol, and a separate list in binding order whose repeats share one
 * entry and so all show its latest material.
 */
#include "figure/accumulators/material_table.h"

void TMaterialTable::Bind(const char* symbol, ICioMaterial* material, OnRepeat on_repeat) {
  if (!symbol || !material) return;
  const auto [binding, is_new] = bindings_.try_emplace(symbol);
  if (is_new || on_repeat != OnRepeat::kKeepMaterial) binding->second = material;
  // Pointers to the elements of an unordered_map stay valid when it rehashes, so the list can hold
  // them.
  if (is_new || on_repeat == OnRepeat::kReplaceAndListAgain) listed_.Push(&*binding);
}

ICioMaterial* TMaterialTable::Find(const char* symbol) const {
  const auto binding = bindings_.find(symbol);
  return binding == bindings_.end() ? nullptr : binding->second.Get();
}

ICioMaterial* TMaterialTable::MaterialAt(int index) const {
  return listed_.HasIndex(index) ? listed_[index]->second.Get() : nullptr;
}

const char* TMaterialTable::SymbolAt(int index) const {
  return listed_.HasIndex(index) ? listed_[index]->first.c_str() : "";
}
