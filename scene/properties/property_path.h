// The path by which a file names a master or a controller.
#pragma once

#include <cio/cio.h>

#include <string>
#include <string_view>

#include "core/reference.h"

/// The owner's id, "/properties/" and the sid.
std::string MakePropertyPath(ICioPropertyHolder& owner, std::string_view sid);
/// The property that a path names; null when there is none, or no document.
ICioProperty* ResolvePropertyTarget(std::string_view path, ICioDocument* document);

/// What names a property in a file: its path. Empty for null and for what the file won't hold.
std::string TextOf(ICioProperty* property);
