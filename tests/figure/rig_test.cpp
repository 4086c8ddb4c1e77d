/*
 * Builds rigs and joints through the API or from XML fragments, saves and reloads them, and
 * compares what comes back with what was set. The small helpers gather several out-parameters into
 * arrays or pairs so that one matcher can check them together. Text expectations fix the written
 * form, and reload expectations fix what reading makes of it. Pointers into a loaded document are
 * used while its Document variable is in scope, and references are compared with nodes looked up
 * in that same document.
 */
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/figure/stage.h"

namespace {

using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Rig = Stage;
using Joint = Stage;
using Matrix = std::array<float, 16>;

// Each entry of both matrices is exact in binary, so the tests can compare them with plain
// equality after a trip through text. The two differ in their first twelve entries as well as in
// the last row, so a mix-up of the static and dynamic matrix shows.
constexpr Matrix kOuter = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7.5f, 1};
constexpr Matrix kInner = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 0.25f, 0, 1};

// Takes the getter as a member pointer, so one helper serves each of the rig's triples. The array
// starts at -1, so a getter that returns true without writing leaves a value the caller's matcher
// can catch.
std::array<float, 3> Three(ICioPoserRig* rig, bool (ICioPoserRig::*get)(float*, float*, float*)) {
  std::array<float, 3> values{-1, -1, -1};
  EXPECT_TRUE((rig->*get)(&values[0], &values[1], &values[2]));
  return values;
}

// The joint's counterpart of Three, for getters with four out-parameters.
std::array<float, 4> Four(ICioPoserJoint* joint,
                          bool (ICioPoserJoint::*get)(float*, float*, float*, float*)) {
  std::array<float, 4> values{-1, -1, -1, -1};
  EXPECT_TRUE((joint->*get)(&values[0], &values[1], &values[2], &values[3]));
  return values;
}

std::vector<std::pair<float, float>> ZonePairs(ICioPoserRig* rig) {
  std::vector<std::pair<float, float>> pairs(rig->GetZonePairCount());
  // The bindings are references into the vector, which already has its final size, so the getter
  // fills the elements in place.
  for (int i = 0; auto& [first, second] : pairs) rig->GetZonePair(i++, &first, &second);
  return pairs;
}

// Returns a raw pointer although the local smart pointer gives up its reference on return, so the
// result is usable only as long as the rig keeps the joint. A refused name fails the expectation
// but does not stop the code before SetType.
ICioPoserJoint* AddJoint(ICioPoserRig* rig, const char* name, int type = CioJointTwist) {
  CioSmartPtr<ICioPoserJoint> joint;
  EXPECT_EQ(rig->AddJoint(name, joint), CioOk);
  joint->SetType(type);
  return joint;
}

/// A document whose node "n" has a rig of this content.
Document LoadRig(const std::string& content) {
  return LoadFragment(
      SceneOf(R"(<node id="n">)" + OwnExtra("<poser_rig>" + content + "</poser_rig>") + "</node>"));
}

// The result of FindNode is used without a check, so the id must exist in the document. The rig
// returned belongs to that document, which the caller has to keep alive.
ICioPoserRig* FindRig(ICioDocument* document, const char* id = "n") {
  return document->FindNode(id)->GetPoserRig();
}

TEST_F(Rig, WritesItsDefaultsAndTakesTheOwnersIdAsLabel) {
  ICioPoserRig* rig = RigOf(AddNode("hip"));
  EXPECT_STREQ(rig->GetLabel(), "");
  rig->SetCenterPoint(1, 2.5f, -0.25f);
  // Rig points are written with six significant digits: 1234567 becomes 1.23457e+06 and a third
  // becomes 0.333333. Values that need more digits do not come back exactly.
  rig->SetEndPoint(1234567, 0.00001f, 1.0f / 3);
  // No rotation order has the code 7, so the file gets "XYZ", while the rig in memory still
  // answers 7 after the save.
  rig->SetRotationOrder(7);
  ExpectSaves(document, R"(<poser_rig sid="poser_rig">
    <center_point sid="center_point">1 2.5 -0.25</center_point>
    <end_point sid="end_point">1.23457e+06 1e-05 0.333333</end_point>
    <orientation sid="orientation">0 0 0</orientation>
    <poser_joints sid="poser_joints" apply_bend="true"/>
    <node_attributes sid="attributes" apply_rig="true" hidden="false" subd="false" )"
                        R"(active_shape_index="0" label="hip" ik_target="false" rot_order="XYZ"/>
    </poser_rig>)");
  // Saving changes the rig itself: the empty label has been replaced by the owner's id, not just
  // written that way.
  EXPECT_STREQ(rig->GetLabel(), "hip");
  EXPECT_EQ(rig->GetRotationOrder(), 7);
}

