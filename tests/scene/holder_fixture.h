// What the tests of properties and custom settings share.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/support.h"

/// A document whose scene has the node "hip".
class HolderTest : public testing::Test {
 protected:
  HolderTest() {
    document->CreateScene("scene", scene);
    hip = AddNode("hip");
  }

  ICioNode* AddNode(const char* name) {
    CioSmartPtr<ICioNode> node;
    EXPECT_EQ(scene->AddNode(name, node), CioOk);
    return node;
  }
  static ICioProperty* AddProperty(ICioPropertyHolder* holder, const char* sid,
                                   int type = CioPropertyFloat) {
    CioSmartPtr<ICioProperty> property;
    EXPECT_EQ(holder->AddProperty(sid, property), CioOk);
    property->SetType(type);
    return property;
  }
  static ICioPropertyLink* AddLink(ICioProperty* property, ICioProperty* controller) {
    CioSmartPtr<ICioPropertyLink> link;
    EXPECT_EQ(property->AddLink(link), CioOk);
    link->SetController(controller);
    return link;
  }

  /// The node "hip" after Save and Load.
  ICioNode* Reload() {
    loaded = support::SaveAndReload(document);
    return loaded->FindNode("hip");
  }
  /// The node "hip" of a file in which it carries `technique`, and which has `libraries`.
  ICioNode* Load(std::string_view technique, const std::string& libraries = "") {
    loaded = support::LoadFragment(
        libraries + support::SceneOf("<node id='hip'>" + Extra(technique) + "</node>"));
    return loaded->FindNode("hip");
  }
  static std::string Extra(std::string_view technique) {
    return "<extra type='MORVIK'><technique profile='MORVIK'>" + std::string(technique) +
           "</technique></extra>";
  }

  support::Document document = support::NewDocument();
  CioSmartPtr<ICioScene> scene;
  ICioNode* hip = nullptr;
  support::Document loaded;
};
