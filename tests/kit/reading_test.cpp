// What a host sees of the many ways in which a file can say things.
#include <cmath>
#include <cstdio>

#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using Corners = std::vector<int>;

/// The (position, normal, uv) triples of each polygon of a set.
std::vector<Corners> FacesOf(ICioPolygons* set) {
  // A set that is null gives no faces, like an empty one. The loop ends at the first index that
  // GetPolygon refuses, and the corners are copied, since the same pointer is used for the next
  // polygon.
  std::vector<Corners> faces;
  CioSmartPtr<ICioPolygon> polygon;
  for (int i = 0; set && set->GetPolygon(i, polygon) == CioOk; ++i) {
    const int* corners = polygon->GetCornerIndices();
    faces.emplace_back(corners, corners + 3 * polygon->GetCornerCount());
  }
  return faces;
}

Floats DiffuseOf(ICioMaterial* material) {
  // The three components are written straight into the vector, so it needs its size beforehand.
  Floats color(3);
  material->GetDiffuseColor(&color[0], &color[1], &color[2]);
  return color;
}

string Utf16(const std::u16string& text, bool big_endian) {
  string bytes;
  for (const char16_t unit : u"\uFEFF" + text) {
    bytes += static_cast<char>(big_endian ? unit >> 8 : unit & 0xFF);
    bytes += static_cast<char>(big_endian ? unit & 0xFF : unit >> 8);
  }
  return bytes;
}

TEST(Reading, TheExtensionDecidesInAnyCase) {
  const string text = Collada(Library("geometries", Triangle("g")));
  // What follows the last dot counts, so "c.tar.XML" is accepted, while "dae" has no dot and thus
  // no extension. The name with characters beyond ASCII shows that the path is taken as UTF-8.
  for (const auto& [name, result] : {std::pair{"a.dae", CioOk},
                                     {"b.DaE", CioOk},
                                     {"c.tar.XML", CioOk},
                                     {"caf\u00e9 \u65e5\u672c.dae", CioOk},
                                     {"d.obj", CioErrFailed},
                                     {"dae", CioErrFailed}}) {
    // Loading and saving have to agree on each name, and a save that is refused must not leave a
    // file behind.
    const Document document = NewDocument();
    EXPECT_EQ(document->Load(WriteTempFile(name, text).c_str()), result) << name;
    const string copy = TempPath(string("copy-") + name);
    EXPECT_EQ(document->Save(copy.c_str()), result) << name;
    EXPECT_EQ(std::filesystem::exists(NativePath(copy)), result == CioOk) << name;
  }
}

#if defined(_WIN32)
TEST(Reading, APathThatIsNotUtf8IsInTheAnsiCodePage) {
  // The byte E9 followed by a dot isn't valid UTF-8, which is what sends the path to the code
  // page.
  const string path = TempPath() + "/caf\xE9.dae";
  ASSERT_EQ(NewDocument()->Save(path.c_str()), CioOk);
  EXPECT_EQ(NewDocument()->Load(path.c_str()), CioOk);
  // The C library takes narrow names in the code page as well, so it finds the file only if the
  // document was saved under exactly that name.
  EXPECT_EQ(std::remove(path.c_str()), 0);
}
#endif

TEST(Reading, EveryEncodingAndVersionGivesTheSameDocument) {
  const string utf8 =
      Collada(Library("geometries", Triangle("g")) + SceneOf("<node id='n' name='caf\u00e9'/>"));
  // The two bytes of the letter in UTF-8 become the single byte that Latin-1 has for it.
  const string latin1 = Replaced(utf8, "\u00e9", "\xE9");
  std::u16string wide;
  // Latin-1 bytes equal their code points, so widening them one by one gives UTF-16. The loop
  // variable has to be unsigned: as a negative char, E9 would widen to FFE9.
  for (const unsigned char c : Replaced(latin1, "utf-8", "utf-16")) wide += c;

  const string expected = SaveText(LoadText(utf8));
  // Without this, a reader that lost the letter in all encodings alike would pass the comparisons
  // below.
  EXPECT_THAT(expected, HasSubstr("caf\u00e9"));
  // The variants are a byte order mark, two names for Latin-1, both orders of UTF-16, the older
  // schema version and Windows line ends. Each has to save as the very same bytes.
  for (const string& text :
       {"\xEF\xBB\xBF" + utf8, Replaced(latin1, "utf-8", "ISO-8859-1"),
        Replaced(latin1, "utf-8", "Latin1"), Utf16(wide, false), Utf16(wide, true),
        Replaced(utf8, "1.4.1", "1.4.0"), Replaced(utf8, "\n", "\r\n")}) {
    EXPECT_EQ(SaveText(LoadText(text), Check::kWellFormed), expected);
  }
}

TEST(Reading, TheNamespaceMayHaveAPrefix) {
  const string plain = Collada(Library("geometries", Triangle("g")));
  // The first step also hits closing tags and the XML declaration, and the next line repairs
  // those: "</mesh>" becomes "<c:/mesh>" and then "</c:mesh>", and "<c:?xml" turns back into
  // "<?xml". Attributes need no prefix.
  string text = Replaced(Replaced(plain, "<", "<c:"), "xmlns=", "xmlns:c=");
  text = Replaced(Replaced(text, "<c:/", "</c:"), "<c:?", "<?");
  EXPECT_TRUE(SaveAndReload(LoadText(text))->IsEqual(LoadText(plain)));
}