// The second point has no place in the file. After a reload it equals the center point, here 1 2 3
// instead of -1 -2 -3, which is why the test first checks that the setter worked.
TEST_F(Rig, ComesBackFromAFileButForTheSecondPoint) {
  ICioPoserRig* rig = RigOf(AddNode("n"));
  rig->SetCenterPoint(1, 2, 3);
  rig->SetSecondPoint(-1, -2, -3);
  rig->SetEndPoint(4, 5, 6);
  rig->SetOrientation(10, 20, 30);
  rig->SetApplyBend(false);
  rig->SetApplyRig(false);
  rig->SetHidden(true);
  rig->SetSubd(true);
  rig->SetIKTarget(true);
  // Angle brackets and quotes need escaping in XML, and the last two bytes are one UTF-8
  // character, so this label tests both escaping and encoding.
  rig->SetLabel("<left> \"thigh\" \xC3\xA9");
  // 2147483646 has no exact float form; it would round to 2147483648. The value survives only if
  // the index is handled as an integer on the way out and back.
  rig->SetActiveShapeIndex(INT_MAX - 1);
  rig->SetRotationOrder(CioRotationZXY);
  rig->SetDform(AddNode("base"), AddNode("zone"));
  EXPECT_THAT(Three(rig, &ICioPoserRig::GetSecondPoint), ElementsAre(-1, -2, -3));

  const Document loaded = SaveAndReload(document);
  ICioPoserRig* read = FindRig(loaded);
  EXPECT_EQ(read->GetOwner(), loaded->FindNode("n"));
  EXPECT_EQ(read->GetDocument(), loaded.Get());
  EXPECT_THAT(Three(read, &ICioPoserRig::GetCenterPoint), ElementsAre(1, 2, 3));
  EXPECT_THAT(Three(read, &ICioPoserRig::GetSecondPoint), ElementsAre(1, 2, 3));
  EXPECT_THAT(Three(read, &ICioPoserRig::GetEndPoint), ElementsAre(4, 5, 6));
  EXPECT_THAT(Three(read, &ICioPoserRig::GetOrientation), ElementsAre(10, 20, 30));
  EXPECT_FALSE(read->GetApplyBend() || read->GetApplyRig());
  EXPECT_TRUE(read->GetHidden() && read->GetSubd() && read->GetIKTarget() && read->IsDform());
  EXPECT_STREQ(read->GetLabel(), rig->GetLabel());
  EXPECT_EQ(read->GetActiveShapeIndex(), INT_MAX - 1);
  EXPECT_EQ(read->GetRotationOrder(), CioRotationZXY);
  // The nodes must be those of the loaded document, found again by id, and not the ones the rig
  // was given before saving.
  EXPECT_EQ(read->GetDformBaseNode(), loaded->FindNode("base"));
  EXPECT_EQ(read->GetDformZoneNode(), loaded->FindNode("zone"));
}

