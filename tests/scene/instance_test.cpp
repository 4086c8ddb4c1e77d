/*
 * Checks how nodes hold instances of geometries, morphs, skins, lights, cameras and other nodes:
 * which arguments a setter takes or refuses, and what is still there after a save and a load. The
 * InstanceTest cases build a graph through the API, save it to text and load that text into a
 * second document, where they look the objects up again, since a pointer from the first document
 * can't equal one from the second. The LoadedInstances cases start from hand-written COLLADA, with
 * targets that are nested, circular, missing or of the wrong kind. Where a call has to change
 * nothing, several cases compare the text saved before it with the text saved after it.
 */
#include <functional>
#include <utility>

#include "tests/scene/graph_fixture.h"

namespace {

using namespace support;
using testing::HasSubstr;

// Adds two materials of document_ and the pair BindBoth and ExpectBothBound, so that geometry,
// morph and skin instances go through the same check: bind on the built instance, save, load, then
// compare on the loaded one.
class InstanceTest : public GraphTest {
 protected:
  /// A triangle with texture coordinates.
  CioSmartPtr<ICioGeometry> Mapped(const char* name) {
    auto geometry = Triangle(name);
    // One value is enough to give the geometry a source of texture coordinates, which the saved
    // text then refers to as "#plain-uvs" for a geometry called "plain".
    geometry->GetUVs()->AddValue(0, 1);
    return geometry;
  }

  // The result of SetBaseGeometry isn't checked, so a caller may pass null to get a morph without
  // a base, as AlternateGeometriesTravelInTheRig does.
  CioSmartPtr<ICioMorph> Morph(const char* name, ICioGeometry* base) {
    auto morph = Make(document_, &ICioDocument::CreateMorph, name);
    morph->SetBaseGeometry(base);
    return morph;
  }

  // The order counts, because ExpectBothBound looks for "skin" at index 0. The space in "left eye"
  // covers a symbol that couldn't be an XML name and still has to come back unchanged.
  template <class Instance>
  void BindBoth(const Instance& instance) {
    EXPECT_EQ(instance->BindMaterial(red_, "skin"), CioOk);
    EXPECT_EQ(instance->BindMaterial(blue_, "left eye"), CioOk);
  }

  // Looks the expected materials up by id in the instance's own document, so it works on a loaded
  // instance, whose materials are other objects than red_ and blue_.
  template <class Instance>
  static void ExpectBothBound(Instance* instance) {
    ICioDocument* document = instance->GetDocument();
    // A failed ASSERT leaves this function alone and the calling test goes on. It keeps the
    // lookups by index below from running on a list of the wrong length.
    ASSERT_EQ(instance->GetMaterialCount(), 2);
    EXPECT_STREQ(instance->GetMaterialSymbol(0), "skin");
    EXPECT_EQ(instance->GetMaterial(0), document->FindMaterial("red"));
    EXPECT_EQ(instance->FindMaterial("left eye"), document->FindMaterial("blue"));
  }

