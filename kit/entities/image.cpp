/*
 * Keeps an image's path as URI text in its init_from element, and drops inline data children when
 * a path is set.
 */
#include "kit/entities/image.h"

#include "kit/schema.h"
#include "kit/uri.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

std::string FCDImage::GetFilename() const {
  const FCDENode* uri = GetElement().FindChild(kit::kInitFrom);
  return uri ? kit::PathOfUri(kit::Trim(uri->GetText())) : "";
}

void FCDImage::SetFilename(std::string_view path) {
  GetElement().ReleaseChildren("data");
  kit::RequireChild(GetElement(), kit::kInitFrom).SetText(kit::UriOfPath(path));
}