TEST_F(Rig, RefusesBadArguments) {
  ICioPoserRig* rig = RigOf(AddNode("n"));
  CioSmartPtr<ICioPoserJoint> joint = AddJoint(rig, "twist");
  // A name already in use is refused, and so is a null name. The smart pointer passed in still
  // holds the first joint after both failures.
  EXPECT_EQ(rig->AddJoint("twist", joint), CioErrInvalidArg);
  EXPECT_EQ(rig->AddJoint(nullptr, joint), CioErrInvalidArg);
  EXPECT_EQ(joint.Get(), rig->GetJoint(0));
  // Names are case-sensitive: "Twist" is accepted beside "twist" and gets index 1, while "TWIST"
  // finds nothing and gives -1.
  AddJoint(rig, "Twist");
  EXPECT_EQ(rig->FindJointIndex("Twist"), 1);
  EXPECT_EQ(rig->FindJointIndex("TWIST"), -1);
  EXPECT_EQ(rig->FindJointIndex(nullptr), -1);
  EXPECT_EQ(rig->GetJoint(2), nullptr);
  EXPECT_EQ(rig->GetAltGeom(0), nullptr);
  EXPECT_EQ(rig->SetLabel(nullptr), CioErrInvalidArg);
  EXPECT_EQ(rig->SetActiveShapeIndex(-1), CioErrInvalidArg);
  EXPECT_EQ(joint->SetStaticMatrix(nullptr), CioErrInvalidArg);
  float value = 9;
  rig->AddZonePair(1, 2);
  // With one pair stored, 0 is the only valid index. A failed call leaves its out-parameters
  // alone, so value is still 9 at the end.
  EXPECT_EQ(rig->GetZonePair(1, &value, &value), CioErrRange);
  EXPECT_EQ(rig->GetZonePair(-1, &value, &value), CioErrRange);
  EXPECT_EQ(value, 9);
}

// The first setter called decides the mode. Calling it again succeeds, and the other two then
// return CioErrState without changing the mode. The loops try all nine combinations, with a new
// rig for each first mode.
TEST_F(Rig, KeepsItsFirstDeformerMode) {
  const auto set_mode = [](ICioPoserRig* rig, int mode) {
    return mode == 0   ? rig->SetDformZone()
           : mode == 1 ? rig->SetDformBase()
                       : rig->SetDform(nullptr, nullptr);
  };
  for (int first = 0; first < 3; ++first) {
    ICioPoserRig* rig = RigOf(AddNode("n"));
    ASSERT_EQ(set_mode(rig, first), CioOk);
    for (int next = 0; next < 3; ++next) {
      EXPECT_EQ(set_mode(rig, next), next == first ? CioOk : CioErrState);
    }
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_THAT((std::array{rig->IsDformZone(), rig->IsDformBase(), rig->IsDform()}),
                ElementsAre(first == 0, first == 1, first == 2));
  }
}

TEST_F(Rig, CarriesZonePairs) {
  ICioPoserRig* rig = RigOf(AddNode("n"));
  rig->SetDformZone();
  rig->AddZonePair(0.5f, 1);
  rig->AddZonePair(2, 3);
  ExpectSaves(document, R"(<dform_zone sid="dform_zone"> 0.5 1 2 3</dform_zone>)");
  EXPECT_EQ(ZonePairs(FindRig(SaveAndReload(document))), ZonePairs(rig));
  // The numbers are read as one flat list and paired up, so an odd count leaves a half pair: 1 2 3
  // gives (1, 2) and (3, 0).
  EXPECT_THAT(ZonePairs(FindRig(LoadRig("<dform_zone>1 2 3 </dform_zone>"))),
              ElementsAre(std::pair(1.0f, 2.0f), std::pair(3.0f, 0.0f)));
}

