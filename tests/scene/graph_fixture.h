// A document with one scene, and short ways to fill it and to look at it.
#pragma once

#include <array>
#include <string>

#include "tests/support/support.h"

namespace support {

using Node = CioSmartPtr<ICioNode>;
using Matrix = std::array<float, 16>;

inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// What a creation operation makes: `Make(node, &ICioNode::AddChild, "hip")`.
template <class Owner, class Class, class Made>
CioSmartPtr<Made> Make(const Owner& owner,
                       CioResult (Class::*create)(const char*, CioSmartPtr<Made>&),
                       const char* name) {
  CioSmartPtr<Made> made;
  // Dereferencing first lets the owner be a raw or a smart pointer. A failure is reported but does
  // not end the test, and the caller then gets whatever the operation left in the pointer, which
  // may be null.
  EXPECT_EQ(((*owner).*create)(name, made), CioOk);
  return made;
}

// The same for operations that take no name, such as CreateSkinInstance. The signature of the
// operation selects the overload.
template <class Owner, class Class, class Made>
CioSmartPtr<Made> Make(const Owner& owner, CioResult (Class::*create)(CioSmartPtr<Made>&)) {
  CioSmartPtr<Made> made;
  EXPECT_EQ(((*owner).*create)(made), CioOk);
  return made;
}

inline Node Child(ICioNode* parent, const char* name) {
  return Make(parent, &ICioNode::AddChild, name);
}

/// The ids of a tree, as in "hip(thigh(shin) chest)".
inline std::string Outline(ICioNode* node) {
  // A node without an id, such as a deleted one, shows as "?", since a string cannot be built from
  // null.
  std::string text = node->GetId() ? node->GetId() : "?";
  for (int i = 0; i < node->GetChildCount(); ++i) {
    // The bracket opens before the first child and is closed below only if there was one, so a
    // leaf is its bare id.
    text += (i == 0 ? "(" : " ") + Outline(node->GetChild(i));
  }
  return node->GetChildCount() > 0 ? text + ")" : text;
}

inline std::string Outline(ICioScene* scene) {
  std::string text;
  for (int i = 0; i < scene->GetNodeCount(); ++i) {
    text += (i == 0 ? "" : " ") + Outline(scene->GetNode(i));
  }
  return text;
}

class GraphTest : public testing::Test {
 protected:
  Node Root(const char* name) { return Make(scene_, &ICioScene::AddNode, name); }

  /// One triangle with the material symbol "skin", and without texture coordinates.
  CioSmartPtr<ICioGeometry> Triangle(const char* name) {
    auto geometry = Make(document_, &ICioDocument::CreateGeometry, name);
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int corners[] = {0, -1, -1, 1, -1, -1, 2, -1, -1};
    geometry->GetPositions()->SetValues(3, positions);
    const auto polygons = Make(geometry, &ICioGeometry::AddPolygons);
    polygons->SetMaterialSymbol("skin");
    polygons->AddPolygon(3, corners);
    return geometry;
  }

  // The joints are bound by name with identity matrices, and the names need not exist in the scene
  // yet. Each call creates another skin and another geometry.
  CioSmartPtr<ICioSkin> Skin(std::initializer_list<const char*> joints) {
    auto skin = Make(document_, &ICioDocument::CreateSkin, "skin");
    skin->SetTargetGeometry(Triangle("skinned"));
    for (const char* joint : joints) skin->AddJoint(joint, kIdentity.data());
    return skin;
  }

  // The scene is created from the document, so the document must be declared first. Members are
  // destroyed in reverse, which releases the scene before it.
  Document document_ = NewDocument();
  CioSmartPtr<ICioScene> scene_ = Make(document_, &ICioDocument::CreateScene, "scene");
};

}  // namespace support
