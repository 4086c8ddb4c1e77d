// Files that can't be loaded or saved, and files made to do harm, each with the reason it is
// refused.
#include <functional>

#include "kit/document.h"
#include "tests/kit/fixtures.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#endif

namespace {

using namespace fixtures;
using namespace support;
using testing::ElementsAre;
using testing::StartsWith;

// The parser's own message follows this, so tests compare with StartsWith where that message may
// vary.
constexpr const char* kMalformed = "the file is not well-formed: ";
constexpr const char* kTooDeep = "the elements nest too deep";
constexpr const char* kTooMuch = "the file asks for too much";

/// Why the document's last Load or Save failed; empty when it didn't.
string FailureOf(ICioDocument* document) {
  // The cast is to a reference, so a native object of another class throws instead of giving a
  // null pointer.
  return dynamic_cast<FCDocument&>(*document->GetNativeObject()).GetFailure();
}

// A small file with a bit of everything: an animated node, a skin over a morph over a triangle, a
// painted instance and a joint. Tests replace pieces such as `id='knee'`, `4 -5 6` and `1.4.1` by
// their text, so these must stay in it.
string Figure() {
  return Collada(Library("animations", Animation("a", "hip/move.Y", "0 1", "0 1")) +
                     Library("controllers",
                             Skin("skin", "smile", "hip knee") + Morph("smile", "g", "g", "1")) +
                     Library("geometries", Triangle("g")) + Material("m", "<lambert/>") +
                     SceneOf("<node id='hip' sid='hip'><translate sid='move'>1 2 3</translate>" +
                             Painted("g", "m") +
                             "<node id='knee' sid='knee'><instance_controller "
                             "url='#skin'><skeleton>#hip</skeleton>"
                             "</instance_controller></node></node>"),
                 "Z_UP");
}

// Nested("a", 2, "x") gives `<a><a>x</a></a>`; a depth of 0 gives just what is inside.
string Nested(const string& name, int depth, const string& inside = "") {
  string text;
  for (int i = 0; i < depth; ++i) text += "<" + name + ">";
  text += inside;
  for (int i = 0; i < depth; ++i) text += "</" + name + ">";
  return text;
}

string Repeated(const string& text, int times) {
  string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The names come in whatever order the system lists them, so a test that expects several must not
// rely on the order.
std::vector<string> TempFiles() {
  std::vector<string> names;
  for (const auto& entry : std::filesystem::directory_iterator(NativePath(TempPath()))) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

/// Runs `work` on as much stack as a Windows host's thread has.
void OnSmallStack(std::function<void()> work) {
#if defined(_WIN32)
  work();
#else
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // One mebibyte. Without this, the thread would get the system's default, on which a deep
  // recursion might pass unnoticed.
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread;
  // The lambda captures nothing, so it can serve as the function that pthread_create takes. The
  // work reaches it by address, which holds because the join below waits until it is done.
  const auto run = [](void* function) -> void* {
    (*static_cast<std::function<void()>*>(function))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
#endif
}

/// A document with content, which failed loads must leave as it is.
class BadFile : public testing::Test {
 protected:
  // Runs after each test of the fixture, however many loads failed in it. The content must save as
  // before, and the asset must be the same object, so pointers that a host holds stay good.
  void TearDown() override {
    EXPECT_EQ(SaveText(document_), before_);
    EXPECT_EQ(document_->GetAsset(), asset_);
    EXPECT_EQ(document_->GetGeometryCount(), 1);
    // No id has been used up either.
    const Document untouched = LoadText(Figure());
    // A document that went through failures and a fresh one load the same file again. Had a failed
    // load used up an id, the second copy would be named differently in the two and their texts
    // would differ.
    for (const Document& each : {document_, untouched}) {
      EXPECT_EQ(TryLoadText(each, Figure()), CioOk);
      EXPECT_EQ(FailureOf(each), "");
    }
    EXPECT_EQ(SaveText(document_), SaveText(untouched));
  }

  // Members are initialized in this order, and the text and the asset are taken from the document,
  // so it must come first.
  Document document_ = LoadText(Figure());
  string before_ = SaveText(document_);
  ICioAsset* asset_ = document_->GetAsset();
};

TEST_F(BadFile, CutAtAnyLength) {
  const string whole = Figure();
  // The last length is the position of the final `>`, so even the longest piece lacks that one
  // character, and the shortest is an empty file.
  for (size_t length = 0; length <= whole.rfind('>'); ++length) {
    // A failed ASSERT ends the test, so the first bad length is reported and not thousands after
    // it.
    ASSERT_EQ(TryLoadText(document_, whole.substr(0, length)), CioErrFailed) << length;
    ASSERT_THAT(FailureOf(document_), StartsWith(kMalformed)) << length;
  }
}

TEST_F(BadFile, MissingMalformedOrOfAnotherKind) {
  // A folder with a proper ending passes the check of the name, so it is the opening that has to
  // refuse it.
  std::filesystem::create_directory(NativePath(TempPath("folder.dae")));
  for (const auto& [path, reason] : {std::pair{TempPath("missing.dae"), "the file can't be opened"},
                                     {TempPath("folder.dae"), "the file can't be opened"},
                                     {string(), "the name ends in neither .dae nor .xml"}}) {
    EXPECT_EQ(document_->Load(path.c_str()), CioErrFailed) << path;
    EXPECT_EQ(FailureOf(document_), reason) << path;
  }
  const string good = Figure();
  const string not_collada = "the file is not COLLADA 1.4";
  // The cases go from text that is no XML, through XML that isn't COLLADA 1.4, to COLLADA with bad
  // numbers or too much depth. The 1022 nested nodes are one more than the test of the small stack
  // loads.
  for (const auto& [text, reason] : {
           std::pair{string("solid cube\n"), kMalformed + string("syntax error")},
           {string(100, '\0'), kMalformed + string("not well-formed (invalid token)")},
           {good + "<more/>", kMalformed + string("junk after document element")},
           {Replaced(good, "</mesh>", "</mash>"), kMalformed + string("mismatched tag")},
           {Replaced(good, "id='knee'", "id='kn\xE9' "),
            kMalformed + string("not well-formed (invalid token)")},
           {Replaced(good, "id='knee'", "id='&knee;'"), kMalformed + string("undefined entity")},
           {Replaced(good, "utf-8", "ebcdic"), kMalformed + string("unknown encoding")},
           {Replaced(good, "COLLADA", "html"), not_collada},
           {Replaced(good, "1.4.1", "1.5.0"), not_collada},
           {Replaced(good, "1.4.1", "1.3.1"), not_collada},
           {Replaced(good, "4 -5 6", "4 five 6"), "a word is no number"},
           {Replaced(good, "4 -5 6", "4 <five/> 6"), "a list of numbers holds an element"},
           {Collada(SceneOf(Nested("node", 1022))), string(kTooDeep)},
           {Collada(Nested("extra", 200000)), string(kTooDeep)},
       }) {
    // A message shows the first 200 characters at most, as the deepest case is megabytes long.
    EXPECT_EQ(TryLoadText(document_, text), CioErrFailed) << text.substr(0, 200);
    EXPECT_EQ(FailureOf(document_), reason) << text.substr(0, 200);
  }
}

// The bytes of a long list pass the XML parser by, beyond the first piece that the reader takes:
// a byte that is no UTF-8, a control character, and the two characters that UTF-8 can hold and
// XML can't.
TEST_F(BadFile, HoldingBytesThatNoDocumentHoldsAmidALongList) {
  string numbers;
  // Makes 300,000 numbers of four characters each, 1,200,000 in all, to push a word at the end far
  // beyond the first piece.
  for (int i = 0; i < 300000; ++i) numbers += "1.5 ";
  for (const string word :
       {"1.#\xFF", "1.#\x01", "-1.#INF\x0C", "1.#\xEF\xBF\xBE", "-1.#IND\xEF\xBF\xBF"}) {
    const auto file = [](const string& list) {
      return Collada(Library("geometries", Triangle("g", list)));
    };
    // In front of the numbers, the word lies in the piece that the XML parser sees, so the parser
    // refuses it.
    EXPECT_EQ(TryLoadText(document_, file(word + " " + numbers)), CioErrFailed) << word;
    EXPECT_THAT(FailureOf(document_), StartsWith(kMalformed)) << word;
    // Behind them, the parser no longer sees the word. The reading of the numbers must refuse it,
    // and so the reason is another one.
    EXPECT_EQ(TryLoadText(document_, file(numbers + word + " 2")), CioErrFailed) << word;
    EXPECT_EQ(FailureOf(document_), "a word is no number") << word;
  }
}

TEST_F(BadFile, DeclaringEntities) {
  const string other = WriteTempFile("other.txt", "secret");
  // An entity with its text in place, one whose text is another file, and a parameter entity.
  // Nothing in the document refers to any of them, so the declaration alone must be enough for the
  // refusal.
  for (const string& declaration :
       {string("<!ENTITY a 'b'>"), "<!ENTITY a SYSTEM 'file://" + other + "'>",
        "<!ENTITY % a SYSTEM 'file://" + other + "'>"}) {
    const string text =
        Replaced(Figure(), "<COLLADA ", "<!DOCTYPE COLLADA [" + declaration + "]><COLLADA ");
    EXPECT_EQ(TryLoadText(document_, text), CioErrFailed) << declaration;
    EXPECT_EQ(FailureOf(document_), "the file declares entities") << declaration;
  }
}

// Each content is small for a file, but its parts multiply. The 10,000 accessors share an array of
// 30,000 numbers, which would come to 300 million if each read it all.
TEST_F(BadFile, AskingForFarMoreThanItsSize) {
  // Thousands of readers of one long list and of one large effect, and searches of one large tree.
  string numbers, sources, parameters, materials, channels;
  for (int i = 0; i < 10000; ++i) {
    numbers += "0 1 2 ";
    sources +=
        "<source><technique_common><accessor source='#g-p-array' "
        "offset='1'/></technique_common></source>";
    parameters += "<newparam/>";
    materials += "<material><instance_effect url='#m-fx'/></material>";
  }
  string nodes = parameters;
  for (int i = 0; i < 500; ++i) {
    channels += "<channel target='n" + std::to_string(i) + "/nothing'/>";
    // Each node wraps all the earlier ones, so n0, with the 10,000 parameters, is innermost. No
    // sid is named nothing, so each of the 500 searches would have to go through all of them: 5
    // million elements.
    nodes = Tag("node", nodes, "id='n" + std::to_string(i) + "'");
  }
  for (const string& content :
       {Library("animations", Tag("animation", channels)) + SceneOf(nodes),
        Library("geometries", Mesh("g", numbers, "", sources)),
        Material("m", "<lambert/>", parameters) + Library("materials", materials)}) {
    EXPECT_EQ(TryLoadText(document_, Collada(content)), CioErrFailed);
    EXPECT_EQ(FailureOf(document_), kTooMuch);
  }
}

// The subset would give each node the name secret by default. The file loads, as it declares no
// entities itself, and the empty name shows that the subset wasn't read.
TEST(HostileFile, AnExternalSubsetIsNotOpened) {
  const string subset = WriteTempFile("subset.dtd", "<!ATTLIST node name CDATA 'secret'>");
  const Document document =
      LoadText(Replaced(Collada(SceneOf("<node id='n'/>")), "<COLLADA ",
                        "<!DOCTYPE COLLADA SYSTEM '" + subset + "'><COLLADA "));
  EXPECT_STREQ(document->FindNode("n")->GetName(), "");
}

TEST(HostileFile, NestingUpToTheLimitFitsASmallStack) {
  // Each content nests another sort of element: plain nodes, nodes around a camera instance,
  // animations, and foreign elements in an extra.
  const string contents[] = {
      SceneOf(Nested("node", 1021)),
      kCameraAndLight + SceneOf(Nested("node", 500, "<instance_camera url='#eye'/>")),
      Library("animations", Nested("animation", 1000, Animation("a", "n/move.X", "0 1", "0 1"))) +
          SceneOf("<node id='n'><translate sid='move'>0 0 0</translate></node>"),
      SceneOf("<node><extra><technique profile='other'>" + Nested("a", 1000) +
              "</technique></extra></node>"),
  };
  for (const string& content : contents) {
    const string path = WriteTempFile("deep.dae", Collada(content, "Z_UP"));
    // Loading, saving, comparing, deleting and the document's destruction all happen in here,
    // since any of them might recurse once per level.
    OnSmallStack([&] {
      const Document document = LoadFile(path);
      EXPECT_EQ(document->Save(path.c_str()), CioOk);
      EXPECT_TRUE(document->IsEqual(LoadFile(path)));
      // Deletes the outermost node and with it everything beneath, at full depth.
      document->GetScene(0)->GetNode(0)->Delete();
    });
  }
}

// The main check is that the test ends. Samplers, a parameter, vertices, an accessor, skins, a
// morph and nodes each lead back to themselves, directly or by way of another.
TEST(HostileFile, CyclesOfReferencesEnd) {
  const string texture =
      "<lambert><ambient><param ref='c'/></ambient><diffuse><texture texture='a' "
      "texcoord='uv'/></diffuse></lambert>";
  const string samplers =
      "<newparam sid='a'><sampler2D><source>b</source></sampler2D></newparam>"
      "<newparam sid='b'><sampler2D><source>a</source></sampler2D></newparam>"
      "<newparam sid='c'><param ref='c'/></newparam>";
  // Another up axis than the file's common one is asked for, so whatever follows references to
  // convert the content meets the cycles too.
  const Document document = LoadFragment(
      Material("m", texture, samplers) + kCameraAndLight +
          Library("geometries",
                  Replaced(Triangle("g"), "source='#g-p'", "source='#g-v'") +
                      Replaced(Triangle("h"), "source='#h-p-array'", "source='#h-p'")) +
          Library("controllers", Skin("self", "self", "a b") + Skin("one", "two", "a b") +
                                     Morph("two", "one", "two", "1")) +
          Library("nodes",
                  "<node id='a'><instance_node url='#b'/></node>"
                  "<node id='b'><instance_camera url='#eye'/><instance_node url='#a'/></node>") +
          SceneOf("<node id='n'><instance_node url='#n'/><instance_node url='#scene'/></node>"
                  "<node id='s'><instance_controller "
                  "url='#one'><skeleton>#a</skeleton></instance_controller></node>"
                  "<node id='t'><instance_controller url='#self'/></node>"),
      "X_UP");
  for (const char* id : {"s", "t"}) {
    ICioSkinInstance* instance = document->FindNode(id)->GetSkinInstance();
    // Neither skin leads to a geometry in the end, yet the joints are still known and a material
    // can still be bound.
    EXPECT_EQ(instance->GetJointCount(), 2);
    EXPECT_EQ(instance->BindMaterial(document->GetMaterial(0), "paint"), CioOk);
  }
  EXPECT_TRUE(document->IsEqual(document));
  // A skin without a geometry at its end must be written and read again rather than lost.
  EXPECT_EQ(SaveAndReload(document, Check::kWellFormed)->GetSkinCount(), 2);
}

// Such files once took a time or memory out of all proportion.
TEST(HostileFile, AskingForTheSquareOfItsSize) {
  // Each case sets about this many readers against about this many things to read: 20,000 * 20,000
  // is 400 million steps for a file of modest size.
  constexpr int kMany = 20'000;
  const string junk = Repeated("<a/>", kMany);
  const string node = SceneOf("<node id='n'><translate sid='t'>0 0 0</translate></node>");
  string attributes, scopes, searches;
  // The names all differ, since an element with the same attribute twice would be refused as
  // malformed before its attributes were counted.
  for (int i = 0; i < kMany; ++i) attributes += " a" + std::to_string(i) + "=''";
  for (int i = 0; i < 1000; ++i) {
    // Opens a thousand elements, one within the other; the case below closes them behind the junk.
    // So a search in any of them passes all 20,000 elements of junk, 20 million in all.
    scopes += "<a id='a" + std::to_string(i) + "'>";
    searches += "<channel target='a" + std::to_string(i) + "/missing'/>";
  }
  const auto mesh = [](const string& content) {
    return Library("geometries", Tag("geometry", Tag("mesh", content)));
  };
  // What is asked for, the content that asks for it, and the reason expected.
  const std::tuple<const char*, string, const char*> cases[] = {
      {"channels of one long sampler",
       Library("animations",
               Tag("animation", Tag("sampler", junk, "id='s'") +
                                    Repeated("<channel source='#s' target='n/t'/>", kMany))) +
           node,
       kTooMuch},
      {"skins of one long source",
       Library(
           "controllers",
           Tag("source", junk, "id='s'") +
               Repeated(Tag("controller", Tag("skin", Tag("joints", Input("JOINT", "s")))), kMany)),
       kTooMuch},
      {"searches for a sid in scopes within scopes",
       Library("animations", Tag("animation", searches)) + scopes + junk + Repeated("</a>", 1000),
       kTooMuch},
      {"materials of one long colour",
       Material("m", "<lambert><diffuse><color>" + Repeated("0 ", kMany) +
                         "</color></diffuse></lambert>") +
           Library("materials",
                   Repeated("<material><instance_effect url='#m-fx'/></material>", kMany)),
       kTooMuch},
      {"inputs that share the indices of many corners",
       mesh(Tag("triangles", Repeated("<input/>", kMany) + Tag("p", Repeated("0 ", kMany)))),
       kTooMuch},
      {"inputs of the vertices of many sets",
       mesh(Tag("vertices", Repeated("<input/>", kMany)) + Repeated("<lines/>", kMany)), kTooMuch},
      {"textures that name an id which is there twice",
       Library("images", Image("i", "") + Image("i", "")) +
           Material("m", Repeated("<texture texture='i'/>", kMany)),
       kTooMuch},
      {"attributes", "<extra" + attributes + "/>", "an element has too many attributes"},
  };
  for (const auto& [what, content, reason] : cases) {
    // A new document for each case, so none depends on what an earlier one left.
    const Document document = NewDocument();
    EXPECT_EQ(TryLoadText(document, Collada(content)), CioErrFailed) << what;
    EXPECT_EQ(FailureOf(document), reason) << what;
  }
}

TEST(HostileFile, NoNumberIsTrusted) {
  // Each number of the file in turn, counts, offsets, strides and indices among them.
  const string whole = Figure();
  const string saved = TempPath("saved.dae");
  // Starts at the first library, which leaves the version and the rest of the header alone. Each
  // round takes one run of digits, so 1.5 would be two numbers here.
  for (size_t at = whole.find("<library");
       (at = whole.find_first_of("0123456789", at)) != whole.npos;) {
    const size_t end = whole.find_first_not_of("0123456789", at);
    for (const char* number : {"-1", "0", "2147483647", "18446744073709551615"}) {
      const Document document = NewDocument();
      // Each change is made to a copy, so one number at a time is wrong. A refusal is a fine
      // answer; the checks below are for files that were accepted, such as one where the number
      // was only a position.
      if (TryLoadText(document, string(whole).replace(at, end - at, number)) != CioOk) continue;
      // The splitter is a temporary, built from the changed geometry and released at the end of
      // this statement.
      CioSmartPtr<ICioGeometrySplitter>(CioCreateGeometrySplitter(document->GetGeometry(0)));
      ICioSkin* skin = document->GetSkin(0);
      // The counts must stay small whatever number the file gives, or a host that loops up to them
      // would run far past the content.
      ASSERT_LE(skin->GetVertexCount(), 3) << at;
      for (int vertex = 0; vertex < 3; ++vertex) {
        ASSERT_LE(skin->GetInfluenceCount(vertex), 10) << at;
        int joint;
        float weight;
        // Asks for ten influences whatever the count was, so places beyond the last one are tried
        // as well.
        for (int i = 0; i < 10; ++i) skin->GetInfluence(vertex, i, &joint, &weight);
      }
      // What a load has accepted must also be saved, and into a file that loads again.
      ASSERT_EQ(document->Save(saved.c_str()), CioOk) << at;
      ASSERT_EQ(NewDocument()->Load(saved.c_str()), CioOk) << at;
    }
    // Goes on behind the number just tried. The position is one in the unchanged text, which the
    // copies never touched.
    at = end;
  }
}

TEST(FailedSave, LeavesNothingBehind) {
  const Document document = LoadText(Figure());
  // Loading the text has left this file in the folder, and the listing at the end must show just
  // what the saves leave.
  std::filesystem::remove(NativePath(TempPath("loaded.dae")));
  std::filesystem::create_directory(NativePath(TempPath("folder.dae")));
  // The first path fails when the file is created, the second when the finished file should take
  // its place, and the empty one at the check of its name.
  for (const auto& [path, reason] :
       {std::pair{TempPath("missing/a.dae"), "the file can't be created"},
        {TempPath("folder.dae"), "the file can't be replaced"},
        {string(), "the name ends in neither .dae nor .xml"}}) {
    EXPECT_EQ(document->Save(path.c_str()), CioErrFailed) << path;
    EXPECT_EQ(FailureOf(document), reason) << path;
  }
  // Only the folder made above remains, so a save that got as far as writing has removed its file.
  EXPECT_THAT(TempFiles(), ElementsAre("folder.dae"));
}

TEST(FailedSave, NestingDeeperThanALoadTakesIsNotWritten) {
  const Document document = LoadFragment(SceneOf("<node id='n'/>"));
  ICioCustomSettings* deepest = document->FindNode("n")->GetCustomSettings();
  // Each call goes one level further down from the last, so the settings end up 2000 deep, which
  // no load would take back.
  for (int i = 0; i < 2000; ++i) deepest = deepest->AddSettings("down");
  const string path = TempPath("deep.dae");
  EXPECT_EQ(document->Save(path.c_str()), CioErrFailed);
  EXPECT_EQ(FailureOf(document), kTooDeep);
  // The refusal must come without a file at the path, not even an unfinished one.
  EXPECT_FALSE(std::filesystem::exists(NativePath(path)));
}

#if !defined(_WIN32)
TEST(FailedSave, AFullDiskLeavesTheEarlierFileAndTheDocumentIntact) {
  // Makes 1.5 million characters, so the text is written in more than one go and a limit can
  // strike in the middle.
  string positions;
  for (int i = 0; i < 300000; ++i) positions += "1.25 ";
  const Document document =
      LoadFragment(Library("geometries", Triangle("g", positions)) + SceneOf("<node id='n'/>"));
  document->FindNode("n")->GetCustomSettings()->SetInteger("kept", 1);
  const string whole = SaveText(document, Check::kWellFormed);
  const string path = WriteTempFile("saved.dae", "earlier");

  rlimit unlimited;
  getrlimit(RLIMIT_FSIZE, &unlimited);
  // Going over the limit sends this signal, which would end the process by default. Ignored, it
  // lets the write fail with an error that the save can report.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  // Room for nothing, for half and for all but the last byte. The last one fails only at the very
  // end, where an unchecked flush or close would hide the error.
  for (const size_t room : {size_t{0}, whole.size() / 2, whole.size() - 1}) {
    // Only the soft limit goes down. The hard one stays, as a process without privileges couldn't
    // raise it again.
    const rlimit limit = {room, unlimited.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    const CioResult result = document->Save(path.c_str());
    // Lifted before any check runs, since the limit holds for every file that the process writes.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(result, CioErrFailed) << room;
    EXPECT_EQ(FailureOf(document), "the file can't be written") << room;
    EXPECT_EQ(ReadFile(path), "earlier");
    // The first name comes from loading the document and the second is the earlier file, so
    // nothing else is left of the failed save.
    EXPECT_THAT(TempFiles(), testing::UnorderedElementsAre("loaded.dae", "saved.dae"));
  }
  std::signal(SIGXFSZ, handler);
  // Compares with == inside EXPECT_TRUE, so that a mismatch doesn't print two texts of over a
  // million characters.
  EXPECT_TRUE(SaveText(document, Check::kWellFormed) == whole);
}
#endif

}  // namespace
