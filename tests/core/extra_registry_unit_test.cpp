/*
 * A prototype registered under a class name makes the objects asked for by that name, and the
 * tests check which names match and which prototype wins.
 */
#include <gtest/gtest.h>

#include "core/extra_object.h"
#include "tests/support/documents.h"

namespace {

using Extra = CioSmartPtr<TExtraObject>;

class Probe final : public TExtraObject {
 public:
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  void WriteExtra(FCDENode*) override {}
  void ReadExtra(FCDENode*) override {}
  TExtraObject* CreateNew() override { return new Probe; }

  // Counts each Probe alive, prototypes and those from CreateNew alike.
  static inline int alive = 0;
};

TEST(ExtraRegistry, MakesNewObjectsForExactClassNames) {
  const support::Document document = support::NewDocument();
  for (const char* name : {"FCDController", "FCDSceneNode", "FCDMaterial", "FCDGeometryPolygons"}) {
    const Extra first = CreateExtraObjectFor(name), second = CreateExtraObjectFor(name);
    EXPECT_NE(first.Get(), nullptr) << name;
    EXPECT_NE(first.Get(), second.Get()) << name;
  }
  for (const char* name : {"fcdscenenode", "FCDScene", "FCDImage", ""}) {
    EXPECT_EQ(CreateExtraObjectFor(name), nullptr) << name;
  }
}

TEST(ExtraRegistry, KeepsTheFirstPrototypeAndEndsALaterOne) {
  const support::Document document = support::NewDocument();
  // The name is taken already, so the registry deletes the newcomer at once, which brings the
  // count back to 0.
  RegisterExtraPrototype("FCDController", new Probe);
  EXPECT_EQ(Probe::alive, 0);
  const Extra made = CreateExtraObjectFor("FCDController");
  ASSERT_NE(made.Get(), nullptr);
  // A Probe here would mean that the later prototype had replaced the first.
  EXPECT_EQ(dynamic_cast<Probe*>(made.Get()), nullptr);
}

}  // namespace
