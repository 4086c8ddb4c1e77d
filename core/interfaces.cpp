// The only code that the exported interface classes have.
#include <cio/cio.h>

#define CIO_DEFINE(Name)             \
  Name::Name() = default;            \
  Name::Name(const Name&) = default; \
  Name& Name::operator=(const Name&) { return *this; }
CIO_EXPORTED_INTERFACES(CIO_DEFINE)

CioResult ICioDom::Resolve() { return CioOk; }
