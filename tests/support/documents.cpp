/*
 * Builds COLLADA text and moves documents to and from it. The loaders funnel into LoadFile:
 * LoadFragment wraps its content with Collada, and LoadText writes the text to a temporary file,
 * as Load takes a path. SaveText goes the other way and checks what it reads back, and
 * SaveAndReload joins the two.
 */
#include "tests/support/documents.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/files.h"
#include "tests/support/schema.h"

namespace support {
namespace {

/// The files that the tests load and save are the fuzzer's seeds: scripts/fuzz names their folder.
void KeepAsSeed(std::string_view text) {
  const char* folder = std::getenv("CIO_KEEP_FILES");
  if (!folder || text.size() > 100'000) return;
  // The hash of the text is the file name, so within a run the same text kept again lands on the
  // same file.
  WriteFile(folder + ('/' + std::to_string(std::hash<std::string_view>()(text))), text);
}

}  // namespace

Document NewDocument() {
  Document document = CioCreateDocument();
  EXPECT_EQ(document->New(), CioOk);
  return document;
}

std::string Collada(std::string_view content, std::string_view up_axis) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><created>2020-01-02T03:04:05Z</created><modified>2021-06-07T08:09:10Z</modified><up_axis>)" +
         std::string(up_axis) + "</up_axis></asset>\n" + std::string(content) + "\n</COLLADA>\n";
}

std::string SceneOf(std::string_view nodes) {
  return R"(<library_visual_scenes><visual_scene id="scene">)" + std::string(nodes) +
         R"(</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#scene"/></scene>)";
}

Document LoadFile(const std::string& path) {
  Document document = NewDocument();
  EXPECT_EQ(document->Load(path.c_str()), CioOk) << "loading " << path;
  return document;
}

Document LoadText(std::string_view text) {
  KeepAsSeed(text);
  return LoadFile(WriteTempFile("loaded.dae", text));
}

Document LoadFragment(std::string_view content, std::string_view up_axis) {
  return LoadText(Collada(content, up_axis));
}

// Unlike LoadText, this leaves calling New to the caller and keeps no seed.
CioResult TryLoadText(ICioDocument* document, std::string_view text) {
  return document->Load(WriteTempFile("loaded.dae", text).c_str());
}

std::string SaveText(ICioDocument* document, Check check) {
  const std::string path = TempPath("saved.dae");
  EXPECT_EQ(document->Save(path.c_str()), CioOk) << "saving " << path;
  std::string text = ReadFile(path);
  KeepAsSeed(text);
  EXPECT_TRUE(check == Check::kSchema ? IsValidCollada(text) : IsWellFormed(text));
  return text;
}

Document SaveAndReload(ICioDocument* document, Check check) {
  return LoadText(SaveText(document, check));
}

int CountOf(std::string_view text, std::string_view part) {
  int count = 0;
  // Moves on by one character, not by the length of `part`, so overlapping matches count: "aa"
  // stands twice in "aaa".
  for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace support
