/*
 * Tests how a skin keeps its target, joints, weights, welds and IK chains, in memory and through a
 * save and a reload. The fixture builds a mesh of three positions, a skin aimed at it and two
 * nodes, and the tests drive them through the library's interfaces. Small helpers turn influences,
 * welds and chain links into plain vectors, so one comparison checks count, order and content
 * together. Nodes are compared by pointer, so what is expected of a loaded document has to use
 * nodes looked up in that document.
 */
#include <array>
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/figure/stage.h"

namespace {

using namespace support;
using testing::HasSubstr;
using testing::Not;

using Matrix = std::array<float, 16>;
using Influences = std::vector<std::vector<std::pair<int, float>>>;
using Links = std::vector<std::pair<ICioNode*, float>>;
using Welds = std::vector<std::pair<ICioNode*, ICioNode*>>;

// The translation 1, 2, 3 stands in the last four elements here, but at the ends of the first
// three rows in the saved text, so a save has to transpose the matrix.
constexpr Matrix kMoved = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
constexpr Matrix kTurned = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0.1f, 0, 0, 1};

class Skin : public Stage {
 protected:
  // Two ints in `pairs` are a joint index and an index into kWeights, so {0, 1} means joint 0 with
  // 0.75. The length passed counts ints, not pairs, which lets a test end the list in the middle
  // of a pair.
  CioResult SetWeights(const std::vector<int>& counts, const std::vector<int>& pairs) {
    constexpr float kWeights[] = {0.25f, 0.75f};
    return skin->SetVertexWeights(static_cast<int>(counts.size()), counts.data(),
                                  static_cast<int>(pairs.size()), pairs.data(), 2, kWeights);
  }

  ICioPoserIKChain* AddChain() {
    CioSmartPtr<ICioPoserIKChain> chain;
    EXPECT_EQ(skin->AddIKChain(chain), CioOk);
    return chain;
  }

  // Members are initialised in the order they are declared, so the body has to come before the
  // skin that is aimed at it.
  ICioGeometry* body = AddGeometry("body");
  ICioSkin* skin = AddSkin("skin", body);
  ICioNode* a = AddNode("a");
  ICioNode* b = AddNode("b");
};
using IKChain = Skin;

Influences InfluencesOf(ICioSkin* skin) {
  Influences all(skin->GetVertexCount());
  for (int vertex = 0; auto& list : all) {
    list.resize(skin->GetInfluenceCount(vertex));
    for (int i = 0; auto& [joint, weight] : list) skin->GetInfluence(vertex, i++, &joint, &weight);
    ++vertex;
  }
  return all;
}

Welds WeldsOf(ICioSkin* skin) {
  Welds welds;
  for (int i = 0; i < skin->GetWeldCount(); ++i) {
    CioSmartPtr<ICioNode> weld, target;
    skin->GetWeld(i, weld, target);
    welds.emplace_back(weld, target);
  }
  return welds;
}

Links LinksOf(ICioPoserIKChain* chain) {
  Links links;
  for (int i = 0; i < chain->GetLinkCount(); ++i) {
    links.emplace_back(chain->GetLinkNode(i), chain->GetLinkWeight(i));
  }
  return links;
}

TEST_F(Skin, ComesBackFromAFile) {
  skin->SetBindShapeMatrix(kMoved.data());
  skin->AddJoint("a", kMoved.data());
  skin->AddJoint("b", kTurned.data());
  // The counts share out the pairs in order: vertex 0 takes {0, 1} and {1, 0}, vertex 1 none, and
  // vertex 2 {-1, 1}. Joint -1 is accepted and has to survive the file.
  ASSERT_EQ(SetWeights({2, 0, 1}, {0, 1, 1, 0, -1, 1}), CioOk);
  EXPECT_THAT(SaveText(document),
              HasSubstr(">1 0 0 1 0 1 0 2 0 0 1 3 0 0 0 1</bind_shape_matrix>"));
  EXPECT_THAT(SaveText(document), Not(HasSubstr("skin_extra")));

  const Document loaded = SaveAndReload(document);
  for (ICioSkin* each : {skin, loaded->GetSkin(0)}) {
    EXPECT_STREQ(each->GetId(), "skin");
    EXPECT_EQ(each->GetTargetGeometry(), each->GetDocument()->FindGeometry("body"));
    EXPECT_EQ(each->GetTargetMorph(), nullptr);
    Matrix matrix;
    each->GetBindShapeMatrix(matrix.data());
    EXPECT_EQ(matrix, kMoved);
    ASSERT_EQ(each->GetJointCount(), 2);
    EXPECT_STREQ(each->GetJoint(1, matrix.data()), "b");
    // Index 2 is past the end. The call returns null and must leave `matrix` alone, since the next
    // line still expects joint 1's matrix in it.
    EXPECT_EQ(each->GetJoint(2, matrix.data()), nullptr);
    EXPECT_EQ(matrix, kTurned);
    EXPECT_EQ(InfluencesOf(each), (Influences{{{0, 0.75f}, {1, 0.25f}}, {}, {{-1, 0.75f}}}));
  }
}