TEST(Reading, LibrariesComeInAnyOrderAndMoreThanOnce) {
  // The scene uses a geometry and a material that the file only defines further down, so
  // references can't be resolved while the file is being read from top to bottom.
  const string text =
      Collada(Library("visual_scenes", "<visual_scene id='s'><node id='n'>" +
                                           Painted("second", "red") + "</node></visual_scene>") +
              Library("geometries", Triangle("first")) + Material("red", "<lambert/>") +
              Library("geometries", Triangle("second")) +
              "<scene><instance_visual_scene url='#s'/></scene>");
  const Document document = LoadText(text);
  ASSERT_EQ(document->GetGeometryCount(), 2);
  ICioGeometryInstance* instance = document->FindNode("n")->GetGeometryInstance();
  // Indices run on across the two libraries: "first" has index 0 and "second" index 1.
  EXPECT_EQ(instance->GetGeometry(), document->GetGeometry(1));
  EXPECT_EQ(instance->FindMaterial("paint"), document->GetMaterial(0));
  RoundTrip(text);
}

TEST(Reading, AnInstanceKeepsTheBindingsWhoseMaterialItFindsAndTheFirstOfEachSymbol) {
  // Few bindings are searched one by one, and many through an index; both find the first.
  for (const int count : {1, 2, 12}) {
    string materials;
    // This binding stands first so that, if it were kept, the indices of all the others would be
    // off by one.
    string bindings = "<instance_material symbol='lost' target='#nowhere'/>";
    for (int i = 0; i < count; ++i) {
      const string id = "m" + std::to_string(i);
      materials += Material(id, "<lambert/>");
      // Symbols repeat after seven, so of 12 bindings the last five, from index 7 on, use "s0" to
      // "s4" again.
      bindings +=
          "<instance_material symbol='s" + std::to_string(i % 7) + "' target='#" + id + "'/>";
    }
    const string instance = Tag(
        "instance_geometry", Tag("bind_material", Tag("technique_common", bindings)), "url='#g'");
    const Document document = LoadFragment(Library("geometries", Triangle("g")) + materials +
                                           SceneOf("<node id='n'>" + instance + "</node>"));
    ICioGeometryInstance* loaded = document->FindNode("n")->GetGeometryInstance();
    // Repeated symbols still count and keep their places. What differs is the search by symbol,
    // which gives the earlier binding: index 7 has the symbol "s0", and looking that up leads to
    // material 0.
    ASSERT_EQ(loaded->GetMaterialCount(), count) << count;
    for (int i = 0; i < count; ++i) {
      const string symbol = "s" + std::to_string(i % 7);
      EXPECT_STREQ(loaded->GetMaterialSymbol(i), symbol.c_str());
      EXPECT_EQ(loaded->GetMaterial(i), document->GetMaterial(i));
      EXPECT_EQ(loaded->FindMaterial(symbol.c_str()), document->GetMaterial(i % 7)) << count;
    }
    // An index one past the end and a negative one both give null.
    EXPECT_EQ(loaded->GetMaterial(count), nullptr);
    EXPECT_EQ(loaded->GetMaterialSymbol(-1), nullptr);
    EXPECT_EQ(loaded->FindMaterial("lost"), nullptr);
    // With one binding, the last material is the one that "s0" already has, and binding it again
    // succeeds. With 2 or 12, "s0" belongs to material 0 and the last material is another, so the
    // call is refused.
    EXPECT_EQ(loaded->BindMaterial(document->GetMaterial(count - 1), "s0"),
              count == 1 ? CioOk : CioErrInvalidArg);
  }
}

TEST(Reading, MissingAndRepeatedIdsBecomeUnique) {
  // Three kinds of trouble in one file: two nodes without an id, two nodes that share one, and a
  // node that has the same id as two geometries.
  const Document document =
      LoadFragment(Library("geometries", Triangle("twin", "1 0 0 0 1 0 0 0 1") +
                                             Triangle("twin", "2 0 0 0 2 0 0 0 2")) +
                   SceneOf("<node/><node/><node id='n' name='first'/><node id='n' name='second'/>"
                           "<node id='twin'><instance_geometry url='#twin'/></node>"));
  for (const Document& each : {document, SaveAndReload(document)}) {
    ICioScene* scene = each->GetScene(0);
    ASSERT_EQ(scene->GetNodeCount(), 5);
    // Each node is found by its own id, which can hold for all five only if every one has an id
    // and no two are the same.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(each->FindNode(scene->GetNode(i)->GetId()), scene->GetNode(i));
    EXPECT_STREQ(each->FindNode("n")->GetName(), "first");
    // The address "#twin" fits two geometries and the very node that holds the instance. It has to
    // lead to the first geometry.
    EXPECT_EQ(scene->GetNode(4)->GetGeometryInstance()->GetGeometry(), each->GetGeometry(0));
    // Each mesh keeps its own sources, although they had the same ids too.
    EXPECT_EQ(ValuesOf(each->GetGeometry(0)->GetPositions()).at(0), 1);
    EXPECT_EQ(ValuesOf(each->GetGeometry(1)->GetPositions()).at(0), 2);
  }
}

