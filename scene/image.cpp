/*
 * Keeps an image's path both in a string here and in the native image, with its slashes turned
 * forward.
 */
#include "scene/image.h"

CioResult TImage::SetFileName(const char* path) {
  if (!path) return CioErrInvalidArg;
  // Checked before file_name_ changes, so a failed call leaves the old path.
  if (!GetNative()) return CioErrFailed;
  file_name_ = WithForwardSlashes(path);
  GetNative()->SetFilename(file_name_);
  return CioOk;
}

CioResult TImage::ReadNative(FUObject* native) {
  const CioResult result = TLibraryEntity::ReadNative(native);
  if (result == CioOk) file_name_ = WithForwardSlashes(GetNative()->GetFilename());
  return result;
}

bool TImage::Equals(ICioImage& other) {
  return SameText(GetId(), other.GetId()) && SameText(GetFileName(), other.GetFileName());
}
