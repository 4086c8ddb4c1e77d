/*
 * Checks a document as a whole: its states before and after New, loading and saving, its lists of
 * objects, its ids, how it compares, and how long it and its objects live. The tests build
 * documents from short pieces of Collada text or through the calls a host makes, and many send
 * them through a save and reload to see what survives. Checks that apply to several kinds of
 * object are written once, as a generic lambda run over a table of member pointers. Some tests
 * assert little themselves and rely on a sanitizer to notice a wrong access.
 */
#include <cmath>
#include <limits>

#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;
using testing::HasSubstr;
using testing::Not;

// Holds the four members of ICioDocument that handle one type of object. As their signatures
// differ only in the interface, a test can call them through `document.*kind.create` without
// knowing the type.
template <class Interface>
struct Kind {
  CioResult (ICioDocument::*create)(const char*, CioSmartPtr<Interface>&);
  int (ICioDocument::*count)();
  Interface* (ICioDocument::*get)(int);
  Interface* (ICioDocument::*find)(const char*);
};

// Calls `check` with a differently typed Kind each time, so `check` must be generic. A library
// that isn't listed here is left out of both tests that use this table.
template <class Check>
void ForEachKind(Check check) {
  using D = ICioDocument;
  check(Kind<ICioScene>{&D::CreateScene, &D::GetSceneCount, &D::GetScene, &D::FindScene});
  check(Kind<ICioGeometry>{&D::CreateGeometry, &D::GetGeometryCount, &D::GetGeometry,
                           &D::FindGeometry});
  check(Kind<ICioMaterial>{&D::CreateMaterial, &D::GetMaterialCount, &D::GetMaterial,
                           &D::FindMaterial});
  check(Kind<ICioLight>{&D::CreateLight, &D::GetLightCount, &D::GetLight, &D::FindLight});
  check(Kind<ICioCamera>{&D::CreateCamera, &D::GetCameraCount, &D::GetCamera, &D::FindCamera});
  check(Kind<ICioSkin>{&D::CreateSkin, &D::GetSkinCount, &D::GetSkin, &D::FindSkin});
  check(Kind<ICioMorph>{&D::CreateMorph, &D::GetMorphCount, &D::GetMorph, &D::FindMorph});
  check(Kind<ICioImage>{&D::CreateImage, &D::GetImageCount, &D::GetImage, &D::FindImage});
}

// Before New, a document gives null or an error instead of failing hard, and New succeeds once.
TEST(Document, NewComesFirstAndOnce) {
  const Document document = CioCreateDocument();
  // The file really exists, so the error from Load below comes from the document's state and not
  // from a missing path.
  const string path = WriteTempFile("a.dae", Collada(""));
  EXPECT_EQ(document->GetNativeObject(), nullptr);
  EXPECT_EQ(document->GetAsset(), nullptr);
  EXPECT_EQ(document->FindNode("n"), nullptr);
  EXPECT_EQ(document->Load(path.c_str()), CioErrState);
  EXPECT_EQ(document->Save(path.c_str()), CioErrState);
  // The argument is checked before the state: the document is still without New, yet a null path
  // gives CioErrInvalidArg and not CioErrState.
  EXPECT_EQ(document->Load(nullptr), CioErrInvalidArg);
  EXPECT_EQ(document->Save(nullptr), CioErrInvalidArg);
  // Two documents without New are equal, but one without it differs from an empty one that has had
  // it.
  EXPECT_TRUE(document->IsEqual(Document(CioCreateDocument())));
  EXPECT_FALSE(document->IsEqual(NewDocument()));

  EXPECT_EQ(document->New(), CioOk);
  EXPECT_EQ(document->New(), CioErrState);
  // Once New has run, neither native call can replace the content, not even with the document's
  // own native object.
  EXPECT_EQ(document->CreateNative(), CioErrFailed);
  EXPECT_EQ(document->ReadNative(document->GetNativeObject()), CioErrFailed);
  EXPECT_EQ(document->GetAsset()->GetDocument(), document);
}

TEST(Document, ABackslashInAPathIsASlash) {
  // Every slash is replaced, those between directories too. Where a backslash is an ordinary
  // character in a file name, an unconverted path would name another file, so the read through the
  // plain path shows where Save really wrote.
  const string path = Replaced(TempPath("a.dae"), "/", "\\");
  EXPECT_EQ(NewDocument()->Save(path.c_str()), CioOk);
  EXPECT_TRUE(IsValidCollada(ReadFile(TempPath("a.dae"))));
  EXPECT_EQ(NewDocument()->Load(path.c_str()), CioOk);
}