TEST(Reading, ARepeatedIdGoesToTheFirstClaimWhereverTheFileHasIt) {
  // Nodes that no scene shows claim their ids after the other libraries. The repeat is the last id.
  const string text =
      Collada(Library("nodes", "<node id='lamp'><instance_light url='#lamp'/></node>") +
              SceneOf("<node id='user'><instance_node url='#lamp'/></node>") +
              Library("lights",
                      "<light id='lamp'><technique_common><point><color>1 1 1</color></point>"
                      "</technique_common></light>"));
  const Document document = LoadText(text);
  // The light keeps the id although its library is the last in the file and the node with the same
  // id is in the first.
  ICioLight* lamp = document->FindLight("lamp");
  ASSERT_NE(lamp, nullptr);
  ICioNode* held = document->FindNode("user")->GetNodeInstance()->GetNode();
  ASSERT_NE(held, nullptr);
  // The node has to give way and gets another id, by which it can then be found.
  EXPECT_STRNE(held->GetId(), "lamp");
  EXPECT_EQ(document->FindNode(held->GetId()), held);
  // Both instances in the file say "#lamp", yet one leads to the node and the other to the light.
  // The kind of the instance decides, and the node's new id doesn't break the link.
  EXPECT_EQ(held->GetLightInstance()->GetLight(), lamp);
}

TEST(Reading, ReferencesThatLeadNowhereOrElsewhereAreKeptAndNotFollowed) {
  // The other file really exists and has a geometry "g", as does the document itself. A reader
  // that opened the file, or that looked only at what follows the "#", would therefore find
  // something and fail the checks below.
  WriteTempFile("other.dae", Collada(Library("geometries", Triangle("g"))));
  const string text =
      Collada(Library("geometries", Triangle("g")) +
              Library("animations", Animation("a", "nobody/move.X", "0 1", "0 1")) +
              SceneOf("<node id='a1'><instance_geometry url='other.dae#g'/></node>"
                      "<node id='a2'><instance_geometry url='#nothing'/></node>"
                      "<node id='a3'><instance_node url='file:///c:/far%20away.dae#n'/></node>"
                      "<node id='a4'>" +
                      Painted("g", "no-material") + "</node>"));
  const Document document = LoadText(text);
  EXPECT_EQ(document->GetGeometryCount(), 1);
  for (const char* id : {"a1", "a2"}) {
    // Either no instance or an instance without a geometry will do, as long as the host isn't
    // handed a wrong one.
    ICioGeometryInstance* instance = document->FindNode(id)->GetGeometryInstance();
    EXPECT_TRUE(!instance || !instance->GetGeometry()) << id;
  }
  // The geometry is found here, but the binding names a material that doesn't exist, so the host
  // sees none.
  EXPECT_EQ(document->FindNode("a4")->GetGeometryInstance()->GetMaterialCount(), 0);
  RoundTrip(text);
}

TEST(Reading, CountsAreBelievedOnlyAsFarAsTheDataGoes) {
  const string good = Library("geometries", Triangle("g"));
  // The three counts belong to the array (9 numbers), the accessor (3 points) and the triangles (1
  // face).
  for (const char* from : {"count='9'", "count='3'", "count='1'"}) {
    // The first is too large for a signed number of 32 bits, the second even for 64 bits, and the
    // third is harmless in size but still more than the data has.
    for (const char* count : {"4000000000", "99999999999999999999", "12"}) {
      SCOPED_TRACE(string(from) + " to " + count);
      const Document document = LoadFragment(Replaced(good, from, "count='" + string(count) + "'"));
      for (const Document& each : {document, SaveAndReload(document, Check::kWellFormed)}) {
        // The data decides, so the mesh is the same whichever count was wrong, also after a save.
        EXPECT_THAT(ValuesOf(each->GetGeometry(0)->GetPositions()),
                    ElementsAre(1, 2, 3, 4, -5, 6, -7, 8, 10));
        EXPECT_EQ(FacesOf(each->GetGeometry(0)->GetPolygons(0)).size(), 1u);
      }
    }
  }
  // More data than announced, and a face that the indices run out in.
  const Document document = LoadFragment(
      Library("geometries",
              Replaced(Mesh("g", "1 2 3 4 5 6 7 8 9",
                            "<polylist count='1'>" + Input("VERTEX", "g-v", 0) +
                                "<vcount>3 3 2000000000</vcount><p>0 1 2 2 1 0 1</p></polylist>"),
                       "count='9'", "count='2'")));
  EXPECT_EQ(document->GetGeometry(0)->GetPositions()->GetValueCount(), 3);
  EXPECT_EQ(document->GetGeometry(0)->GetPolygons(0)->GetPolygonCount(), 2);
}

TEST(Reading, NumbersOfEverySpellingSurvive) {
  // Signs, missing digits on either side of the point, and tabs or line ends between the numbers
  // are all allowed. The last two numbers before the -0 are at the edges of what a float can hold.
  const Document document = LoadFragment(
      Library("geometries", Triangle("g", "NaN INF -INF\n+1.5\t.5 5.\r\n1e-45 3.4028235E38 -0")));
  for (const Document& each : {document, SaveAndReload(document)}) {
    // The 0 at the end also matches -0, because the two compare equal.
    EXPECT_THAT(ValuesOf(each->GetGeometry(0)->GetPositions()),
                ElementsAre(testing::IsNan(), INFINITY, -INFINITY, 1.5f, 0.5f, 5.0f, 1e-45f,
                            3.4028235e38f, 0));
  }
}

