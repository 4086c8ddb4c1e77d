/*
 * Checks what a material answers and writes for its colours, textures, transparency and name, and
 * how the file paths of images come back. The cases set values through the API or load a small
 * COLLADA effect, then look at the getters, at the saved text and at a document loaded from that
 * text. Tables of member pointers put the channels through the same steps. Reload saves `document`
 * and replaces `loaded`, so objects taken from an earlier load must not be used after it unless
 * something else holds their document.
 */
#include <array>
#include <iterator>
#include <string>

#include "tests/support/support.h"
#include "tests/support/xml.h"

namespace {

using support::CountOf;
using testing::HasSubstr;
using testing::Not;

using Color = std::array<float, 3>;

// Ties the element of a channel to its setter and getter. "<transparent" is left open so that it
// also matches an element with attributes such as opaque; it can't match "<transparency".
// ColoursComeBackBesideTexturesAndAfterThem relies on the order, as it gives image i to channel i.
constexpr struct Channel {
  const char* element;
  CioResult (ICioMaterial::*set_texture)(ICioImage*);
  ICioImage* (ICioMaterial::*get_texture)();
} kChannels[] = {
    {"<diffuse>", &ICioMaterial::SetDiffuseTexture, &ICioMaterial::GetDiffuseTexture},
    {"<ambient>", &ICioMaterial::SetAmbientTexture, &ICioMaterial::GetAmbientTexture},
    {"<reflective>", &ICioMaterial::SetReflectionTexture, &ICioMaterial::GetReflectionTexture},
    {"<transparent", &ICioMaterial::SetTransparencyTexture, &ICioMaterial::GetTransparencyTexture},
};

/// Diffuse, ambient, reflective.
std::array<Color, 3> ColorsOf(ICioMaterial* material) {
  // Zeroed first, so a getter that wrote nothing would show up as black instead of as an undefined
  // value.
  Color d{}, a{}, r{};
  material->GetDiffuseColor(&d[0], &d[1], &d[2]);
  material->GetAmbientColor(&a[0], &a[1], &a[2]);
  material->GetReflectiveColor(&r[0], &r[1], &r[2]);
  return {d, a, r};
}

/// A document with the material "m", whose effect has this content.
support::Document LoadEffect(const std::string& effect) {
  return support::LoadFragment("<library_effects><effect id='e'>" + effect +
                               "</effect></library_effects><library_materials><material id='m'>"
                               "<instance_effect url='#e'/></material></library_materials>");
}

std::string Phong(const std::string& content) {
  return "<profile_COMMON><technique sid='t'><phong>" + content +
         "</phong></technique></profile_COMMON>";
}

class Material : public testing::Test {
 protected:
  // The body runs after the members below have been initialised, so `document` is there to create
  // the material in. It becomes the document's first one, the one that Reload returns.
  Material() { document->CreateMaterial("skin", material); }

  // Returns a plain pointer although the local smart pointer ends here: the image lives on in
  // `document`, which has to outlast its use.
  ICioImage* AddImage(const std::string& name) {
    CioSmartPtr<ICioImage> image;
    document->CreateImage(name.c_str(), image);
    image->SetFileName((name + ".png").c_str());
    return image;
  }
  ICioMaterial* Reload() {
    loaded = support::SaveAndReload(document);
    return loaded->GetMaterial(0);
  }

