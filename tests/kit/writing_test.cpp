// What a host builds is saved as a valid file. SaveText checks each file against the schema.
#include <set>

#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Gives each test a new document and short ways to fill it through the host interface. Tests then
// look at the result from two sides: Save parses the written XML, and SaveAndReload shows what a
// host reads back.
class Writing : public testing::Test {
 protected:
  // Takes the document's create method, from which the interface type is deduced. The smart
  // pointer ends with the call, so the returned raw pointer relies on the document keeping the
  // object.
  template <class Interface>
  Interface* Make(CioResult (ICioDocument::*create)(const char*, CioSmartPtr<Interface>&),
                  const char* name) {
    CioSmartPtr<Interface> object;
    EXPECT_EQ((document_->*create)(name, object), CioOk);
    return object;
  }

  // The scene is made on first use and later nodes join it, so a node's index in scene 0 is the
  // order of the calls.
  ICioNode* AddNode(const char* name) {
    if (document_->GetSceneCount() == 0) Make(&ICioDocument::CreateScene, "scene");
    CioSmartPtr<ICioNode> node;
    document_->GetScene(0)->AddNode(name, node);
    return node;
  }

  // SetValues counts points, not floats: nine floats are 3 values. Faces may therefore use the
  // position indices 0 to 2.
  ICioGeometry* AddPoints(const char* name) {
    ICioGeometry* geometry = Make(&ICioDocument::CreateGeometry, name);
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    geometry->GetPositions()->SetValues(3, positions);
    return geometry;
  }

  // Each corner is three indices, for position, normal and texture coordinate, with -1 for none.
  // Nine numbers make a triangle. A material reaches the faces through the symbol "paint".
  static void AddFaces(ICioGeometry* geometry, const std::vector<std::vector<int>>& faces) {
    CioSmartPtr<ICioPolygons> set;
    geometry->AddPolygons(set);
    set->SetMaterialSymbol("paint");
    for (const auto& corners : faces)
      set->AddPolygon(static_cast<int>(corners.size() / 3), corners.data());
  }

  Xml Save() { return ParseXml(SaveText(document_)); }

  Document document_ = NewDocument();
};

// Keeps the order of the file and any duplicates. For a mesh, POSITION comes from its vertices
// element and the others from its sets of faces.
std::vector<string> Semantics(const Xml& element) {
  std::vector<string> semantics;
  for (const Xml* input : element.All("input")) semantics.push_back((*input)["semantic"]);
  return semantics;
}

// The schema wants at least one entry in a library, so an empty one would make the file invalid.
TEST_F(Writing, AnEmptyDocumentHasNoLibraries) {
  EXPECT_THAT(SaveText(document_), Not(HasSubstr("library_")));
}

TEST_F(Writing, ObjectsOnWhichNothingWasSetAreValidAndReadBack) {
  Make(&ICioDocument::CreateScene, "scene");
  Make(&ICioDocument::CreateGeometry, "geometry");
  Make(&ICioDocument::CreateMaterial, "material");
  Make(&ICioDocument::CreateLight, "light");
  Make(&ICioDocument::CreateCamera, "camera");
  Make(&ICioDocument::CreateImage, "image");
  Make(&ICioDocument::CreateSkin, "skin");
  Make(&ICioDocument::CreateMorph, "morph");
  const Document read = SaveAndReload(document_);
  EXPECT_THAT(
      (std::vector{read->GetSceneCount(), read->GetGeometryCount(), read->GetMaterialCount(),
                   read->GetLightCount(), read->GetCameraCount(), read->GetImageCount()}),
      testing::Each(1));
  // A controller that deforms nothing yet would name an empty source, which no reader can follow.
  EXPECT_EQ(read->GetSkinCount() + read->GetMorphCount(), 0);
  EXPECT_EQ(read->GetMaterial(0)->GetTransparency(), 0);

  // The second half adds instances that point at nothing, and asks for a curve and custom settings
  // without filling them. Merely asking must leave no trace in the file.
  ICioNode* node = AddNode("node");
  CioSmartPtr<ICioGeometryInstance> geometry;
  CioSmartPtr<ICioLightInstance> light;
  CioSmartPtr<ICioSkinInstance> skin;
  node->CreateGeometryInstance(geometry);
  node->CreateLightInstance(light);
  node->CreateSkinInstance(skin);
  node->AddTranslation(1, 2, 3);
  node->GetTransform(0)->GetAnimatedParameter()->GetCurve(0);
  node->GetCustomSettings();
  const Xml saved = Save();
  // Only the translation remains. An instance without a target would have no address to write.
  EXPECT_EQ(saved.ById("node").children.size(), 1u);
  EXPECT_FALSE(saved.Child("library_animations"));
  EXPECT_FALSE(saved.With("profile", "MORVIK"));
}

