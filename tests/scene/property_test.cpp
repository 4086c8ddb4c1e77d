/*
 * Checks how properties on nodes and materials behave in memory and what of them survives a save
 * to text and a load back. Tests either build properties with the fixture's Add helpers on hip and
 * document, or load handwritten XML through Load, LoadFragment or TryLoadText. The saved text is
 * then searched for markup, or read back into the shared member loaded, which Reload refreshes, so
 * lookups in loaded must come after that call. KeysOf and ColorsOf flatten a property's state so
 * that one comparison covers it, and Curve writes the animation markup that a property's keys are
 * read from.
 */
#include <array>
#include <string>
#include <vector>

#include "tests/scene/holder_fixture.h"

namespace {

using support::CountOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Property = HolderTest;

// Pairs an XML attribute with the setter and getter of its flag, as member pointers so that a test
// can loop over them. A flag without a row here isn't covered by the attribute test. That test
// tells rows apart by address, so loops over the table must bind by reference and not copy.
constexpr struct {
  const char* attribute;
  CioResult (ICioProperty::*set)(bool);
  bool (ICioProperty::*get)();
} kFlags[] = {
    {"manipulator", &ICioProperty::SetManipulator, &ICioProperty::GetManipulator},
    {"locked", &ICioProperty::SetLocked, &ICioProperty::GetLocked},
    {"hidden", &ICioProperty::SetHidden, &ICioProperty::GetHidden},
    {"user_property", &ICioProperty::SetUserProperty, &ICioProperty::GetUserProperty},
    {"can_animate", &ICioProperty::SetCanAnimate, &ICioProperty::GetCanAnimate},
    {"global", &ICioProperty::SetGlobalFavorite, &ICioProperty::GetGlobalFavorite},
    {"local", &ICioProperty::SetLocalFavorite, &ICioProperty::GetLocalFavorite},
    {"invalid_without_map", &ICioProperty::SetInvalidWithoutMap,
     &ICioProperty::GetInvalidWithoutMap},
    {"mappable", &ICioProperty::SetMappable, &ICioProperty::GetMappable},
    {"clamped", &ICioProperty::SetClamped, &ICioProperty::GetClamped},
    {"percent", &ICioProperty::SetPercent, &ICioProperty::GetPercent},
    {"modulo", &ICioProperty::SetModulo, &ICioProperty::GetModulo},
    {"invalid_without_node", &ICioProperty::SetInvalidWithoutNode,
     &ICioProperty::GetInvalidWithoutNode},
};

/// The interpolation, the time and the values of a key.
using Key = std::vector<float>;

/// The numeric keys, then the colour keys.
std::vector<Key> KeysOf(ICioProperty* property) {
  // The interpolation code is stored as a float so that both kinds of key fit one type. Length
  // tells them apart: a numeric key has three entries, as {2, 1, 0.7}, and a colour key six, as
  // {0, 2, 1, 2, 3, 4}.
  std::vector<Key> keys;
  int code = 0;
  float time = 0, r = 0, g = 0, b = 0, a = 0;
  for (int i = 0; i < property->GetNumericKeyCount(); ++i) {
    property->GetNumericKey(i, &code, &time, &r);
    keys.push_back({static_cast<float>(code), time, r});
  }
  for (int i = 0; i < property->GetColorKeyCount(); ++i) {
    property->GetColorKey(i, &code, &time, &r, &g, &b, &a);
    keys.push_back({static_cast<float>(code), time, r, g, b, a});
  }
  return keys;
}

/// The colour, then the default colour.
std::array<float, 8> ColorsOf(ICioProperty* property) {
  // Entries 0 to 3 take the colour and 4 to 7 the default colour. A property without colours is
  // expected to equal an array of eight zeros.
  std::array<float, 8> c{};
  property->GetColor(&c[0], &c[1], &c[2], &c[3]);
  property->GetDefaultColor(&c[4], &c[5], &c[6], &c[7]);
  return c;
}

/// An animation of one component of hip's property "p", with Bezier keys at `times`, which are
/// their values too.
std::string Curve(const std::string& id, const std::string& component, const std::string& times) {
  // Counts separators, so "1 2" gives two keys. The list must be separated by single spaces, and
  // an empty one would still count as one key.
  const int count = CountOf(times, " ") + 1;
  std::string beziers;
  // One name for each key, because the interpolation source is declared with the same count as the
  // times.
  for (int i = 0; i < count; ++i) beziers += "BEZIER ";
  // The array takes the source's name with an "a" added, and the accessor refers to it by that id:
  // source "vt" holds array "vta".
  const auto source = [&](const std::string& name, const std::string& type,
                          const std::string& list) {
    // Starts with the quote that closes the attribute before it, so the same piece can follow both
    // the array's id and the accessor's source.
    const std::string counted = "' count='" + std::to_string(count) + "'>";
    return "<source id='" + name + "'><" + type + "_array id='" + name + "a" + counted + list +
           "</" + type + "_array><technique_common><accessor source='#" + name + "a" + counted +
           "<param name='X' type='" + type + "'/></accessor></technique_common></source>";
  };
  // INPUT and OUTPUT name the same source, which is what makes the values equal the times. For id
  // "v" the animation is "v-animation", the sampler "v" and the sources "vt" and "vi", so curves
  // put into one file need different ids.
  return "<library_animations><animation id='" + id + "-animation'>" +
         source(id + "t", "float", times) + source(id + "i", "Name", beziers) + "<sampler id='" +
         id + "'><input semantic='INPUT' source='#" + id +
         "t'/><input semantic='OUTPUT' source='#" + id +
         "t'/><input semantic='INTERPOLATION' source='#" + id + "i'/></sampler><channel source='#" +
         id + "' target='hip/properties/p/prop_val/" + component +
         "'/></animation></library_animations>";
}

TEST_F(Property, HoldersAddAndFindBySid) {
  CioSmartPtr<ICioMaterial> material;
  document->CreateMaterial("skin", material);
  // Goes through the holder interface, so a node and a material must pass the same checks.
  for (ICioPropertyHolder* holder : std::array<ICioPropertyHolder*, 2>{hip, material.Get()}) {
    AddProperty(holder, "twist");
    ICioProperty* bend = AddProperty(holder, "bend");
    EXPECT_EQ(bend->GetPath(), holder->GetId() + std::string("/properties/bend"));
    EXPECT_EQ(bend->GetOwner(), holder);
    // A link without a controller still has to know its document.
    EXPECT_EQ(AddLink(bend, nullptr)->GetDocument(), document);
    EXPECT_EQ(holder->GetProperty(holder->FindPropertyIndex("bend")), bend);
    // The lookup minds case, and an unknown or null sid gives -1.
    EXPECT_EQ(holder->FindPropertyIndex("Bend"), -1);
    EXPECT_EQ(holder->FindPropertyIndex(nullptr), -1);
    for (const char* sid : std::array<const char*, 2>{"bend", nullptr}) {
      // Starts out holding a live property, so the null check below proves that a refused add
      // clears the output instead of leaving the old pointer in it.
      CioSmartPtr<ICioProperty> out = bend;
      // The first round is refused because "bend" is already taken in this holder, the second
      // because the sid is null.
      EXPECT_EQ(holder->AddProperty(sid, out), CioErrInvalidArg);
      EXPECT_EQ(out, nullptr);
    }
    // The refused adds must not have left anything behind, and index 2 is the first one past the
    // end.
    EXPECT_EQ(holder->GetPropertyCount(), 2);
    EXPECT_EQ(holder->GetProperty(2), nullptr);
  }
}

// A loaded node without a technique gets its holder only when something is first put in it.
TEST_F(Property, NodeLoadedWithoutATechniqueTakesPropertiesSettingsAndARig) {
  // Node knee is left alone throughout, to show at the end that a node nobody added to comes back
  // without properties.
  loaded = support::LoadFragment(support::SceneOf("<node id='hip'/><node id='knee'/>"));
  ICioNode* node = loaded->FindNode("hip");
  // Asking must work before there is a holder: the count is zero and the rig null.
  EXPECT_EQ(node->GetPropertyCount(), 0);
  EXPECT_EQ(node->GetPoserRig(), nullptr);
  AddProperty(node, "bend");
  node->GetCustomSettings()->AddSettings("group");
  CioSmartPtr<ICioPoserRig> rig;
  ASSERT_EQ(node->GetOrCreatePoserRig(rig), CioOk);
  EXPECT_EQ(node->GetPoserRig(), rig);

  // The settings group and the rig have nothing set in them, yet both must survive the save.
  const support::Document reloaded = support::SaveAndReload(loaded);
  ICioNode* read = reloaded->FindNode("hip");
  EXPECT_EQ(read->GetPropertyCount(), 1);
  EXPECT_EQ(read->FindPropertyIndex("bend"), 0);
  EXPECT_EQ(read->GetCustomSettings()->FindSettingIndex("group"), 0);
  EXPECT_NE(read->GetPoserRig(), nullptr);
  EXPECT_EQ(reloaded->FindNode("knee")->GetPropertyCount(), 0);
}

// The path is not worked out from the owner on each call. SetOwner alone leaves the old text,
// Resolve rebuilds it, and without an owner Resolve has nothing to build from and fails.
TEST_F(Property, PathFollowsANewOwnerOnlyWhenResolved) {
  ICioProperty* bend = AddProperty(hip, "bend");
  bend->SetOwner(AddNode("knee"));
  EXPECT_STREQ(bend->GetPath(), "hip/properties/bend");
  EXPECT_EQ(bend->Resolve(), CioOk);
  EXPECT_STREQ(bend->GetPath(), "knee/properties/bend");
  bend->SetOwner(nullptr);
  EXPECT_EQ(bend->Resolve(), CioErrFailed);
}

TEST_F(Property, NullTextsAndBadIndicesAreHarmless) {
  ICioProperty* bend = AddProperty(hip, "bend");
  // A refused label leaves the old one, which for a newly added property is its sid.
  EXPECT_EQ(bend->SetLabel(nullptr), CioErrInvalidArg);
  EXPECT_STREQ(bend->GetLabel(), "bend");
  EXPECT_EQ(bend->AddEnumValue(nullptr), CioErrInvalidArg);
  EXPECT_EQ(bend->GetEnumValue(0), nullptr);
  EXPECT_EQ(bend->GetLink(-1), nullptr);
  // With one key of each kind, index 0 is valid and index 1 is the first one past the end.
  bend->AddNumericKey(CioPropertyKeyTcb, 2, 3);
  bend->AddColorKey(CioPropertyKeyStep, 1, 2, 3, 4, 5);
  // The nines are markers: a read with a bad index must return false and leave every output as it
  // was.
  int code = 9;
  float time = 9, r = 9, g = 9, b = 9, a = 9;
  // The last index is so large that multiplying it by four in a 32-bit int would overflow, so the
  // range has to be checked before any offset is computed.
  for (const int index : {-1, 1, 1 << 30}) {
    EXPECT_FALSE(bend->GetNumericKey(index, &code, &time, &r));
    EXPECT_FALSE(bend->GetColorKey(index, &code, &time, &r, &g, &b, &a));
  }
  // The inner parentheses are needed because the macro would otherwise split its arguments at the
  // commas in the braces.
  EXPECT_THAT((Key{static_cast<float>(code), time, r, g, b, a}), ElementsAre(9, 9, 9, 9, 9, 9));
  EXPECT_TRUE(bend->GetNumericKey(0, &code, &time, &r));
  EXPECT_TRUE(bend->GetColorKey(0, &code, &time, &r, &g, &b, &a));
  // The colour key was read last, so its time 1 and value 2 replace the 2 and 3 that the numeric
  // key had put into the same variables.
  EXPECT_THAT((Key{static_cast<float>(code), time, r, g, b, a}), ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(Property, ElementOfANewProperty) {
  // The File type makes the expected text include a file filter. Whatever isn't set below shows
  // the defaults of a new property, such as min -1, max 1 and sensitivity 1.
  ICioProperty* bend = AddProperty(hip, "bend", CioPropertyFile);
  bend->AddEnumValue("one");
  // Master and link refer to the property itself, so the expected paths need no second property.
  bend->SetMaster(bend);
  bend->SetTargetNode(hip);
  AddLink(bend, bend);
  const std::string text = support::SaveText(document);
  std::size_t at = 0;
  for (
      const char* part : {
          R"(<properties sid="properties">)",
          R"(<property sid="bend" label="bend" property_type="File" manipulator="false">)",
          R"(<group_path/>)",
          R"(<accessibility locked="false" hidden="false" user_property="false" can_animate="true"/>)",
          R"(<favorite local="false" global="false"/>)",
          R"(<mapping invalid_without_map="false" mappable="false"/>)",
          R"(<numeric clamped="false" interest="NO_INTEREST" min="-1" max="1" sensitivity="1")",
          R"( percent="false" modulo="false"/>)",
          R"(<value sid="prop_val">)",
          R"(<value_comp sid="Val" default=""/>)",
          R"(<file_filter type="Open"/>)",
          R"(<value_enum>)",
          R"(<enum>one</enum>)",
          R"(<master target="hip/properties/bend"/>)",
          R"(<target_node node="#hip" invalid_without_node="false"/>)",
          R"(<links>)",
          R"(<link controller="hip/properties/bend" active="true" auto_override="false">)",
          R"(<type>DeltaAdd</type>)",
          R"(<scalar>1</scalar>)",
          R"(<addend>0</addend>)",
      }) {
    // Searching from the last match makes this a check of order as well as presence. The assertion
    // stops the test on a miss, before npos could be used as the next starting point.
    at = text.find(part, at);
    ASSERT_NE(at, text.npos) << part << " is missing or out of order in\n" << text;
  }
}

TEST_F(Property, EachFlagTravelsInItsOwnAttribute) {
  ICioProperty* property = AddProperty(hip, "p");
  // The second pass has no target node, and invalid_without_node must still be written and read
  // then. The cast gives both list entries one type, without which the loop's list can't be
  // deduced.
  for (ICioNode* target : {hip, static_cast<ICioNode*>(nullptr)}) {
    property->SetTargetNode(target);
    for (const auto& raised : kFlags) {
      SCOPED_TRACE(std::string(raised.attribute) + (target ? " with a target node" : ""));
      // Sets all the flags on each round, so the one raised before is lowered again and exactly
      // one is true in the saved text.
      for (const auto& flag : kFlags) (property->*flag.set)(&flag == &raised);
      const std::string text = support::SaveText(document, support::Check::kWellFormed);
      EXPECT_THAT(text, HasSubstr(raised.attribute + std::string("=\"true\"")));
      loaded = support::LoadText(text);
      ICioProperty* read = loaded->FindNode("hip")->GetProperty(0);
      // Checks the lowered flags too, so two attributes swapped between writer and reader, or one
      // flag leaking into another, would show.
      for (const auto& flag : kFlags) EXPECT_EQ((read->*flag.get)(), &flag == &raised);
    }
  }
}

TEST_F(Property, EachTypeCarriesItsOwnValuesAndKeys) {
  // A type code one past CioPropertyFile, which must come back as the same number.
  constexpr int kNoType = CioPropertyFile + 1;
  for (int type = 0; type <= kNoType; ++type) {
    // Every property is given every kind of value, whatever its type. The second loop then states
    // which of them the type lets through.
    ICioProperty* property = AddProperty(hip, ("p" + std::to_string(type)).c_str(), type);
    // Quotes, line ends, angle brackets, tabs and outer spaces in these texts come back intact
    // only if they are escaped on writing and not trimmed on reading.
    property->SetLabel(" a \"label\"\n");
    property->SetGroupPath("/Pose/<Arms> ");
    // The loop number doubles as the interest and the filter type, so a value that ended up on the
    // wrong property would differ.
    property->SetInterest(type);
    // These numbers are compared exactly after the reload, so they must be written with enough
    // digits. 1e300 is beyond the range of a float, so the limits have to stay doubles all the
    // way.
    property->SetMin(-0.1);
    property->SetMax(1e300);
    property->SetSensitivity(0.3f);
    property->SetValue(1.0 / 3);
    property->SetDefaultValue(-2.5);
    property->SetColor(0.1f, 0.2f, 0.3f, 0.4f);
    property->SetDefaultColor(5, 6, 7, 8);
    property->SetStringValue("  abc\r\n");
    property->SetDefaultStringValue("x\ty");
    property->SetFileFilter("*.png");
    property->SetFileFilterType(type);
    property->AddEnumValue("");
    property->AddEnumValue("second");
    property->AddNumericKey(CioPropertyKeyTcb, 1, 0.7f);
    property->AddColorKey(CioPropertyKeyStep, 2, 1, 2, 3, 4);
  }
  // Lives to the end of the test, so the save and the load inside Reload both run under it.
  // Conversions that followed the locale could write or expect a comma as the decimal point.
  const support::CommaLocale locale;
  ICioNode* node = Reload();
  ASSERT_EQ(node->GetPropertyCount(), kNoType + 1);
  for (int type = 0; type <= kNoType; ++type) {
    SCOPED_TRACE(type);
    ICioProperty* read = node->GetProperty(type);
    EXPECT_EQ(read->GetType(), type);
    EXPECT_STREQ(read->GetLabel(), " a \"label\"\n");
    EXPECT_STREQ(read->GetGroupPath(), "/Pose/<Arms> ");
    EXPECT_EQ(read->GetInterest(), type);
    EXPECT_EQ(read->GetMin(), -0.1);
    EXPECT_EQ(read->GetMax(), 1e300);
    EXPECT_EQ(read->GetSensitivity(), 0.3f);
    EXPECT_STREQ(read->GetEnumValue(0), "");
    EXPECT_STREQ(read->GetEnumValue(1), "second");

    // Relies on the order of the type codes: those up to CioPropertyNumericNode keep a number. The
    // rest must read back as 0 even though a value was set.
    const bool number = type <= CioPropertyNumericNode, color = type == CioPropertyColor;
    const bool file = type == CioPropertyFile, text = file || type == CioPropertyString;
    EXPECT_EQ(read->GetValue(), number ? 1.0 / 3 : 0);
    EXPECT_EQ(read->GetDefaultValue(), number ? -2.5 : 0);
    // All the properties were given the same colours, so the first one in the unsaved document
    // serves as the expected value.
    EXPECT_EQ(ColorsOf(read), (color ? ColorsOf(hip->GetProperty(0)) : std::array<float, 8>{}));
    EXPECT_STREQ(read->GetStringValue(), text ? "  abc\r\n" : "");
    EXPECT_STREQ(read->GetDefaultStringValue(), text ? "x\ty" : "");
    EXPECT_STREQ(read->GetFileFilter(), file ? "*.png" : "");
    EXPECT_EQ(read->GetFileFilterType(), file ? type : CioFileFilterOpen);
    // A type writes just its own kind of key: the numeric one comes back as {2, 1, 0.7}, the
    // colour one as {0, 2, 1, 2, 3, 4}, and other types have none.
    std::vector<Key> keys;
    if (number) keys.push_back({2, 1, 0.7f});
    if (color) keys.push_back({0, 2, 1, 2, 3, 4});
    EXPECT_EQ(KeysOf(read), keys);
  }
}

TEST_F(Property, ReferencesAndLinksComeBack) {
  CioSmartPtr<ICioMaterial> material;
  CioSmartPtr<ICioImage> image;
  CioSmartPtr<ICioGeometry> geometry;
  CioSmartPtr<ICioMorph> morph;
  document->CreateMaterial("skin", material);
  document->CreateImage("map", image);
  document->CreateGeometry("shape", geometry);
  document->CreateMorph("smile", morph);
  morph->SetBaseGeometry(geometry);
  ICioNode* knee = AddNode("knee");
  // The three properties sit on a node, a material and another node, so references have to be
  // found across kinds of owner. The value sources likewise cover a morph, a node and a material.
  ICioProperty* bend = AddProperty(hip, "bend");
  ICioProperty* gloss = AddProperty(material, "gloss");
  ICioProperty* twist = AddProperty(knee, "twist");
  bend->SetImage(image);
  bend->SetMorphTarget(geometry);
  bend->SetTargetNode(knee);
  bend->SetMaster(gloss);
  bend->SetValueSource(morph);
  gloss->SetValueSource(knee);
  twist->SetValueSource(material);
  ICioPropertyLink* link = AddLink(bend, twist);
  link->SetType(CioLinkSubtract);
  link->SetActive(false);
  link->SetAutoOverride(true);
  link->SetScalar(0.1f);
  link->SetAddend(-7);
  // A link with neither a controller nor a named type must still be saved, and stay second in the
  // list.
  AddLink(bend, nullptr)->SetType(9);

  ICioProperty* read = Reload()->GetProperty(0);
  ICioNode* read_knee = loaded->FindNode("knee");
  ICioMaterial* read_material = loaded->GetMaterial(0);
  // Compares pointers, so a reference must lead to the very object in the reloaded document and
  // not to an equal copy.
  EXPECT_EQ(read->GetImage(), loaded->GetImage(0));
  EXPECT_EQ(read->GetMorphTarget(), loaded->GetGeometry(0));
  EXPECT_EQ(read->GetTargetNode(), read_knee);
  EXPECT_EQ(read->GetMaster(), read_material->GetProperty(0));
  ASSERT_EQ(loaded->GetMorphCount(), 1);
  EXPECT_EQ(read->GetValueSource(), loaded->GetMorph(0));
  EXPECT_EQ(read_material->GetProperty(0)->GetValueSource(), read_knee);
  EXPECT_EQ(read_knee->GetProperty(0)->GetValueSource(), read_material);
  ASSERT_EQ(read->GetLinkCount(), 2);
  link = read->GetLink(0);
  EXPECT_EQ(link->GetController(), read_knee->GetProperty(0));
  EXPECT_EQ(link->GetType(), CioLinkSubtract);
  EXPECT_FALSE(link->GetActive());
  EXPECT_TRUE(link->GetAutoOverride());
  EXPECT_EQ(link->GetScalar(), 0.1f);
  EXPECT_EQ(link->GetAddend(), -7);
  EXPECT_EQ(read->GetLink(1)->GetController(), nullptr);
  // A code without a name is saved as its number.
  EXPECT_EQ(read->GetLink(1)->GetType(), 9);
}

TEST_F(Property, KeysAndMastersComeBackWhateverTheSid) {
  // Several of these hold characters with a meaning in paths or references, or equal a name used
  // inside the paths, such as "Val" and "prop_val". "a/b", "a.b", "a_b" and "a b" would become one
  // if special characters were simply replaced.
  const std::vector<const char*> sids = {
      "b",  "a/b", "a.b", "a_b",        "a b",      "a(1)",           "",
      "#a", "1",   "Val", "properties", "prop_val", "x/properties/b", "\xC3\xA9\"<",
      "/"};
  for (const char* sid : sids) {
    ICioProperty* property = AddProperty(hip, sid);
    // The value is the number of properties so far: 1 for the first, 2 for the second. A key that
    // landed on another property would therefore be noticed.
    property->AddNumericKey(CioPropertyKeyLinear, 0, static_cast<float>(hip->GetPropertyCount()));
    // Master and link lead back to the property itself, so its own path has to resolve to it
    // whatever the sid contains.
    property->SetMaster(property);
    AddLink(property, property);
  }
  ICioNode* node = Reload();
  for (int i = 0; i < hip->GetPropertyCount(); ++i) {
    SCOPED_TRACE(sids[i]);
    ICioProperty* read = node->GetProperty(i);
    EXPECT_STREQ(read->GetSid(), sids[i]);
    EXPECT_EQ(KeysOf(read), KeysOf(hip->GetProperty(i)));
    EXPECT_EQ(read->GetMaster(), read);
    EXPECT_EQ(read->GetLink(0)->GetController(), read);
  }
}

TEST_F(Property, KeysAreInTheFileOnceAndInOrderOfTime) {
  CioSmartPtr<ICioMaterial> material;
  document->CreateMaterial("skin", material);
  AddProperty(material, "tint", CioPropertyColor)->AddColorKey(CioPropertyKeyLinear, 1, 2, 3, 4, 5);
  ICioProperty* bend = AddProperty(hip, "bend");
  // Added at times 2, 1, 2. They must come back as 1, 2, 2, and the two at time 2 must keep the
  // order they were added in, 20 before 21.
  bend->AddNumericKey(CioPropertyKeyTcb, 2, 20);
  // An interpolation code with no name, which is read back as 3, the code that BEZIER gives.
  bend->AddNumericKey(-4, 1, 10);
  bend->AddNumericKey(CioPropertyKeyStep, 2, 21);

  // Saving twice in a round shows whether a save leaves its curves behind in the document. Going
  // on with the loaded document shows whether curves pile up from file to file.
  for (int round = 0; round < 3; ++round) {
    for (int save = 0; save < 2; ++save) {
      const std::string text = support::SaveText(document, support::Check::kWellFormed);
      // One animation for each of the two properties. The five channels are one for the number and
      // four for the colour's components.
      EXPECT_EQ(CountOf(text, "</animation>"), 2);
      EXPECT_EQ(CountOf(text, "<channel "), 5);
    }
    Reload();
    document = loaded;
    EXPECT_THAT(KeysOf(loaded->FindNode("hip")->GetProperty(0)),
                ElementsAre(Key{3, 1, 10}, Key{2, 2, 20}, Key{0, 2, 21}));
    EXPECT_THAT(KeysOf(loaded->GetMaterial(0)->GetProperty(0)), ElementsAre(Key{1, 1, 2, 3, 4, 5}));
  }
  document->SetWriteExtras(false);
  EXPECT_THAT(support::SaveText(document), Not(HasSubstr("animation")));
}

TEST_F(Property, KeysAreReadOnlyFromCurvesThatAgreeAndOtherCurvesStay) {
  const std::string number = Curve("v", "Val", "1 2");
  // Another clip reaches the value by an id that the saved file doesn't have.
  std::string by_id = Curve("w", "Val", "1 2");
  // 29 is the length of the replaced path. The new target is the id that the markup loaded below
  // gives to the Val component.
  by_id.replace(by_id.find("hip/properties/p/prop_val/Val"), 29, "value");
  const std::string clips =
      "<library_animation_clips><animation_clip id='c1'><instance_animation url='#v-animation'/>"
      "</animation_clip><animation_clip id='c2'><instance_animation url='#w-animation'/>"
      "</animation_clip></library_animation_clips>";
  // Green is left out so that a case can add a matching curve, add one with another number of
  // keys, or do without.
  const std::string rba = Curve("r", "R", "1") + Curve("b", "B", "3") + Curve("a", "A", "4");
  // A full set of colour curves gives one key at time 1, the time in R's curve, although G, B and
  // A have theirs at 2, 3 and 4. What has to agree is the number of keys: "2 5" for G, or no G at
  // all, gives none. Two curves on one component give none either.
  const struct {
    std::string type;
    std::string libraries;
    std::vector<Key> keys;
  } cases[] = {
      {"Float", number, {{3, 1, 1}, {3, 2, 2}}},
      {"Float", number + by_id + clips, {}},
      {"COLOR", rba + Curve("g", "G", "2"), {{3, 1, 1, 2, 3, 4}}},
      {"COLOR", rba + Curve("g", "G", "2 5"), {}},
      {"COLOR", rba, {}},
  };
  for (const auto& [type, libraries, keys] : cases) {
    SCOPED_TRACE(libraries);
    Load("<properties sid='properties'><property sid='p' property_type='" + type +
             "'><value sid='prop_val'><value_comp id='value' sid='Val'/><value_comp sid='R'/>"
             "<value_comp sid='G'/><value_comp sid='B'/><value_comp sid='A'/>"
             "</value></property></properties>",
         libraries);
    // The second round works on the text saved by the first, so curves that couldn't be read as
    // keys must survive a second trip as well.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(KeysOf(loaded->FindNode("hip")->GetProperty(0)), keys);
      const std::string text = support::SaveText(loaded);
      EXPECT_EQ(support::SaveText(loaded), text);
      // Each channel must be written exactly once, with its full path, including the one that came
      // in by id. The input is counted by its tag because its attributes use single quotes.
      EXPECT_EQ(CountOf(text, "target=\"hip/properties/p/prop_val/"),
                CountOf(libraries, "<channel "));
      EXPECT_EQ(CountOf(text, "<instance_animation "), CountOf(libraries, "<instance_animation "));
      loaded = support::LoadText(text);
    }
  }
}

TEST_F(Property, KeysTheHostAddsReplaceTheCurvesOfTheComponentsTheyWrite) {
  const std::string two_clips =
      Curve("v", "Val", "1 2") + Curve("w", "Val", "1 2") +
      "<library_animation_clips><animation_clip id='c1'><instance_animation url='#v-animation'/>"
      "</animation_clip><animation_clip id='c2'><instance_animation url='#w-animation'/>"
      "</animation_clip></library_animation_clips>";
  const std::string rba = Curve("r", "R", "1") + Curve("b", "B", "3") + Curve("a", "A", "4");
  using P = ICioProperty*;
  // Captures nothing, so that it converts to the plain function pointer in the table.
  const auto numbers = [](P p) {
    p->AddNumericKey(CioPropertyKeyLinear, 2, 1);
    p->AddNumericKey(CioPropertyKeyLinear, 3, 0);
  };
  const auto colors = [](P p) {
    p->AddColorKey(CioPropertyKeyLinear, 2, 1, 1, 1, 1);
    p->AddColorKey(CioPropertyKeyLinear, 3, 0, 0, 0, 1);
  };
  const std::vector<Key> added_numbers = {{1, 2, 1}, {1, 3, 0}};
  const std::vector<Key> added_colors = {{1, 2, 1, 1, 1, 1}, {1, 3, 0, 0, 0, 1}};
  // The last two numbers are the channels and clips expected in the saved text. In the first row
  // neither curve was read, yet the added keys replace both: two channels become one, and no clip
  // is left. In the second, three curves become four, since a colour key writes all four
  // components.
  const struct {
    std::string type;
    std::string libraries;
    void (*add)(P);
    std::vector<Key> keys;
    int channels;
    int clips;
  } cases[] = {
      {"Float", two_clips, numbers, added_numbers, 1, 0},
      {"COLOR", rba, colors, added_colors, 4, 0},
      // The first curves of each component were read; R's second goes with them.
      {"COLOR",
       rba + Curve("g", "G", "2") + Curve("s", "R", "5"),
       colors,
       {{3, 1, 1, 2, 3, 4}, added_colors[0], added_colors[1]},
       4,
       0},
      // Keys that the type doesn't write leave every curve as it was.
      {"COLOR", rba, numbers, {}, 3, 0},
      {"Float", two_clips, colors, {}, 2, 2},
      {"String", Curve("v", "Val", "1 2"), numbers, {}, 1, 0},
  };
  for (const auto& [type, libraries, add, keys, channels, clips] : cases) {
    SCOPED_TRACE(type + libraries);
    Load("<properties sid='properties'><property sid='p' property_type='" + type +
             "'><value sid='prop_val'><value_comp sid='Val'/><value_comp sid='R'/>"
             "<value_comp sid='G'/><value_comp sid='B'/><value_comp sid='A'/>"
             "</value></property></properties>",
         libraries);
    // Keys are added once, before the first save. The second round adds nothing and must find the
    // same counts and keys in its own output.
    add(loaded->FindNode("hip")->GetProperty(0));
    for (int round = 0; round < 2; ++round) {
      const std::string text = support::SaveText(loaded);
      EXPECT_EQ(CountOf(text, "target=\"hip/properties/p/prop_val/"), channels);
      EXPECT_EQ(CountOf(text, "<instance_animation "), clips);
      // A clip whose last animation is gone must be left out too. The trailing space in the
      // pattern makes it match the element with its attributes.
      EXPECT_EQ(CountOf(text, "<animation_clip "), clips);
      loaded = support::LoadText(text);
      EXPECT_EQ(KeysOf(loaded->FindNode("hip")->GetProperty(0)), keys);
    }
  }
}

TEST_F(Property, ReaderTakesWhatItFinds) {
  // Input that a strict reader would refuse: unknown names, mixed case, a repeated component,
  // missing attributes, and references that lead nowhere or are oddly written.
  ICioNode* node = Load(R"(<properties>
      <other sid="p"/>
      <property sid="p" property_type="strange" manipulator="YES">
        <accessibility/><numeric max="4" interest="y_interest"/>
        <file_filter type="save">*</file_filter>
        <value source="#nowhere"><value_comp sid="Val">2</value_comp><value_comp sid="Val">3</value_comp></value>
        <master target="#hip/anything/p"/><target_node node="##hip"/>
        <links>
          <Link controller="#hip/properties/p"><type>multiply</type><scalar>x</scalar></Link>
          <other/>
          <LINK active="0" controller="hip/properties/missing"><scalar>2.5</scalar></LINK>
        </links>
      </property>
    </properties>)");
  // The element named other counts as a property as well, and comes first.
  ASSERT_EQ(node->GetPropertyCount(), 2);
  // Properties of one sid are paired in their order.
  EXPECT_TRUE(node->IsEqual(node));
  ICioProperty* bare = node->GetProperty(0);
  // No attribute means an empty label here, unlike a property added by call, which is labelled
  // with its sid. Where a whole element is missing, the defaults stay.
  EXPECT_STREQ(bare->GetLabel(), "");
  EXPECT_EQ(bare->GetMin(), -1);
  EXPECT_TRUE(bare->GetCanAnimate());

  ICioProperty* full = node->GetProperty(1);
  // An unknown type name is read as Float.
  EXPECT_EQ(full->GetType(), CioPropertyFloat);
  EXPECT_TRUE(full->GetManipulator());
  // An element that is there but lacks an attribute gives false or 0, not the default. So
  // can_animate is false and min is 0 here, against true and -1 in the bare property.
  EXPECT_FALSE(full->GetCanAnimate());
  EXPECT_EQ(full->GetMin(), 0);
  EXPECT_EQ(full->GetInterest(), CioInterestY);
  EXPECT_EQ(full->GetFileFilterType(), CioFileFilterSave);
  // Of two components with one sid, the first counts.
  EXPECT_EQ(full->GetValue(), 2);
  EXPECT_EQ(full->GetValueSource(), nullptr);
  // With two hash signs the reference finds nothing, even though hip exists.
  EXPECT_EQ(full->GetTargetNode(), nullptr);
  // The hash sign is tolerated and the middle of the path isn't compared. Both properties have the
  // sid "p", and the first one is taken.
  EXPECT_EQ(full->GetMaster(), bare);
  // Link elements are matched without regard to case, and the other element between them is
  // skipped.
  ASSERT_EQ(full->GetLinkCount(), 2);
  EXPECT_EQ(full->GetLink(0)->GetController(), bare);
  EXPECT_EQ(full->GetLink(0)->GetType(), CioLinkMultiply);
  // A scalar that isn't a number leaves the default of 1.
  EXPECT_EQ(full->GetLink(0)->GetScalar(), 1);
  EXPECT_TRUE(full->GetLink(0)->GetActive());
  EXPECT_EQ(full->GetLink(1)->GetController(), nullptr);
  EXPECT_EQ(full->GetLink(1)->GetScalar(), 2.5f);
  EXPECT_FALSE(full->GetLink(1)->GetActive());
}

TEST_F(Property, OwnerIdOfAFileMayHoldASlashAndBeTaken) {
  // The id holds a slash, so cutting the master's path at its first slash would look for an owner
  // "a" that doesn't exist.
  const std::string file = support::Collada(
      support::SceneOf("<node id='a/b'>" +
                       Extra("<properties><property sid='p'><master "
                             "target='a/b/properties/p'/></property></properties>") +
                       "</node>"));
  loaded = support::NewDocument();
  // The second load meets an id that the first has taken. Its reference must still lead to the
  // property loaded with it, not to the one in the first scene.
  for (int load = 0; load < 2; ++load) {
    ASSERT_EQ(support::TryLoadText(loaded, file), CioOk);
    ICioProperty* property = loaded->GetScene(load)->GetNode(0)->GetProperty(0);
    EXPECT_EQ(property->GetMaster(), property) << load;
  }
}

TEST_F(Property, ReferencesGoByKindWhereAFileRepeatsAnId) {
  // The id "m" belongs to an effect and a material, and "hip" to a material and the node.
  const std::string libraries =
      "<library_effects><effect id='m'><profile_COMMON><technique sid='t'><phong/></technique>"
      "</profile_COMMON></effect></library_effects>"
      "<library_materials><material id='m'><instance_effect url='#m'/>" +
      Extra("<properties><property sid='gloss'/></properties>") +
      "</material><material id='hip'><instance_effect url='#m'/>" +
      Extra("<properties><property sid='gloss'/></properties>") + "</material></library_materials>";
  Load(R"(<properties>
    <property sid='p'><value source='#m'/><master target='m/properties/gloss'/>
      <links><link controller='m/properties/gloss'/></links></property>
    <property sid='q'><value source='#hip'/><master target='hip/properties/gloss'/></property>
    </properties>)",
       libraries);
  ICioNode* node = loaded->GetScene(0)->GetNode(0);
  ICioMaterial* material = loaded->GetMaterial(0);
  ICioProperty* p = node->GetProperty(0);
  // The effect has the same id, but is passed over as a value source.
  EXPECT_EQ(p->GetValueSource(), material);
  EXPECT_EQ(p->GetMaster(), material->GetProperty(0));
  EXPECT_EQ(p->GetLink(0)->GetController(), material->GetProperty(0));
  // A node comes before a material, even one that has the property.
  EXPECT_EQ(node->GetProperty(1)->GetValueSource(), node);
  // The node is chosen by its id before the property is looked for. It has no gloss, and the
  // search doesn't go on to the material that does.
  EXPECT_EQ(node->GetProperty(1)->GetMaster(), nullptr);
}

TEST_F(Property, ReferencesThatAreNeverResolvedAreSavedAsTheyWere) {
  // Apart from hip, none of the targets exist in this file, so a writer that went by the objects
  // it found would lose the other five.
  loaded = support::LoadFragment(support::SceneOf("<node id='hip'/>" + Extra(R"(<properties>
      <property sid="p">
        <mapping image="#i"/><value source="#s" morph_target="#g"/><master target="m/properties/m"/>
        <target_node node="#hip"/><links><link controller="c/properties/c"/></links>
      </property></properties>)")));
  const std::string text = support::SaveText(loaded);
  for (const char* reference :
       {"\"#i\"", "\"#s\"", "\"#g\"", "m/properties/m", "\"#hip\"", "c/properties/c"}) {
    EXPECT_THAT(text, HasSubstr(reference));
  }
}

TEST_F(Property, ReferencesToADeletedNodeStaySafeAndAreNotSaved) {
  ICioNode* doomed = AddNode("doomed");
  ICioProperty* bend = AddProperty(hip, "bend");
  bend->SetTargetNode(doomed);
  bend->SetValueSource(doomed);
  bend->SetMaster(AddProperty(doomed, "master"));
  // Gives the doomed property a curve of its own, which must disappear from the file together with
  // its owner.
  bend->GetMaster()->AddNumericKey(CioPropertyKeyStep, 0, 0);
  AddLink(bend, bend->GetMaster());
  doomed->Delete();

  // The property still holds the deleted node, which can be called but no longer has an id.
  EXPECT_EQ(bend->GetTargetNode()->GetId(), nullptr);
  EXPECT_STREQ(bend->GetLink(0)->GetController()->GetSid(), "master");
  EXPECT_TRUE(bend->IsEqual(bend));
  const std::string text = support::SaveText(document);
  // "source" would match a value's attribute as well as the source elements of an animation, so
  // the curve of the deleted property is ruled out too.
  for (const char* trace : {"doomed", "master", "target_node", "source", "controller"}) {
    EXPECT_THAT(text, Not(HasSubstr(trace)));
  }
}

TEST_F(Property, ReferencesOutliveWhatTheHostReleases) {
  ICioProperty* bend = AddProperty(hip, "bend");
  bend->SetOwner(nullptr);
  // The settings group is referred to by the property and then removed from its parent by Clear,
  // so the reference is what keeps it usable.
  bend->SetValueSource(hip->GetCustomSettings()->AddSettings("group"));
  hip->GetCustomSettings()->Clear();
  {
    // The other document is released at the end of this block, while the property goes on
    // referring to a node and a property from it.
    const support::Document other = support::SaveAndReload(document);
    bend->SetTargetNode(other->FindNode("hip"));
    AddLink(bend, other->FindNode("hip")->GetProperty(0));
  }
  EXPECT_TRUE(bend->GetValueSource()->IsEqual(hip->GetCustomSettings()));
  EXPECT_TRUE(bend->IsEqual(bend));
  // Saving has to cope with an absent owner and with targets that belong to no living document.
  EXPECT_NE(Reload(), nullptr);
}

TEST_F(Property, IsEqualEndsOnCyclesAndSeesEachDifference) {
  ICioProperty* bend = AddProperty(hip, "bend");
  ICioProperty* twist = AddProperty(AddNode("knee"), "twist");
  bend->SetTargetNode(hip);
  bend->SetMaster(twist);
  bend->AddEnumValue("one");
  // Master and links now run in both directions, so a comparison that followed them without noting
  // where it had been would not end.
  twist->SetMaster(bend);
  AddLink(bend, twist);
  AddLink(twist, bend);
  // Saved once and loaded anew for each case, so one change can't carry over into the next.
  const std::string text = support::SaveText(document);

  using P = ICioProperty*;
  // The rows marked true are differences that the comparison ignores: modulo, value source, keys,
  // and a colour off by 1e-6. A colour off by 1e-3 counts, and so do a min off by 1e-7 and an
  // addend off by 1e-9, so the tolerance is for colours alone. The last row changes the master's
  // link, which shows that the comparison follows references.
  const struct {
    const char* what;
    CioResult (*change)(P);
    bool equal = false;
  } cases[] = {
      {"nothing", [](P) { return CioOk; }, true},
      {"modulo", [](P p) { return p->SetModulo(true); }, true},
      {"source", [](P p) { return p->SetValueSource(p->GetOwner()); }, true},
      {"keys", [](P p) { return p->AddNumericKey(0, 0, 0); }, true},
      {"colour a little", [](P p) { return p->SetColor(0, 0, 0, 1e-6f); }, true},
      {"default colour", [](P p) { return p->SetDefaultColor(0, 0, 0, 1e-3f); }},
      {"min a little", [](P p) { return p->SetMin(-1.0000001); }},
      {"default", [](P p) { return p->SetDefaultValue(1); }},
      {"flag", [](P p) { return p->SetPercent(true); }},
      {"label", [](P p) { return p->SetLabel("Bend"); }},
      {"enum", [](P p) { return p->AddEnumValue("two"); }},
      {"no target", [](P p) { return p->SetTargetNode(nullptr); }},
      {"link", [](P p) { return p->GetLink(0)->SetAddend(1e-9f); }},
      {"master's link", [](P p) { return p->GetMaster()->GetLink(0)->SetActive(false); }},
  };
  for (const auto& [what, change, equal] : cases) {
    loaded = support::LoadText(text);
    ICioProperty* read = loaded->FindNode("hip")->GetProperty(0);
    change(read);
    // Asked from both sides, because the answer must not depend on which property does the
    // comparing.
    EXPECT_EQ(bend->IsEqual(read), equal) << what;
    EXPECT_EQ(read->IsEqual(bend), equal) << what;
  }
}

}  // namespace
