/*
 * Keeps interface pointers in one growing list per interface, each pointer once and held by a
 * smart pointer, so that an index below Count stays good for Get while further objects are added.
 */
#pragma once

#include <cio/cio.h>

#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tests/support/query.h"

namespace robustness {

/// The objects that a host has met and holds, by interface, in the order it met them.
class Objects {
 public:
  template <class Interface>
  void Add(Interface* object) {
    if (!object) return;
    Kind& kind = kinds_[support::kInterfaceName<Interface>];
    if (!kind.known.insert(object).second) return;
    kind.list.push_back(object);
    held_.emplace_back(object);
    // The upcast has to come before the pointer turns into void*, as Get casts back to exactly the
    // listed type. For an ICioPropertyHolder itself, the inner Add stops at the duplicate test.
    if constexpr (std::is_base_of_v<ICioPropertyHolder, Interface>) Add<ICioPropertyHolder>(object);
    if constexpr (std::is_base_of_v<ICioDom, Interface>) Add<ICioDom>(object);
  }

  template <class Interface>
  std::size_t Count() {
    return kinds_[support::kInterfaceName<Interface>].list.size();
  }

  template <class Interface>
  Interface* Get(std::size_t index) {
    return static_cast<Interface*>(kinds_[support::kInterfaceName<Interface>].list[index]);
  }

 private:
  struct Kind {
    std::vector<void*> list;
    std::unordered_set<void*> known;
  };

  std::unordered_map<std::string_view, Kind> kinds_;
  std::vector<CioSmartPtr<ICioUnknown>> held_;
};

}  // namespace robustness
