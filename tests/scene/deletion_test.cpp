// Whatever points into a node stays safe when the node goes, and is left out of the saved file.
#include <functional>

#include "tests/scene/graph_fixture.h"

namespace {

using namespace support;
using testing::HasSubstr;
using testing::Not;

// SetUp lays the references, and Loaded passes the same document through text. A test counts the
// live references, deletes, and lets ExpectNoTraceOfTheTree look at the document in memory, at its
// saved text and at what that text loads as.
class DeletionTest : public GraphTest {
 protected:
  /// Every id and sid that begins with "doomed" lies in the tree under "doomed". The node "user"
  /// and the skin point into that tree in each way that there is; the host holds none of it.
  void SetUp() override {
    const Node top = Root("doomed");
    const Node node = Child(top, "doomed-child");
    const auto dial = Make(node, &ICioNode::AddProperty, "dial");
    // This key and the one on the scale below are the only animation in the document, so once the
    // tree is gone the saved file must have no animation library at all.
    dial->AddNumericKey(CioPropertyKeyLinear, 0, 1);
    node->AddTransform(CioTransformScale)->GetAnimatedParameter()->GetCurve(0)->AddKey(0, 0, 2, {});

    const Node user = Root("user");
    const auto property = Make(user, &ICioNode::AddProperty, "p");
    property->SetType(CioPropertyNumericNode);
    property->SetTargetNode(node);
    property->SetValueSource(node);
    property->SetMaster(dial);
    Make(property, &ICioProperty::AddLink)->SetController(dial);
    user->SetDform(top, node);
    Make(user->GetPoserRig(), &ICioPoserRig::AddJoint, "bend")->SetDriver(node);

    const auto skin = Skin({"user"});
    // One weld in each direction, so that the lost node is once the second and once the first of
    // the pair. Neither weld may be saved.
    skin->AddWeld(user, node);
    skin->AddWeld(node, user);
    const auto chain = Make(skin, &ICioSkin::AddIKChain);
    chain->SetGoal(node);
    // The doomed link comes first and the weights differ, so the link that is left in the file
    // shows by its weight of 2 that it kept its own values when it moved up.
    chain->AddLink(top, 1);
    chain->AddLink(user, 2);
    const auto instance = Make(user, &ICioNode::CreateSkinInstance);
    instance->SetSkin(skin);
    instance->SetSkeletonRoot(top);
    instance->SetSkeletonRoot(user);
  }

  /// The same after a load, and with a node instance, which only a file can give.
  Document Loaded() {
    // The instance goes in before the end of the scene, which makes "copy" the last root, after
    // "user".
    std::string text = SaveText(document_);
    text.insert(text.find("</visual_scene>"),
                "<node id='copy'><instance_node url='#doomed-child'/></node>");
    return LoadText(text);
  }

  /// Follows each reference, and answers how many lead to a node that has an id.
  static int CountLiveReferences(ICioDocument* document) {
    ICioNode* user = document->FindNode("user");
    ICioProperty* property = user->GetProperty(0);
    ICioSkin* skin = document->GetSkin(0);
    // The owner is asked for only if there is a property, as a lost master or controller may come
    // back as null.
    const auto owner = [](ICioProperty* of) { return of ? of->GetOwner() : nullptr; };
    Node welded, target;
    skin->GetWeld(0, welded, target);
    // Only a document from Loaded has this node. Without it the last reference below is null,
    // which is why the count is 10 for a built document and 11 for a loaded one.
    ICioNode* copy = document->FindNode("copy");

    int live = 0;
    for (ICioPropertyHolder* node : std::initializer_list<ICioPropertyHolder*>{
             property->GetTargetNode(), Query<ICioNode>(property->GetValueSource()),
             owner(property->GetMaster()), owner(property->GetLink(0)->GetController()),
             user->GetDformBaseNode(), user->GetDformZoneNode(),
             user->GetPoserRig()->GetJoint(0)->GetDriver(), target, skin->GetIKChain(0)->GetGoal(),
             skin->GetIKChain(0)->GetLinkNode(0),
             copy ? copy->GetNodeInstance()->GetNode() : nullptr}) {
      // A reference may turn null or lead to a node that was deleted, which has no id. Neither
      // counts.
      live += node && node->GetId();
    }
    return live;
  }