TEST_F(Skin, AppendsInfluencesForAsLongAsWholePairsAreLeft) {
  EXPECT_EQ(InfluencesOf(skin), Influences(3));
  // A negative count takes nothing and a huge one takes what is left. Vertex 1 gets both whole
  // pairs, the single 2 at the end is ignored, and vertex 2 finds nothing. Adding up such counts
  // in an int would overflow.
  ASSERT_EQ(SetWeights({-1, INT_MAX, INT_MAX}, {0, 1, 1, 0, 2}), CioOk);
  EXPECT_EQ(InfluencesOf(skin), (Influences{{}, {{0, 0.75f}, {1, 0.25f}}, {}}));
  // The new pairs go behind those already held, and the two counts cut the skin from three
  // vertices to two.
  ASSERT_EQ(SetWeights({1, 1}, {3, 0, 4, 1}), CioOk);
  EXPECT_EQ(InfluencesOf(skin), (Influences{{{3, 0.25f}}, {{0, 0.75f}, {1, 0.25f}, {4, 0.75f}}}));

  int joint = 9;
  float weight = 9;
  for (const auto& [vertex, index] : {std::pair(-1, 0), {2, 0}, {0, -1}, {0, 1}}) {
    skin->GetInfluence(vertex, index, &joint, &weight);
  }
  EXPECT_TRUE(joint == 9 && weight == 9);
}

TEST_F(Skin, CallsAddUpBeforeTheyAreRead) {
  // The third call drops the last vertices; the fourth brings them back without their influences,
  // and one more. Reading after some of the calls changes nothing.
  const std::pair<std::vector<int>, std::vector<int>> calls[] = {
      {{1, 2, 1, 1}, {0, 0, 1, 1, 2, 0, 3, 1, 4, 0}},
      {{1, 1, 1, 1}, {5, 1, 6, 0, 7, 1, 8, 0}},
      {{0, 1}, {9, 1}},
      {{1, 0, 2, -1, 1}, {10, 0, 11, 1, 12, 0, 13, 1}}};
  // Traced for vertex 1: the first call gives it joints 1 and 2, the second 6, the third 9, and
  // the fourth nothing, as its count is 0. Vertex 2 had 3 and 7, but lost both when the third call
  // named two vertices.
  const Influences expected = {{{0, 0.25f}, {5, 0.75f}, {10, 0.25f}},
                               {{1, 0.75f}, {2, 0.25f}, {6, 0.25f}, {9, 0.75f}},
                               {{11, 0.75f}, {12, 0.25f}},
                               {},
                               {{13, 0.75f}}};
  // -1 matches no call, so that round reads nothing until the end; 1 and 2 read just before and
  // just after the call that drops vertices.
  for (const int read_after : {-1, 1, 2}) {
    SCOPED_TRACE(read_after);
    skin = AddSkin(("skin" + std::to_string(read_after)).c_str(), body);
    for (int call = 0; call < 4; ++call) {
      ASSERT_EQ(SetWeights(calls[call].first, calls[call].second), CioOk);
      if (call == read_after) InfluencesOf(skin);
    }
    // The save comes before the skin's own read so that, in the round with -1, it is the first to
    // need the sum of the four calls.
    EXPECT_EQ(InfluencesOf(SaveAndReload(document)->FindSkin(skin->GetId())), expected);
    EXPECT_EQ(InfluencesOf(skin), expected);
  }
}

