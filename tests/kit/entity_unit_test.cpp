// The entities' own storage, where a layout could go wrong.
#include <memory>

#include "core/extra_plugin.h"
#include "kit/document.h"
#include "kit/entities/geometry.h"
#include "kit/entities/scene_node.h"
#include "tests/kit/fixtures.h"
#include "tests/support/support.h"

namespace {

using Type = FCDTransform::Type;

// A node keeps its transforms in a list and their elements among its children. The test adds at
// the front, in the middle and at the end and checks that both orders agree.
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
  // Six transforms are there by now, so the index 6 is the place behind the last, which Insert
  // takes too. The list has grown from translation, scale to matrix, translation, rotation, scale,
  // skew, look-at.
  node->InsertTransform(Type::kScale, 6);
  const Type expected[] = {Type::kMatrix, Type::kTranslation, Type::kRotation, Type::kScale,
                           Type::kSkew,   Type::kLookAt,      Type::kScale};
  ASSERT_EQ(node->GetTransforms().size(), std::size(expected));
  const FCDENode* element = node->GetElement().GetFirstNode();
  // Walks the list and the child elements side by side; any other element between two transforms
  // would put them out of step.
  for (std::size_t i = 0; i < std::size(expected); ++i, element = element->GetNextNode()) {
    EXPECT_EQ(node->GetTransforms()[i]->GetType(), expected[i]) << i;
    EXPECT_EQ(&node->GetTransforms()[i]->GetElement(), element) << i;
  }
  // The walk ends on the child node c, so even the transforms added last were put ahead of it.
  EXPECT_TRUE(element->Is("node"));
  // The child's own list must stay empty, however far its parent's has outgrown its room.
  EXPECT_TRUE(document.Find<FCDSceneNode>("c")->GetTransforms().empty());
}

TEST(SceneNode, AVisualSceneThatBecomesANodeHasOnlyTheTransformsItIsGiven) {
  TExtraPlugin plugin;
  FCDocument document(plugin);
  // A visual scene has no place for a transform; one that a file puts there is no transform.
  const std::string file = support::Collada(
      "<library_visual_scenes><visual_scene id='s'><translate>1 2 3</translate><node id='n'/>"
      "</visual_scene><visual_scene id='t'/></library_visual_scenes>");
  ASSERT_TRUE(document.Load(support::WriteTempFile("scenes.dae", file)));
  // A visual scene is an FCDSceneNode too, so it can be found and moved like a node.
  FCDSceneNode* scene = document.Find<FCDSceneNode>("s");
  ASSERT_NE(scene, nullptr);
  // Moved into another scene, s becomes a node. Its translate element was no transform when the
  // file was read and must not turn into one now.
  ASSERT_TRUE(scene->MoveTo(*document.Find<FCDSceneNode>("t")));
  EXPECT_TRUE(scene->GetTransforms().empty());
  const FCDTransform* added = scene->AddTransform(Type::kScale);
  ASSERT_EQ(scene->GetTransforms().size(), 1u);
  // Front and back are both checked, as the new transform must be the only one although a
  // translate element stands there as well.
  EXPECT_EQ(scene->GetTransforms()[0], added);
  EXPECT_EQ(scene->GetTransforms().back(), added);
}

TEST(SceneNode, ATreeGivesEntitiesToItsNodesAndToTheTransformsAndInstancesOfThose) {
  TExtraPlugin plugin;
  FCDocument document(plugin);
  // Out of the schema's order too: an instance behind a child node, a transform behind an instance.
  const std::string tree =
      "<node id='a'><node id='a1'><rotate>0 0 1 5</rotate></node>"
      "<instance_light url='#l'/><translate>1 2 3</translate>"
      "<node id='a2'><instance_geometry url='#g'><bind_material><technique_common>"
      "<instance_material symbol='m' target='#m'/></technique_common></bind_material>"
      "</instance_geometry><node id='a21'/></node>"
      "<extra><technique profile='other'><node id='x'/><instance_camera url='#c'/></technique>"
      "</extra></node>"
      "<instance_node url='#b'/><node id='c'><scale>1 1 1</scale></node>";
  const std::string file = support::Collada(
      "<library_nodes><node id='b'><instance_camera url='#c'/>"
      "<node id='b1'/></node></library_nodes>" +
      support::SceneOf(tree));
  ASSERT_TRUE(document.Load(support::WriteTempFile("tree.dae", file)));

  // Nodes in a library or a scene, and beneath other nodes; and what such nodes hold directly.
  const auto is_node = [](const FCDENode& element) {
    // This alone isn't enough to expect an entity: x stands in a technique of an extra, so its
    // name is node but its parent is neither a node nor a library.
    return element.Is("node") || element.Is("visual_scene");
  };
  const auto kind_of = [](const FCDObject* entity) -> std::string_view {
    // An element without an entity gives a null pointer, for which every dynamic_cast is null, and
    // so the empty string.
    if (dynamic_cast<const FCDSceneNode*>(entity)) return "node";
    if (dynamic_cast<const FCDTransform*>(entity)) return "transform";
    if (dynamic_cast<const FCDEntityInstance*>(entity)) return "instance";
    return "";
  };
  std::size_t nodes = 0;
  // Goes through the whole file, so elements that must have no entity are checked as well as those
  // that must. The expectation comes from names and parents alone.
  for (FCDENode& element : document.GetRoot().Subtree()) {
    const FCDENode* parent = element.GetParent();
    std::string_view expected;
    const bool is_library =
        parent && (parent->Is("library_nodes") || parent->Is("library_visual_scenes"));
    if (parent && is_node(element) && (is_node(*parent) || is_library)) {
      expected = "node";
      // The count keeps the loop honest: if the nodes were missing from the tree, no expectation
      // in it would fail.
      ++nodes;
    } else if (parent && is_node(*parent) && FCDTransform::IsTransform(element)) {
      expected = "transform";
    } else if (parent && is_node(*parent) && FCDEntityInstance::IsInstance(element)) {
      expected = "instance";
    }
    EXPECT_EQ(kind_of(element.GetEntity()), expected)
        << element.GetName() << " " << element.GetAttribute("id");
  }
  EXPECT_EQ(nodes, 8u);  // The scene, a, a1, a2, a21, c, and b, b1 of the library.
  // The translate behind the light still counts as a transform of a, while the rotate of its child
  // a1 doesn't.
  EXPECT_EQ(document.Find<FCDSceneNode>("a")->GetTransforms().size(), 1u);
  // The light comes first though a1 stands before it, since child nodes are passed over in the
  // search for instances.
  EXPECT_EQ(document.Find<FCDSceneNode>("a")->GetFirstInstance()->GetType(),
            FCDEntityInstance::Type::kLight);
  EXPECT_EQ(document.Find<FCDSceneNode>("a2")->GetFirstInstance()->GetType(),
            FCDEntityInstance::Type::kGeometry);
  EXPECT_EQ(document.Find<FCDSceneNode>("c")->GetFirstInstance(), nullptr);
}