TEST_F(Writing, IdsAndSidsAreCleanedAndUnique) {
  // Holds duplicates, an empty name, bad first characters, markup, a byte that isn't UTF-8, a
  // control character, and the multiplication sign, which XML excludes from names although the
  // letters around it are allowed.
  const char* const names[] = {"left thigh", "left thigh",    "left_thigh", "",
                               "1st",        "a/b#c:d<e>&\"", "-",          "k\u00f6rper",
                               "\u8155",     "caf\xE9",       "a\x01z",     "\u00d7\U0001F600"};
  // Every name is used for four kinds of object, because an XML id must be unique in the whole
  // file and not just among objects of one kind.
  for (const char* name : names) {
    AddNode(name);
    AddPoints(name);
    Make(&ICioDocument::CreateMaterial, name);
    Make(&ICioDocument::CreateSkin, name);
  }
  // Looks like an id that a writer could derive for the position array of another geometry, so
  // derived ids must avoid the host's as well.
  AddPoints("left_thigh-positions-array");
  // Cleaning leaves valid names alone, and letters beyond ASCII are valid.
  EXPECT_STREQ(document_->GetScene(0)->GetNode(7)->GetId(), "k\u00f6rper");

  const Document read = SaveAndReload(document_);
  std::set<string> sids;
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
    ICioNode* node = document_->GetScene(0)->GetNode(i);
    EXPECT_STREQ(read->GetScene(0)->GetNode(i)->GetId(), node->GetId());
    EXPECT_STREQ(read->GetScene(0)->GetNode(i)->GetSid(), node->GetSid());
    // The nodes are siblings, so equal sids would make a path to one of them ambiguous.
    EXPECT_TRUE(sids.insert(node->GetSid()).second) << node->GetSid();
    EXPECT_STREQ(read->GetGeometry(i)->GetId(), document_->GetGeometry(i)->GetId());
    EXPECT_EQ(read->GetGeometry(i)->GetPositions()->GetValueCount(), 3);
  }
}

// The host names the joint as it named the node, but a reader finds joints by sid. The name also
// has a space, and in a Name_array that would split it into two entries.
TEST_F(Writing, JointNamesAreTheSidsTheyStandFor) {
  ICioNode* bone = AddNode("left thigh.1");
  ICioSkin* skin = Make(&ICioDocument::CreateSkin, "skin");
  const float matrix[16] = {};
  skin->SetTargetGeometry(AddPoints("g"));
  skin->AddJoint("left thigh.1", matrix);
  EXPECT_THAT(Save().First("Name_array").Words(), ElementsAre(bone->GetSid()));
}