// An old runtime's words for infinities and NaNs may hold any character that a document may, in
// the piece of a long list that Expat reads and in those that pass it by.
TEST(Reading, OldRuntimeWordsSurviveAnywhereInALongList) {
  // The third word goes on with characters of three, four and two bytes, so a reader that steps
  // through the list byte by byte must not split or refuse it.
  const string words = "-1.#INF 1.#QNAN 1.#\xEF\xBF\xBD\xF0\x90\x80\x80\xC2\x85 ";
  string list = words;
  for (int i = 0; i < 300000; ++i) list += "1.5 ";
  const Document document = LoadFragment(Library("geometries", Triangle("g", list + words)));
  const Floats values = ValuesOf(document->GetGeometry(0)->GetPositions());
  // Three words at the front, 300000 numbers and three words at the end. A word that was split or
  // skipped would change the sum.
  ASSERT_EQ(values.size(), 300006u);
  for (const auto& three : {std::span(values).first(3), std::span(values).last(3)}) {
    EXPECT_THAT(three, ElementsAre(-INFINITY, testing::IsNan(), testing::IsNan()));
  }
}

TEST(Reading, NumbersAreWholeAcrossTheReadersBuffers) {
  Floats expected;
  string text;
  // Over a megabyte of numbers: the reader takes such a file in chunks, and the list passes them.
  for (int i = 0; i < 150000; ++i) {
    // A quarter can be represented exactly in a float at this size, so the values can be compared
    // with == further down.
    expected.push_back(static_cast<float>(i) + 0.25f);
    // Three spellings of the same ".25". The first hides the point in a character reference and
    // cuts the digits apart with a comment, and the second has a digit in a CDATA section, so one
    // number reaches the reader in several pieces.
    const char* const fractions[] = {"&#46;2<!-- -->5\r\n", ".<![CDATA[2]]>5 ", ".25 "};
    // The odd spellings come at 0 and 1 and then again after every 20000 numbers, which spreads
    // them over the length of the list. All other numbers use the plain one.
    text += std::to_string(i) + fractions[std::min(i % 20000, 2)];
  }
  const auto file = [](const string& list) {
    return Collada(Library("geometries", Triangle("g", list)));
  };
  // The text is pure ASCII, so copying its bytes into 16-bit units below is a correct conversion.
  // The declaration has to change along with it.
  const string declared_wide = Replaced(file(text), "utf-8", "utf-16");
  // For the version that is a single CDATA section, the odd spellings have to go: inside one, a
  // reference or a comment would be plain text, and the first inner "]]>" would end it.
  const string plain = Replaced(text, "&#46;2<!-- -->5", ".25");
  for (const string& bytes :
       {file(text), Utf16({declared_wide.begin(), declared_wide.end()}, false),
        file("<![CDATA[" + Replaced(plain, "<![CDATA[2]]>", "2") + "]]>")}) {
    const Document document = LoadText(bytes);
    EXPECT_TRUE(ValuesOf(document->GetGeometry(0)->GetPositions()) == expected);
  }
}

