// CreateFigure, and what a save and a load bring back of it.
#include "tests/figure/leg.h"
#include "tests/figure/stage.h"

namespace figures {
namespace {

using testing::ElementsAre;

std::vector<float> PositionsOf(ICioGeometry* geometry) {
  // GetValueCount counts points, so three floats are read for each of them.
  ICioFloat3Source* positions = geometry->GetPositions();
  return ToVector(positions->GetValues(), 3 * positions->GetValueCount());
}

/// The leg's positions about the hip's centre, with some vertices moved along Z.
std::vector<float> LegPositions(std::map<int, float> moved = {}) {
  // Vertices come in pairs along X: vertex 2x lies at y = -1 and vertex 2x + 1 at y = 1. Vertex
  // 25, for example, is (12, 1, 0) unless it is moved.
  std::vector<float> positions;
  for (int vertex = 0; vertex < 2 * (kLegLength + 1); ++vertex) {
    const int x = vertex / 2;
    // The map is taken by value because this lookup inserts a zero for a vertex that isn't in it.
    positions.insert(positions.end(),
                     {static_cast<float>(x), vertex % 2 ? 1.0f : -1.0f, moved[vertex]});
  }
  return positions;
}

// Keeps the instance's own order, which the tests compare with the order in which the bones were
// added.
std::vector<std::string> JointIds(ICioSkinInstance* instance) {
  std::vector<std::string> ids;
  for (int i = 0; i < instance->GetJointCount(); ++i) ids.push_back(instance->GetJoint(i)->GetId());
  return ids;
}

// The skin is instanced on a node of its own, whose id is that of the figure's root with this
// suffix. So a document with several figures can be asked for the instance of each.
ICioSkinInstance* InstanceOf(ICioDocument* document, const std::string& root_id) {
  return document->FindNode((root_id + "-skinInstance").c_str())->GetSkinInstance();
}

/// The leg, with sparse or with full targets, after a save and a load.
class ExportedLeg : public testing::TestWithParam<int> {
 protected:
  // The skin, the morph and the geometry are looked up by ids that are made from the root's id,
  // "hip". A fatal failure here keeps the test body from running, so the tests use the three
  // pointers unchecked.
  void SetUp() override {
    leg_.AddMorphs(GetParam());
    ASSERT_NO_FATAL_FAILURE(leg_.Export());
    loaded_ = support::SaveAndReload(leg_.document);
    skin_ = loaded_->FindSkin("hip-skin");
    morph_ = loaded_->FindMorph("hip-morph");
    geometry_ = loaded_->FindGeometry("hip-geom");
    ASSERT_TRUE(skin_ && morph_ && geometry_);
  }