TEST(Document, EveryLibraryCreatesListsAndFinds) {
  ForEachKind([]<class Interface>(Kind<Interface> kind) {
    SCOPED_TRACE(kInterfaceName<Interface>);
    // New is held back so that both errors can be seen: a null name is refused first, and a good
    // name then fails for want of New.
    const Document holder = CioCreateDocument();
    ICioDocument& document = *holder;
    CioSmartPtr<Interface> made[2];
    EXPECT_EQ((document.*kind.create)(nullptr, made[0]), CioErrInvalidArg);
    EXPECT_EQ((document.*kind.create)("thing", made[0]), CioErrNoDocument);
    document.New();
    for (int i = 0; i < 2; ++i) {
      // Both objects ask for the same name. Find is given the id each one received, so the second
      // round passes only if the second id differs from the first.
      ASSERT_EQ((document.*kind.create)("thing", made[i]), CioOk);
      EXPECT_EQ((document.*kind.get)(i), made[i]);
      EXPECT_EQ((document.*kind.find)(made[i]->GetId()), made[i]);
    }
    EXPECT_EQ((document.*kind.count)(), 2);
    // With two objects the valid indexes are 0 and 1, so these are the nearest ones outside.
    for (const int index : {-1, 2}) EXPECT_EQ((document.*kind.get)(index), nullptr);
    // Ids match by case, so "Thing" doesn't find "thing". The cast gives the braced list one
    // element type, which a bare nullptr would prevent.
    for (const char* id : {"Thing", "", static_cast<const char*>(nullptr)})
      EXPECT_EQ((document.*kind.find)(id), nullptr);
  });
}

TEST(Document, ComparisonPairsEveryLibrarysObjectsById) {
  ForEachKind([]<class Interface>(Kind<Interface> kind) {
    // Creates the objects in the order of `names`. The one smart pointer is reused, so it is the
    // document that keeps the earlier objects.
    const auto with = [&](std::initializer_list<const char*> names) {
      const Document document = LoadFragment("");
      CioSmartPtr<Interface> object;
      for (const char* name : names) (document->*kind.create)(name, object);
      return document;
    };
    SCOPED_TRACE(kInterfaceName<Interface>);
    // The order of creation doesn't count, as objects are paired by id. The next two checks vary
    // how many there are, and then the id alone.
    EXPECT_TRUE(with({"a", "b"})->IsEqual(with({"b", "a"})));
    EXPECT_FALSE(with({"a"})->IsEqual(with({"a", "b"})));
    EXPECT_FALSE(with({"a"})->IsEqual(with({"b"})));
  });
  // The ids and counts agree here and one number differs, so pairing by id must be followed by a
  // comparison of content.
  EXPECT_FALSE(LoadFragment(kCameraAndLight)
                   ->IsEqual(LoadFragment(Replaced(kCameraAndLight, ">90<", ">91<"))));
  // A node that is only in the node library makes no difference to the result.
  EXPECT_TRUE(LoadFragment("")->IsEqual(LoadFragment(Library("nodes", "<node/>"))));
}

// NaN is unequal to itself under ==, so a plain comparison of any of these numbers would make a
// document differ from itself.
TEST(Document, ADamagedFileThatHoldsNaNGivesADocumentEqualToItself) {
  const string properties = R"(<extra type="MORVIK"><technique profile="MORVIK"><properties>
      <property sid="p"><numeric min="NaN"/><value><value_comp sid="Val">NaN</value_comp></value>
        <links><link><scalar>NaN</scalar></link></links></property>
    </properties></technique></extra>)";
  // Each file puts NaN in a different place, since each is compared by different code: the camera
  // and light, a material, a morph weight, a property with its limit and link, and the unit of the
  // asset.
  const string kFiles[] = {
      Collada(Replaced(kCameraAndLight, ">90<", ">NaN<")),
      Collada(Replaced(kCameraAndLight, ">6<", ">NaN<")),
      Collada(Material("m", "<phong><transparency><float>NaN</float></transparency></phong>")),
      Collada(Library("geometries", Triangle("base") + Triangle("wide")) +
              Library("controllers", Morph("smile", "base", "wide", "NaN"))),
      Collada(SceneOf("<node id='n'>" + properties + "</node>")),
      Replaced(Collada(""), "<up_axis>", "<unit meter='NaN'/><up_axis>"),
  };
  for (const string& file : kFiles) {
    const Document document = LoadText(file);
    EXPECT_TRUE(document->IsEqual(document)) << file;
  }
}