  support::Document document = support::NewDocument();
  CioSmartPtr<ICioMaterial> material;
  support::Document loaded;
};

TEST_F(Material, NewOneIsAnOpaqueLambertWithAnEffectOfItsOwn) {
  // The fixture has made a "skin" already, so this is a second one. Its id has to be unique and
  // becomes "skin_0", while its name stays as given. The first remains in the document at index 0.
  document->CreateMaterial("skin", material);
  EXPECT_STREQ(material->GetId(), "skin_0");
  EXPECT_STREQ(material->GetName(), "skin");
  EXPECT_EQ(material->GetTransparency(), 0);
  const std::string text = support::SaveText(document);
  EXPECT_THAT(text, HasSubstr("url=\"#skin_0-effect\""));
  // One for each of the two materials, which shows that they don't share an effect.
  EXPECT_EQ(CountOf(text, "<lambert"), 2);
  EXPECT_TRUE(document->GetMaterial(0)->IsEqual(Reload()));
}

TEST_F(Material, NamesGainAndLoseTheirPrefix) {
  CioSmartPtr<ICioMaterial> numbered;
  // An XML id can't start with a digit, so the id gets a letter in front. The name gets a prefix
  // of its own, which a load takes off and the next save puts back.
  document->CreateMaterial("1_Skin", numbered);
  EXPECT_STREQ(numbered->GetId(), "a1_Skin");
  EXPECT_STREQ(numbered->GetName(), "morvik_1_Skin");
  EXPECT_EQ(material->SetName(nullptr), CioErrInvalidArg);
  EXPECT_EQ(material->SetName("morvik_morvik_x"), CioOk);
  // SetName answered CioOk, but the new name shows up only after a save and a load, and by then it
  // has lost one of its two prefixes.
  EXPECT_STREQ(material->GetName(), "skin");

  EXPECT_STREQ(Reload()->GetName(), "morvik_x");
  EXPECT_STREQ(loaded->GetMaterial(1)->GetName(), "1_Skin");
  EXPECT_THAT(support::SaveText(loaded), HasSubstr("name=\"morvik_1_Skin\""));
}

TEST_F(Material, ColoursComeBackBesideTexturesAndAfterThem) {
  // Diffuse is set before the textures and the other two colours after them, so a colour has to
  // survive both a texture that arrives later and one that is there already.
  material->SetDiffuseColor(0.1f, 0.2f, 0.3f);
  for (const Channel& channel : kChannels) (material->*channel.set_texture)(AddImage("map"));
  material->SetAmbientColor(0.4f, 0.5f, 0.6f);
  material->SetReflectiveColor(0.7f, 0.8f, 0.9f);
  material->SetTransparency(0.25f);
  const std::array<Color, 3> colors = {
      {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}}};

  ICioMaterial* read = Reload();
  EXPECT_EQ(ColorsOf(read), colors);
  EXPECT_EQ(read->GetTransparency(), 0.25f);
  EXPECT_TRUE(material->IsEqual(read));
  for (int i = 0; i < 4; ++i) {
    // The four images were added in the order of kChannels, so image i belongs to channel i.
    // Taking the texture away then has to bring the colour back.
    EXPECT_EQ((read->*kChannels[i].get_texture)(), loaded->GetImage(i));
    (read->*kChannels[i].set_texture)(nullptr);
  }
  // Reload saves `document`, so the loaded document takes its place and goes through a second
  // round, now without textures.
  document = loaded;
  EXPECT_EQ(ColorsOf(Reload()), colors);
  EXPECT_EQ(loaded->GetMaterial(0)->GetTransparency(), 0.25f);
}

TEST_F(Material, TextureAloneIsSavedReplacedAndRemoved) {
  ICioImage* first = AddImage("first");
  ICioImage* second = AddImage("second");
  for (const auto& [element, set_texture, get_texture] : kChannels) {
    SCOPED_TRACE(element);
    // The second image replaces the first and is then set once more. Neither step may leave
    // anything behind, so one texture and no mention of "first" are expected below.
    for (ICioImage* image : {first, second, second})
      EXPECT_EQ((material->*set_texture)(image), CioOk);
    std::string text = support::SaveText(document);
    EXPECT_THAT(text, HasSubstr(element));
    EXPECT_EQ(CountOf(text, "texcoord=\"UVSET0\""), 1);
    // Looks for the id between tags, as a reference to the image would have it. The file name
    // "first.png" doesn't match, so the image itself may stay in the document.
    EXPECT_THAT(text, Not(HasSubstr(">first<")));
    loaded = support::LoadText(text);
    EXPECT_EQ((loaded->GetMaterial(0)->*get_texture)(), loaded->FindImage("second"));

    (material->*set_texture)(nullptr);
    EXPECT_EQ((material->*get_texture)(), nullptr);
    text = support::SaveText(document);
    EXPECT_THAT(text, Not(HasSubstr("<texture")));
    EXPECT_THAT(text, Not(HasSubstr(">second<")));
  }
}

