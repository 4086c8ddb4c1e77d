// QueryInterface with types. It needs nothing but the public header, so the tests that see only
// what a host sees use it too.
#pragma once

#include <cio/base.h>

/// The name by which QueryInterface knows an interface.
template <class Interface>
inline constexpr const char* kInterfaceName = nullptr;

#define CIO_NAME(Name) \
  template <>          \
  inline constexpr const char* kInterfaceName<Name> = #Name;
CIO_EXPORTED_INTERFACES(CIO_NAME)
CIO_NAME(ICioMorphAccumulator)
#undef CIO_NAME

/// `Query<ICioScaleTransform>(transform)` is that interface of the object, without a reference.
/// Null when the object is null or doesn't answer the name.
template <class Interface>
Interface* Query(ICioUnknown* object) {
  void* found = nullptr;
  if (object) object->QueryInterface(kInterfaceName<Interface>, &found);
  return static_cast<Interface*>(found);
}