  static void ExpectNoTraceOfTheTree(ICioDocument* document) {
    // The count reads weld 0 and link 0, so in memory these keep their index with no live node
    // behind them. If the first link were dropped at once, "user" would move to index 0 and be
    // counted.
    EXPECT_EQ(CountLiveReferences(document), 0);
    EXPECT_EQ(document->FindNode("doomed"), nullptr);
    EXPECT_EQ(document->FindNode("doomed-child"), nullptr);
    // Comparing follows the references as well, so it must cope with the lost ones and still find
    // the scene equal to itself.
    EXPECT_TRUE(document->GetScene(0)->IsEqual(document->GetScene(0)));
    const std::string text = SaveText(document);
    EXPECT_THAT(text, Not(HasSubstr("doomed")));
    EXPECT_THAT(text, Not(HasSubstr("<library_animations")));

    // What stood beside the lost references is still there.
    const Document again = LoadText(text);
    ICioNode* user = again->FindNode("user");
    EXPECT_EQ(user->GetSkinInstance()->GetJoint(0), user);
    EXPECT_EQ(again->GetSkin(0)->GetWeldCount(), 0);
    ICioPoserIKChain* chain = again->GetSkin(0)->GetIKChain(0);
    ASSERT_EQ(chain->GetLinkCount(), 1);
    EXPECT_EQ(chain->GetLinkNode(0), user);
    EXPECT_EQ(chain->GetLinkWeight(0), 2);
    document->IsEqual(again);  // Either answer will do, as long as it comes.
    again->IsEqual(document);
  }
};

TEST_F(DeletionTest, ReferencesThatTheHostSet) {
  // Shows that each reference was really set. Otherwise the count of 0 after the deletion would
  // prove nothing.
  ASSERT_EQ(CountLiveReferences(document_), 10);
  document_->FindNode("doomed")->Delete();
  ExpectNoTraceOfTheTree(document_);
}

TEST_F(DeletionTest, ReferencesThatWereLoaded) {
  const Document loaded = Loaded();
  ASSERT_EQ(CountLiveReferences(loaded), 11);
  loaded->FindNode("doomed")->Delete();
  ExpectNoTraceOfTheTree(loaded);
}

TEST_F(DeletionTest, AnUnlistedChildGoesWithItsParent) {
  const Document loaded = Loaded();
  // This takes the child out of its parent's list only. It still belongs to the tree, so the
  // deletion that follows has to reach it without finding it in that list.
  loaded->FindNode("doomed")->RemoveChild(loaded->FindNode("doomed-child"));
  loaded->FindNode("doomed")->Delete();
  ExpectNoTraceOfTheTree(loaded);
}

TEST_F(DeletionTest, ANodeThatIsOnlyUnlistedStaysAliveAndSaved) {
  ICioNode* top = scene_->GetNode(0);
  // The child has to be unlisted first, while its parent can still be reached through the scene.
  // Nothing is deleted here, so all ten references stay live, also across a save and a load.
  ASSERT_TRUE(top->RemoveChild(top->GetChild(0)));
  ASSERT_TRUE(scene_->RemoveNode(top));
  EXPECT_EQ(CountLiveReferences(document_), 10);
  EXPECT_TRUE(document_->IsEqual(document_));
  EXPECT_EQ(CountLiveReferences(SaveAndReload(document_)), 10);
}

TEST_F(DeletionTest, EitherObjectOfANodeThatWasLoadedTwiceCanDeleteIt) {
  for (const int deleter : {0, 1}) {
    const Document loaded = Loaded();
    // Loading once more into the same document adds a second scene, and each of the two then has
    // an object of its own for the same node.
    ASSERT_EQ(TryLoadText(loaded, Collada("")), CioOk);
    ASSERT_EQ(loaded->GetSceneCount(), 2);
    // With deleter 0 the twin comes from scene 1, and the other way round. The child is fetched
    // before the deletion, as it cannot be reached through the twin afterwards.
    ICioNode* twin = loaded->GetScene(1 - deleter)->GetNode(0);
    ICioNode* child = twin->GetChild(0);
    loaded->GetScene(deleter)->GetNode(0)->Delete();

    EXPECT_EQ(child->GetId(), nullptr);
    EXPECT_EQ(child->GetNativeObject(), nullptr);
    EXPECT_EQ(child->AddTranslation(1, 2, 3), CioErrFailed);
    EXPECT_FALSE(child->MoveTo(loaded->FindNode("user")));
    ExpectNoTraceOfTheTree(loaded);
    // The node is gone already, so deleting it through its other object changes nothing: "user"
    // and "copy" remain.
    twin->Delete();
    EXPECT_EQ(Outline(loaded->GetScene(1 - deleter)), "user copy");
  }
}

TEST_F(DeletionTest, ADeletedNodeAnswersItsFailureValues) {
  const Node node = document_->FindNode("doomed-child");
  const Node user = document_->FindNode("user");
  // The node hangs under "user" when it is deleted, so it must vanish from there, while its former
  // parent stays. The second Delete has no effect.
  user->AppendChild(node);
  node->Delete();
  node->Delete();
  EXPECT_EQ(Outline(scene_), "doomed user");

  EXPECT_THAT((std::array{node->GetId(), node->GetName(), node->GetSid()}), testing::Each(nullptr));
  Matrix matrix = kIdentity;
  EXPECT_THAT(
      (std::array{node->SetName("x"), node->SetSid("x"), node->SetJoint(1), node->AddScale(1, 1, 1),
                  node->AddEulerRotation(0, 0, 0, 0), node->GetLocalMatrix(matrix.data()),
                  node->GetWorldMatrix(matrix.data())}),
      testing::Each(CioErrFailed));
  // The two matrix getters failed above and must leave the caller's array as it was.
  EXPECT_EQ(matrix, kIdentity);
  EXPECT_EQ(node->AddTransform(CioTransformMatrix), nullptr);
  EXPECT_FALSE(node->MoveTo(user));
  EXPECT_FALSE(user->MoveTo(node));

  EXPECT_TRUE(node->IsEqual(node));

  // Nothing is made on it, since nothing of it would be saved.
  Node child;
  CioSmartPtr<ICioGeometryInstance> geometry;
  CioSmartPtr<ICioMorphInstance> morph;
  CioSmartPtr<ICioSkinInstance> skin;
  CioSmartPtr<ICioLightInstance> light;
  CioSmartPtr<ICioCameraInstance> camera;
  CioSmartPtr<ICioProperty> property;
  CioSmartPtr<ICioPoserRig> rig;
  // One attempt to create something on the deleted node: make runs it, and made asks the node
  // whether anything was left behind despite the failure.
  struct Creation {
    const char* what;
    std::function<CioResult()> make;
    std::function<ICioUnknown*()> made;
  };
  // The lambdas write to the pointers declared above, which are checked together after the loop.
  // The late property is looked up by name because the node had the property "dial" before.
  const Creation creations[] = {
      {"child", [&] { return node->AddChild("orphan", child); }, [&] { return node->GetChild(0); }},
      {"geometry", [&] { return node->CreateGeometryInstance(geometry); },
       [&] { return node->GetGeometryInstance(); }},
      {"morph", [&] { return node->CreateMorphInstance(morph); },
       [&] { return node->GetMorphInstance(); }},
      {"skin", [&] { return node->CreateSkinInstance(skin); },
       [&] { return node->GetSkinInstance(); }},
      {"light", [&] { return node->CreateLightInstance(light); },
       [&] { return node->GetLightInstance(); }},
      {"camera", [&] { return node->CreateCameraInstance(camera); },
       [&] { return node->GetCameraInstance(); }},
      {"property", [&] { return node->AddProperty("late", property); },
       [&] { return node->GetProperty(node->FindPropertyIndex("late")); }},
      {"rig", [&] { return node->GetOrCreatePoserRig(rig); }, [&] { return node->GetPoserRig(); }},
  };
  for (const Creation& creation : creations) {
    EXPECT_EQ(creation.make(), CioErrFailed) << creation.what;
    EXPECT_EQ(creation.made(), nullptr) << creation.what;
  }
  EXPECT_THAT(
      (std::array<ICioUnknown*, 8>{child, geometry, morph, skin, light, camera, property, rig}),
      testing::Each(nullptr));
  EXPECT_EQ(node->SetDformZone(), CioErrFailed);
  // Nobody asked this node for its settings while it was alive, and none are made now. The node
  // "user" did have a group before its deletion, so it goes on answering that same one.
  EXPECT_EQ(node->GetCustomSettings(), nullptr);
  EXPECT_EQ(user->GetCustomSettings(), user->GetCustomSettings());
  user->GetCustomSettings()->SetBool("kept", true);
  const CioSmartPtr<ICioCustomSettings> settings = user->GetCustomSettings();
  user->Delete();
  EXPECT_EQ(user->GetCustomSettings(), settings) << "the one it had";
  EXPECT_THAT(SaveText(document_), Not(HasSubstr("orphan")));
}

TEST_F(DeletionTest, WhatTheHostHoldsOfADeletedNodeStaysUsable) {
  ICioNode* node = document_->FindNode("doomed-child");
  const CioSmartPtr<ICioScaleTransform> scale = Query<ICioScaleTransform>(node->GetTransform(0));
  const CioSmartPtr<ICioAnimationCurve> curve = scale->GetAnimatedParameter()->GetCurve(0);
  const auto instance = Make(node, &ICioNode::CreateGeometryInstance);
  const auto skin_instance = Make(node, &ICioNode::CreateSkinInstance);
  // The joint name "doomed" leads to the parent of the node, as the next line shows. After the
  // deletion the same joint answers null.
  skin_instance->SetSkin(Skin({"doomed"}));
  ASSERT_EQ(skin_instance->GetJoint(0), node->GetParent());
  // Deletes the node along with its parent. From here on the test uses only the smart pointers
  // taken above, and no longer the raw pointer to the node.
  node->GetParent()->Delete();

  scale->SetScale(1, 2, 3);
  scale->GetAnimatedParameter()->GetCurve(1)->AddKey(CioCurveStep, 0, 1, nullptr);
  curve->AddKey(CioCurveLinear, 2, 4, nullptr);
  // The curve has the value 2 at time 0 from SetUp and now 4 at time 2, so halfway between them it
  // gives 3.
  EXPECT_EQ(curve->Evaluate(1), 3);
  // An instance on a deleted node still takes a geometry and a material, but is not saved, as the
  // check for instance_geometry below shows.
  instance->SetGeometry(Triangle("late"));
  instance->BindMaterial(Make(document_, &ICioDocument::CreateMaterial, "red"), "skin");
  EXPECT_EQ(instance->GetDocument(), document_.Get());
  EXPECT_EQ(skin_instance->GetJoint(0), nullptr);
  skin_instance->SetSkeletonRoot(document_->FindNode("user"));
  // The answer does not matter. The call only has to return, with a joint that has no node.
  skin_instance->GetJointCount();

  const std::string text = SaveText(document_);
  EXPECT_THAT(text, Not(HasSubstr("<library_animations")));
  EXPECT_THAT(text, Not(HasSubstr("<instance_geometry")));

  // They may also be released after the document.
  scene_ = nullptr;
  // The pointers held by this test are released at its closing brace, after the fixture has let go
  // of the scene and the document.
  document_ = nullptr;
}

}  // namespace