TEST(Reading, AccessorsPickTheirValuesOutOfAnArray) {
  // Both sources read one array of 20 numbers. The positions start at index 2 and step by 6, and
  // the parameter without a name skips the second number of each group: 1 9 2 3 gives the point 1
  // 2 3. The uvs start at index 6, inside the same groups, and skip their third number: 0 1 4
  // gives 0 1.
  const string text = Collada(Library("geometries", R"(<geometry id="g"><mesh>
    <source id="p">
      <float_array id="all" count="20">9 9  1 9 2 3 0 1  4 9 5 6 1 0  7 9 8 9 1 1</float_array>
      <technique_common><accessor source="#all" count="3" offset="2" stride="6">
        <param name="X" type="float"/><param type="float"/>
        <param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common>
    </source>
    <source id="uv"><technique_common><accessor source="#all" count="2" offset="6" stride="6">
      <param name="S" type="float"/><param name="T" type="float"/><param type="float"/>
    </accessor></technique_common></source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <triangles count="1">
      <input semantic="VERTEX" source="#v" offset="0"/><input semantic="TEXCOORD" source="#uv" offset="1"/>
      <p>0 0 1 1 2 1</p>
    </triangles></mesh></geometry>)") +
                              SceneOf("<node><instance_geometry url='#g'/></node>"));
  const Document document = LoadText(text);
  ICioGeometry* geometry = document->GetGeometry(0);
  EXPECT_THAT(ValuesOf(geometry->GetPositions()), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
  ASSERT_EQ(geometry->GetUVs()->GetValueCount(), 2);
  EXPECT_THAT(std::span(geometry->GetUVs()->GetValues(), 4), ElementsAre(0, 1, 1, 0));
  RoundTrip(text);
  // Repeated with the other axis up, where points may have to be turned but the uvs beside them in
  // the array must not be.
  RoundTrip(Replaced(text, "Y_UP", "Z_UP"));

  // Changing one source leaves the other that shared its array.
  const float positions[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  // The first argument counts points and not floats, so the array needs nine numbers.
  geometry->GetPositions()->SetValues(3, positions);
  const Document reloaded = SaveAndReload(document);
  EXPECT_THAT(ValuesOf(reloaded->GetGeometry(0)->GetPositions()),
              testing::ElementsAreArray(positions));
  // The uvs have no array of their own in the file. They would be lost or changed if the new
  // positions simply took the place of the array that both read.
  EXPECT_THAT(std::span(reloaded->GetGeometry(0)->GetUVs()->GetValues(), 4),
              ElementsAre(0, 1, 1, 0));
}

TEST(Reading, EveryPrimitiveKeepsItsFacesInOrder) {
  const string vertex = Input("VERTEX", "g-v", 0);
  const string sources = Source("n", "X Y Z", "0 0 1 0 1 0") + Source("uv0", "S T", "0 0 1 0 1 1") +
                         Source("uv1", "S T P", "5 5 5 6 6 6") +
                         Source("c0", "R G B", "1 0 0 0 1 0") +
                         Source("c1", "R G B A", "1 1 1 0.5");
  const string primitives =
      Tag("triangles",
          Input("TEXCOORD", "uv0", 0, 0) + Input("VERTEX", "g-v", 2) + Input("NORMAL", "n", 1) +
              Input("TEXCOORD", "uv1", 1, 1) + Input("COLOR", "c0", 1, 0) +
              Input("COLOR", "c1", 4, 1) + "<p>2 1 4 7 0  1 0 5 7 0  0 1 6 7 0</p>",
          "count='1'") +
      Tag("polylist", vertex + "<vcount>5 3 4</vcount><p>0 1 2 3 4  6 5 4  3 2 1 0</p>",
          "count='3'") +
      Tag("polygons", vertex + "<p>2 1 0</p><ph><p>0 1 2 3</p><h>4 5 6</h></ph><p>3 4 5</p>",
          "count='3'") +
      Tag("triangles", vertex, "count='0'") +
      Tag("polylist", vertex + "<vcount/><p/>", "count='0'") +
      Tag("lines", vertex + "<p>0 1 2 3</p>", "count='2' material='wire'") +
      Tag("linestrips", vertex + "<p>0 1 2</p><p>3 4</p>", "count='2'") +
      Tag("trifans", vertex + "<p>0 1 2 3</p>", "count='1'") +
      Tag("tristrips", vertex + "<p>0 1 2 3</p><p>4 5 6</p>", "count='2'");
  const string text =
      Collada(Library("geometries",
                      Mesh("g", "0 0 0 9 0 0 9 9 0 0 9 0 1 1 0 2 1 0 1 2 0", primitives, sources)) +
              SceneOf("<node><instance_geometry url='#g'/></node>"));

  const Document document = LoadText(text);
  ICioGeometry* geometry = document->GetGeometry(0);
  // Reduces the corners to their position indices, as the sets after the first have no normals or
  // uvs.
  const auto positions = [&](int set) {
    std::vector<Corners> faces;
    for (const Corners& corners : FacesOf(geometry->GetPolygons(set))) {
      faces.emplace_back();
      for (size_t i = 0; i < corners.size(); i += 3) faces.back().push_back(corners[i]);
    }
    return faces;
  };
  // Triangles, polylist and polygons count as polygon sets, also the two empty ones. Lines, strips
  // and fans are counted separately.
  ASSERT_EQ(geometry->GetPolygonsCount(), 5);
  // Corner "2 1 4 7 0" has its uv at offset 0, its normal at 1 and its position at 2, which gives
  // the triple 4, 1, 2. The second uv set and the colors aren't part of the triple.
  EXPECT_THAT(FacesOf(geometry->GetPolygons(0)), ElementsAre(Corners{4, 1, 2, 5, 0, 1, 6, 1, 0}));
  EXPECT_THAT(positions(1),
              ElementsAre(Corners{0, 1, 2, 3, 4}, Corners{6, 5, 4}, Corners{3, 2, 1, 0}));
  // A face with a hole comes as one polygon, with the corners of the outline followed by those of
  // the hole: 0 1 2 3 and 4 5 6 make seven.
  EXPECT_THAT(positions(2),
              ElementsAre(Corners{2, 1, 0}, Corners{0, 1, 2, 3, 4, 5, 6}, Corners{3, 4, 5}));
  EXPECT_THAT(positions(3), ElementsAre());
  EXPECT_THAT(positions(4), ElementsAre());
  EXPECT_STREQ(geometry->GetLines(0)->GetMaterialSymbol(), "wire");
  EXPECT_EQ(geometry->GetLineStripsCount(), 1);
  EXPECT_EQ(geometry->GetTriFansCount(), 1);
  EXPECT_EQ(geometry->GetTriStripsCount(), 1);
  // The second uv set, the colors and the hole are invisible through the interface, so it takes
  // the round trip to show that they are still there.
  RoundTrip(text);

  // A set that gains a face is written anew, and keeps its holes and its other inputs.
  const int corners[] = {1, 0, 0, 2, 0, 0, 3, 0, 0};
  for (const int set : {0, 2}) geometry->GetPolygons(set)->AddPolygon(3, corners);
  // The new corner (1, 0, 0) becomes "0 0 1 0 0": uv 0, normal 0, position 1, and 0 for the two
  // offsets that the host can't give. The second uv set and the first color get the normal's
  // index, since they share its offset.
  string grown = Replaced(text, "0 1 6 7 0</p>", "0 1 6 7 0  0 0 1 0 0  0 0 2 0 0  0 0 3 0 0</p>");
  // The polygons have a single input, so of each added corner just the position is written.
  grown = Replaced(grown, "<p>3 4 5</p>", "<p>3 4 5</p><p>1 2 3</p>");
  EXPECT_TRUE(ShowsTheSame(grown, SaveText(document)));
}

TEST(Reading, InputsOfTheVerticesShareThePositionsIndex) {
  const string text = Collada(
      Library("geometries",
              Mesh("g", "0 0 0 1 0 0 0 1 0",
                   Tag("triangles", Input("VERTEX", "g-v", 0) + "<p>2 0 1</p>", "count='1'"),
                   Source("n", "X Y Z", "1 0 0 0 1 0 0 0 1") + Source("uv", "S T", "0 0 1 0 0 1"),
                   Input("NORMAL", "n") + Input("TEXCOORD", "uv"))) +
      SceneOf("<node><instance_geometry url='#g'/></node>"));
  const Document document = LoadText(text);
  // The loaded corners repeat one index three times. The added ones have three different indices
  // each, which the shared input can't express, so the save has to give the normals and uvs
  // indices of their own.
  const Corners loaded = {2, 2, 2, 0, 0, 0, 1, 1, 1}, added = {0, 1, 2, 1, 2, 0, 2, 0, 1};
  EXPECT_THAT(FacesOf(document->GetGeometry(0)->GetPolygons(0)), ElementsAre(loaded));
  RoundTrip(text);

  document->GetGeometry(0)->GetPolygons(0)->AddPolygon(3, added.data());
  EXPECT_THAT(FacesOf(SaveAndReload(document)->GetGeometry(0)->GetPolygons(0)),
              ElementsAre(loaded, added));
}

TEST(Reading, TheFourModelsGiveTheirValuesDirectlyOrByParameter) {
  const string parameters =
      "<newparam sid='tint'><float4>0.1 0.2 0.3 1</float4></newparam>"
      "<newparam sid='clear'><float>0.75</float></newparam>";
  // White times 0.75 means 75 percent opaque, which the interface reports as a transparency of
  // 0.25.
  const string clear =
      "<transparent><color>1 1 1 1</color></transparent>"
      "<transparency><param ref='clear'/></transparency>";
  const string text = Collada(
      Material("lambert", "<lambert><diffuse><param ref='tint'/></diffuse>" + clear + "</lambert>",
               parameters) +
      Material("phong",
               "<phong><diffuse><color>0.1 0.2 0.3 1</color></diffuse>" + clear + "</phong>",
               parameters) +
      Material("blinn", R"(<blinn><diffuse><param ref="tint"/></diffuse>
          <transparent opaque="RGB_ZERO"><color>0.25 0.5 0.75 1</color></transparent>
          <transparency><float>0.5</float></transparency></blinn>)",
               parameters) +
      Material("constant", "<constant>" + clear + "</constant>", parameters) +
      Library("materials", R"(<material id="own"><instance_effect url="#lambert-fx">
          <setparam ref="tint"><float4>1 0 1 1</float4></setparam></instance_effect></material>)"));
  const Document document = LoadText(text);
  for (const char* id : {"lambert", "phong", "blinn"}) {
    EXPECT_THAT(DiffuseOf(document->FindMaterial(id)), AreNear({0.1f, 0.2f, 0.3f})) << id;
  }
  // This material uses the effect of "lambert" but sets "tint" to another value, which must not
  // show in "lambert" itself.
  EXPECT_THAT(DiffuseOf(document->FindMaterial("own")), AreNear({1, 0, 1}));
  for (int i = 0; i < 5; ++i)
    EXPECT_FLOAT_EQ(document->GetMaterial(i)->GetTransparency(), 0.25f) << i;
  RoundTrip(text);

  // What the host sets is saved, whatever form the value had and whether or not the model has it.
  for (int i = 0; i < 5; ++i) {
    // A fresh document for each edit, as "lambert" and "own" start from the same effect and one
    // change could otherwise hide a mistake in the next.
    const Document changed = LoadText(text);
    changed->GetMaterial(i)->SetDiffuseColor(0.5f, 0.25f, 1);
    EXPECT_THAT(DiffuseOf(SaveAndReload(changed)->GetMaterial(i)), AreNear({0.5f, 0.25f, 1})) << i;
  }
}

TEST(Reading, TexturesFindTheirImages) {
  const auto textured = [](const string& name) {
    return "<phong><diffuse><texture texture='" + name + "' texcoord='uv'/></diffuse></phong>";
  };
  // The usual detour: the texture names a sampler, the sampler names a surface, and the surface
  // names the image.
  const auto sampler = [](const string& image) {
    return "<newparam sid='surf'><surface type='2D'><init_from>" + image +
           "</init_from></surface></newparam>"
           "<newparam sid='samp'><sampler2D><source>surf</source></sampler2D></newparam>";
  };
  // The image "outer" is defined after the materials that use it, while "inner" belongs to an
  // effect and not to the image library.
  const string text =
      Collada(Material("sampled", textured("samp"), sampler("outer")) +
              Material("direct", textured("outer")) +
              Material("inside", textured("samp"), Image("inner", "b.png") + sampler("inner")) +
              Material("lost", textured("nothing")) + Library("images", Image("outer", "a.png")));
  // The second document comes from the saved text, so the ways to an image have to survive the
  // save too.
  for (const Document& document : {LoadText(text), LoadText(RoundTrip(text))}) {
    for (const auto& [material, file] :
         {std::pair{"sampled", "a.png"}, {"direct", "a.png"}, {"inside", "b.png"}}) {
      ICioImage* image = document->FindMaterial(material)->GetDiffuseTexture();
      EXPECT_STREQ(image ? image->GetFileName() : nullptr, file) << material;
    }
    EXPECT_EQ(document->FindMaterial("lost")->GetDiffuseTexture(), nullptr);
  }
}

TEST(Reading, ImageAddressesBecomePaths) {
  for (const auto& [uri, path] : {std::pair{"maps/my%20skin%C3%A9.png", "maps/my skin\u00e9.png"},
                                  {"\n  ../up.png\n", "../up.png"},
                                  {"file:///C:/maps/a.png", "C:/maps/a.png"},
                                  {"file:///home/me/a.png", "/home/me/a.png"},
                                  {"file://server/share/a.png", "//server/share/a.png"},
                                  {"file://C:\\maps\\a.png", "C:/maps/a.png"},
                                  {"file://../a.png", "../a.png"},
                                  {"file://a.png", "a.png"},
                                  {"C:\\maps\\a.png", "C:/maps/a.png"},
                                  {"100%.png", "100%.png"}}) {
    // The document is a temporary and lives until the end of the comparison, which is long enough
    // for the name that it hands out.
    EXPECT_STREQ(LoadFragment(Library("images", Image("i", uri)))->GetImage(0)->GetFileName(),
                 path);
  }
}

TEST(Reading, CamerasAndLights) {
  // The second camera library stands beside the one that the shared text brings, and the cameras
  // of both are found by id.
  const Document document = LoadFragment(kCameraAndLight + R"(
    <library_cameras><camera id="flat"><optics><technique_common><orthographic>
      <xmag>6</xmag><ymag>3</ymag><znear>1</znear><zfar>2</zfar>
    </orthographic></technique_common></optics></camera></library_cameras>)");
  ICioCamera* eye = document->FindCamera("eye");
  EXPECT_EQ(eye->GetProjection(), CioProjectionPerspective);
  EXPECT_THAT((Floats{eye->GetYFov(), eye->GetAspectRatio(), eye->GetNearZ(), eye->GetFarZ()}),
              ElementsAre(40, 1.5f, 0.5f, 90));
  ICioCamera* flat = document->FindCamera("flat");
  EXPECT_EQ(flat->GetProjection(), CioProjectionOrthographic);
  // The file gives no aspect ratio for this camera. It follows from the two magnifications: 6 / 3
  // = 2.
  EXPECT_THAT((Floats{flat->GetXMag(), flat->GetYMag(), flat->GetAspectRatio()}),
              ElementsAre(6, 3, 2));

  ICioLight* lamp = document->FindLight("lamp");
  EXPECT_EQ(lamp->GetType(), CioLightSpot);
  // The three zeros hold the places of the color, which GetColor fills in below.
  Floats values = {0,
                   0,
                   0,
                   lamp->GetConstantAttenuation(),
                   lamp->GetLinearAttenuation(),
                   lamp->GetQuadraticAttenuation(),
                   lamp->GetFalloffAngle(),
                   lamp->GetFalloffExponent()};
  lamp->GetColor(&values[0], &values[1], &values[2]);
  EXPECT_THAT(values, ElementsAre(1, 0.5f, 0.25f, 2, 3, 4, 50, 6));
}

TEST(Reading, SkinsFindTheirJointsBySidUnderTheSkeletonOrById) {
  // The two legs have the same sids and differ in their ids. A joint name such as "knee" is thus
  // ambiguous until a skeleton says which leg is meant.
  const auto skeleton = [](const string& side) {
    return "<node id='" + side + "-hip' sid='hip' type='JOINT'><node id='" + side +
           "-knee' sid='knee' type='JOINT'/></node>";
  };
  // One skin names its joints by sid and its instance points to the right leg. The other names
  // them by id, across both legs, and needs no skeleton.
  const string text =
      Collada(Library("controllers", Skin("by-sid", "smile", "knee hip") +
                                         Skin("by-id", "g", "left-knee right-hip", "IDREF") +
                                         Morph("smile", "g", "wide thin", "0.5 0.25", "RELATIVE")) +
              Library("geometries", Triangle("g") + Triangle("wide") + Triangle("thin")) +
              SceneOf(skeleton("left") + skeleton("right") + R"(
        <node id="a"><instance_controller url="#by-sid"><skeleton>#right-hip</skeleton></instance_controller></node>
        <node id="b"><instance_controller url="#by-id"/></node>)"));
  for (const Document& document : {LoadText(text), LoadText(RoundTrip(text))}) {
    const auto joints = [&](const char* node) {
      ICioSkinInstance* instance = document->FindNode(node)->GetSkinInstance();
      std::vector<string> ids;
      for (int i = 0; i < instance->GetJointCount(); ++i)
        ids.push_back(instance->GetJoint(i)->GetId());
      return ids;
    };
    // The joints come in the order of the skin's list, knee before hip, and not in that of the
    // node tree.
    EXPECT_THAT(joints("a"), ElementsAre("right-knee", "right-hip"));
    EXPECT_THAT(joints("b"), ElementsAre("left-knee", "right-hip"));

    ICioSkin* skin = document->FindSkin("by-sid");
    Floats matrix(16);
    skin->GetBindShapeMatrix(matrix.data());
    // The translation 1 2 3 stands in the last four numbers, so the host gets the matrix column by
    // column, while a COLLADA file writes it row by row.
    EXPECT_THAT(matrix, AreNear({2, 0, 0, 0, 0, 0, -1, 0, 0, 3, 0, 0, 1, 2, 3, 1}));
    EXPECT_STREQ(skin->GetJoint(1, matrix.data()), "hip");
    EXPECT_THAT(matrix, AreNear({1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, -4, 5, 6, 1}));
    int joint = 0;
    float weight = 0;
    skin->GetInfluence(2, 1, &joint, &weight);
    // In COLLADA a joint of -1 stands for the bind shape itself. It is passed on as it is and
    // keeps its weight.
    EXPECT_EQ(std::pair(joint, weight), std::pair(-1, 0.25f));

    // The skin deforms the result of the morph and not a plain mesh, so the geometry is found
    // through the morph's base.
    ICioMorph* morph = skin->GetTargetMorph();
    ASSERT_EQ(morph, document->FindMorph("smile"));
    EXPECT_EQ(morph->GetMethod(), CioMorphRelative);
    EXPECT_EQ(morph->GetBaseGeometry(), document->FindGeometry("g"));
    EXPECT_EQ(morph->GetTarget(1), document->FindGeometry("thin"));
    EXPECT_EQ(morph->GetTargetWeight(1), 0.25f);
  }
}

TEST(Reading, EveryTransformCountsInTheMatrices) {
  // Each case moves the point 1 2 3. The transform written last is applied first: scaling gives 2
  // 6 12, and the translation then makes it 3 8 15. The axis of the rotation has length 2 and has
  // to be normalized. For the lookat, the node's Z axis points away from the target, so the 3 adds
  // to the eye's X of 5. The skew of 45 degrees adds Y to X, which gives 3.
  const std::pair<string, Floats> cases[] = {
      {"<translate>1 2 3</translate><scale>2 3 4</scale>", {3, 8, 15}},
      {"<rotate>0 0 2 90</rotate>", {-2, 1, 3}},
      {"<matrix>0 1 0 10  1 0 0 20  0 0 1 30  0 0 0 1</matrix>", {12, 21, 33}},
      {"<lookat>5 0 0  0 0 0  0 1 0</lookat>", {8, 2, -1}},
      {"<skew>45  0 1 0  1 0 0</skew>", {3, 2, 3}},
  };
  for (const auto& [transforms, point] : cases) {
    // The transforms are on the parent and the point is in the child, so they have to be handed
    // down the tree.
    const Document document =
        LoadFragment(SceneOf("<node>" + transforms + "<node id='n'/></node>"));
    EXPECT_THAT(InWorld(document->FindNode("n"), {1, 2, 3}), AreNear(point)) << transforms;
  }
}

TEST(Reading, LibraryNodesResolveAndGoBackWhereTheyCameFrom) {
  // The second visual scene isn't the one that <scene> shows, so it is treated like the library
  // nodes.
  const string text = Collada(
      Library("nodes", "<node id='wheel'><node id='spoke'/></node><node id='spare'/>") +
      Library("visual_scenes", "<visual_scene id='garage'><node id='shelf'/></visual_scene>") +
      SceneOf("<node id='a'><instance_node url='#wheel'/></node><node id='b'><instance_node "
              "url='#spoke'/></node>"));
  const Document document = LoadText(text);
  EXPECT_EQ(document->GetSceneCount(), 1);
  // Even the visual scene "garage" can be found as a node. None of these belongs to a scene,
  // neither those that are instanced nor those that nothing uses.
  for (const char* id : {"wheel", "spoke", "spare", "garage", "shelf"}) {
    ASSERT_NE(document->FindNode(id), nullptr) << id;
    EXPECT_EQ(document->FindNode(id)->GetScene(), nullptr) << id;
  }
  EXPECT_EQ(document->FindNode("a")->GetNodeInstance()->GetNode(), document->FindNode("wheel"));
  // An instance may also point at a node deep inside a library node, and gets that node itself and
  // not a copy of it.
  EXPECT_EQ(document->FindNode("b")->GetNodeInstance()->GetNode(), document->FindNode("spoke"));
  // The library nodes and the visual scene that isn't shown have to return to the libraries that
  // they were read from.
  RoundTrip(text);
}

}  // namespace
