// A load adds to what a document holds.
#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;

/// A file in which every kind of reference occurs. Its numbers depend on `n`, its ids don't.
string Figure(int n) {
  // For n = 2 the image is 2.png, the last coordinate of g and the first of wide are 2, hip stands
  // at y = 2, and the morph weight is animated to 0.2. A reference that leads to the wrong file
  // therefore shows a wrong number.
  const string number = std::to_string(n);
  // The references differ in form: urls, a sampler and surface named by sid, an animation target
  // of id and sid, another that names the weights of a morph, and joints given as sids in one skin
  // and as ids in the other.
  return Collada(
      Library("images", Image("skin-map", number + ".png")) +
      Material("m", "<lambert><diffuse><texture texture='samp' texcoord='uv'/></diffuse></lambert>",
               "<newparam sid='surf'><surface "
               "type='2D'><init_from>skin-map</init_from></surface></newparam>"
               "<newparam sid='samp'><sampler2D><source>surf</source></sampler2D></newparam>") +
      Library("geometries", Triangle("g", "0 0 0 1 0 0 0 1 " + number) +
                                Triangle("wide", number + " 1 2 3 4 5 6 7 8")) +
      Library("controllers", Skin("skin", "smile", "hip knee") +
                                 Morph("smile", "g", "wide", "0.5") +
                                 Skin("by-id", "g", "hip knee", "IDREF")) +
      Library("animations", Animation("a", "hip/move.X", "0 1", "0 " + number) +
                                Animation("b", "smile-w(0)", "0 1", "0 0." + number)) +
      Library("animation_clips",
              "<animation_clip id='clip'><instance_animation url='#a'/></animation_clip>") +
      kCameraAndLight + Library("nodes", "<node id='prop'>" + Painted("wide", "m") + "</node>") +
      SceneOf("<node id='hip' sid='hip'><translate sid='move'>0 " + number + R"( 0</translate>
          <instance_node url="#prop"/><node id="knee" sid="knee"><instance_camera url="#eye"/></node></node>
        <node id="body"><instance_controller url="#skin"><skeleton>#hip</skeleton></instance_controller></node>
        <node id="cloak"><instance_controller url="#by-id"/></node>)"));
}

/// The values of what files show, without the ids.
std::vector<std::vector<double>> Shown(std::initializer_list<string> files) {
  std::vector<std::vector<double>> values;
  for (const string& file : files) {
    // The keys of the map are dropped, because a second load renames ids and the saved file can't
    // match the originals by them.
    for (const auto& entry : WorldAt(ParseXml(file), 0.5)) values.push_back(entry.second);
  }
  // Without the keys the order means nothing, so sorting lets one merged file be compared with two
  // separate ones. Repeated values are kept and must match in number.
  std::ranges::sort(values);
  return values;
}

TEST(SecondLoad, ListsTheEarlierContentAgainAndFindsTheFirstObjects) {
  const Document document = LoadText(Figure(1));
  ICioGeometry* geometry = document->FindGeometry("g");
  ICioNode* hip = document->FindNode("hip");
  CioSmartPtr<ICioLight> created;
  document->CreateLight("created", created);
  ASSERT_EQ(TryLoadText(document, Figure(2)), CioOk);

  // The two earlier objects stay in front, and the load then appends all four geometries of the
  // merged content, the earlier two among them.
  ASSERT_EQ(document->GetGeometryCount(), 2 + 4);
  // Index 2 is the first geometry listed again: another entry for the same native object.
  EXPECT_EQ(document->GetGeometry(2)->GetNativeObject(), geometry->GetNativeObject());
  // Two lights were there, one loaded and one created. The load appends both again and the one of
  // the new file.
  EXPECT_EQ(document->GetLightCount(), 2 + 3);
  // Scenes don't add up this way: one was there and the load appends one.
  EXPECT_EQ(document->GetSceneCount(), 2);
  EXPECT_EQ(document->FindGeometry("g"), geometry);
  EXPECT_EQ(document->FindNode("hip"), hip);
  EXPECT_EQ(document->FindLight("created"), created);
  // A save writes each native geometry once, so the repeated entries don't reach the file and 4
  // remain of the 6.
  EXPECT_EQ(SaveAndReload(document)->GetGeometryCount(), 4);
}

TEST(SecondLoad, ReferencesFollowTheIdsThatHadToChange) {
  const Document document = LoadText(Figure(1));
  ASSERT_EQ(TryLoadText(document, Figure(2)), CioOk);
  const string saved = SaveText(document);
  // The merged file must show just what the two files show apart. A reference left on an old id
  // would show the first file's numbers twice.
  EXPECT_EQ(Shown({saved}), Shown({Figure(1), Figure(2)}));

  const Xml file = ParseXml(saved);
  const auto clips = file.All("instance_animation");
  ASSERT_EQ(clips.size(), 2u);
  // Both clips named "#a" in their own files. Equal urls here would mean that one still plays the
  // other file's animation.
  EXPECT_NE((*clips[0])["url"], (*clips[1])["url"]);

  // The same checks run on the document in memory and on its saved text, as ids could be right in
  // one and wrong in the other.
  for (const Document& each : {document, LoadText(saved)}) {
    ICioScene* scene = each->GetScene(each->GetSceneCount() - 1);
    ICioNode* hip = scene->GetNode(0);
    // The first file already has "hip", so the second file's node had to take another id.
    EXPECT_STRNE(hip->GetId(), "hip");
    // Nodes 1 and 2 are the body, whose joints are sids, and the cloak, whose joints are ids. Both
    // must find the hip of their own scene.
    for (const int skinned : {1, 2})
      EXPECT_EQ(scene->GetNode(skinned)->GetSkinInstance()->GetJoint(0), hip);
    ICioMaterial* material =
        hip->GetNodeInstance()->GetNode()->GetGeometryInstance()->GetMaterial(0);
    // This follows a node instance, a geometry instance, a material and a texture in turn. One
    // wrong step would end at 1.png.
    EXPECT_STREQ(material->GetDiffuseTexture()->GetFileName(), "2.png");
  }
}

// Covers the references a host adds by calls: a property's target node and master, a weld and a
// sparse morph target. The same text is then loaded twice, so every id in it clashes.
TEST(SecondLoad, TheHostsOwnReferencesFollowToo) {
  const Document source = LoadText(Figure(1));
  CioSmartPtr<ICioProperty> master, property;
  source->FindNode("knee")->AddProperty("master", master);
  source->FindNode("hip")->AddProperty("p", property);
  property->SetType(CioPropertyNode);
  property->SetTargetNode(source->FindNode("knee"));
  property->SetMaster(master);
  source->FindSkin("skin")->AddWeld(source->FindNode("hip"), source->FindNode("knee"));
  CioSmartPtr<ICioIntSource> indices;
  source->FindMorph("smile")->AddSparseTarget(source->FindGeometry("wide"), "indices", indices, 1,
                                              3);
  const string text = SaveText(source);

  const Document document = LoadText(text);
  ASSERT_EQ(TryLoadText(document, text), CioOk);
  for (const Document& each : {document, SaveAndReload(document)}) {
    ICioScene* scene = each->GetScene(each->GetSceneCount() - 1);
    // The first pair is found by id, which gives the earlier objects. The second is reached
    // through the last scene, which gives the later ones. Each must refer to its own copy.
    for (const auto& [hip, skin] :
         {std::pair{each->FindNode("hip"), each->FindSkin("skin")},
          {scene->GetNode(0), scene->GetNode(1)->GetSkinInstance()->GetSkin()}}) {
      ICioNode* knee = hip->GetChild(0);
      EXPECT_EQ(hip->GetProperty(0)->GetTargetNode(), knee);
      EXPECT_EQ(hip->GetProperty(0)->GetMaster(), knee->GetProperty(0));
      CioSmartPtr<ICioNode> weld, target;
      EXPECT_EQ(skin->GetWeldCount(), 1);
      skin->GetWeld(0, weld, target);
      EXPECT_EQ(target, knee);
      EXPECT_EQ(skin->GetTargetMorph()->GetSparseTarget(0), skin->GetTargetMorph()->GetTarget(0));
    }
  }
}

TEST(SecondLoad, SoDoThoseThatExportersWriteLoosely) {
  const Document document = LoadText(Figure(1));
  // The sampler now names the image directly instead of a surface, and the joints that are ids
  // stand in an array of names.
  const string text =
      Replaced(Replaced(Figure(2), ">surf<", ">skin-map<"), "IDREF_array", "Name_array");
  ASSERT_EQ(TryLoadText(document, text), CioOk);
  // One material was there and the load listed it again, so index 2 is that of the second file.
  // The same count holds for the morph.
  EXPECT_STREQ(document->GetMaterial(2)->GetDiffuseTexture()->GetFileName(), "2.png");
  // The first coordinate of wide is the file's number, so 2 shows that the target is the second
  // file's.
  EXPECT_EQ(ValuesOf(document->GetMorph(2)->GetTarget(0)->GetPositions()).at(0), 2);
}

TEST(SecondLoad, OnlyReferencesAreRewritten) {
  const string cube =
      "<newparam sid='sky'><surface type='CUBE'><init_cube><all ref='map'/></init_cube></surface>"
      "</newparam>";
  // The id of this geometry is also the offset of its input.
  const string text = Collada(
      Library("images", Image("map", "a.dds")) + Material("m", "<lambert/>", cube) +
      Library("geometries", Triangle("0")) +
      SceneOf("<node><extra><technique profile='other'><skeleton><bone/></skeleton></technique>"
              "</extra></node>"));
  const Document document = LoadText(text);
  ASSERT_EQ(TryLoadText(document, text), CioOk);
  const string saved = SaveText(document, Check::kWellFormed);
  // The foreign skeleton holds an element where a reference might be expected, and both copies
  // must keep it.
  EXPECT_EQ(CountOf(saved, "<bone/>"), 2);
  // The geometry with id "0" is renamed on the second load, but an offset that happens to read the
  // same must stay.
  EXPECT_EQ(CountOf(saved, "offset=\"0\""), 2);
  // The image of the second load became map_1, and exactly one cube map, its own, must follow it.
  EXPECT_EQ(CountOf(saved, "<all ref=\"map_1\"/>"), 1);
}

TEST(SecondLoad, AJointOutsideTheSkeletonsRootsIsThatOfItsOwnFile) {
  const Document document = LoadText(Figure(1));
  // The skeleton now starts at the knee, and the joint hip lies above it. The search below the
  // root fails, and what is found instead must be the hip of the second file and not the first.
  ASSERT_EQ(TryLoadText(document, Replaced(Figure(2), ">#hip<", ">#knee<")), CioOk);
  ICioScene* scene = document->GetScene(1);
  EXPECT_EQ(scene->GetNode(1)->GetSkinInstance()->GetJoint(0), scene->GetNode(0));
}

TEST(SecondLoad, ANewIdIsNoneThatTheFileUses) {
  const Document document = LoadFragment(Library("geometries", Triangle("g")));
  // The g of this file needs a new id, but g_1 belongs to its other geometry. Taking it would
  // leave "#g_1" with two possible targets, and the 7 below shows that the node kept the right
  // one.
  ASSERT_EQ(TryLoadText(document,
                        Collada(Library("geometries",
                                        Triangle("g") + Triangle("g_1", "7 0 0 0 1 0 0 0 1")) +
                                SceneOf("<node id='n'><instance_geometry url='#g_1'/></node>"))),
            CioOk);
  EXPECT_EQ(
      ValuesOf(document->FindNode("n")->GetGeometryInstance()->GetGeometry()->GetPositions()).at(0),
      7);
}

TEST(SecondLoad, ANodeDeletedThroughEitherObjectIsGoneForBoth) {
  for (const int through : {0, 1}) {
    const Document document =
        LoadFragment(SceneOf("<node id='a'><node id='b'/></node><node id='c'/>"));
    // The file has no scene, so the load lists the earlier one again and two scene objects share
    // the same nodes.
    ASSERT_EQ(TryLoadText(document, Collada("")), CioOk);
    ASSERT_EQ(document->GetSceneCount(), 2);
    // Only one of the two objects knows this child.
    CioSmartPtr<ICioNode> child;
    document->GetScene(1 - through)->GetNode(0)->AddChild("child", child);
    // Resolve puts nodes into the index, so the deletion below has to clear that as well as the
    // scenes.
    document->Resolve();
    EXPECT_EQ(document->FindNode("child"), child);

    // The child was added through the other scene object, so this one must remove a child that it
    // hasn't seen itself.
    document->GetScene(through)->GetNode(0)->Delete();
    for (const char* id : {"a", "b", "child"}) EXPECT_EQ(document->FindNode(id), nullptr) << id;
    // Of the two top nodes only c is left, and the save must not bring a back.
    EXPECT_EQ(SaveAndReload(document)->GetScene(0)->GetNodeCount(), 1);
  }
}

}  // namespace