TEST_F(Rig, ReadsWhatItCanOfALooseElement) {
  const Document loaded = LoadRig(R"(
    <center_point>1 x 3</center_point>
    <poser_joints>
      <JOINT sid="a" type="scale"/><joint sid="a"/><joint/><other sid="b"/>
    </poser_joints>
    <dform_zone/><dform_base/>
    <node_attributes hidden="YES" active_shape_index="-3.9" rot_order="zyx"/>)");
  ICioPoserRig* rig = FindRig(loaded);
  // Reading stops at the first word that is no number, so "1 x 3" gives 1 and leaves the rest 0;
  // the 3 is not picked up.
  EXPECT_THAT(Three(rig, &ICioPoserRig::GetCenterPoint), ElementsAre(1, 0, 0));
  // Element names match regardless of case, and two joints may share a name when they come from a
  // file, though AddJoint would refuse that. The joint without a sid and the foreign element are
  // dropped.
  ASSERT_EQ(rig->GetJointCount(), 2);
  EXPECT_EQ(rig->GetJoint(rig->FindJointIndex("a"))->GetType(), CioJointScale);
  // Joints of one name are paired in their order.
  EXPECT_TRUE(rig->IsEqual(rig));
  EXPECT_TRUE(rig->IsEqual(FindRig(SaveAndReload(loaded))));
  // An element that is present without its apply attribute means false. With the element absent
  // altogether, as in the bare rig below, the default is true.
  EXPECT_FALSE(rig->GetApplyBend() || rig->GetApplyRig());
  // A file can set two modes at once, which the setters do not allow. Saving then writes only the
  // base mode; the reloaded rig still counts as equal because the mode takes no part in equality.
  EXPECT_TRUE(rig->GetHidden() && rig->IsDformZone() && rig->IsDformBase());
  EXPECT_EQ(rig->GetRotationOrder(), CioRotationZYX);
  EXPECT_EQ(rig->GetActiveShapeIndex(), -3);
  // The setter refuses -1 on a new rig, but accepts a negative index that the rig already holds
  // from its file. The -3 itself is -3.9 cut off toward zero.
  EXPECT_EQ(rig->SetActiveShapeIndex(-3), CioOk);
  EXPECT_THAT(SaveText(loaded),
              testing::AllOf(HasSubstr("<dform_base"), Not(HasSubstr("<dform_zone"))));

  const Document bare = LoadRig("");
  EXPECT_TRUE(FindRig(bare)->GetApplyBend() && FindRig(bare)->GetApplyRig());
}

TEST_F(Rig, CarriesAlternateGeometries) {
  ICioPoserRig* rig = RigOf(AddNode("n"));
  CioSmartPtr<ICioMaterial> material;
  document->CreateMaterial("skin", material);
  CioSmartPtr<ICioGeometryInstance> shape;
  CioSmartPtr<ICioMorphInstance> morphed;
  ASSERT_EQ(rig->AddAltGeom(AddGeometry("fist"), shape), CioOk);
  shape->BindMaterial(material, "symbol");
  ASSERT_EQ(rig->AddAltMorph(AddMorph("grip", AddGeometry("hand")), morphed), CioOk);
  EXPECT_EQ(shape->GetOwner(), rig);

  const Document loaded = SaveAndReload(document);
  ICioPoserRig* read = FindRig(loaded);
  ASSERT_EQ(read->GetAltGeomCount(), 2);
  // Both kinds share one list in the order they were added, so the geometry is at 0 and the morph
  // at 1. Query turns the common type into the specific one.
  shape = Query<ICioGeometryInstance>(read->GetAltGeom(0));
  morphed = Query<ICioMorphInstance>(read->GetAltGeom(1));
  ASSERT_TRUE(shape && morphed);
  EXPECT_EQ(shape->GetGeometry(), loaded->FindGeometry("fist"));
  EXPECT_EQ(shape->FindMaterial("symbol"), loaded->GetMaterial(0));
  EXPECT_EQ(morphed->GetMorph(), loaded->FindMorph("grip"));
}