TEST_F(Writing, FacesHaveInputsOnlyForWhatTheyUseAndNoNegativeIndex) {
  ICioGeometry* bare = AddPoints("bare");
  // The second face has indices 0 for normals and texture coordinates that the geometry doesn't
  // have. Those inputs must be dropped together with their indices, which leaves 0 1 2 2 1 0.
  AddFaces(bare, {{0, -1, -1, 1, -1, -1, 2, -1, -1}, {2, 0, 0, 1, 0, 0, 0, 0, 0}});
  ICioGeometry* mixed = AddPoints("mixed");
  mixed->GetNormals()->AddValue(0, 0, 1);
  mixed->GetUVs()->AddValue(0, 1);
  // One corner without a normal isn't enough to drop the input, since other corners use it. The
  // texture coordinate has a value, but no corner refers to it, so it gets no input.
  AddFaces(mixed, {{0, 0, -1, 1, 0, -1, 2, 0, -1}, {0, -1, -1, 1, 0, -1, 2, -1, -1}});

  const Xml saved = Save();
  EXPECT_THAT(Semantics(saved.ById("bare")), ElementsAre("POSITION", "VERTEX"));
  EXPECT_THAT(saved.ById("bare").First("p").Numbers(), ElementsAre(0, 1, 2, 2, 1, 0));
  EXPECT_THAT(Semantics(saved.ById("mixed")), ElementsAre("POSITION", "VERTEX", "NORMAL"));
  // The schema allows only unsigned indices, so the corners with -1 need some other index in the
  // file.
  EXPECT_THAT(saved.ById("mixed").First("p").Numbers(), testing::Each(testing::Ge(0)));

  // The attribute that was left out is there once it has values.
  bare->GetUVs()->AddValue(0.5f, 0.5f);
  // The second face's index 0 now has a value to point at. Saving earlier must therefore not have
  // removed the index from the document.
  EXPECT_THAT(Semantics(Save().ById("bare")), ElementsAre("POSITION", "VERTEX", "TEXCOORD"));
}

TEST_F(Writing, ATextureHasItsSurfaceSamplerAndCoordinates) {
  ICioGeometry* geometry = AddPoints("g");
  geometry->GetUVs()->AddValue(0, 1);
  AddFaces(geometry, {{0, -1, 0, 1, -1, 0, 2, -1, 0}});
  ICioMaterial* material = Make(&ICioDocument::CreateMaterial, "m");
  material->SetDiffuseTexture(Make(&ICioDocument::CreateImage, "skin"));
  material->SetAmbientTexture(Make(&ICioDocument::CreateImage, "shade"));
  CioSmartPtr<ICioGeometryInstance> instance;
  AddNode("n")->CreateGeometryInstance(instance);
  instance->SetGeometry(geometry);
  instance->BindMaterial(material, "paint");

  const Xml saved = Save();
  const Xml& effect = saved.First("effect");
  // Walks the chain by sid: the texture names a sampler, the sampler names a surface, and the
  // surface names the image. Two channels with different images show whether the chains get
  // crossed.
  for (const auto& [channel, image] : {std::pair{"diffuse", "skin"}, {"ambient", "shade"}}) {
    const Xml& texture = effect.First(channel).Child("texture");
    const Xml& sampler = effect.With("sid", texture["texture"]).Child("sampler2D");
    const Xml& surface = effect.With("sid", sampler.Child("source").text).Child("surface");
    EXPECT_EQ(surface.Child("init_from").text, image);
    EXPECT_EQ(texture["texcoord"], "UVSET0");
  }
  // The effect knows its coordinates only as UVSET0. The material binding ties that name to the
  // TEXCOORD input and its set number, so both ends have to agree.
  const Xml& binding = saved.First("instance_material");
  const Xml& coordinates = saved.With("semantic", "TEXCOORD");
  EXPECT_EQ(binding.Child("bind")["target"], coordinates["source"]);
  EXPECT_EQ(binding.Child("bind_vertex_input").attributes,
            (std::map<string, string>{{"semantic", "UVSET0"},
                                      {"input_semantic", "TEXCOORD"},
                                      {"input_set", coordinates["set"]}}));
}

