/*
 * Times cio through Measure: load fills one document and wants a scene and a geometry in it, then
 * save writes that document.
 */
#include <cio/cio.h>

#include "bench/compare/measure.h"

int main(int argc, char** argv) {
  const CioSmartPtr<ICioDocument> document = CioCreateDocument();
  const auto load = [&](const char* path) {
    return document->New() == CioOk && document->Load(path) == CioOk &&
           document->GetSceneCount() > 0 && document->GetGeometryCount() > 0;
  };
  const auto save = [&](const char* path) { return document->Save(path) == CioOk; };
  return Measure(argc, argv, load, save);
}