// Mesh b takes its normals from mesh a, which comes later in the file, so the name can be resolved
// only once a has been read.
TEST(GeometryMesh, ListsEachSourceThatItHasOrThatAnInputNamesOnce) {
  using fixtures::Input;
  using fixtures::Source;
  using fixtures::Tag;
  TExtraPlugin plugin;
  FCDocument document(plugin);
  // The first mesh names a source of the second before that is read, and both name some twice.
  const std::string first =
      Tag("geometry",
          Tag("mesh",
              Source("b-p", "X Y Z", "1 2 3") + Source("b-n", "X Y Z", "0 0 1") +
                  Tag("vertices", Input("POSITION", "b-p") + Input("NORMAL", "a-n"), "id='b-v'") +
                  Tag("triangles",
                      Input("VERTEX", "b-v", 0) + Input("NORMAL", "b-n", 1) +
                          Input("TEXCOORD", "a-n", 2) + "<p>0 0 0 0 0 0 0 0 0</p>",
                      "count='1'")),
          "id='b'");
  // This mesh lists a-n among its own sources and names it in an input; it must still appear once.
  const std::string second =
      Tag("geometry",
          Tag("mesh",
              Source("a-p", "X Y Z", "1 2 3") + Source("a-n", "X Y Z", "0 1 0") +
                  Tag("vertices", Input("POSITION", "a-p") + Input("NORMAL", "a-n"), "id='a-v'") +
                  Tag("triangles", Input("VERTEX", "a-v", 0) + "<p>0 0 0</p>", "count='1'")),
          "id='a'");
  const std::string file = support::Collada(fixtures::Library("geometries", first + second));
  ASSERT_TRUE(document.Load(support::WriteTempFile("meshes.dae", file)));

  const auto ids_of = [&](std::string_view geometry) {
    std::vector<std::string> ids;
    for (const FCDGeometrySource* source :
         document.Find<FCDGeometry>(geometry)->GetMesh()->GetSources()) {
      // The ids are copied out in the order of the list, so the comparisons below check the order
      // as well as the members.
      ids.emplace_back(source->GetElement().GetAttribute("id"));
    }
    return ids;
  };
  // A mesh's own sources come first, in the order of the file, then those that its inputs borrow.
  // The borrowed a-n is named by the vertices and by the triangles but listed once.
  EXPECT_EQ(ids_of("b"), (std::vector<std::string>{"b-p", "b-n", "a-n"}));
  EXPECT_EQ(ids_of("a"), (std::vector<std::string>{"a-p", "a-n"}));
  // The pointers must be equal: b lists the very source that a holds, not a copy of it.
  EXPECT_EQ(document.Find<FCDGeometry>("b")->GetMesh()->GetSources()[2],
            document.Find<FCDGeometry>("a")->GetMesh()->GetSources()[1]);
}

TEST(SceneNode, APluginObjectIsKeptUntilItIsReplacedOrTakenAway) {
  struct Counted : FUTrackable {
    // Counts the living objects in a variable of the test, which must therefore outlive the
    // document that owns them.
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
    // The plain pointer is there to compare addresses, since ownership goes to the node on the
    // next line.
    FUTrackable* kept = first.get();
    one.SetPluginObject(std::move(first));
    other.SetPluginObject(std::make_unique<Counted>(alive));
    EXPECT_EQ(one.GetPluginObject(), kept);
    EXPECT_NE(other.GetPluginObject(), kept);

    one.SetPluginObject(std::make_unique<Counted>(alive));
    // Three objects have been made by now, so 2 shows that the first was destroyed when another
    // took its place.
    EXPECT_EQ(alive, 2);
    // Setting null takes the object away and destroys it.
    other.SetPluginObject(nullptr);
    EXPECT_EQ(other.GetPluginObject(), nullptr);
    EXPECT_EQ(alive, 1);
  }
  // The last object goes with the document at the end of the block, without any call to take it
  // away.
  EXPECT_EQ(alive, 0);
}

}  // namespace