// The bits of the counter choose what is set, so 0 sets nothing and 14 gives a perspective camera
// all three. Those conflict: angles of 60 and 40 degrees imply a ratio of about 1.59, not 1.5. The
// schema takes at most two, and the document must already equal what is read back.
TEST_F(Writing, ACameraHasAtMostTwoOfItsThreeProportions) {
  for (int given = 0; given < 16; ++given) {
    ICioCamera* camera = Make(&ICioDocument::CreateCamera, "eye");
    if (given & 1) camera->SetProjection(CioProjectionOrthographic);
    if (given & 2) camera->SetXFov(60);
    if (given & 4) camera->SetYFov(40);
    if (given & 8) camera->SetAspectRatio(1.5f);
  }
  const Document read = SaveAndReload(document_);
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(document_->GetCamera(i)->IsEqual(read->GetCamera(i))) << i;
}

// The host gives its transforms no sid, yet a channel needs one as its target, and with two
// translations the right one must be hit. The curves of X and Z also differ in key times, key
// count and interpolation.
TEST_F(Writing, CurvesGetATargetAndMayDifferInTheirKeys) {
  ICioNode* node = AddNode("n");
  node->AddTranslation(0, 0, 0);
  node->AddTranslation(0, 7, 0);
  node->AddTransform(CioTransformMatrix);
  const auto curve = [](ICioNode* owner, int transform, int component) {
    return owner->GetTransform(transform)->GetAnimatedParameter()->GetCurve(component);
  };
  curve(node, 1, 0)->AddKey(CioCurveLinear, 0, 0, nullptr);
  curve(node, 1, 0)->AddKey(CioCurveLinear, 4, 8, nullptr);
  curve(node, 1, 2)->AddKey(CioCurveStep, 0.5f, 3, nullptr);
  // Component 12 of a matrix is its translation along X.
  curve(node, 2, 12)->AddKey(CioCurveBezier, 0, 100, nullptr);
  // The light gives the node something to show, so that its place in the world can be compared.
  CioSmartPtr<ICioLightInstance> light;
  node->CreateLightInstance(light);
  light->SetLight(Make(&ICioDocument::CreateLight, "lamp"));

  const World world = WorldAt(Save(), 1);
  ASSERT_EQ(world.size(), 1u);
  // At time 1 the linear curve from 0 to 8 over 4 seconds gives 2, and the matrix adds 100, so X
  // is 102. Y keeps its resting 7 and Z holds the step value 3.
  EXPECT_THAT(std::span(world.begin()->second).first(3), ElementsAre(102, 7, 3));
  const Document read = SaveAndReload(document_);
  EXPECT_EQ(curve(read->FindNode("n"), 1, 0)->Evaluate(1), 2);
  EXPECT_EQ(curve(read->FindNode("n"), 1, 2)->Evaluate(1), 3);
}

// The node is used by a channel, a skeleton and a node instance. Deleting it also empties the
// nested animation, then the outer one, so the clip's reference to that has to go too.
TEST_F(Writing, NothingRefersToADeletedNode) {
  document_ = LoadFragment(
      Library("animations", Tag("animation", Animation("gone-moves", "gone/move.X", "0 1", "0 1"),
                                "id='outer'")) +
      Library("animation_clips",
              "<animation_clip id='clip'><instance_animation url='#outer'/></animation_clip>") +
      Library("geometries", Triangle("g")) + Library("controllers", Skin("skin", "g", "a b")) +
      Library("nodes", "<node id='gone'><translate sid='move'>0 0 0</translate></node>") +
      SceneOf("<node id='n'><instance_controller "
              "url='#skin'><skeleton>#gone</skeleton></instance_controller>"
              "<instance_node url='#gone'/></node>"));
  document_->FindNode("gone")->Delete();
  const string saved = SaveText(document_);
  for (const char* part : {"#gone", "gone/", "#outer", "library_nodes", "library_animations"}) {
    EXPECT_THAT(saved, Not(HasSubstr(part)));
  }
  // The schema wants a node in every visual scene.
  document_->FindNode("n")->Delete();
  // The file therefore needs a node that the document doesn't have, and loading must not show it
  // to the host.
  EXPECT_EQ(SaveAndReload(document_)->GetScene(0)->GetNodeCount(), 0);
}