TEST_F(Material, NullKeepsATextureThatAnswersNoImage) {
  const std::string planar =
      "<newparam sid='s'><surface type='2D'><init_planar><all ref='img'/></init_planar>"
      "</surface></newparam><newparam sid='p'><sampler2D><source>s</source></sampler2D>"
      "</newparam>";
  // The texture refers to "p", which is undeclared in the first round. In the second it leads to a
  // surface whose image stands in init_planar instead of init_from. Both answer no image.
  for (const std::string& parameters : {std::string(), planar}) {
    loaded = support::LoadFragment(
        "<library_images><image id='img'><init_from>a.png</init_from></image></library_images>"
        "<library_effects><effect id='e'><profile_COMMON>" +
        parameters +
        "<technique sid='t'><phong><diffuse><texture texture='p' texcoord='uv'/></diffuse>"
        "</phong></technique></profile_COMMON></effect></library_effects><library_materials>"
        "<material id='m'><instance_effect url='#e'/></material></library_materials>");
    ICioMaterial* read = loaded->GetMaterial(0);
    EXPECT_EQ(read->GetDiffuseTexture(), nullptr);
    const std::string text = support::SaveText(loaded);
    EXPECT_THAT(text, HasSubstr("texture=\"p\""));
    // A host that writes back the null it has just read must not lose the texture from the file.
    EXPECT_EQ(read->SetDiffuseTexture(nullptr), CioOk);
    EXPECT_EQ(support::SaveText(loaded), text);
  }
}

TEST_F(Material, ColourSetKeepsTheAlphaOfItsChannel) {
  const struct {
    const char* channel;
    CioResult (ICioMaterial::*set)(float, float, float);
    void (ICioMaterial::*get)(float*, float*, float*);
  } channels[] = {
      {"diffuse", &ICioMaterial::SetDiffuseColor, &ICioMaterial::GetDiffuseColor},
      {"ambient", &ICioMaterial::SetAmbientColor, &ICioMaterial::GetAmbientColor},
      {"reflective", &ICioMaterial::SetReflectiveColor, &ICioMaterial::GetReflectiveColor},
  };
  for (const auto& [channel, set, get] : channels) {
    SCOPED_TRACE(channel);
    const std::string element = std::string("<") + channel + ">";
    // The colour stands in the channel itself in the first value, and beside a texture, in its
    // extra, in the second. The setter takes no alpha, so the 0.8 has to be kept in both places.
    for (const std::string value :
         {"<color>0.4784 0.103 0.05406 0.8</color>",
          "<texture texture='gone' texcoord='uv'><extra><technique profile='CIO'><color>"
          "0.4784 0.103 0.05406 0.8</color></technique></extra></texture>"}) {
      loaded = LoadEffect(Phong(element + value + "</" + channel + ">"));
      ICioMaterial* read = loaded->GetMaterial(0);
      const std::string text = support::SaveText(loaded);
      EXPECT_THAT(text, HasSubstr("0.05406 0.8<"));
      Color color{};
      (read->*get)(&color[0], &color[1], &color[2]);
      // Sets exactly what was read. The text must come out the same, so the digits of 0.4784 may
      // not change on the way through a float either.
      EXPECT_EQ((read->*set)(color[0], color[1], color[2]), CioOk);
      EXPECT_EQ(support::SaveText(loaded), text);
    }
    EXPECT_EQ((material->*set)(0.5f, 0.25f, 0), CioOk);
  }
  // The fixture's material had no alpha from a file, so each of its three channels is written with
  // 1.
  EXPECT_EQ(CountOf(support::SaveText(document), "<color>0.5 0.25 0 1</color>"), 3);
}

TEST_F(Material, ASpareColourReturnsToItsChannelWithOnlyItsValue) {
  // A damaged file may give the colour beside a texture anything.
  loaded = support::LoadFragment(
      "<library_images><image id='img'><init_from>a.png</init_from></image></library_images>"
      "<library_effects><effect id='e'><profile_COMMON><newparam sid='s'><surface type='2D'>"
      "<init_from>img</init_from></surface></newparam><newparam sid='p'><sampler2D><source>s"
      "</source></sampler2D></newparam><technique sid='t'><phong><diffuse><texture texture='p' "
      "texcoord='uv'><extra><technique profile='CIO'><color id='spare' sid='a b' stray='1'>"
      "0.25 0.5 1 0.8<junk/></color></technique></extra></texture></diffuse></phong></technique>"
      "</profile_COMMON></effect></library_effects><library_materials><material id='m'>"
      "<instance_effect url='#e'/></material></library_materials>");
  ICioMaterial* read = loaded->GetMaterial(0);
  ASSERT_NE(read->GetDiffuseTexture(), nullptr);
  // Without the texture, the colour kept in its extra goes back to being the value of the diffuse
  // channel.
  EXPECT_EQ(read->SetDiffuseTexture(nullptr), CioOk);
  const std::string text = support::SaveText(loaded);
  // The id, the unknown attribute and the child element are gone. The sid stays, with an
  // underscore for its space, and the alpha of 0.8 is kept.
  EXPECT_THAT(text, HasSubstr("<color sid=\"a_b\">0.25 0.5 1 0.8</color>"));
  EXPECT_THAT(text, Not(HasSubstr("junk")));
  EXPECT_EQ(ColorsOf(read)[0], (Color{0.25f, 0.5f, 1}));
}

