/*
 * Times Assimp through Measure: load reads the file without post-processing and wants meshes, then
 * save exports the scene that the importer still holds.
 */
#include <assimp/scene.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>

#include "bench/compare/measure.h"

int main(int argc, char** argv) {
  Assimp::Importer importer;
  Assimp::Exporter exporter;
  const auto load = [&](const char* path) {
    constexpr unsigned kNoPostProcessing = 0;
    const aiScene* scene = importer.ReadFile(path, kNoPostProcessing);
    return scene && scene->HasMeshes();
  };
  const auto save = [&](const char* path) {
    return exporter.Export(importer.GetScene(), "collada", path) == aiReturn_SUCCESS;
  };
  return Measure(argc, argv, load, save);
}
