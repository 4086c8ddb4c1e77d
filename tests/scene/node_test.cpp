/*
 * Exercises a scene's node tree: nodes are built or loaded, then renamed, listed, moved, deleted,
 * compared and saved. The expected tree is mostly given as an Outline string, in which parentheses
 * hold a node's children. Two relations run through the tests. A node has one parent, which MoveTo
 * changes, and it may stand on several child lists, which AppendChild and RemoveChild change
 * without touching the parent. A saved file follows the parent, so a reloaded tree can differ from
 * the lists in memory.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "tests/scene/graph_fixture.h"

namespace {

using namespace support;
using NodeTest = GraphTest;

TEST_F(NodeTest, NamesSidsAndJointFlagsSurviveASave) {
  const Node first = Root("left hip");
  const Node second = Child(first, "left hip");
  // Outline prints ids, not names. The space becomes an underscore and the second use of the same
  // id gets the suffix _0, while the name keeps its space.
  EXPECT_EQ(Outline(scene_), "left_hip(left_hip_0)");
  EXPECT_STREQ(second->GetName(), "left hip");
  EXPECT_STRNE(first->GetSid(), second->GetSid());

  // A null sid is allowed and reads back as an empty string, whereas a null name is refused below.
  EXPECT_EQ(first->SetSid(nullptr), CioOk);
  EXPECT_EQ(second->SetSid("bone"), CioOk);
  EXPECT_EQ(second->SetName("<thigh>"), CioOk);
  EXPECT_EQ(second->SetJoint(1), CioOk);
  Node none;
  // These refused calls must leave no trace: after the reload the child is still a joint named
  // "<thigh>". That name also needs escaping in XML to survive the save.
  EXPECT_EQ(second->SetJoint(2), CioErrInvalidArg);
  EXPECT_EQ(second->SetName(nullptr), CioErrInvalidArg);
  EXPECT_EQ(second->AddChild(nullptr, none), CioErrInvalidArg);
  EXPECT_EQ(scene_->AddNode(nullptr, none), CioErrInvalidArg);

  const Document loaded = SaveAndReload(document_);
  ICioScene* scene = loaded->GetScene(0);
  ASSERT_EQ(Outline(scene), "left_hip(left_hip_0)");
  ICioNode* root = scene->GetNode(0);
  ICioNode* child = root->GetChild(0);
  EXPECT_STREQ(root->GetSid(), "");
  EXPECT_FALSE(root->IsJoint());
  EXPECT_STREQ(child->GetSid(), "bone");
  EXPECT_STREQ(child->GetName(), "<thigh>");
  EXPECT_TRUE(child->IsJoint());
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(child->GetParent(), root);
  EXPECT_EQ(child->GetScene(), scene);
  EXPECT_EQ(child->GetDocument(), loaded.Get());
  EXPECT_TRUE(scene->IsEqual(scene_));
}

// Sids are scoped: two copies of one rig in a file each have a "hip", and each skin finds its own.
// A file's sid may also hold what the library would clean from a new one, such as the "." that
// other programs give numbered bones, and a skin may name the node by it.
TEST_F(NodeTest, ASidSetToTheOneItHasChangesNothing) {
  const Document document = LoadFragment(
      SceneOf("<node id='a' sid='hip'/><node id='b' sid='hip'/><node id='c' sid='Bone.001'/>"));
  const std::string text = SaveText(document);
  for (const auto& [id, sid] : {std::pair{"a", "hip"}, {"b", "hip"}, {"c", "Bone.001"}}) {
    ICioNode* node = document->FindNode(id);
    // The argument is the very pointer that GetSid returned, so the node has to cope with being
    // given its own sid.
    EXPECT_EQ(node->SetSid(node->GetSid()), CioOk);
    EXPECT_STREQ(node->GetSid(), sid) << id;
  }
  EXPECT_EQ(SaveText(document), text);

  // Another sid is cleaned as a new one is, and the same again leaves it so.
  ICioNode* node = document->FindNode("c");
  // The first pass replaces Bone.001. In the second the node already holds Bone_002, which differs
  // from the argument until that is cleaned, and it must not count as a clash with itself and gain
  // a suffix.
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(node->SetSid("Bone.002"), CioOk);
    EXPECT_STREQ(node->GetSid(), "Bone_002");
  }
}

TEST_F(NodeTest, ALaterSceneComesBackAsALibraryNode) {
  const auto later = Make(document_, &ICioDocument::CreateScene, "scene");
  Make(later, &ICioScene::AddNode, "prop");
  // The suffix shows that the id "scene" was already taken in the document.
  EXPECT_STREQ(later->GetId(), "scene_0");

  const Document loaded = SaveAndReload(document_);
  ICioNode* top = loaded->FindNode("scene_0");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(Outline(top), "scene_0(prop)");
  // A node in the library belongs to a document but to no scene.
  EXPECT_EQ(top->GetChild(0)->GetScene(), nullptr);
  EXPECT_EQ(top->GetChild(0)->GetDocument(), loaded.Get());

  // A file has no place for these in a visual scene, and the host is told so.
  CioSmartPtr<ICioLightInstance> light;
  EXPECT_THAT((std::array{top->AddTranslation(1, 2, 3), top->AddEulerRotation(1, 2, 3, 0),
                          top->SetJoint(1), top->SetSid("s"), top->CreateLightInstance(light)}),
              testing::Each(CioErrKitRefused));
}

TEST_F(NodeTest, FindNodeSearchesBelowTheNodeOnly) {
  const Node a = Root("a");
  const Node b = Child(a, "b");
  const Node c = Child(b, "c");
  // The flag decides the depth: false looks at direct children only, true goes further down. The
  // node it is called on is no candidate, and case counts.
  EXPECT_EQ(a->FindNode("b", false), b);
  EXPECT_EQ(a->FindNode("c", false), nullptr);
  EXPECT_EQ(a->FindNode("c", true), c);
  EXPECT_EQ(a->FindNode("a", true), nullptr);
  EXPECT_EQ(a->FindNode("B", false), nullptr);
  EXPECT_EQ(a->FindNode(nullptr, false), nullptr);
  // The scene's own search takes no flag and reaches nested nodes as well, such as c two levels
  // below its root.
  EXPECT_EQ(scene_->FindNode("a"), a);
  EXPECT_EQ(scene_->FindNode("c"), c);
  EXPECT_EQ(scene_->FindNode(nullptr), nullptr);
}

TEST_F(NodeTest, AppendingAndRemovingChangeOnlyTheLists) {
  const Node a = Root("a");
  const Node b = Root("b");
  const Node c = Child(a, "c");
  // This puts c on a second list. Its parent stays a, so taking it off a's list afterwards doesn't
  // make b its parent.
  EXPECT_TRUE(b->AppendChild(c));
  EXPECT_TRUE(a->RemoveChild(c));
  EXPECT_FALSE(a->RemoveChild(c));
  EXPECT_FALSE(a->RemoveChild(nullptr));
  EXPECT_FALSE(scene_->RemoveNode(c));
  EXPECT_FALSE(scene_->RemoveNode(nullptr));
  EXPECT_TRUE(scene_->RemoveNode(a));

  // The lists now show only b with c, as a is off the scene's list. The file is written by parent,
  // so after a reload a is a root again and c is back under it.
  EXPECT_EQ(Outline(scene_), "b(c)");
  EXPECT_EQ(c->GetParent(), a);
  EXPECT_EQ(Outline(SaveAndReload(document_)->GetScene(0)), "a(c) b");
}

TEST_F(NodeTest, ChildrenKeepTheirOrderThroughAnyMixOfChanges) {
  const Node parent = Root("parent");
  // The model of the child list. It can hold the same node more than once, since appending a
  // listed child adds another entry.
  std::vector<ICioNode*> expected;
  // The fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937 random(1);
  // Steps 0 to 499 grow the list with a chance of 70 in 100, steps 500 to 999 with 10, and so on
  // by turns. An empty list has to grow, so `some` is null only where a new child is made.
  for (int step = 0; step < 3000; ++step) {
    // The list grows and shrinks in turn, so that it is also emptied.
    const bool grow = expected.empty() || random() % 100 < (step / 500 % 2 ? 10u : 70u);
    ICioNode* some = expected.empty() ? nullptr : expected[random() % expected.size()];
    if (grow && some && random() % 4 == 0) {
      ASSERT_TRUE(parent->AppendChild(some));
      expected.push_back(some);
    } else if (grow) {
      expected.push_back(Child(parent, "n"));
    } else if (random() % 2) {
      ASSERT_EQ(parent->FindNode(some->GetId(), false), some);
      ASSERT_TRUE(parent->RemoveChild(some));
      // RemoveChild drops the first entry of the node and leaves later ones, so the model erases
      // one element too.
      expected.erase(std::find(expected.begin(), expected.end(), some));
    } else {
      // The id is copied first because a deleted node no longer answers with one.
      const std::string id = some->GetId();
      some->Delete();
      // Unlike RemoveChild, Delete takes away every entry of the node.
      std::erase(expected, some);
      ASSERT_EQ(parent->FindNode(id.c_str(), false), nullptr);
    }
    const int count = static_cast<int>(expected.size());
    ASSERT_EQ(parent->GetChildCount(), count);
    // The range runs one past each end: -1 and count must both give null.
    for (int i = -1; i <= count; ++i) {
      ASSERT_EQ(parent->GetChild(i), i >= 0 && i < count ? expected[i] : nullptr) << step;
    }
  }
}

TEST_F(NodeTest, MoveToTakesTheSubtreeAlong) {
  const Node a = Root("a");
  const Node b = Root("b");
  const Node c = Child(b, "c");
  Child(a, "d");
  // The tree goes from a(d) b(c) to a(d b(c)), and moving c up then gives a(d b c). A moved node
  // goes to the end of the new parent's list.
  EXPECT_TRUE(b->MoveTo(a));
  EXPECT_EQ(b->GetParent(), a);
  EXPECT_TRUE(c->MoveTo(a));
  EXPECT_TRUE(b->MoveTo(a)) << "it is there already, and keeps its position";
  EXPECT_EQ(Outline(scene_), "a(d b c)");
  EXPECT_EQ(Outline(SaveAndReload(document_)->GetScene(0)), "a(d b c)");
}

TEST_F(NodeTest, DescendantsFollowIntoAnotherScene) {
  const Node top = Root("top");
  const Node deep = Child(Child(top, "middle"), "deep");
  const Node unlisted = Child(top, "unlisted");
  const Node guest = Root("guest");
  // Now unlisted has top as its parent but isn't on its list, and guest is on the list but has the
  // scene as its parent. Only the parent decides who changes scene with top.
  top->RemoveChild(unlisted);
  top->AppendChild(guest);

  const auto other = Make(document_, &ICioDocument::CreateScene, "other");
  ASSERT_TRUE(top->MoveTo(Make(other, &ICioScene::AddNode, "home")));
  EXPECT_EQ(deep->GetScene(), other);
  EXPECT_EQ(unlisted->GetScene(), other);
  EXPECT_EQ(guest->GetScene(), scene_);
  EXPECT_EQ(Outline(scene_), "guest");
  // The second scene comes back as a library node, so the search goes through the document. Here
  // unlisted is on the list again and guest is absent, as the file follows parents.
  EXPECT_EQ(Outline(SaveAndReload(document_)->FindNode("home")),
            "home(top(middle(deep) unlisted))");
}

TEST_F(NodeTest, NoNodeBecomesItsOwnAncestor) {
  const Node top = Root("top");
  const Node deep = Child(Child(top, "middle"), "deep");
  const Node unlisted = Child(top, "unlisted");
  const Node guest = Root("guest");
  const Node below_guest = Child(guest, "below");
  // Two ways down that one relation alone would miss: unlisted is below top only by its parent,
  // and below_guest only through deep's list.
  top->RemoveChild(unlisted);
  deep->AppendChild(guest);
  const std::string outline = Outline(scene_);
  const std::string text = SaveText(document_);

  for (ICioNode* node : std::initializer_list<ICioNode*>{top, deep, unlisted, below_guest}) {
    EXPECT_FALSE(top->MoveTo(node)) << node->GetId();
    EXPECT_FALSE(node->AppendChild(top)) << node->GetId();
  }
  for (ICioNode* node : std::initializer_list<ICioNode*>{nullptr, below_guest}) {
    EXPECT_FALSE(below_guest->MoveTo(node));
    EXPECT_FALSE(below_guest->AppendChild(node));
  }
  // A refused move or append must change neither the lists nor what would be saved.
  EXPECT_EQ(Outline(scene_), outline);
  EXPECT_EQ(SaveText(document_), text);

  deep->RemoveChild(guest);
  EXPECT_TRUE(top->MoveTo(below_guest)) << "the way down to it is gone";
}

TEST_F(NodeTest, ANodeOfAnotherDocumentIsNeitherListedNorMoved) {
  const Node top = Root("top");
  Child(top, "hip");
  const Document other = LoadFragment(SceneOf("<node id='hip'/><node id='guest'/>"));
  const std::string text = SaveText(other);
  // True doesn't mean that anything moved here: top has a child with the id "hip", and that is
  // enough. The guest has no such match and is refused.
  EXPECT_TRUE(other->FindNode("hip")->MoveTo(top)) << "which has a child of that id";
  EXPECT_FALSE(other->FindNode("guest")->MoveTo(top));
  EXPECT_FALSE(top->AppendChild(other->FindNode("guest")));
  EXPECT_FALSE(other->FindNode("guest")->AppendChild(top));
  EXPECT_EQ(Outline(scene_), "top(hip)");

  // Deleting top must not reach into the other document, whose nodes were never listed here.
  top->Delete();
  EXPECT_EQ(Outline(other->GetScene(0)), "hip guest");
  EXPECT_EQ(SaveText(other), text);
}

TEST_F(NodeTest, AChainOfAnyLengthNeedsNoStack) {
  const Node top = Root("top");
  Node end = top;
  // A walk that called itself once per level could exhaust the stack at 100,000 levels, so the
  // calls below have to loop instead.
  for (int i = 0; i < 100'000; ++i) end = Child(end, "link");
  const auto other = Make(document_, &ICioDocument::CreateScene, "other");

  EXPECT_EQ(scene_->FindNode(end->GetId()), end);
  EXPECT_EQ(document_->Resolve(), CioOk);
  EXPECT_TRUE(scene_->IsEqual(scene_));
  EXPECT_FALSE(top->MoveTo(end));
  EXPECT_TRUE(top->MoveTo(Make(other, &ICioScene::AddNode, "home")));
  EXPECT_EQ(end->GetScene(), other);
  Matrix world;
  EXPECT_EQ(end->GetWorldMatrix(world.data()), CioOk);
  EXPECT_EQ(TryLoadText(document_, Collada("")), CioOk) << "which reads the chain a second time";
  top->Delete();
  // The last link went with the top. The pointer still holds the object, which now answers null.
  EXPECT_EQ(end->GetId(), nullptr);
}

TEST_F(NodeTest, ANodeOnSeveralListsIsVisitedOnce) {
  const Node top = Root("top");
  Node end = top;
  for (int level = 0; level < 100; ++level) {  // This makes 2^100 ways down.
    const Node left = Child(end, "left");
    const Node right = Child(end, "right");
    end = Child(left, "join");
    ASSERT_TRUE(right->AppendChild(end));
  }
  // There are only 301 nodes, top and three for each level, so a walk that visits each once ends
  // quickly, while one that follows each way down wouldn't end.
  EXPECT_EQ(scene_->FindNode("nowhere"), nullptr);
  EXPECT_EQ(document_->Resolve(), CioOk);
  EXPECT_TRUE(scene_->IsEqual(scene_));
  // The argument is the root "aside" itself, reached through its new leaf.
  EXPECT_TRUE(end->AppendChild(Child(Root("aside"), "leaf")->GetParent()));
  // Delete follows the lists too: aside is a root that end merely lists, and it goes as well,
  // which leaves the scene empty.
  top->Delete();
  EXPECT_EQ(Outline(scene_), "");
}

TEST_F(NodeTest, RigOperationsMakeARigOnlyToSetADeformerMode) {
  const Node zone = Root("zone");
  const Node base = Root("base");
  const Node magnet = Root("magnet");
  float first = 7, second = 7;
  EXPECT_EQ(zone->SetRotationOrder(CioRotationZXY), CioErrState);
  EXPECT_EQ(zone->AddZonePair(1, 2), CioErrFailed);
  EXPECT_EQ(zone->GetZonePair(0, &first, &second), CioErrFailed);
  // The refused calls above must not have made a rig as a side effect.
  EXPECT_EQ(zone->GetPoserRig(), nullptr);

  EXPECT_EQ(zone->SetDformZone(), CioOk);
  // A node that is already a zone can't become a base.
  EXPECT_EQ(zone->SetDformBase(), CioErrState);
  EXPECT_EQ(zone->SetRotationOrder(CioRotationZXY), CioOk);
  EXPECT_EQ(zone->AddZonePair(1, 2), CioOk);
  EXPECT_EQ(base->SetDformBase(), CioOk);
  EXPECT_EQ(magnet->SetDform(base, zone), CioOk);
  ICioPoserRig* rig = zone->GetPoserRig();
  EXPECT_EQ(Make(zone, &ICioNode::GetOrCreatePoserRig), rig);

  const Document loaded = SaveAndReload(document_);
  ICioNode* again = loaded->FindNode("magnet");
  EXPECT_TRUE(again->IsDform());
  ASSERT_EQ(again->GetDformBaseNode(), loaded->FindNode("base"));
  EXPECT_TRUE(again->GetDformBaseNode()->IsDformBase());
  // The assignment moves `again` from the magnet to its zone, so the checks that follow are about
  // the zone.
  ASSERT_EQ(again = again->GetDformZoneNode(), loaded->FindNode("zone"));
  EXPECT_TRUE(again->IsDformZone());
  EXPECT_EQ(again->GetRotationOrder(), CioRotationZXY);
  EXPECT_EQ(again->GetZonePairCount(), 1);
  EXPECT_EQ(again->GetZonePair(0, &first, &second), CioOk);
  EXPECT_EQ(std::pair(first, second), std::pair(1.f, 2.f));
}

TEST(NodeEquality, CountsWhatItPromisesAndNothingElse) {
  const std::string content =
      SceneOf("<node id='a'><node id='b'/><node id='c'/></node><node id='z'/>");
  // This works because RemoveChild leaves the parent in place, so b can still find it. The
  // children b, c become c, b.
  const auto reorder = [](ICioNode* b) {
    b->GetParent()->RemoveChild(b);
    b->GetParent()->AppendChild(b);
  };
  // Each change is made to b in a fresh copy, and `equal` says whether the scenes must still count
  // as equal. The "id" case adds x and deletes b, so the number of children stays two and only an
  // id differs.
  const struct {
    const char* what;
    bool equal;
    std::function<void(ICioNode*)> change;
  } cases[] = {
      {"name", true, [](ICioNode* b) { b->SetName("x"); }},
      {"sid", true, [](ICioNode* b) { b->SetSid("x"); }},
      {"transform", true, [](ICioNode* b) { b->AddScale(1, 2, 3); }},
      {"setting", true, [](ICioNode* b) { b->GetCustomSettings()->SetBool("x", true); }},
      {"morph instance", true, [](ICioNode* b) { Make(b, &ICioNode::CreateMorphInstance); }},
      {"order of children", true, reorder},
      {"joint", false, [](ICioNode* b) { b->SetJoint(1); }},
      {"child", false, [](ICioNode* b) { Child(b, "x"); }},
      {"id", false, [](ICioNode* b) { Child(b->GetParent(), "x"), b->Delete(); }},
      {"property", false, [](ICioNode* b) { Make(b, &ICioNode::AddProperty, "x"); }},
      {"geometry instance", false, [](ICioNode* b) { Make(b, &ICioNode::CreateGeometryInstance); }},
      {"skin instance", false, [](ICioNode* b) { Make(b, &ICioNode::CreateSkinInstance); }},
      {"light instance", false, [](ICioNode* b) { Make(b, &ICioNode::CreateLightInstance); }},
      {"camera instance", false, [](ICioNode* b) { Make(b, &ICioNode::CreateCameraInstance); }},
      {"rig", false, [](ICioNode* b) { Make(b, &ICioNode::GetOrCreatePoserRig); }},
  };
  const Document original = LoadFragment(content);
  ICioScene* scene = original->GetScene(0);
  for (const auto& [what, equal, change] : cases) {
    const Document changed = LoadFragment(content);
    change(changed->FindNode("b"));
    EXPECT_EQ(scene->IsEqual(changed->GetScene(0)), equal) << what;
    // Equality must give the same answer from both sides.
    EXPECT_EQ(changed->GetScene(0)->IsEqual(scene), equal) << what;
  }
  const Document swapped =
      LoadFragment(SceneOf("<node id='z'/><node id='a'><node id='b'/><node id='c'/></node>"));
  EXPECT_FALSE(scene->IsEqual(swapped->GetScene(0))) << "the order of roots counts";
}

}  // namespace