  // These initialisers run after the base class is constructed, so document_ exists by the time
  // they use it.
  CioSmartPtr<ICioMaterial> red_ = Make(document_, &ICioDocument::CreateMaterial, "red");
  CioSmartPtr<ICioMaterial> blue_ = Make(document_, &ICioDocument::CreateMaterial, "blue");
};

// Each instance sits on a root node of its own with a one-letter id, by which it is found again in
// the loaded document.
TEST_F(InstanceTest, EveryKindComesBackWithItsTargetAndMaterials) {
  const auto geometry = Make(Root("g"), &ICioNode::CreateGeometryInstance);
  EXPECT_EQ(geometry->SetGeometry(Mapped("plain")), CioOk);
  geometry->SetName("prop");
  BindBoth(geometry);

  const auto morph = Make(Root("m"), &ICioNode::CreateMorphInstance);
  EXPECT_EQ(morph->SetMorph(Morph("morph", Mapped("morphed"))), CioOk);
  BindBoth(morph);

  const auto skin = Make(Root("s"), &ICioNode::CreateSkinInstance);
  const auto over_morph = Make(document_, &ICioDocument::CreateSkin, "skin");
  // The skin reaches its mesh through a morph here, so the save has to go from skin to morph to
  // base geometry before it finds the texture coordinates of "both".
  over_morph->SetTargetMorph(Morph("inner", Mapped("both")));
  EXPECT_EQ(skin->SetSkin(over_morph), CioOk);
  BindBoth(skin);

  const auto lamp = Make(document_, &ICioDocument::CreateLight, "lamp");
  lamp->SetType(CioLightPoint);
  EXPECT_EQ(Make(Root("l"), &ICioNode::CreateLightInstance)->SetLight(lamp), CioOk);
  const auto eye = Make(document_, &ICioDocument::CreateCamera, "eye");
  EXPECT_EQ(Make(Root("c"), &ICioNode::CreateCameraInstance)->SetCamera(eye), CioOk);

  const std::string text = SaveText(document_);
  // Two materials are bound on each of the three instances, and each binding has to name the
  // texture coordinates of the mesh underneath. For "both" that makes two matches of "#both-uvs",
  // although the skin itself targets no geometry directly.
  for (const std::string mesh : {"plain", "morphed", "both"}) {
    EXPECT_EQ(CountOf(text, "<bind semantic=\"UVSET0\" target=\"#" + mesh + "-uvs"), 2) << mesh;
  }
  const Document loaded = LoadText(text);
  ICioGeometryInstance* geometry_again = loaded->FindNode("g")->GetGeometryInstance();
  ASSERT_NE(geometry_again, nullptr);
  EXPECT_EQ(geometry_again->GetGeometry(), loaded->FindGeometry("plain"));
  EXPECT_EQ(geometry_again->GetOwner(), loaded->FindNode("g"));
  EXPECT_STREQ(geometry_again->GetName(), "prop");
  ExpectBothBound(geometry_again);
  ICioMorphInstance* morph_again = loaded->FindNode("m")->GetMorphInstance();
  ASSERT_NE(morph_again, nullptr);
  // "morph" was created before "inner", the one under the skin, so it is the document's first
  // morph.
  EXPECT_EQ(morph_again->GetMorph(), loaded->GetMorph(0));
  ExpectBothBound(morph_again);
  ICioSkinInstance* skin_again = loaded->FindNode("s")->GetSkinInstance();
  ASSERT_NE(skin_again, nullptr);
  EXPECT_EQ(skin_again->GetSkin(), loaded->GetSkin(0));
  ExpectBothBound(skin_again);
  EXPECT_EQ(loaded->FindNode("l")->GetLightInstance()->GetLight(), loaded->GetLight(0));
  EXPECT_EQ(loaded->FindNode("c")->GetCameraInstance()->GetCamera(), loaded->GetCamera(0));
  // Loading the same text a second time must give an equal document, so nothing in the comparison
  // may depend on the identity of objects.
  EXPECT_TRUE(loaded->IsEqual(LoadText(text)));
}

TEST_F(InstanceTest, BadArgumentsChangeNothing) {
  const Document other = NewDocument();
  const auto mesh = Triangle("mesh");
  const auto instance = Make(Root("node"), &ICioNode::CreateGeometryInstance);
  instance->SetGeometry(mesh);
  instance->SetName("kept");
  EXPECT_EQ(instance->SetGeometry(nullptr), CioErrInvalidArg);
  // A null name is answered with CioOk, unlike the null geometry above, yet it doesn't clear the
  // name: "kept" is still there below.
  EXPECT_EQ(instance->SetName(nullptr), CioOk);
  EXPECT_EQ(instance->BindMaterial(nullptr, "skin"), CioErrInvalidArg);
  EXPECT_EQ(instance->BindMaterial(red_, nullptr), CioErrInvalidArg);
  // The foreign material has the same id as red_, so the refusal has to go by the document that
  // owns it; a comparison of ids would let it through.
  EXPECT_EQ(instance->BindMaterial(Make(other, &ICioDocument::CreateMaterial, "red"), "skin"),
            CioErrInvalidArg);

  EXPECT_EQ(instance->GetGeometry(), mesh);
  EXPECT_STREQ(instance->GetName(), "kept");
  EXPECT_EQ(instance->GetMaterialCount(), 0);
  EXPECT_EQ(instance->FindMaterial(nullptr), nullptr);
  // With no material bound, 0 is out of range just as -1 is, and both getters answer null.
  for (const int index : {-1, 0}) {
    EXPECT_EQ(instance->GetMaterial(index), nullptr);
    EXPECT_EQ(instance->GetMaterialSymbol(index), nullptr);
  }
}

// What an object refers to is saved only within its own document, so an object of another one
// is refused wherever it would be held.
TEST_F(InstanceTest, ObjectsOfAnotherDocumentAreRefusedAndChangeNothing) {
  const Document other = NewDocument();
  const auto mesh = Triangle("mesh");
  const auto morph = Morph("morph", mesh);
  const auto skin = Skin({});
  const auto lamp = Make(document_, &ICioDocument::CreateLight, "lamp");
  const auto eye = Make(document_, &ICioDocument::CreateCamera, "eye");
  const auto picture = Make(document_, &ICioDocument::CreateImage, "picture");
  const auto geometry = Make(Root("g"), &ICioNode::CreateGeometryInstance);
  const auto morphed = Make(Root("m"), &ICioNode::CreateMorphInstance);
  const auto skinned = Make(Root("s"), &ICioNode::CreateSkinInstance);
  const auto light = Make(Root("l"), &ICioNode::CreateLightInstance);
  const auto camera = Make(Root("c"), &ICioNode::CreateCameraInstance);
  const auto rig = Make(Root("r"), &ICioNode::GetOrCreatePoserRig);
  CioSmartPtr<ICioGeometryInstance> alternate;
  // Each holder first gets a valid object of its own document. Without that, a setter that cleared
  // its target on refusal would look the same as one that left it alone.
  ASSERT_EQ(geometry->SetGeometry(mesh), CioOk);
  ASSERT_EQ(morphed->SetMorph(morph), CioOk);
  ASSERT_EQ(skinned->SetSkin(skin), CioOk);
  ASSERT_EQ(light->SetLight(lamp), CioOk);
  ASSERT_EQ(camera->SetCamera(eye), CioOk);
  ASSERT_EQ(red_->SetDiffuseTexture(picture), CioOk);
  ASSERT_EQ(rig->AddAltGeom(mesh, alternate), CioOk);
  // Taken before any refused call, as the reference for the comparison at the end.
  const std::string text = SaveText(document_);

  const Node stranger =
      Make(Make(other, &ICioDocument::CreateScene, "s"), &ICioScene::AddNode, "x");
  // Starts out filled, to show that a refused AddAltGeom leaves its output parameter as it was.
  // morph_out starts out null and has to stay null for the same reason.
  CioSmartPtr<ICioGeometryInstance> geometry_out = alternate;
  CioSmartPtr<ICioMorphInstance> morph_out;
  // The calls are wrapped in lambdas, so building the table runs none of them; they run in the
  // loop below, and the label says which one failed. They capture by reference, so geometry_out
  // and morph_out are the variables checked afterwards.
  const std::pair<const char*, std::function<CioResult()>> refused[] = {
      {"geometry",
       [&] { return geometry->SetGeometry(Make(other, &ICioDocument::CreateGeometry, "x")); }},
      {"morph", [&] { return morphed->SetMorph(Make(other, &ICioDocument::CreateMorph, "x")); }},
      {"skin", [&] { return skinned->SetSkin(Make(other, &ICioDocument::CreateSkin, "x")); }},
      {"skeleton root", [&] { return skinned->SetSkeletonRoot(stranger); }},
      {"light", [&] { return light->SetLight(Make(other, &ICioDocument::CreateLight, "x")); }},
      {"camera", [&] { return camera->SetCamera(Make(other, &ICioDocument::CreateCamera, "x")); }},
      {"material",
       [&] {
         return geometry->BindMaterial(Make(other, &ICioDocument::CreateMaterial, "x"), "skin");
       }},
      {"image",
       [&] { return red_->SetDiffuseTexture(Make(other, &ICioDocument::CreateImage, "x")); }},
      {"alternate geometry",
       [&] {
         return rig->AddAltGeom(Make(other, &ICioDocument::CreateGeometry, "x"), geometry_out);
       }},
      {"alternate morph",
       [&] { return rig->AddAltMorph(Make(other, &ICioDocument::CreateMorph, "x"), morph_out); }},
      {"skin's geometry",
       [&] { return skin->SetTargetGeometry(Make(other, &ICioDocument::CreateGeometry, "x")); }},
      {"skin's morph",
       [&] { return skin->SetTargetMorph(Make(other, &ICioDocument::CreateMorph, "x")); }},
      {"morph target",
       [&] { return morph->AddTarget(Make(other, &ICioDocument::CreateGeometry, "x"), 1); }},
      {"sparse morph target",
       [&] {
         CioSmartPtr<ICioIntSource> indices;
         return morph->AddSparseTarget(Make(other, &ICioDocument::CreateGeometry, "x"), nullptr,
                                       indices, 1, 3);
       }},
  };
  for (const auto& [what, set] : refused) EXPECT_EQ(set(), CioErrInvalidArg) << what;

  EXPECT_EQ(geometry->GetGeometry(), mesh);
  EXPECT_EQ(morphed->GetMorph(), morph);
  EXPECT_EQ(skinned->GetSkin(), skin);
  // The skin had its geometry from the start, so the refused SetTargetGeometry must not have
  // cleared it, nor may the refused morph have been put in its place.
  EXPECT_NE(skin->GetTargetGeometry(), nullptr);
  EXPECT_EQ(skin->GetTargetMorph(), nullptr);
  EXPECT_EQ(morph->GetSparseTargetCount(), 0);
  // An accepted skeleton root becomes a joint, as JointsAreListedInTheSkinsOrder shows, so a
  // refused one must not have been marked before the check of its document.
  EXPECT_FALSE(stranger->IsJoint());
  EXPECT_EQ(light->GetLight(), lamp);
  EXPECT_EQ(camera->GetCamera(), eye);
  EXPECT_EQ(geometry->GetMaterialCount(), 0);
  EXPECT_EQ(red_->GetDiffuseTexture(), picture);
  EXPECT_EQ(rig->GetAltGeomCount(), 1);
  EXPECT_EQ(geometry_out, alternate);
  EXPECT_EQ(morph_out, nullptr);
  // Covers what no getter above asks about, such as the plain target that AddTarget refused.
  EXPECT_EQ(SaveText(document_), text);
}

// None of the three instances has been given a target. A geometry instance reads its native object
// all the same, whereas a morph instance fails.
TEST_F(InstanceTest, OnlyAGeometryInstanceIsReadWithoutATarget) {
  const Node node = Root("node");
  const auto geometry = Make(node, &ICioNode::CreateGeometryInstance);
  const auto morph = Make(node, &ICioNode::CreateMorphInstance);
  const auto light = Make(node, &ICioNode::CreateLightInstance);
  EXPECT_EQ(geometry->ReadNative(geometry->GetNativeObject()), CioOk);
  EXPECT_EQ(morph->ReadNative(morph->GetNativeObject()), CioErrFailed);
  // The native object of a light is of the wrong kind for a geometry instance. Afterwards the
  // geometry instance has no native object at all, rather than holding on to the light's.
  EXPECT_EQ(geometry->ReadNative(light->GetNativeObject()), CioErrFailed);
  EXPECT_EQ(geometry->GetNativeObject(), nullptr);
}

TEST_F(InstanceTest, ASymbolKeepsItsFirstMaterial) {
  const auto instance = Make(Root("node"), &ICioNode::CreateGeometryInstance);
  instance->SetGeometry(Triangle("mesh"));
  EXPECT_EQ(instance->FindMaterial("skin"), nullptr);
  EXPECT_EQ(instance->BindMaterial(red_, "skin"), CioOk);
  // Saved after the first binding, so the comparison below shows that neither the refused call nor
  // the repeated one left a trace.
  const std::string text = SaveText(document_);
  // The symbol passed in is the string that the instance itself handed out, so BindMaterial has to
  // cope with an argument that may point into its own data.
  EXPECT_EQ(instance->BindMaterial(blue_, instance->GetMaterialSymbol(0)), CioErrInvalidArg);
  // Binding the same material again succeeds but adds no second entry, so the count stays 1.
  EXPECT_EQ(instance->BindMaterial(red_, "skin"), CioOk) << "which it has already";
  EXPECT_EQ(instance->GetMaterialCount(), 1);
  EXPECT_EQ(instance->FindMaterial("skin"), red_);
  EXPECT_EQ(SaveText(document_), text);

  const Document loaded = LoadText(text);
  ICioGeometryInstance* again = loaded->FindNode("node")->GetGeometryInstance();
  EXPECT_EQ(again->GetMaterialCount(), 1);
  EXPECT_EQ(again->FindMaterial("skin"), loaded->FindMaterial("red"));
}

// A file may bind a symbol to a material in another file, or to one that isn't there. The document
// shows no material for it, yet the file's binding stays, so a load would not find another one.
TEST_F(InstanceTest, ASymbolBoundInTheFileToAMaterialOutOfReachKeepsThatBinding) {
  std::string sets;
  // The mesh gets one set of triangles for each symbol, so all four are in use by the geometry.
  // The file below binds the first three and leaves "free" unbound.
  for (const char* symbol : {"far", "near", "lost", "free"}) {
    sets += "<triangles count='1' material='" + std::string(symbol) +
            "'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2</p></triangles>";
  }
  const Document document = LoadFragment(R"(
    <library_effects><effect id="fx"><profile_COMMON><technique sid="t"><lambert/></technique>
    </profile_COMMON></effect></library_effects>
    <library_materials><material id="m1"><instance_effect url="#fx"/></material>
      <material id="m2"><instance_effect url="#fx"/></material></library_materials>
    <library_geometries><geometry id="g"><mesh>
      <source id="p"><float_array id="p-a" count="9">0 0 0 1 0 0 0 1 0</float_array>
        <technique_common><accessor source="#p-a" count="3" stride="3"><param name="X" type="float"/>
        <param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common>
      </source>
      <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>)" +
                                         sets + R"(</mesh></geometry></library_geometries>)" +
                                         SceneOf(R"(<node id="n"><instance_geometry url="#g">
      <bind_material><technique_common>
        <instance_material symbol="far" target="other.dae#mat"/>
        <instance_material symbol="near" target="#m1"/>
        <instance_material symbol="lost" target="#missing"/>
      </technique_common></bind_material></instance_geometry></node>)"));
  ICioGeometryInstance* instance = document->FindNode("n")->GetGeometryInstance();
  ICioMaterial* m1 = document->FindMaterial("m1");
  ICioMaterial* m2 = document->FindMaterial("m2");
  const std::string text = SaveText(document);
  // The three are refused for different reasons: "far" is bound to a material in another file,
  // "lost" to an id that doesn't exist, and "near" to m1, which isn't the material offered.
  for (const char* symbol : {"far", "lost", "near"}) {
    EXPECT_EQ(instance->BindMaterial(m2, symbol), CioErrInvalidArg) << symbol;
  }
  EXPECT_EQ(instance->BindMaterial(m1, "near"), CioOk);
  // Of the three bindings in the file, "near" alone leads to a material of this document, so it
  // alone is counted.
  EXPECT_EQ(instance->GetMaterialCount(), 1);
  EXPECT_EQ(SaveText(document), text);

  // A symbol that the file doesn't bind takes a material as ever.
  EXPECT_EQ(instance->BindMaterial(m2, "free"), CioOk);
  const std::string saved = SaveText(document);
  // Adding a binding must not rewrite or drop those that lead nowhere; each of their targets is
  // still written exactly once.
  EXPECT_EQ(CountOf(saved, "other.dae#mat"), 1);
  EXPECT_EQ(CountOf(saved, "#missing"), 1);
  const Document loaded = LoadText(saved);
  ICioGeometryInstance* again = loaded->FindNode("n")->GetGeometryInstance();
  EXPECT_EQ(again->FindMaterial("free"), loaded->FindMaterial("m2"));
  EXPECT_EQ(again->FindMaterial("near"), loaded->FindMaterial("m1"));
  // Four symbols are bound in the saved file, but "far" and "lost" still show no material, which
  // leaves "near" and "free".
  EXPECT_EQ(again->GetMaterialCount(), 2);
}

TEST_F(InstanceTest, ANodeShowsItsLastInstanceButAfterALoadItsFirst) {
  const Node node = Root("node");
  Make(node, &ICioNode::CreateGeometryInstance)->SetGeometry(Triangle("first"));
  Make(node, &ICioNode::CreateGeometryInstance)->SetGeometry(Triangle("second"));
  // While the document is being built, a later instance takes the place of an earlier one as the
  // node's answer.
  EXPECT_STREQ(node->GetGeometryInstance()->GetGeometry()->GetId(), "second");

  const Document loaded = SaveAndReload(document_);
  EXPECT_STREQ(loaded->FindNode("node")->GetGeometryInstance()->GetGeometry()->GetId(), "first");
  // The second instance is hidden after the load but not lost: saving the loaded document writes
  // both elements again.
  EXPECT_EQ(CountOf(SaveText(loaded), "<instance_geometry"), 2);
}

TEST_F(InstanceTest, EqualityGoesByTargetsAndOwnMaterials) {
  // The results aren't checked, because some callers pass null for the geometry or the material.
  // Such a call is refused, which leaves an instance without a target or without a binding.
  const auto make = [&](ICioGeometry* geometry, ICioMaterial* material, const char* symbol) {
    auto instance = Make(Root("node"), &ICioNode::CreateGeometryInstance);
    instance->SetGeometry(geometry);
    instance->BindMaterial(material, symbol);
    return instance;
  };
  const auto mesh = Triangle("mesh");
  const auto instance = make(mesh, red_, "a");
  // The symbols "a" and "b" differ, but the material is the same, so the two count as equal.
  EXPECT_TRUE(instance->IsEqual(make(mesh, red_, "b")));
  EXPECT_FALSE(instance->IsEqual(make(mesh, blue_, "a")));
  EXPECT_FALSE(instance->IsEqual(make(Triangle("other"), red_, "a")));
  EXPECT_FALSE(make(nullptr, red_, "a")->IsEqual(instance));
  // The comparison has a direction: it looks for the materials of the instance it is called on.
  // This one has red and the other has none, so they differ. Called the other way round, there is
  // nothing to look for and the answer is true.
  EXPECT_FALSE(instance->IsEqual(make(mesh, nullptr, "a")));
  EXPECT_TRUE(make(mesh, nullptr, "a")->IsEqual(instance));
}

TEST_F(InstanceTest, JointsAreListedInTheSkinsOrder) {
  const Node hip = Root("hip");
  const Node thigh = Child(hip, "thigh");
  const Node other = Root("other");
  const auto instance = Make(Root("body"), &ICioNode::CreateSkinInstance);
  instance->GetJointCount();  // What it finds without a skin must not stick.
  // Three names give two joints, because no node is called "missing". The order is the skin's and
  // not that of the tree: thigh is at index 0 although hip is its parent, hip is at 1, and index 2
  // is already out of range.
  instance->SetSkin(Skin({"thigh", "missing", "hip"}));
  EXPECT_EQ(instance->GetJointCount(), 2);

  EXPECT_EQ(instance->SetSkeletonRoot(nullptr), CioErrInvalidArg);
  EXPECT_FALSE(instance->RemoveSkeletonRoot(nullptr));
  EXPECT_EQ(instance->SetSkeletonRoot(other), CioOk);
  EXPECT_EQ(instance->SetSkeletonRoot(hip), CioOk);
  EXPECT_TRUE(instance->RemoveSkeletonRoot(other));
  // thigh was never set as a root, and the call still answers true; the null node above is what
  // gets false.
  EXPECT_TRUE(instance->RemoveSkeletonRoot(thigh));
  // Setting a node as a root makes it a joint, and removing it from the roots doesn't undo that.
  EXPECT_TRUE(other->IsJoint());
  EXPECT_EQ(instance->GetJoint(0), thigh);
  EXPECT_EQ(instance->GetJoint(-1), nullptr);
  EXPECT_EQ(instance->GetJoint(2), nullptr);

  const std::string text = SaveText(document_);
  // other was removed before the save, so hip is the one root left to write.
  EXPECT_EQ(CountOf(text, "<skeleton>"), 1);
  EXPECT_THAT(text, HasSubstr("<skeleton>#hip</skeleton>"));
  const Document loaded = LoadText(text);
  ICioSkinInstance* again = loaded->FindNode("body")->GetSkinInstance();
  EXPECT_EQ(again->GetJoint(0), loaded->FindNode("thigh"));
  EXPECT_EQ(again->GetJoint(1), loaded->FindNode("hip"));
}

TEST_F(InstanceTest, DeletedJointsLeaveTheList) {
  const Node hip = Root("hip");
  const Node thigh = Child(hip, "thigh");
  const auto instance = Make(Root("body"), &ICioNode::CreateSkinInstance);
  instance->SetSkin(Skin({"thigh", "hip"}));
  // Asking here makes the list before anything is deleted, so the deletions below have to reach a
  // list that already exists.
  ASSERT_EQ(instance->GetJointCount(), 2);
  thigh->Delete();
  EXPECT_EQ(instance->GetJointCount(), 1);
  // hip moves up from index 1 to 0; the deleted joint leaves no null entry behind.
  EXPECT_EQ(instance->GetJoint(0), hip);
  hip->Delete();
  EXPECT_EQ(instance->GetJointCount(), 0);
  EXPECT_EQ(instance->GetJoint(0), nullptr);
}

TEST_F(InstanceTest, ASkinUnderALibraryNodeIsNotShownButKept) {
  const auto later = Make(document_, &ICioDocument::CreateScene, "later");
  Make(Make(later, &ICioScene::AddNode, "body"), &ICioNode::CreateSkinInstance)->SetSkin(Skin({}));
  const Document loaded = SaveAndReload(document_);
  // The node does have an instance here, but that instance answers no skin. The save below still
  // writes its element, so nothing is lost by loading and saving.
  EXPECT_EQ(loaded->FindNode("body")->GetSkinInstance()->GetSkin(), nullptr);
  EXPECT_EQ(CountOf(SaveText(loaded), "<instance_controller"), 1);
}

TEST_F(InstanceTest, AlternateGeometriesTravelInTheRig) {
  const auto rig = Make(Root("node"), &ICioNode::GetOrCreatePoserRig);
  CioSmartPtr<ICioGeometryInstance> geometry, empty;
  CioSmartPtr<ICioMorphInstance> morph, baseless;
  rig->AddAltGeom(Triangle("mesh"), geometry);  // The save has to make its texture coordinates.
  // This morph has no base geometry, so the save leaves it out, and the alternates after it move
  // up by one. Four are added and three come back: "mesh" at 0, "morph" at 1 and the empty
  // geometry instance at 2.
  rig->AddAltMorph(Morph("baseless", nullptr), baseless);
  rig->AddAltMorph(Morph("morph", Mapped("morphed")), morph);
  // Null is accepted here, and the empty alternate keeps its place through the save and the load.
  rig->AddAltGeom(nullptr, empty);
  geometry->SetName("open");
  morph->SetName("closed");
  BindBoth(geometry);
  BindBoth(morph);

  const std::string text = SaveText(document_);
  EXPECT_EQ(CountOf(text, "<bind semantic=\"UVSET0\" target=\"#morphed-uvs"), 2);
  EXPECT_EQ(CountOf(text, "baseless"), 0);
  // The rig goes through a second save, made from loaded objects this time, so what is checked
  // below has survived two rounds.
  const Document loaded = SaveAndReload(LoadText(text), Check::kWellFormed);
  ICioPoserRig* again = loaded->FindNode("node")->GetPoserRig();
  ASSERT_EQ(again->GetAltGeomCount(), 3);
  auto* geometry_again = Query<ICioGeometryInstance>(again->GetAltGeom(0));
  EXPECT_STREQ(geometry_again->GetName(), "open");
  EXPECT_EQ(geometry_again->GetGeometry(), loaded->FindGeometry("mesh"));
  ExpectBothBound(geometry_again);
  auto* morph_again = Query<ICioMorphInstance>(again->GetAltGeom(1));
  EXPECT_STREQ(morph_again->GetName(), "closed");
  EXPECT_EQ(morph_again->GetMorph(), loaded->FindMorph("morph"));
  ExpectBothBound(morph_again);
  EXPECT_EQ(Query<ICioGeometryInstance>(again->GetAltGeom(2))->GetGeometry(), nullptr);
}

TEST(LoadedInstances, OfNodesFindTheirTargetsAnywhere) {
  const Document document = LoadFragment(R"(
    <library_nodes><node id="part"><node id="bolt"/></node></library_nodes>)" +
                                         SceneOf(R"(
    <node id="a"><instance_node url="#bolt"/></node>
    <node id="b"><instance_node url="#b"/></node>)"));
  ICioNodeInstance* instance = document->FindNode("a")->GetNodeInstance();
  // "bolt" lies below another node in the library, so the search for a target has to go deeper
  // than the library's top level.
  EXPECT_EQ(instance->GetNode(), document->FindNode("part")->GetChild(0));
  EXPECT_EQ(instance->CreateNative(), CioErrInvalidArg);
  ICioNodeInstance* loop = document->FindNode("b")->GetNodeInstance();
  // Node "b" instances itself. The target is still answered, and IsEqual has to come to an end
  // instead of following the circle.
  EXPECT_EQ(loop->GetNode(), document->FindNode("b"));
  EXPECT_TRUE(loop->IsEqual(loop));
  EXPECT_FALSE(loop->IsEqual(instance));
}

TEST(LoadedInstances, ThatLeadNowhereAreHiddenButKept) {
  const Document document = LoadFragment(R"(
    <library_lights><light id="lamp"><technique_common><ambient><color>1 1 1</color></ambient>
    </technique_common></light></library_lights>)" +
                                         SceneOf(R"(
    <node><instance_camera url="#lamp"/></node>
    <node><instance_geometry url="#lamp"/></node>
    <node><instance_controller url="#lamp"/></node>
    <node><instance_node url="#lamp"/></node>
    <node><instance_light url="#missing"/><instance_light url="#lamp"/></node>
    <node><instance_node url="other.dae#part"/></node>)"));
  // The nodes have no ids, so they are reached by index. In the first four "#lamp" exists but is a
  // light, the wrong kind for a camera, geometry, controller or node; the fifth has a missing
  // target beside an ambient light, and the sixth points into another file.
  for (int i = 0; i < 6; ++i) {
    ICioNode* node = document->GetScene(0)->GetNode(i);
    EXPECT_FALSE(node->GetCameraInstance() || node->GetGeometryInstance() ||
                 node->GetSkinInstance() || node->GetMorphInstance() || node->GetNodeInstance() ||
                 node->GetLightInstance())
        << i;
  }
  // The six nodes hold seven instances, as the fifth has two, and each keeps its url. The eighth
  // url is the one by which the file instances its scene.
  EXPECT_EQ(CountOf(SaveText(document), " url="), 8);
}

// Two copies of one rig have the same sids, and each instance of one skin has its own copy as its
// skeleton. A joint deleted from one copy leaves that instance's list, and the other copy doesn't
// stand in for it, also when the host deletes it before it first asks for the joints.
TEST(LoadedInstances, DeletedJointsAreNotTakenFromAnotherSkeleton) {
  // Makes a fresh document for each part below, since the parts delete nodes.
  const auto load = [] {
    return LoadFragment(R"(
    <library_geometries><geometry id="g"><mesh>
      <source id="g-p"><float_array id="g-pa" count="3">0 0 0</float_array></source>
      <vertices id="g-v"><input semantic="POSITION" source="#g-p"/></vertices>
    </mesh></geometry></library_geometries>
    <library_controllers><controller id="k"><skin source="#g">
      <source id="k-j"><Name_array id="k-ja" count="2">hip arm</Name_array></source>
      <source id="k-m"><float_array id="k-ma" count="0"/></source>
      <joints><input semantic="JOINT" source="#k-j"/><input semantic="INV_BIND_MATRIX" source="#k-m"/></joints>
    </skin></controller></library_controllers>)" +
                        SceneOf(R"(
    <node id="hipA" sid="hip" type="JOINT"><node id="armA" sid="arm" type="JOINT"/></node>
    <node id="hipB" sid="hip" type="JOINT"><node id="armB" sid="arm" type="JOINT"/></node>
    <node id="figA"><instance_controller url="#k"><skeleton>#hipA</skeleton></instance_controller></node>
    <node id="figB"><instance_controller url="#k"><skeleton>#hipB</skeleton></instance_controller></node>)"));
  };
  // Joins the ids of an instance's joints in list order. A null joint would be written as "null",
  // so a gap in the list shows up in the comparison. Calling this also makes the instance ask for
  // its joints, which matters for what comes before a deletion.
  const auto joints = [](const Document& document, const char* figure) {
    ICioSkinInstance* instance = document->FindNode(figure)->GetSkinInstance();
    std::string ids;
    for (int i = 0; i < instance->GetJointCount(); ++i) {
      ICioNode* joint = instance->GetJoint(i);
      ids += (i ? " " : "") + std::string(joint ? joint->GetId() : "null");
    }
    return ids;
  };
  const Document document = load();
  ASSERT_EQ(joints(document, "figA"), "hipA armA");
  ASSERT_EQ(joints(document, "figB"), "hipB armB");
  // The list of figA already exists here. It must shrink to "hipA" and then to nothing, while the
  // list of figB stays whole.
  document->FindNode("armA")->Delete();
  EXPECT_EQ(joints(document, "figA"), "hipA");
  document->FindNode("hipA")->Delete();
  EXPECT_EQ(joints(document, "figA"), "");
  EXPECT_EQ(joints(document, "figB"), "hipB armB");

  const Document unasked = load();
  // No instance has been asked for its joints yet. If the names were looked up afresh across the
  // whole scene, "arm" would now lead to armB, and figA would answer "hipA armB".
  unasked->FindNode("armA")->Delete();
  EXPECT_EQ(joints(unasked, "figA"), "hipA");
  EXPECT_EQ(joints(unasked, "figB"), "hipB armB");

  // A list made anew after a change to the roots is made before the next deletion too.
  const Document rerooted = load();
  ASSERT_EQ(joints(rerooted, "figA"), "hipA armA");
  // From here on no instance names hipB as its skeleton, but armB is still in the scene with the
  // sid "arm" and could be picked up by mistake.
  rerooted->FindNode("figB")->Delete();
  ICioSkinInstance* instance = rerooted->FindNode("figA")->GetSkinInstance();
  // hipA is the root already, yet setting it counts as a change to the roots. Nothing asks for the
  // joints between this call and the deletion.
  ASSERT_EQ(instance->SetSkeletonRoot(rerooted->FindNode("hipA")), CioOk);
  rerooted->FindNode("armA")->Delete();
  EXPECT_EQ(joints(rerooted, "figA"), "hipA");
}

}  // namespace