// A NaN that a host makes, such as 0.0f / 0.0f, may have its sign bit set, where the file's NaN
// reads back without it. Numbers compared with a tolerance are equal as NaN wherever their bits.
TEST(Document, OneThatAHostGaveNaNsEqualsItsReload) {
  // copysign sets the sign bit for certain, while the sign of a computed NaN depends on the
  // processor.
  const float nan = std::copysign(std::numeric_limits<float>::quiet_NaN(), -1.0f);
  const Document document = NewDocument();
  CioSmartPtr<ICioLight> light;
  document->CreateLight("lamp", light);
  light->SetType(CioLightPoint);
  light->SetColor(nan, 1, 1);
  CioSmartPtr<ICioCamera> camera;
  document->CreateCamera("eye", camera);
  camera->SetXFov(nan);
  CioSmartPtr<ICioMaterial> material;
  document->CreateMaterial("paint", material);
  material->SetDiffuseColor(1, nan, 1);
  material->GetCustomSettings()->SetFloat("gloss", nan);
  CioSmartPtr<ICioProperty> tint;
  material->AddProperty("tint", tint);
  tint->SetType(CioPropertyColor);
  tint->SetColor(1, 1, nan, 1);
  CioSmartPtr<ICioGeometry> geometry;
  document->CreateGeometry("mesh", geometry);
  const float positions[] = {0, nan, 0};
  // The count is in values of three floats, so 1 covers the whole array.
  geometry->GetPositions()->SetValues(1, positions);

  // The objects are compared one by one first, so that a failure shows which kind is at fault. The
  // documents are then compared in both directions, as equality should be symmetric.
  const Document loaded = SaveAndReload(document);
  EXPECT_TRUE(loaded->GetLight(0)->IsEqual(light));
  EXPECT_TRUE(loaded->GetCamera(0)->IsEqual(camera));
  EXPECT_TRUE(loaded->GetMaterial(0)->IsEqual(material));
  EXPECT_TRUE(loaded->GetMaterial(0)->GetCustomSettings()->IsEqual(material->GetCustomSettings()));
  EXPECT_TRUE(loaded->GetGeometry(0)->IsEqual(geometry));
  EXPECT_TRUE(document->IsEqual(loaded));
  EXPECT_TRUE(loaded->IsEqual(document));
}

// The order of the calls matters, since each answer is reserved for the later ones. By the time
// "id" is asked for, id, id_0 and id_1 are taken, so it gets id_2. "_0" gets a leading "a", finds
// a_0 taken and ends as a_0_0. No New is needed for this.
TEST(Document, UniqueIds) {
  const Document document = CioCreateDocument();
  const std::pair<const char*, const char*> calls[] = {
      {nullptr, "id"},
      {nullptr, "id_0"},
      {"id_1", "id_1"},
      {"id", "id_2"},
      {"id_0", "id_0_0"},
      {"", "a"},
      {"a", "a_0"},
      {"_0", "a_0_0"},
      {"1st", "a1st"},
      {"\u00e9", "a\u00e9"},
      {"x (y.z)#/-", "x__y_z_#/-"},
  };
  for (const auto& [base, id] : calls) EXPECT_STREQ(document->MakeUniqueId(base), id);
  const char* answer = document->MakeUniqueId("x");
  // The argument is the text of the last answer, so it must be read before the new answer is
  // written over it.
  EXPECT_STREQ(document->MakeUniqueId(answer), "x_0");

  // Another document has its own ids, and doesn't count those of its file, but shares the text.
  LoadFragment(SceneOf("<node id='id'/>"))->MakeUniqueId("id");
  // The document that wrote this text was a temporary and is already gone, so the text can't
  // belong to a single document.
  EXPECT_STREQ(answer, "id");
}