TEST_F(Skin, RefusesBadArgumentsAndChangesNothing) {
  ASSERT_EQ(SetWeights({1, 0, 0}, {0, 0}), CioOk);
  const Influences before = InfluencesOf(skin);
  // The first pair is valid and the second names weight 2 of a list of two, so a check made while
  // appending would leave an influence behind.
  EXPECT_EQ(SetWeights({1, 1}, {0, 0, 0, 2}), CioErrInvalidArg);
  EXPECT_EQ(SetWeights({1, 1}, {0, 0, 0, -1}), CioErrInvalidArg);
  EXPECT_EQ(SetWeights({}, {0, 0}), CioErrInvalidArg);
  EXPECT_EQ(SetWeights({0}, {}), CioErrInvalidArg);
  EXPECT_EQ(InfluencesOf(skin), before);
  EXPECT_EQ(skin->SetBindShapeMatrix(nullptr), CioErrInvalidArg);
  EXPECT_EQ(skin->AddJoint(nullptr, kMoved.data()), CioErrInvalidArg);
  EXPECT_EQ(skin->AddJoint("a", nullptr), CioErrInvalidArg);
  EXPECT_EQ(skin->AddWeld(nullptr, a), CioErrInvalidArg);
  EXPECT_EQ(skin->GetJointCount() + skin->GetWeldCount(), 0);
  ExpectSaves(document, "<skin_extra><welds/><chains/></skin_extra>");
}

TEST_F(Skin, FailsWithoutItsKitSkin) {
  // The native object of a geometry cannot serve as a skin, so the read fails. From here on
  // changes to the skin fail and its counts read 0.
  ASSERT_EQ(skin->ReadNative(body->GetNativeObject()), CioErrFailed);
  EXPECT_EQ(skin->SetTargetGeometry(body), CioOk);
  EXPECT_EQ(skin->SetTargetGeometry(nullptr), CioErrFailed);
  EXPECT_EQ(skin->SetBindShapeMatrix(kMoved.data()), CioErrFailed);
  EXPECT_EQ(skin->AddJoint("a", kMoved.data()), CioErrFailed);
  EXPECT_EQ(SetWeights({1}, {0, 0}), CioErrFailed);
  EXPECT_EQ(skin->GetVertexCount() + skin->GetJointCount() + skin->GetInfluenceCount(0), 0);
  EXPECT_TRUE(skin->IsEqual(skin));
}