TEST_F(Material, ImageOfAnotherDocumentIsHeldButNotSaved) {
  AddImage("map");
  Reload();
  material->SetDiffuseTexture(loaded->GetImage(0));
  // Lets go of the document that the image came from, so the comparison and the save below have to
  // do without it.
  loaded = nullptr;
  EXPECT_TRUE(material->IsEqual(material));
  EXPECT_EQ(Reload()->GetDiffuseTexture(), nullptr);
}

// A file's transparent colour scales the factor: by its alpha in the mode A_ONE, and in RGB_ZERO
// by the mean of its red, green and blue. Whatever it is, the host reads back what it sets.
TEST_F(Material, TransparencyReadsBackWhateverTheTransparentColour) {
  // as_loaded is 1 minus alpha times factor in A_ONE: for "half alpha" that is 1 - 0.5 * 0.8 =
  // 0.6. In RGB_ZERO it is the mean times the factor: for "tinted" the mean of 0.2, 0.3 and 0.7 is
  // 0.4, and 0.4 * 0.5 = 0.2. A missing factor counts as 1, as "clear alpha" shows, and a map
  // answers 0.
  const struct {
    const char* what;
    std::string model;
    float as_loaded;
  } cases[] = {
      {"none", "", 0},
      {"a factor alone", "<transparency><float>0.25</float></transparency>", 0.75f},
      {"half alpha",
       "<transparent><color>0 0 0 0.5</color></transparent>"
       "<transparency><float>0.8</float></transparency>",
       0.6f},
      {"clear alpha", "<transparent opaque='A_ONE'><color>1 1 1 0</color></transparent>", 1},
      {"grey",
       "<transparent opaque='RGB_ZERO'><color>0.5 0.5 0.5 1</color></transparent>"
       "<transparency><float>1</float></transparency>",
       0.5f},
      {"tinted",
       "<transparent opaque='RGB_ZERO'><color>0.2 0.3 0.7 1</color></transparent>"
       "<transparency><float>0.5</float></transparency>",
       0.2f},
      {"black",
       "<transparent opaque='RGB_ZERO'><color>0 0 0 1</color></transparent>"
       "<transparency><float>1</float></transparency>",
       0},
      {"a map",
       "<transparent opaque='RGB_ZERO'><texture texture='s' texcoord='UVSET0'/>"
       "</transparent><transparency><float>1</float></transparency>",
       0},
  };
  // Each case is a material of one file, so that each save serves all.
  std::string effects;
  std::string materials;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string id = std::to_string(i);
    effects += "<effect id='e" + id + "'>" + Phong(cases[i].model) + "</effect>";
    materials += "<material id='m" + id + "'><instance_effect url='#e" + id + "'/></material>";
  }
  document = support::LoadFragment("<library_effects>" + effects +
                                   "</library_effects><library_materials>" + materials +
                                   "</library_materials>");
  const std::string text = support::SaveText(document);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ICioMaterial* glass = document->GetMaterial(static_cast<int>(i));
    EXPECT_FLOAT_EQ(glass->GetTransparency(), cases[i].as_loaded) << cases[i].what;
    // Setting the value just read must leave the file as it is, which the comparison after the
    // loop checks for all the cases at once.
    EXPECT_EQ(glass->SetTransparency(glass->GetTransparency()), CioOk);
  }
  EXPECT_EQ(support::SaveText(document), text);

  // A new factor alone can't reach all of these. "tinted" would need 0.6 / 0.4 = 1.5 for 0.6, and
  // "black" stays at 0 under any factor, so the setter has to change the colour too. Later values
  // are set on what the earlier ones left.
  for (const float transparency : {0.375f, 0.6f, 0.3f, 1.0f, 0.0f}) {
    for (int i = 0; i < document->GetMaterialCount(); ++i) {
      EXPECT_EQ(document->GetMaterial(i)->SetTransparency(transparency), CioOk);
    }
    const std::string saved = support::SaveText(document);
    loaded = support::LoadText(saved);
    for (int i = 0; i < document->GetMaterialCount(); ++i) {
      SCOPED_TRACE(cases[i].what);
      // Compared exactly, unlike the values computed from the file above: the host must get back
      // the very float it set, before the save and after it.
      EXPECT_EQ(document->GetMaterial(i)->GetTransparency(), transparency);
      EXPECT_EQ(loaded->GetMaterial(i)->GetTransparency(), transparency);
      EXPECT_TRUE(document->GetMaterial(i)->IsEqual(loaded->GetMaterial(i)));
    }
    // Other programs take the colour and the factor as they stand, each from 0 to 1.
    const support::Xml file = support::ParseXml(saved);
    for (const char* value : {"color", "float"}) {
      // Goes through all the colours and factors of the effects, so a transparency that reads back
      // right but was reached with a factor such as 1.5 fails here.
      for (const support::Xml* number : file.First("library_effects").All(value)) {
        EXPECT_THAT(number->Numbers(),
                    testing::Each(testing::AllOf(testing::Ge(0), testing::Le(1))));
      }
    }
  }
}

