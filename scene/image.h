/*
 * An image entity that holds its own copy of the path beside the native image.
 */
#pragma once

#include <string>

#include "kit/entities/image.h"
#include "scene/library_entity.h"

class TImage final : public TLibraryEntity<TDom<ICioImage, ICioDom>, FCDImage> {
 public:
  using TLibraryEntity::TLibraryEntity;

  CioResult SetFileName(const char* path) override;
  const char* GetFileName() override { return file_name_.c_str(); }

  CioResult CreateNative() override { return AddNative(&FCDocument::AddImage); }
  CioResult ReadNative(FUObject* native) override;

 private:
  bool Equals(ICioImage& other) override;

  /* GetFileName hands out a pointer into this string, which a later SetFileName or ReadNative may
     invalidate. */
  std::string file_name_;
};