  Leg leg_;
  // Held for as long as the fixture, since the raw pointers below lead into this document.
  support::Document loaded_;
  ICioSkin* skin_ = nullptr;
  ICioMorph* morph_ = nullptr;
  ICioGeometry* geometry_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Targets, ExportedLeg,
                         testing::Values(CioMorphRelative, CioMorphNormalized),
                         [](const auto& test) {
                           // Without these names the instances would be told apart by a bare
                           // index.
                           return test.param == CioMorphRelative ? "Sparse" : "Full";
                         });

TEST_P(ExportedLeg, HasTheWeightsOfItsZones) {
  EXPECT_EQ(PositionsOf(geometry_), LegPositions());
  // There are two vertices at each x from 0 to 12, the ends included, which makes 2 * 13.
  ASSERT_EQ(skin_->GetVertexCount(), 26);
  for (int vertex = 0; vertex < 26; ++vertex) {
    // Both vertices of a pair share their x, and vertex / 2 gets it back: 18 and 19 are both at x
    // = 9.
    EXPECT_TRUE(AreNear(WeightsOf(skin_, vertex), LegWeights(vertex / 2))) << "vertex " << vertex;
  }

  ASSERT_EQ(skin_->GetJointCount(), 3);
  Matrix matrix;
  for (int joint = 0; joint < 3; ++joint) {
    skin_->GetJoint(joint, matrix.data());
    // A joint's matrix takes its centre to the origin. The centres are 4 apart, so joint 2, at x =
    // 8, has a translation by -8. With radius 1, Sphere is no more than that translation.
    EXPECT_EQ(matrix, Sphere(1, {-4.0f * joint, 0, 0}));
  }
  skin_->GetBindShapeMatrix(matrix.data());
  EXPECT_EQ(matrix, Sphere(1));
}

TEST_P(ExportedLeg, IsInstancedWithItsJointsAndMaterials) {
  ICioSkinInstance* instance = InstanceOf(loaded_, "hip");
  // The instance isn't on the hip itself but on a child of it.
  EXPECT_EQ(instance->GetOwner()->GetParent(), loaded_->FindNode("hip"));
  EXPECT_EQ(instance->GetSkin(), skin_);
  // The skin reaches the geometry through the morph: skin to morph, then morph to base geometry.
  // If the skin named the geometry directly, the targets would have no effect on the skinned mesh.
  EXPECT_EQ(skin_->GetTargetMorph(), morph_);
  EXPECT_EQ(morph_->GetBaseGeometry(), geometry_);
  EXPECT_THAT(JointIds(instance), ElementsAre("hip", "left_thigh", "shin"));
  // The order has to survive as well, because a skin's influences refer to joints by index.
  EXPECT_EQ(JointIds(leg_.instance), JointIds(instance));
  ASSERT_EQ(instance->GetMaterialCount(), 2);
  for (const char* symbol : {"skin", "sock"}) {
    EXPECT_STREQ(instance->FindMaterial(symbol)->GetId(), symbol);
  }
}

TEST_P(ExportedLeg, KeepsItsRigsWeldsAndChains) {
  for (ICioNode* node : {leg_.root, leg_.thigh, leg_.shin}) {
    ICioNode* loaded = loaded_->FindNode(node->GetId());
    EXPECT_TRUE(loaded->IsJoint());
    // The rigs belong to two documents, so they are compared by content and not by pointer.
    EXPECT_TRUE(node->GetPoserRig()->IsEqual(loaded->GetPoserRig())) << node->GetId();
  }

  std::vector<std::string> welds;
  for (int i = 0; i < skin_->GetWeldCount(); ++i) {
    Node weld, target;
    skin_->GetWeld(i, weld, target);
    welds.push_back(std::string(weld->GetId()) + " to " + target->GetId());
  }
  // Each pair reads from the welded bone to its partner, and the pairs keep their order.
  EXPECT_THAT(welds, ElementsAre("left_thigh to hip", "shin to left_thigh"));

  ASSERT_EQ(skin_->GetIKChainCount(), 1);
  EXPECT_TRUE(leg_.skin->GetIKChain(0)->IsEqual(skin_->GetIKChain(0)));
  // Compared by pointer: the chain has to lead to a node of the loaded document, not just to one
  // with the same id.
  EXPECT_EQ(skin_->GetIKChain(0)->GetGoal(), loaded_->FindNode("shin"));
  EXPECT_TRUE(loaded_->FindNode("shin")->GetPoserRig()->GetIKTarget());
}

TEST_P(ExportedLeg, KeepsItsMorphs) {
  ICioMorphAccumulator* written = leg_.accumulator->GetMorphAccumulator();
  // A target gets a new id when the bones are merged into a figure. GetMappedName leads from the
  // id that a bone's target had to the id of the geometry that was written for it.
  ICioGeometry* bulge = loaded_->FindGeometry(written->GetMappedName("thigh-bulge"));
  ICioGeometry* twitch = loaded_->FindGeometry(written->GetMappedName("shin-twitch"));
  ASSERT_TRUE(bulge && twitch);
  // The thigh and the shin each have a target that ends up in the same "Bulge", so both old ids
  // lead to one geometry.
  EXPECT_STREQ(written->GetMappedName("shin-bulge"), bulge->GetId());
  EXPECT_EQ(morph_->GetMethod(), GetParam());

  if (GetParam() == CioMorphRelative) {
    ASSERT_EQ(morph_->GetSparseTargetCount(), 2);
    EXPECT_EQ(morph_->GetTargetCount(), 0);
    EXPECT_EQ(morph_->GetSparseTarget(0), bulge);
    EXPECT_EQ(morph_->GetSparseTarget(1), twitch);
    EXPECT_STREQ(bulge->GetName(), "Bulge");
    // A sparse target's geometry has a position for each delta, and those positions are the
    // offsets themselves. Entry i belongs to the vertex that entry i of the indices names, so the
    // offset (0, 0, 2) here goes with vertex 18 below.
    EXPECT_THAT(PositionsOf(bulge), ElementsAre(0, 0, 1, 0, 0, 1, 0, 0, 2));
    EXPECT_THAT(PositionsOf(twitch), ElementsAre(0, 0, 3));
    const auto indices = [&](int target) {
      ICioIntSource* source = morph_->GetSparseTargetIndices(target);
      return ToVector(source->GetValues(), source->GetValueCount());
    };
    EXPECT_THAT(indices(0), ElementsAre(8, 12, 18));
    EXPECT_THAT(indices(1), ElementsAre(25));
    EXPECT_EQ(morph_->GetSparseTargetWeight(1), 0.25f);
    EXPECT_EQ(morph_->GetSparseTargetVertexCount(1), 10);
  } else {
    ASSERT_EQ(morph_->GetTargetCount(), 2);
    EXPECT_EQ(morph_->GetSparseTargetCount(), 0);
    EXPECT_EQ(morph_->GetTarget(0), bulge);
    EXPECT_EQ(morph_->GetTarget(1), twitch);
    // A full target repeats all 26 positions with the offsets added in. Vertex 18 is at (9, -1, 0)
    // in the base, and at (9, -1, 2) here.
    EXPECT_EQ(PositionsOf(bulge), LegPositions({{8, 1.0f}, {12, 1.0f}, {18, 2.0f}}));
    EXPECT_EQ(PositionsOf(twitch), LegPositions({{25, 3.0f}}));
    EXPECT_EQ(morph_->GetTargetWeight(0), 0.25f);
    CioSmartPtr<ICioAnimatedParameter> weight;
    ASSERT_TRUE(morph_->GetTargetWeightAnimatedParameter(1, weight));
    EXPECT_FLOAT_EQ(weight->GetCurve(0)->Evaluate(1.5f), 0.75f);
  }
}

// The splitter sees nothing but the loaded geometry, so this shows that the file alone is enough
// to get back each bone's mesh as the host had built it.
TEST_P(ExportedLeg, SplitsIntoItsBones) {
  const CioSmartPtr<ICioGeometrySplitter> splitter = CioCreateGeometrySplitter(geometry_);
  ASSERT_EQ(splitter->GetPartCount(), 3);
  for (int part = 0; part < 3; ++part) {
    ICioBoneAccumulator* bone = leg_.accumulator->GetBone(part);
    ICioGeometryAccumulator* mesh = bone->GetGeometryAccumulator();
    EXPECT_STREQ(splitter->GetPartName(part), bone->GetNode()->GetName());
    ASSERT_EQ(splitter->GetPartPositionCount(part), 10);
    ASSERT_EQ(splitter->GetPartUVCount(part), 10);
    for (int i = 0; i < 10; ++i) {
      // Each bone has 10 vertices, and its first two are welded to the last two of the bone before
      // it. So a bone adds 8, part 1 starts at vertex 8 and part 2 at 16, and the last entry is 2
      // * 8 + 9 = 25.
      EXPECT_EQ(splitter->GetPartVertexMapEntry(part, i), 8 * part + i);
      EXPECT_EQ(splitter->GetPartPositions(part)[i].x, mesh->GetPositions()[3 * i]);
      EXPECT_EQ(splitter->GetPartUVs(part)[i].u, mesh->GetUVs()[2 * i]);
    }
    ASSERT_EQ(splitter->GetPartPolygonCount(part), 4);
    for (int i = 0; i < 4; ++i) {
      ICioPolygon* polygon = splitter->GetPartPolygons(part)[i];
      // A corner is three indices, for position, normal and UV, so a quad has 12. They count
      // within the part and not within the whole figure, which is why they can equal those of the
      // bone's own mesh.
      EXPECT_EQ(ToVector(polygon->GetCornerIndices(), 3 * polygon->GetCornerCount()),
                ToVector(mesh->GetPolygon(i)->GetCornerIndices(), 12));
      // Compared by symbol, because the splitter and the bone's mesh each number their materials
      // for themselves.
      EXPECT_STREQ(splitter->GetMaterialSymbol(polygon->GetMaterialIndex()),
                   mesh->GetMaterialSymbol(0));
    }
  }
}

/// After a save and a load, the skin of the figure "hip" lists each vertex of its mesh, with no
/// influence.
ICioSkin* ExpectUnweightedSkin(ICioDocument* document, const support::Document& loaded,
                               int vertex_count) {
  // A vertex without influences still has to be counted. The text is searched for the count, and
  // the loaded skin is then asked for the same number.
  support::ExpectSaves(document, "<vertex_weights count=\"" + std::to_string(vertex_count) + "\">");
  ICioSkin* skin = InstanceOf(loaded, "hip")->GetSkin();
  EXPECT_EQ(skin->GetVertexCount(), vertex_count);
  for (int vertex = 0; vertex < vertex_count; ++vertex) {
    EXPECT_EQ(skin->GetInfluenceCount(vertex), 0);
  }
  return skin;
}

TEST(CreateFigure, WithoutMorphsOrWeightsSkinsTheBareGeometry) {
  Leg leg;
  // The leg has rigs and welds, but without weights the skin gets neither joints nor welds from
  // them.
  ASSERT_TRUE(leg.Create(false));
  EXPECT_EQ(leg.morph, nullptr);
  const support::Document loaded = support::SaveAndReload(leg.document);
  EXPECT_EQ(loaded->GetMorphCount(), 0);
  ICioSkin* skin = ExpectUnweightedSkin(leg.document, loaded, 2 * (kLegLength + 1));
  EXPECT_STREQ(skin->GetTargetGeometry()->GetId(), "hip-geom");
  EXPECT_EQ(skin->GetJointCount(), 0);
  EXPECT_EQ(skin->GetWeldCount(), 0);
}

TEST(CreateFigure, OfBonesWithoutRigsListsEveryVertex) {
  Figure figure;
  // Create is asked for weights here, yet without a rig there is nothing to work them out from.
  figure.AddBone(figure.root, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  ASSERT_TRUE(figure.Create());
  ExpectUnweightedSkin(figure.document, support::SaveAndReload(figure.document), 3);
}

TEST(CreateFigure, BindsOnlySymbolsThatAreUsedAndKnown) {
  Figure figure;
  CioSmartPtr<ICioMaterial> material;
  figure.document->CreateMaterial("material", material);
  ICioGeometryAccumulator* mesh = figure.AddBone(figure.root, {{}})->GetGeometryAccumulator();
  mesh->FindOrAddMaterial("unused");
  // Three symbols cover the cases: "unused" has a material but no polygon, "unknown" has a polygon
  // but no material, and "skin", which AddBone gives to its triangle, has both.
  mesh->AddTriangle(0, -1, -1, 0, -1, -1, 0, -1, -1, mesh->FindOrAddMaterial("unknown"));
  for (const char* symbol : {"unused", "skin"}) figure.accumulator->AddMaterial(material, symbol);

  ASSERT_TRUE(figure.Create());
  ASSERT_EQ(figure.instance->GetMaterialCount(), 1);
  EXPECT_STREQ(figure.instance->GetMaterialSymbol(0), "skin");
}

TEST(CreateFigure, NeedsARootThatIsInAScene) {
  const support::Document document = support::LoadFragment(
      "<library_visual_scenes><visual_scene id='other'><node id='outside'/>"
      "</visual_scene><visual_scene id='scene'><node id='deleted'/>"
      "</visual_scene></library_visual_scenes>"
      "<scene><instance_visual_scene url='#scene'/></scene>");
  // This node is in a visual scene, but not in the one that the document instances.
  Figure outside(document->FindNode("outside"));
  Figure deleted(document->FindNode("deleted"));
  // Deleted after the figure has taken it, so the accumulator holds a root that has left the
  // scene.
  deleted.root->Delete();
  EXPECT_FALSE(outside.Create());
  EXPECT_FALSE(deleted.Create());
  // The failure has to come before anything is written, or the document would keep a geometry that
  // nothing uses.
  EXPECT_EQ(document->GetGeometryCount(), 0);
}

/// Creates a figure in which each node has one vertex to itself, and answers the joints' ids.
std::vector<std::string> CreateRigidFigure(ICioNode* root, const std::vector<ICioNode*>& bones) {
  Figure figure(root);
  // The root comes first among the joints although it has no bone here.
  std::vector<std::string> ids{root->GetId()};
  for (ICioNode* node : bones) {
    // With bending off, the rig gives the bone's vertex to its node alone, with weight 1. That
    // makes each node a joint without any zones to set up.
    AddRig(node)->SetApplyBend(false);
    figure.AddBone(node, {{}});
    ids.push_back(node->GetId());
  }
  EXPECT_TRUE(figure.Create());
  EXPECT_EQ(JointIds(figure.instance), ids);
  return ids;
}

TEST(FigureJoints, StayBoundWhateverTheirNames) {
  const Figure stage;
  std::vector<std::vector<std::string>> figures;
  for (int i = 0; i < 2; ++i) {
    // Both figures use the same names in one document, so the joints are told apart by id.
    const Node root = AddChild(stage.root, "body");
    const Node blank = AddChild(root, "left thigh");
    const Node renamed = AddChild(root, "old");
    const Node twin = AddChild(root, "finger");
    const Node other_twin = AddChild(twin, "finger");
    renamed->SetName("finger");
    // Not the order of the tree: an instance lists its joints as the skin does.
    figures.push_back(CreateRigidFigure(root, {other_twin, renamed, twin, blank}));
  }

  const support::Document loaded = support::SaveAndReload(stage.document);
  for (const auto& ids : figures) {
    EXPECT_EQ(JointIds(InstanceOf(loaded, ids[0])), ids);
    // The figure's root is itself a child of "hip" here, and the instance's node is put beside it,
    // under the same parent.
    EXPECT_EQ(InstanceOf(loaded, ids[0])->GetOwner()->GetParent(), loaded->FindNode("hip"));
  }
  Matrix bind;
  // Joint 0 is the body, so joint 3 is the third bone in the list, which is twin. It has the plain
  // name as its sid, though two other bones are called "finger" too.
  EXPECT_STREQ(loaded->GetSkin(0)->GetJoint(3, bind.data()), "finger");
}

TEST(FigureJoints, AreGivenSidsWhereALoadedFileHasNoneOrRepeatsThem) {
  const support::Document document = support::LoadFragment(support::SceneOf(R"(
      <node id="elsewhere" sid="arm"/>
      <node id="outside" sid="toe"/>
      <node id="root">
        <node id="named" name="neck"/> <node id="nameless"/> <node id="bystander" sid="toe"/>
        <node id="toe1" sid="toe"/> <node id="toe2" sid="toe"/> <node id="arm1" sid="arm"/>
      </node>)"));
  // Two bones and a node that is no bone share "toe" under the root, and the bone "outside" has
  // that sid without being under the root at all. Two more bones have no sid, and one of those has
  // no name to make it from either.
  std::vector<ICioNode*> bones;
  for (const char* id : {"toe2", "named", "nameless", "toe1", "arm1", "outside"}) {
    bones.push_back(document->FindNode(id));
  }
  const std::vector<std::string> ids = CreateRigidFigure(document->FindNode("root"), bones);

  const support::Document loaded = support::SaveAndReload(document);
  // An instance finds its joints by sid. The ids come back in order only if each sid leads to a
  // single node, and to the right one.
  EXPECT_EQ(JointIds(InstanceOf(loaded, "root")), ids);
  EXPECT_STREQ(loaded->FindNode("named")->GetSid(), "neck");
  // Under the root this sid was clear already, and other skins may know the node by it.
  EXPECT_STREQ(loaded->FindNode("arm1")->GetSid(), "arm");
}

TEST(FigureJoints, LeaveOutADeletedBoneAndKeepTheOthersWeights) {
  for (const bool after_the_merge : {false, true}) {
    Figure figure;
    const Node gone = AddChild(figure.root, "gone");
    const Node kept = AddChild(figure.root, "kept");
    for (ICioNode* node : {gone, kept}) {
      AddRig(node)->SetApplyBend(false);
      figure.AddBone(node, {{}});
    }
    figure.accumulator->AddWeld(gone, figure.root);
    // The first round leaves the merge to CreateFigure, so the node is gone before it. The second
    // merges here, and the node goes between the merge and the weights.
    EXPECT_TRUE(!after_the_merge || figure.accumulator->MergeBones());
    gone->Delete();
    ASSERT_TRUE(figure.Create());

    const support::Document loaded = support::SaveAndReload(figure.document);
    EXPECT_THAT(JointIds(InstanceOf(loaded, "hip")), ElementsAre("hip", "kept"));
    // The deleted bone's vertex stays in the mesh, so the kept bone's vertex is still number 1. It
    // has no influence, rather than one by a joint that is gone.
    EXPECT_TRUE(AreNear(WeightsOf(loaded->GetSkin(0), 0), {}));
    EXPECT_TRUE(AreNear(WeightsOf(loaded->GetSkin(0), 1), {{"kept", 1.0f}}));
  }
}

TEST(FigureAccumulator, MayBeReleasedAfterItsDocument) {
  CioSmartPtr<ICioFigureAccumulator> accumulator;
  {
    Leg leg;
    leg.AddMorphs(CioMorphNormalized);
    leg.Export();
    accumulator = leg.accumulator;
  }
  // The leg and its document have gone with the block. The accumulator still has to answer, and
  // then to be released at the end of the test.
  EXPECT_EQ(accumulator->GetBoneCount(), 3);
}

}  // namespace
}  // namespace figures
