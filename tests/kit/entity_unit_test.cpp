// The entities' own storage, where a layout could go wrong.
#include <memory>

#include "core/extra_plugin.h"
#include "kit/document.h"
#include "kit/entities/scene_node.h"
#include "tests/support/support.h"

namespace {

using Type = FCDTransform::Type;

TEST(SceneNode, TransformsStayInTheOrderOfTheirElementsWhereverTheyAreAdded) {
  TExtraPlugin plugin;
  FCDocument document(plugin);
  const std::string file = support::Collada(support::SceneOf(
      "<node id='n'><translate>1 2 3</translate><scale>1 1 1</scale><node id='c'/></node>"));
  ASSERT_TRUE(document.Load(support::WriteTempFile("node.dae", file)));
  FCDSceneNode* node = document.Find<FCDSceneNode>("n");
  ASSERT_NE(node, nullptr);

  // A loaded node has just enough room; these go in between, in front and behind, past it.
  node->InsertTransform(Type::kRotation, 1);
  node->InsertTransform(Type::kMatrix, 0);
  node->AddTransform(Type::kSkew);
  node->AddTransform(Type::kLookAt);
  node->InsertTransform(Type::kScale, 6);
  const Type expected[] = {Type::kMatrix, Type::kTranslation, Type::kRotation, Type::kScale,
                           Type::kSkew,   Type::kLookAt,      Type::kScale};
  ASSERT_EQ(node->GetTransforms().size(), std::size(expected));
  const FCDENode* element = node->GetElement().GetFirstNode();
  for (std::size_t i = 0; i < std::size(expected); ++i, element = element->GetNextNode()) {
    EXPECT_EQ(node->GetTransforms()[i]->GetType(), expected[i]) << i;
    EXPECT_EQ(&node->GetTransforms()[i]->GetElement(), element) << i;
  }
  EXPECT_TRUE(element->Is("node"));
  EXPECT_TRUE(document.Find<FCDSceneNode>("c")->GetTransforms().empty());
}

TEST(SceneNode, APluginObjectIsKeptUntilItIsReplacedOrTakenAway) {
  struct Counted : FUTrackable {
    explicit Counted(int& count) : alive(count) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
  };
  int alive = 0;
  TExtraPlugin plugin;
  {
    FCDocument document(plugin);
    FCDSceneNode& one = document.AddVisualScene();
    FCDSceneNode& other = one.AddChildNode();
    auto first = std::make_unique<Counted>(alive);
    FUTrackable* kept = first.get();
    one.SetPluginObject(std::move(first));
    other.SetPluginObject(std::make_unique<Counted>(alive));
    EXPECT_EQ(one.GetPluginObject(), kept);
    EXPECT_NE(other.GetPluginObject(), kept);

    one.SetPluginObject(std::make_unique<Counted>(alive));
    EXPECT_EQ(alive, 2);
    other.SetPluginObject(nullptr);
    EXPECT_EQ(other.GetPluginObject(), nullptr);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