TEST(Document, AUniqueIdStaysReadableWhenALongerOneFollows) {
  const Document document = NewDocument();
  // Each base is longer than the one before. If the text moved to larger storage as it grew,
  // `answer` would point at freed memory.
  for (const std::size_t length : {100, 255, 256, 1000, 100'000}) {
    const char* answer = document->MakeUniqueId("x");
    // The copy is needed because the next call may change what `answer` shows.
    const string shown = answer, base(length, 'y');
    EXPECT_TRUE(document->MakeUniqueId(base.c_str()) == base) << length;
    // It shows the next answer where that fits, and otherwise the one it showed.
    EXPECT_TRUE(answer == base || answer == shown) << length;
  }
}

TEST(Document, OnlyTheInstancedVisualSceneIsAScene) {
  const string scenes =
      Library("visual_scenes", "<visual_scene id='one'><node id='n'/></visual_scene>");
  // Three ways to instance nothing: no scene element, an empty one, and a url that leads nowhere.
  for (const char* scene :
       {"", "<scene/>", "<scene><instance_visual_scene url='#nothing'/></scene>"}) {
    const Document document = LoadFragment(scenes + scene);
    EXPECT_EQ(document->GetSceneCount(), 0);
    // A visual scene that isn't instanced is found as a node, the parent of its content. The
    // instanced one below is a scene and isn't found as a node.
    EXPECT_EQ(document->FindNode("n")->GetParent(), document->FindNode("one"));
  }
  const Document document = LoadFragment(scenes + SceneOf("<node/>"));
  ASSERT_EQ(document->GetSceneCount(), 1);
  EXPECT_STREQ(document->GetScene(0)->GetId(), "scene");
  EXPECT_EQ(document->FindNode("scene"), nullptr);
}

TEST(Document, FindNodeSeesCreatedNodesWhileTheyAreInAScene) {
  const Document document = LoadFragment(Library("nodes", "<node id='shelf'/>"));
  CioSmartPtr<ICioScene> first, second, third;
  CioSmartPtr<ICioNode> a, b, c, d, shelved;
  document->CreateScene("first", first);
  document->CreateScene("second", second);
  document->CreateScene("third", third);
  first->AddNode("a", a);
  second->AddNode("b", b);
  b->AddChild("c", c);
  third->AddNode("d", d);
  document->FindNode("shelf")->AddChild("shelved", shelved);
  EXPECT_EQ(document->FindNode("c"), c);
  // A child added under a library node isn't in a scene, so it stays unknown until Resolve runs
  // below.
  EXPECT_EQ(document->FindNode("shelved"), nullptr);
  EXPECT_EQ(document->FindNode(nullptr), nullptr);
  // FindNode finds c through its scene, yet RemoveNodeId has no entry to take out for it.
  EXPECT_FALSE(document->RemoveNodeId("c"));

  b->RemoveChild(c);
  EXPECT_EQ(document->FindNode("c"), nullptr);
  // b is found again in its new place. c was detached before the move, so it doesn't come along,
  // although the test still holds it.
  b->MoveTo(a);
  EXPECT_EQ(document->FindNode("b"), b);
  EXPECT_EQ(document->FindNode("c"), nullptr);
  third->RemoveNode(d);
  EXPECT_EQ(document->FindNode("d"), nullptr);

  document->Resolve();
  EXPECT_EQ(document->FindNode("shelved"), shelved);
}

TEST(Document, RemoveNodeIdTakesANodeOutOfTheIndexOnly) {
  const Document document =
      LoadFragment(Library("nodes", "<node id='shelf'/>") + SceneOf("<node id='n'/>"));
  EXPECT_FALSE(document->RemoveNodeId(nullptr));
  for (const char* id : {"shelf", "n"}) {
    EXPECT_TRUE(document->RemoveNodeId(id));
    EXPECT_FALSE(document->RemoveNodeId(id));
  }
  // The shelf was known through the index alone and is lost, while n is still reached through its
  // scene.
  EXPECT_EQ(document->FindNode("shelf"), nullptr);
  EXPECT_EQ(document->FindNode("n"), document->GetScene(0)->GetNode(0));
}

TEST(Document, ASourceHasOneObjectUntilTheCachesAreCleared) {
  const Document document = LoadFragment(Library("geometries", Triangle("g")));
  ICioFloat3Source* positions = document->GetGeometry(0)->GetPositions();
  auto* native = reinterpret_cast<FCDGeometrySource*>(positions->GetNativeObject());
  EXPECT_EQ(document->GetFloat3Source(native, nullptr), positions);
  // The same native source can also be asked for as a source of two floats, and repeated calls
  // then give one object too.
  EXPECT_EQ(document->GetFloat2Source(native, nullptr), document->GetFloat2Source(native, nullptr));
  EXPECT_EQ(document->GetFloat3Source(nullptr, nullptr), nullptr);
  EXPECT_EQ(document->GetFloat2Source(nullptr, nullptr), nullptr);

  document->ClearSourceCaches();
  // The old object must outlive the clear, as the next line uses it. Were it freed, the new one
  // could take its address and this check would mean nothing.
  EXPECT_NE(document->GetFloat3Source(native, nullptr), positions);
  EXPECT_TRUE(positions->IsEqual(document->GetFloat3Source(native, nullptr)));
}

TEST(Document, ExtrasCanBeLeftOutOfASave) {
  const string foreign = "<extra><technique profile='other'><kept/></technique></extra>";
  const Document document = LoadFragment(SceneOf("<node id='n'>" + foreign + "</node>"));
  document->FindNode("n")->GetCustomSettings()->SetInteger("key", 1);
  // Reloaded while extras are still written, so `other` has its settings from a file and not from
  // a call.
  const Document other = SaveAndReload(document);
  EXPECT_TRUE(document->GetWriteExtras());

  document->SetWriteExtras(false);
  EXPECT_FALSE(document->GetWriteExtras());
  // Only the library's own extras go. The foreign technique on the same node stays.
  EXPECT_THAT(SaveText(document), testing::AllOf(Not(HasSubstr("MORVIK")), HasSubstr("<kept")));
  // The switch belongs to one document, so `other` still writes its extras.
  EXPECT_THAT(SaveText(other), HasSubstr("custom_settings"));
  other->SetWriteExtras(false);
  EXPECT_THAT(SaveText(other), Not(HasSubstr("MORVIK")));
  document->SetWriteExtras(true);
  // The settings were only left out of the text, not dropped, so they come back with the switch.
  EXPECT_THAT(SaveText(document), HasSubstr("custom_settings"));
}

TEST(Document, ASkinThatNoInstanceShowsKeepsItsWelds) {
  const Document document = LoadFragment(Library("geometries", Triangle("g")) +
                                         Library("controllers", Skin("skin", "g", "a b")) +
                                         SceneOf("<node id='a'/><node id='b'/>"));
  document->GetSkin(0)->AddWeld(document->FindNode("a"), document->FindNode("b"));
  // Two rounds, because a reloaded skin must be able to write its welds again.
  EXPECT_EQ(SaveAndReload(SaveAndReload(document))->GetSkin(0)->GetWeldCount(), 1);
}

// The sanitizers are what judges these two.
TEST(Document, ItsObjectsMayBeReleasedAfterIt) {
  Document document =
      LoadFragment(Library("geometries", Triangle("g")) + Material("m", "<lambert/>") +
                   SceneOf("<node id='n'><translate>1 2 3</translate>" + Painted("g", "m") +
                           "<node id='child'/></node>"));
  ICioNode* node = document->FindNode("n");
  const std::vector<CioSmartPtr<ICioUnknown>> held = {
      document->GetAsset(),
      document->GetScene(0),
      node,
      node->GetChild(0),
      node->GetGeometryInstance(),
      node->GetCustomSettings(),
      node->GetTransform(0)->GetAnimatedParameter()->GetCurve(0),
      document->GetMaterial(0),
      document->GetGeometry(0)->GetPolygons(0),
      document->GetGeometry(0)->GetPositions()};
  // `held` is declared after `document` and would be destroyed before it. Dropping the document
  // here reverses that, so the objects are released last.
  document = nullptr;
  CioCreateDocument()->Release();
}

// A sanitizer is told of each object of a load that goes, and the system may give the next load
// the memory where they were, which it must then see as fresh.
TEST(Document, ALoadMayHaveTheMemoryOfOneReleased) {
  const Document made = NewDocument();
  CioSmartPtr<ICioScene> scene;
  ASSERT_EQ(made->CreateScene("scene", scene), CioOk);
  CioSmartPtr<ICioNode> node;
  // The scene keeps the nodes, as `node` is overwritten in each round.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(scene->AddNode("n", node), CioOk);
  const string saved = SaveText(made);
  for (int load = 0; load < 2; ++load) {
    // The loaded document is a temporary that goes at the end of this statement, so the second
    // load starts after the first has given back its memory.
    EXPECT_EQ(LoadText(saved)->GetScene(0)->GetNodeCount(), 5000);
  }
}

TEST(Document, OneThatAnotherPointsIntoOutlivesItsRelease) {
  Document first = LoadFragment(SceneOf("<node id='a'/>")),
           second = LoadFragment(SceneOf("<node id='b'/>"));
  CioSmartPtr<ICioProperty> from_first, from_second;
  first->FindNode("a")->AddProperty("p", from_first);
  second->FindNode("b")->AddProperty("p", from_second);
  // The two properties make each document point into the other, and then only one of the documents
  // is released.
  from_first->SetTargetNode(second->FindNode("b"));
  from_second->SetTargetNode(first->FindNode("a"));

  second = nullptr;
  EXPECT_STREQ(from_first->GetTargetNode()->GetId(), "b");
  // The target must still lead to a document that is whole, with its scene, and not just to a node
  // that is still readable.
  EXPECT_EQ(Document(from_first->GetTargetNode()->GetDocument())->GetSceneCount(), 1);
  EXPECT_TRUE(first->IsEqual(first));
  // The text isn't checked. Saving has to follow the pointer into the released document, as the
  // comparison above may, and must find it alive.
  SaveText(first);
}

}  // namespace