TEST_F(Rig, SavesNoReferenceToANodeThatIsGone) {
  ICioPoserRig* rig = RigOf(AddNode("n"));
  ICioNode* doomed = AddNode("doomed");
  rig->SetDform(AddNode("base"), doomed);
  AddJoint(rig, "j")->SetDriver(doomed);
  // Deleting the node must leave neither the rig's zone nor the joint's driver pointing at it. The
  // fragment below reaches the same state from a file whose references name no node.
  doomed->Delete();
  const Document dangling = LoadRig(R"(<dform base="#n" zone="#doomed"/>
    <poser_joints><joint sid="j"><driver target="#doomed"/></joint></poser_joints>)");
  EXPECT_TRUE(FindRig(dangling)->IsDform());
  EXPECT_EQ(FindRig(dangling)->GetDformZoneNode(), nullptr);

  for (const Document& each : {document, dangling}) {
    EXPECT_TRUE(FindRig(each)->IsEqual(FindRig(each)));
    const std::string text = SaveText(each);
    EXPECT_THAT(text, HasSubstr("<driver/>"));
    // The closing part of the pattern follows the base directly, so it matches only if no zone
    // attribute is written. The base is "base" in the first document and "n" in the second.
    EXPECT_THAT(text, testing::ContainsRegex(R"(<dform base="#\w+"/>)"));
    EXPECT_THAT(text, Not(HasSubstr("doomed")));
    EXPECT_TRUE(FindRig(SaveAndReload(each))->IsDform());
  }
}

// The mode has to survive even when it has no node at all to refer to. The loop also visits the
// base and zone nodes themselves, which must not gain a mode by being referred to.
TEST_F(Rig, KeepsTheDformModeWhateverNodesItHas) {
  ICioNode* base = AddNode("base");
  ICioNode* zone = AddNode("zone");
  const std::pair<ICioNode*, ICioNode*> kNodes[] = {
      {nullptr, nullptr}, {base, nullptr}, {nullptr, zone}};
  for (const auto& [own_base, own_zone] : kNodes) AddNode("n")->SetDform(own_base, own_zone);
  const Document loaded = SaveAndReload(document);
  for (int i = 0; i < scene->GetNodeCount(); ++i) {
    ICioNode* node = scene->GetNode(i);
    ICioNode* read = loaded->FindNode(node->GetId());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->IsDform(), node->IsDform()) << node->GetId();
    EXPECT_TRUE(read->IsEqual(node)) << node->GetId();
  }
}

// The same rig is placed in a material and directly in the scene, where no node can own it, so
// each reference must turn up twice. The text has to stay as it was, even for "b" without its #
// and for targets that the fragment does not define.
TEST_F(Rig, ThatNoNodeOwnsSavesItsReferencesAsTheyWere) {
  const std::string kReferences[] = {
      R"(<driver target="#a"/>)", R"(<instance_geometry name="" url="#g"/>)",
      R"(<instance_controller name="" url="#m"/>)", R"(<dform base="b" zone="#z"/>)"};
  const std::string extra =
      OwnExtra(R"(<poser_rig><poser_joints><joint sid="j">)" + kReferences[0] +
               "</joint></poser_joints><alt_geoms>" + kReferences[1] + kReferences[2] +
               "</alt_geoms>" + kReferences[3] + "</poser_rig>");
  const std::string text = SaveText(LoadFragment(
      R"(<library_effects><effect id="fx"><profile_COMMON><technique sid="t"><phong/></technique>
         </profile_COMMON></effect></library_effects>
         <library_materials><material id="skin"><instance_effect url="#fx"/>)" +
      extra + "</material></library_materials>" + SceneOf(R"(<node id="a"/>)" + extra)));
  for (const std::string& reference : kReferences) {
    EXPECT_EQ(CountOf(text, reference), 2) << reference;
  }
}

TEST_F(Rig, WithoutAnOwnerStillKeepsTheNodesOfAnotherDocument) {
  ICioPoserRig* rig = RigOf(AddNode("own"));
  rig->SetOwner(nullptr);
  // The loaded Document is a temporary and ends with this statement, yet the driver's id is read
  // later. The joint must therefore keep the node alive by itself.
  AddJoint(rig, "j")->SetDriver(LoadRig("")->FindNode("n"));
  rig->SetOwner(LoadRig("")->FindNode("n"));
  EXPECT_STREQ(rig->GetJoint(0)->GetDriver()->GetId(), "n");
  // The label comes from the owner at the time of saving, so it is "n" and not "own".
  ExpectSaves(document, R"(label="n")");
}

TEST_F(Rig, EqualityGoesByFrameJointsAndBending) {
  using Change = std::function<void(ICioPoserRig*)>;
  // Both rigs get the joints x and y but in opposite order, so equality has to pair them by name.
  // Only b is changed; its joint 0 is y, which corresponds to joint 1 of a.
  const auto equal_after = [&](const Change& change) {
    ICioPoserRig* a = RigOf(AddNode("a"));
    ICioPoserRig* b = RigOf(AddNode("b"));
    for (const char* name : {"x", "y"}) AddJoint(a, name);
    for (const char* name : {"y", "x"}) AddJoint(b, name);
    change(b);
    return a->IsEqual(b);
  };
  // None of these counts: 1e-7 is within the tolerance for both points and joint values, and the
  // second point and the hidden flag are not compared.
  EXPECT_TRUE(equal_after([](ICioPoserRig* rig) {
    rig->SetCenterPoint(0, 1e-7f, 0);
    rig->SetSecondPoint(1, 2, 3);
    rig->SetHidden(true);
    rig->GetJoint(0)->SetTwistStart(1e-7f);
  }));
  // Each entry makes one change that must break equality. The joints are twist joints with their
  // apply flags off, so bend angles, bulges, scale zones and matrices count even where the joint's
  // type does not use them.
  const Change kChanges[] = {
      [](auto rig) { rig->SetCenterPoint(0, 0, 1); },
      [](auto rig) { rig->SetEndPoint(0, 0, 1); },
      [](auto rig) { rig->SetOrientation(0, 0, 1); },
      [](auto rig) { rig->SetApplyBend(false); },
      [](auto rig) { AddJoint(rig, "z"); },
      [](auto rig) { rig->GetJoint(0)->SetType(CioJointCurve); },
      [](auto rig) { rig->GetJoint(0)->SetAxis(CioAxisZ); },
      [](auto rig) { rig->GetJoint(0)->SetDriver(rig->GetOwner()); },
      [](auto rig) { rig->GetJoint(0)->SetApplyTwist(true); },
      [](auto rig) { rig->GetJoint(0)->SetTwistEnd(1); },
      [](auto rig) { rig->GetJoint(0)->SetBendAngles(0, 0, 0, 1); },
      [](auto rig) { rig->GetJoint(0)->SetBulges(0, 0, 0, 1); },
      [](auto rig) { rig->GetJoint(0)->SetScaleZone(0, 0, 0, 1); },
      [](auto rig) { rig->GetJoint(0)->SetStaticMatrix(kOuter.data()); },
      [](auto rig) { rig->GetJoint(0)->SetDynamicMatrix(kInner.data()); },
  };
  // The pointer difference is the index of the entry, which tells which change failed.
  for (const Change& change : kChanges) EXPECT_FALSE(equal_after(change)) << &change - kChanges;
}

TEST_F(Joint, WritesItsElement) {
  ICioPoserJoint* joint = AddJoint(RigOf(AddNode("n")), "knee", CioJointBend);
  joint->SetAxis(CioAxisXZ);
  joint->SetFlipped(true);
  joint->SetApplyAngles(true);
  // Joint values are written with enough digits to restore the float exactly, hence
  // 0.10000000149011612 for 0.1f, unlike the six digits of the rig's points.
  joint->SetBendAngles(0.1f, 2, 3, 4);
  joint->SetBulges(5, 6, 7, 8);
  joint->SetDriver(AddNode("shin"));
  joint->SetStaticMatrix(kOuter.data());
  ExpectSaves(document, R"(
    <joint sid="knee" type="Bend" axis="XZ" apply_matrix="false" flipped="true">
      <angle apply="true"><angle_a>0.10000000149011612</angle_a><angle_b>2</angle_b>
        <angle_c>3</angle_c><angle_d>4</angle_d></angle>
      <bulges apply="false"><pos_left>5</pos_left><pos_right>6</pos_right>
        <neg_left>7</neg_left><neg_right>8</neg_right></bulges>
      <driver target="#shin"/>
      <dynamic_matrix>0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 </dynamic_matrix>
      <static_matrix>2 0 0 0 0 3 0 0 0 0 4 0 5 6 7.5 1 </static_matrix>
    </joint>)");
}

// Every joint gets the values of all types, but the file carries only those of its own type:
// twist, angles with bulges, or scale zone. The rest come back as zero or false, and a curve joint
// keeps none of them. Axis, driver and matrices are kept for each type.
TEST_F(Joint, ComesBackWithTheValuesOfItsOwnType) {
  ICioPoserRig* rig = RigOf(AddNode("n"));
  ICioNode* driver = AddNode("driver");
  for (const int type : {CioJointTwist, CioJointBend, CioJointScale, CioJointCurve}) {
    ICioPoserJoint* joint = AddJoint(rig, ("joint " + std::to_string(type)).c_str(), type);
    // The axis differs from the type in each round, so a reader that confused the two codes would
    // be noticed.
    joint->SetAxis(type + 2);
    joint->SetDriver(driver);
    joint->SetStaticMatrix(kOuter.data());
    joint->SetDynamicMatrix(kInner.data());
    joint->SetApplyMatrix(true);
    joint->SetApplyTwist(true);
    joint->SetApplyAngles(true);
    joint->SetApplyBulges(true);
    joint->SetApplyScaleZone(true);
    joint->SetTwistStart(0.1f);
    joint->SetTwistEnd(0.2f);
    joint->SetBendAngles(1.1f, 2, 3, 4);
    joint->SetBulges(5, 6, 7, 8.1f);
    joint->SetScaleZone(9, 10.1f, 11, 12);
  }

  const Document loaded = SaveAndReload(document);
  ASSERT_EQ(FindRig(loaded)->GetJointCount(), 4);
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    ICioPoserJoint* joint = FindRig(loaded)->GetJoint(type);
    EXPECT_STREQ(joint->GetName(), rig->GetJoint(type)->GetName());
    EXPECT_EQ(joint->GetRig(), FindRig(loaded));
    EXPECT_EQ(joint->GetType(), type);
    EXPECT_EQ(joint->GetAxis(), type + 2);
    EXPECT_EQ(joint->GetDriver(), loaded->FindNode("driver"));
    EXPECT_TRUE(joint->GetApplyMatrix() && !joint->GetFlipped());
    Matrix matrix;
    EXPECT_TRUE(joint->GetStaticMatrix(matrix.data()) && matrix == kOuter);
    EXPECT_TRUE(joint->GetDynamicMatrix(matrix.data()) && matrix == kInner);

    const bool twist = type == CioJointTwist;
    const bool bend = type == CioJointBend;
    const bool scale = type == CioJointScale;
    // Gives the expected values if this type saves them and four zeros otherwise. The twist pair
    // goes through it too, padded with two zeros.
    const auto kept = [](bool is_kept, std::array<float, 4> values) {
      return is_kept ? values : std::array<float, 4>{};
    };
    EXPECT_THAT((std::array{joint->GetApplyTwist(), joint->GetApplyAngles(),
                            joint->GetApplyBulges(), joint->GetApplyScaleZone()}),
                ElementsAre(twist, bend, bend, scale));
    EXPECT_EQ(kept(true, {joint->GetTwistStart(), joint->GetTwistEnd()}),
              kept(twist, {0.1f, 0.2f}));
    EXPECT_EQ(Four(joint, &ICioPoserJoint::GetBendAngles), kept(bend, {1.1f, 2, 3, 4}));
    EXPECT_EQ(Four(joint, &ICioPoserJoint::GetBulges), kept(bend, {5, 6, 7, 8.1f}));
    EXPECT_EQ(Four(joint, &ICioPoserJoint::GetScaleZone), kept(scale, {9, 10.1f, 11, 12}));
  }
}