TEST_F(Material, OneWithoutACommonProfileGetsANewEffect) {
  document = LoadEffect("<profile_GLSL><technique sid='t'><pass/></technique></profile_GLSL>");
  // The effect has no common profile to hold a colour, so the material is given a new effect named
  // after its own id. The one from the file is still written.
  document->GetMaterial(0)->SetDiffuseColor(1, 0.5f, 0);
  const std::string text = support::SaveText(document);
  EXPECT_THAT(text, HasSubstr("url=\"#m-effect\""));
  EXPECT_THAT(text, HasSubstr("<profile_GLSL>"));
  EXPECT_EQ(ColorsOf(Reload())[0], (Color{1, 0.5f, 0}));
}

TEST_F(Material, IsEqualSeesEachDifference) {
  // Starts from zero, so that the small changes below are differences of exactly 1e-6 and 1e-3.
  material->SetAmbientColor(0, 0, 0);
  material->SetAmbientTexture(AddImage("map"));
  CioSmartPtr<ICioProperty> property;
  material->AddProperty("gloss", property);
  const std::string text = support::SaveText(document);
  using M = ICioMaterial*;
  // `equal` defaults to false, so an entry that leaves it out expects the change to be noticed.
  // Names are ignored and colours have a tolerance between 1e-6 and 1e-3, but a transparency of
  // 1e-7 already differs from 0, and file names are compared with their case.
  const struct {
    const char* what;
    CioResult (*change)(M);
    bool equal = false;
  } cases[] = {
      {"name", [](M m) { return m->SetName("other"); }, true},
      {"colour a little", [](M m) { return m->SetAmbientColor(0, 0, 1e-6f); }, true},
      {"colour", [](M m) { return m->SetAmbientColor(0, 0, 1e-3f); }},
      {"transparency a little", [](M m) { return m->SetTransparency(1e-7f); }},
      {"file name", [](M m) { return m->GetAmbientTexture()->SetFileName("Map.png"); }},
      {"texture", [](M m) { return m->SetReflectionTexture(m->GetAmbientTexture()); }},
      {"property", [](M m) { return m->GetProperty(0)->SetValue(1); }},
  };
  for (const auto& [what, change, equal] : cases) {
    // Each change is made to a fresh copy, so the differences don't add up from one case to the
    // next.
    loaded = support::LoadText(text);
    change(loaded->GetMaterial(0));
    EXPECT_EQ(material->IsEqual(loaded->GetMaterial(0)), equal) << what;
  }
}

TEST_F(Material, ImagePathsComeBackWithSlashes) {
  // Backslashes become slashes, also the two that start a network path. The file stores a URI, so
  // "%25", "#", "?", the space and the non-ASCII letter have to come back literally: "%25" must
  // not turn into "%", nor "#" or "?" cut the path short.
  const struct {
    const char* given;
    const char* answered;
  } cases[] = {
      {"", ""},
      {"..\\maps\\a b.png", "../maps/a b.png"},
      {"C:\\100%25 #1?\\\xC3\xA9.png", "C:/100%25 #1?/\xC3\xA9.png"},
      {"\\\\server\\share\\a.png", "//server/share/a.png"},
      {"/maps/a.png", "/maps/a.png"},
  };
  ICioImage* image = AddImage("map");
  for (const auto& [given, answered] : cases) {
    EXPECT_EQ(image->SetFileName(given), CioOk);
    // A null name is refused and must leave the one just set, which the next line reads.
    EXPECT_EQ(image->SetFileName(nullptr), CioErrInvalidArg);
    EXPECT_STREQ(image->GetFileName(), answered);
    Reload();
    EXPECT_STREQ(loaded->GetImage(0)->GetFileName(), answered);
  }
}

}  // namespace