TEST_F(Skin, SavesTheTargetThatWasSetLast) {
  ICioMorph* morph = AddMorph("morph", nullptr);
  skin->SetTargetMorph(morph);
  morph->SetBaseGeometry(body);
  const Document loaded = SaveAndReload(document);
  EXPECT_EQ(loaded->GetSkin(0)->GetTargetMorph(), loaded->GetMorph(0));
  EXPECT_EQ(loaded->GetSkin(0)->GetTargetGeometry(), nullptr);

  skin->SetTargetGeometry(body);  // It is held already.
  // The getter reports no morph after this, yet the file still names it as the source: giving the
  // body again changed nothing, and clearing a target does not choose another.
  skin->SetTargetMorph(nullptr);
  EXPECT_EQ(skin->GetTargetMorph(), nullptr);
  ExpectSaves(document, R"(<skin source="#morph">)");
  // Dropping the body first makes the next call a real change, which is what moves the source to
  // #body.
  skin->SetTargetGeometry(nullptr);
  skin->SetTargetGeometry(body);
  ExpectSaves(document, R"(<skin source="#body">)");
}

// A host may aim a skin before it fills the mesh. The vertices follow the mesh until the host gives
// weights, whose count then stands.
TEST_F(Skin, HasAVertexForEachPositionOfItsMeshHoweverLateItIsFilled) {
  const std::function<void(ICioSkin*, ICioGeometry*)> aims[] = {
      [](ICioSkin* aimed, ICioGeometry* mesh) { aimed->SetTargetGeometry(mesh); },
      [&](ICioSkin* aimed, ICioGeometry* mesh) { aimed->SetTargetMorph(AddMorph("over", mesh)); },
      [&](ICioSkin* aimed, ICioGeometry* mesh) {
        ICioMorph* morph = AddMorph("based_late", nullptr);
        aimed->SetTargetMorph(morph);
        morph->SetBaseGeometry(mesh);
      },
  };
  constexpr float kPositions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  constexpr int kCorners[] = {0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1};
  for (int i = 0; const auto& aim : aims) {
    const std::string name = "late" + std::to_string(i++);
    CioSmartPtr<ICioGeometry> mesh;
    document->CreateGeometry(("mesh_of_" + name).c_str(), mesh);
    ICioSkin* late = AddSkin(name.c_str(), nullptr);
    aim(late, mesh);
    // The mesh is filled after the aim, so a vertex count fixed at that moment would miss these
    // four positions.
    mesh->GetPositions()->SetValues(4, kPositions);
    CioSmartPtr<ICioPolygons> polygons;
    mesh->AddPolygons(polygons);
    polygons->AddPolygon(4, kCorners);
    EXPECT_EQ(late->GetVertexCount(), 4) << name;
    EXPECT_EQ(InfluencesOf(SaveAndReload(document)->FindSkin(name.c_str())), Influences(4)) << name;
  }

  // Two counts on a mesh of three positions fix the skin at two vertices, and the position added
  // next must not change that.
  ASSERT_EQ(SetWeights({1, 1}, {0, 0, 1, 1}), CioOk);
  body->GetPositions()->AddValue(1, 1, 1);
  const Document loaded = SaveAndReload(document);
  const Document again = SaveAndReload(loaded);
  for (ICioDocument* each : {document.Get(), loaded.Get(), again.Get()}) {
    EXPECT_EQ(InfluencesOf(each->FindSkin("skin")), (Influences{{{0, 0.25f}}, {{1, 0.75f}}}));
  }
}

TEST_F(Skin, KeepsItsVerticesWhenGivenItsTargetAgain) {
  // Four counts go to a mesh of three positions. If the same target set again brought the skin
  // back to three vertices, the influence on vertex 3 would be lost.
  SetWeights({0, 0, 0, 1}, {0, 0});
  skin->SetTargetGeometry(body);
  EXPECT_EQ(skin->GetInfluenceCount(3), 1);
}

TEST_F(Skin, ThatNoInstanceUsesKeepsItsWeldsAndChainsThroughFiles) {
  skin->AddWeld(a, b);
  ICioPoserIKChain* chain = AddChain();
  chain->SetLabel("left leg");
  chain->SetActive(true);
  chain->SetGoal(b);
  chain->AddLink(a, 0.1f);
  AddChain();

  const Document loaded = SaveAndReload(document);
  ICioSkin* read = loaded->GetSkin(0);
  const Welds welds = {{loaded->FindNode("a"), loaded->FindNode("b")}};
  EXPECT_EQ(WeldsOf(read), welds);
  ASSERT_EQ(read->GetIKChainCount(), 2);
  // Cuts the chain off from its skin, so it cannot resolve by itself until the skin's own Resolve
  // has joined them again. That second resolving must not double the welds.
  read->GetIKChain(0)->SetSkin(nullptr);
  EXPECT_EQ(read->GetIKChain(0)->Resolve(), CioErrFailed);
  EXPECT_EQ(read->Resolve(), CioOk);
  EXPECT_EQ(WeldsOf(read), welds);
  EXPECT_EQ(read->GetIKChain(0)->Resolve(), CioOk);
  EXPECT_EQ(read->GetIKChain(0)->GetSkin(), read);
  EXPECT_EQ(read->GetIKChain(0)->GetGoal(), loaded->FindNode("b"));
  EXPECT_EQ(LinksOf(read->GetIKChain(0)), (Links{{loaded->FindNode("a"), 0.1f}}));
  ExpectSaves(loaded, R"(<skin_extra>
    <welds><joint_weld weld="#a" target="#b"/></welds>
    <chains>
      <poser_ik_chain label="left leg" active="true" goal="#b">
        <poser_ik_link target="#a" weight="0.10000000149011612"/>
      </poser_ik_chain>
      <poser_ik_chain label="" active="false" goal=""/>
    </chains></skin_extra>)");
}

TEST_F(Skin, ReadsWhatItCanOfALooseExtra) {
  std::string text = SaveText(document);
  text.insert(text.find("</controller>"), OwnExtra(R"(<morph_extra/><skin_extra>
    <welds><any weld="a" target="#b"/><joint_weld weld="#a" target="#x"/><joint_weld weld="#a"/></welds>
    <chains><other/><POSER_IK_CHAIN goal="#x">
      <poser_ik_link target="#x" weight="1"/><other/><poser_ik_link target="#a"/>
      <POSER_IK_LINK target="b" weight="3"/>
    </POSER_IK_CHAIN></chains></skin_extra>)"));
  const Document loaded = LoadText(text);
  a = loaded->FindNode("a");
  b = loaded->FindNode("b");
  skin = loaded->GetSkin(0);
  // Three entries give one weld. The first counts in spite of its element name and the missing #;
  // the others are dropped, one because its target is not found and one because it has none.
  EXPECT_EQ(WeldsOf(skin), (Welds{{a, b}}));
  ASSERT_EQ(skin->GetIKChainCount(), 1);
  EXPECT_EQ(skin->GetIKChain(0)->GetGoal(), nullptr);
  // The link to #x stays as a null node with weight 1, a missing weight reads as 0, and capitals
  // in the element name or a target without # are accepted. The save below leaves the null link
  // out.
  EXPECT_EQ(LinksOf(skin->GetIKChain(0)), (Links{{nullptr, 1}, {a, 0}, {b, 3}}));
  ExpectSaves(loaded, R"(goal=""><poser_ik_link target="#a" weight="0"/>
    <poser_ik_link target="#b" weight="3"/></poser_ik_chain>)");
}

TEST_F(Skin, SavesNoReferenceToADeletedNode) {
  ICioNode* doomed = AddNode("doomed");
  skin->AddWeld(a, doomed);
  skin->AddWeld(doomed, a);
  skin->AddWeld(a, b);
  ICioPoserIKChain* chain = AddChain();
  chain->SetGoal(doomed);
  chain->AddLink(doomed, 1);
  chain->AddLink(b, 2);
  doomed->Delete();
  // The weld still holds the node after its deletion, but the node has no ID any more. The save
  // leaves out the weld whichever side the node is on, and the goal and the link with it.
  EXPECT_EQ(WeldsOf(skin).front().second->GetId(), nullptr);
  EXPECT_TRUE(chain->IsEqual(chain));
  ExpectSaves(document, R"(<welds><joint_weld weld="#a" target="#b"/></welds>
    <chains><poser_ik_chain label="" active="false" goal="">
      <poser_ik_link target="#b" weight="2"/>
    </poser_ik_chain></chains>)");
}

TEST_F(Skin, SharesItsExtrasWithTheWrapperThatALoadMakes) {
  // The load wraps the document's content again, so skins 0 and 1 stand for the same skin. What is
  // added through either has to show in both, in the order of the calls.
  LoadNothing();
  ASSERT_EQ(document->GetSkinCount(), 2);
  ICioSkin* again = document->GetSkin(1);
  again->AddWeld(a, b);
  skin->AddWeld(b, a);
  AddChain()->AddLink(a, 1);
  LoadNothing();
  for (int i = 0; i < document->GetSkinCount(); ++i) {
    EXPECT_EQ(WeldsOf(document->GetSkin(i)), (Welds{{a, b}, {b, a}}));
    EXPECT_EQ(LinksOf(document->GetSkin(i)->GetIKChain(0)), (Links{{a, 1}}));
  }
  EXPECT_EQ(CountOf(SaveText(document), "<joint_weld"), 2);
}

TEST_F(Skin, EqualityGoesByIdTargetAndItsOwnJoints) {
  skin->AddJoint("a", kMoved.data());
  const Document loaded = SaveAndReload(document);
  ICioSkin* other = loaded->GetSkin(0);
  SetWeights({1}, {0, 0});
  skin->AddWeld(a, b);
  EXPECT_TRUE(skin->IsEqual(other));
  other->AddJoint("b", kMoved.data());
  // A skin looks for its own joints in the other one. `skin` has "a", which `other` has too, but
  // `other` also has "b", which `skin` lacks, so the answer depends on the side asked.
  EXPECT_TRUE(skin->IsEqual(other));
  EXPECT_FALSE(other->IsEqual(skin));

  other->SetBindShapeMatrix(kMoved.data());
  EXPECT_FALSE(skin->IsEqual(other));
  skin->SetBindShapeMatrix(kMoved.data());
  other->SetTargetGeometry(nullptr);
  EXPECT_FALSE(skin->IsEqual(other));
  skin->SetTargetGeometry(nullptr);
  EXPECT_TRUE(skin->IsEqual(other));
  skin->AddJoint("b", kTurned.data());
  EXPECT_FALSE(skin->IsEqual(other));
  EXPECT_FALSE(AddSkin("one", body)->IsEqual(AddSkin("two", body)));
}

TEST_F(IKChain, KeepsLinksAndWeightsTogether) {
  ICioPoserIKChain* chain = AddChain();
  chain->AddLink(a, 1);
  chain->AddLink(a, 2);
  chain->AddLink(b, 3);
  EXPECT_EQ(chain->AddLink(nullptr, 4), CioErrInvalidArg);
  // Takes out the second `a` together with its weight 2, so `b` moves down to index 1 and must
  // keep its 3.
  EXPECT_EQ(chain->RemoveLink(1), CioOk);
  EXPECT_EQ(chain->SetLinkWeight(0, 5), CioOk);
  for (const int outside : {-1, 2}) {
    EXPECT_EQ(chain->RemoveLink(outside), CioErrInvalidArg);
    EXPECT_EQ(chain->SetLinkWeight(outside, 6), CioErrInvalidArg);
    EXPECT_EQ(chain->GetLinkNode(outside), nullptr);
    EXPECT_EQ(chain->GetLinkWeight(outside), 0);
  }
  EXPECT_EQ(LinksOf(chain), (Links{{a, 5}, {b, 3}}));
  chain->ClearLinks();
  chain->AddLink(b, 7);
  EXPECT_EQ(LinksOf(chain), (Links{{b, 7}}));
}

TEST_F(IKChain, MarksTheRigOfItsGoalForGood) {
  ICioPoserIKChain* chain = AddChain();
  ICioPoserRig* rig = RigOf(a);
  // The first round marks the rig of `a`, and the mark stays when the goal moves to `b` and then
  // to nothing. Becoming the goal makes no rig for `b`, as the last check shows.
  for (ICioNode* goal : {a, b, static_cast<ICioNode*>(nullptr)}) {
    EXPECT_EQ(chain->SetGoal(goal), CioOk);
    EXPECT_EQ(chain->GetGoal(), goal);
    EXPECT_TRUE(rig->GetIKTarget());
  }
  EXPECT_EQ(b->GetPoserRig(), nullptr);
}

TEST_F(IKChain, EqualityGoesByLabelFlagIdsAndWeights) {
  ICioPoserIKChain* chain = AddChain();
  chain->SetGoal(a);
  chain->AddLink(b, 0.5f);
  const std::string text = SaveText(document);
  using Change = std::function<void(ICioPoserIKChain*)>;
  // Loads a fresh copy for each change, so changes do not add up. The copy belongs to another
  // document, where nodes can match by ID but not by pointer.
  const auto equal_after = [&](const Change& change) {
    const Document loaded = LoadText(text);
    ICioPoserIKChain* other = loaded->GetSkin(0)->GetIKChain(0);
    change(other);
    EXPECT_TRUE(other->IsEqual(other));
    return chain->IsEqual(other);
  };
  EXPECT_TRUE(equal_after([](auto) {}));
  const Change kChanges[] = {
      [](auto other) { other->SetLabel("arm"); },
      [](auto other) { other->SetActive(true); },
      [](auto other) { other->SetGoal(other->GetLinkNode(0)); },
      [](auto other) { other->SetGoal(nullptr); },
      [](auto other) { other->SetLinkWeight(0, std::numeric_limits<float>::quiet_NaN()); },
      [](auto other) { other->AddLink(other->GetGoal(), 1); },
      [](auto other) {
        // The new link has the old weight of 0.5, so nothing but its node tells this chain from
        // the original.
        other->ClearLinks();
        other->AddLink(other->GetGoal(), 0.5f);
      },
  };
  for (const Change& change : kChanges) EXPECT_FALSE(equal_after(change)) << &change - kChanges;
  EXPECT_FALSE(chain->IsEqual(skin));
}

}  // namespace