// Here the controllers do have something to deform, so they are saved although joints and targets
// are missing. The skin's 3 vertices are those of the geometry, found through the morph.
TEST_F(Writing, ControllersWithoutContentReadBack) {
  ICioGeometry* geometry = AddPoints("g");
  ICioMorph* morph = Make(&ICioDocument::CreateMorph, "morph");
  morph->SetBaseGeometry(geometry);
  Make(&ICioDocument::CreateSkin, "skin")->SetTargetMorph(morph);
  const Document read = SaveAndReload(document_);
  EXPECT_TRUE(document_->IsEqual(read));
  EXPECT_EQ(read->GetSkin(0)->GetVertexCount(), 3);
  EXPECT_EQ(read->GetSkin(0)->GetJointCount(), 0);
  EXPECT_EQ(read->GetMorph(0)->GetTargetCount(), 0);
}

TEST_F(Writing, TextsSurviveExactly) {
  ICioNode* node = AddNode("n");
  CioSmartPtr<ICioProperty> property;
  node->AddProperty("p", property);
  property->SetType(CioPropertyString);
  // Sends the text through four places at once, since attributes and element content have
  // different rules for escapes and white space.
  const auto expect_trip = [&](const char* text, const char* expected) {
    document_->GetAsset()->SetAuthor(text);
    node->SetName(text);
    node->GetCustomSettings()->SetString("key", text);
    property->SetStringValue(text);
    const Document read = SaveAndReload(document_);
    EXPECT_STREQ(read->GetAsset()->GetAuthor(), expected);
    EXPECT_STREQ(read->FindNode("n")->GetName(), expected);
    EXPECT_STREQ(read->FindNode("n")->GetCustomSettings()->GetString("key", nullptr), expected);
    EXPECT_STREQ(read->FindNode("n")->GetProperty(0)->GetStringValue(), expected);
  };
  // An XML parser turns a bare carriage return into a line feed, and line breaks or tabs in an
  // attribute into spaces, so these have to be written as character references to survive.
  for (const char* text : {"  both ends  ", " ", "a\nb\r\nc\rd\te\n", "<a b=\"c\">&amp;']]>",
                           "\u00e9\u65e5\U0001F600"}) {
    expect_trip(text, text);
  }
  // Bytes that aren't UTF-8 are taken as Latin-1, one character each: \xE9 becomes U+00E9, and
  // \xC3 with no byte after it becomes U+00C3.
  expect_trip("caf\xE9 \xC3", "caf\u00e9 \u00c3");
  // An encoded surrogate and an overlong slash follow the pattern of UTF-8 but are invalid, so
  // their five bytes become five characters.
  expect_trip("\xED\xA0\x80\xC0\xAF", "\u00ed\u00a0\u0080\u00c0\u00af");

  // XML has no way to say these; the file must be readable all the same.
  node->SetName("a\x01\x1F\xEF\xBF\xBFz");
  // Only the start is compared, which leaves open what becomes of the forbidden characters.
  EXPECT_THAT(SaveAndReload(document_)->FindNode("n")->GetName(), testing::StartsWith("a"));
}

TEST_F(Writing, ImagePathsBecomeValidAddressesAndComeBack) {
  // The paths hold characters that mean something in a URI. A drive letter or "odd:" can pass for
  // a scheme and "//server" for a host, while the literal %20 needs its percent sign escaped, or
  // it would come back as a space.
  const char* const paths[] = {"a.png",
                               "my maps/100% #1?.png",
                               "../k\u00f6rper[1].png",
                               "C:/My Maps/a.png",
                               "/home/me/a%20b.png",
                               "//server/share/a.png",
                               " odd:name "};
  // All images ask for the same name, so they are matched with their paths by index.
  for (const char* path : paths) Make(&ICioDocument::CreateImage, "i")->SetFileName(path);
  const Document read = SaveAndReload(document_);
  for (int i = 0; i < read->GetImageCount(); ++i)
    EXPECT_STREQ(read->GetImage(i)->GetFileName(), paths[i]);
}

}  // namespace
