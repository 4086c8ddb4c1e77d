// QueryInterface with types, as the library has it.
#pragma once

#include "core/query.h"

namespace support {

using ::kInterfaceName;
using ::Query;

}  // namespace support
