// What the tests of rigs and controllers share.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/support.h"

namespace support {

/// A fixture with a new document and its scene.
class Stage : public testing::Test {
 protected:
  Stage() { document->CreateScene("scene", scene); }

  ICioNode* AddNode(const char* name) {
    CioSmartPtr<ICioNode> node;
    scene->AddNode(name, node);
    return node;
  }

  /// A geometry of three positions.
  ICioGeometry* AddGeometry(const char* name) {
    constexpr float kPositions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    CioSmartPtr<ICioGeometry> geometry;
    document->CreateGeometry(name, geometry);
    geometry->GetPositions()->SetValues(3, kPositions);
    return geometry;
  }

  ICioMorph* AddMorph(const char* name, ICioGeometry* base) {
    CioSmartPtr<ICioMorph> morph;
    document->CreateMorph(name, morph);
    morph->SetBaseGeometry(base);
    return morph;
  }

  ICioSkin* AddSkin(const char* name, ICioGeometry* target) {
    CioSmartPtr<ICioSkin> skin;
    document->CreateSkin(name, skin);
    skin->SetTargetGeometry(target);
    return skin;
  }

  static ICioPoserRig* RigOf(ICioNode* node) {
    CioSmartPtr<ICioPoserRig> rig;
    node->GetOrCreatePoserRig(rig);
    return rig;
  }

  /// Has the document load a file without content, which wraps all it holds a second time.
  void LoadNothing() { EXPECT_EQ(TryLoadText(document, Collada("")), CioOk); }

  Document document = NewDocument();
  CioSmartPtr<ICioScene> scene;
};

/// The library's own `<extra>` around `content`.
inline std::string OwnExtra(std::string_view content) {
  return R"(<extra type="MORVIK"><technique profile="MORVIK">)" + std::string(content) +
         "</technique></extra>";
}

/// The text without the line breaks and the indentation behind them.
inline std::string OnOneLine(std::string_view text) {
  std::string line;
  bool indenting = false;
  for (const char c : text) {
    indenting = c == '\n' || (indenting && (c == ' ' || c == '\t'));
    if (!indenting) line += c;
  }
  return line;
}

/// Whether the document's file holds `elements`, however either is indented.
inline void ExpectSaves(ICioDocument* document, std::string_view elements) {
  EXPECT_THAT(OnOneLine(SaveText(document)), testing::HasSubstr(OnOneLine(elements)));
}

}  // namespace support