TEST_F(Joint, KeepsACodeWithoutANameAndReadsAnUnknownNameAsABendAndNoneAsATwist) {
  // Codes that have no name are written as plain numbers, negative ones included, and read back
  // unchanged.
  AddJoint(RigOf(AddNode("n")), "j", 7)->SetAxis(-9);
  ExpectSaves(document, R"(type="7" axis="-9")");
  const Document numbered = SaveAndReload(document);
  EXPECT_EQ(FindRig(numbered)->GetJoint(0)->GetType(), 7);
  EXPECT_EQ(FindRig(numbered)->GetJoint(0)->GetAxis(), -9);

  // Files of earlier versions name such a code "Unknown".
  for (const char* name : {"Unknown", "7.5"}) {
    SCOPED_TRACE(name);
    const Document unknown = LoadRig(R"(<poser_joints><joint sid="j" type=")" + std::string(name) +
                                     R"(" axis=")" + name + R"("/></poser_joints>)");
    EXPECT_EQ(FindRig(unknown)->GetJoint(0)->GetType(), CioJointBend);
    EXPECT_EQ(FindRig(unknown)->GetJoint(0)->GetAxis(), CioAxisX);
  }

  // A missing type attribute is a different case from an unknown one: it means twist, so the twist
  // values inside the element are read.
  const Document untyped =
      LoadRig(R"(<poser_joints><joint sid="j"><twist><end>2</end></twist></joint></poser_joints>)");
  EXPECT_EQ(FindRig(untyped)->GetJoint(0)->GetType(), CioJointTwist);
  EXPECT_EQ(FindRig(untyped)->GetJoint(0)->GetTwistEnd(), 2);
}

}  // namespace
