#pragma once

#include <string>

#include "kit/entity.h"

class FCDImage final : public FCDEntity {
 public:
  using FCDEntity::FCDEntity;

  /// A path, not a URI. A relative one stays relative. Empty for an image that has its pixels
  /// inline.
  std::string GetFilename() const;
  void SetFilename(std::string_view path);
};
