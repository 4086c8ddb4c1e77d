/*
 * Asset values are set or read from a file's text, saved and loaded again, and compared with what
 * went in. Several tests swap one piece of a small file for another before loading it. Where the
 * getters don't show how a value is written, the saved XML is parsed and looked at instead.
 */
#include <ctime>

#include "tests/kit/fixtures.h"

namespace {

using namespace fixtures;
using namespace support;
using testing::ElementsAre;

string WithContributors(const string& contributors) {
  return Replaced(Collada(""), "<asset>", "<asset>" + contributors);
}

TEST(Asset, WhatIsSetIsSavedAndBadArgumentsChangeNothing) {
  const Document document = NewDocument();
  ICioAsset* asset = document->GetAsset();
  EXPECT_STREQ(asset->GetAuthor(), "");
  EXPECT_EQ(asset->GetUpAxis(), CioUpAxisY);
  EXPECT_THAT((std::vector{asset->SetAuthor("Ann"), asset->SetAuthoringTool("Tool 2"),
                           asset->SetUnit("inch", 0.0254f), asset->SetUpAxis(CioUpAxisZ)}),
              testing::Each(CioOk));
  // The length 5 beside a null name must be refused along with it: the length read back below is
  // still 0.0254.
  EXPECT_THAT((std::vector{asset->SetAuthor(nullptr), asset->SetAuthoringTool(nullptr),
                           asset->SetUnit(nullptr, 5), asset->SetUnitName(nullptr),
                           asset->SetUpAxis(3), asset->SetUpAxis(-1)}),
              testing::Each(CioErrInvalidArg));
  EXPECT_EQ(asset->GetUpAxis(), CioUpAxisZ);
  EXPECT_EQ(ParseXml(SaveText(document)).First("up_axis").text, "Z_UP");

  const Document read = SaveAndReload(document);
  EXPECT_STREQ(read->GetAsset()->GetAuthor(), "Ann");
  EXPECT_STREQ(read->GetAsset()->GetAuthoringTool(), "Tool 2");
  EXPECT_STREQ(read->GetAsset()->GetUnitName(), "inch");
  EXPECT_EQ(read->GetAsset()->GetUnitMeters(), 0.0254f);
}

TEST(Asset, AUnitIsSavedOnceItHasALength) {
  const Document document = NewDocument();
  document->GetAsset()->SetUnitName("foot");
  // A name alone leaves the length unset, and the unit element is left out until there is one.
  EXPECT_FALSE(ParseXml(SaveText(document)).First("unit"));
  document->GetAsset()->SetUnitMeters(0.3048f);
  EXPECT_EQ(ParseXml(SaveText(document)).First("unit")["name"], "foot");
}

TEST(Asset, AUnitNameIsSavedAsOneWord) {
  const Document document = NewDocument();
  // Each character that the name can't hold becomes one underscore, so a tab, < and & give three,
  // and an empty name falls back to meter. The accented letter, the colon, the dot and the leading
  // digit stay.
  for (const auto& [given, saved] : {std::pair{"Poser unit (8.6 ft)", "Poser_unit__8.6_ft_"},
                                     {"my unit", "my_unit"},
                                     {"", "meter"},
                                     {"1st:caf\u00e9", "1st:caf\u00e9"},
                                     {"a\tb<&", "a_b__"}}) {
    document->GetAsset()->SetUnit(given, 2);
    EXPECT_STREQ(document->GetAsset()->GetUnitName(), saved);
    EXPECT_STREQ(SaveAndReload(document)->GetAsset()->GetUnitName(), saved);
  }
  // A file's name is read so, and its save is valid.
  for (const auto& [given, saved] : {std::pair{"my unit", "my_unit"}, {"", "meter"}}) {
    const string unit = "<unit name='" + string(given) + "' meter='2'/>";
    const Document loaded = LoadText(Replaced(Collada(""), "<up_axis>", unit + "<up_axis>"));
    EXPECT_STREQ(loaded->GetAsset()->GetUnitName(), saved);
    EXPECT_STREQ(SaveAndReload(loaded)->GetAsset()->GetUnitName(), saved);
  }
}

TEST(Asset, DatesAreThoseOfTheFileAndShareOneText) {
  const Document document = SaveAndReload(LoadFragment(""));
  ICioAsset* asset = document->GetAsset();
  const char* text = asset->GetCreatedText();
  EXPECT_STREQ(text, "2020-01-02T03:04:05Z");
  // Both getters write into one buffer, so this call changes what text points to; a caller has to
  // copy a date before asking for the next.
  asset->GetModifiedText();
  EXPECT_STREQ(text, "2021-06-07T08:09:10Z");
  int f[6];
  asset->GetCreated(f, f + 1, f + 2, f + 3, f + 4, f + 5);
  EXPECT_THAT(f, ElementsAre(2020, 1, 2, 3, 4, 5));
  asset->GetModified(f, f + 1, f + 2, f + 3, f + 4, f + 5);
  EXPECT_THAT(f, ElementsAre(2021, 6, 7, 8, 9, 10));

  // Dates are brought to whole seconds in UTC: 22:34:05 at -04:30 is 27:04:05, which is 03:04:05
  // on the next day. Spaces around a date are ignored.
  for (const char* date : {" 2020-01-02T03:04:05.75 ", "2020-01-01T22:34:05-04:30"}) {
    const Document other = LoadText(Replaced(Collada(""), "2020-01-02T03:04:05Z", date));
    EXPECT_STREQ(other->GetAsset()->GetCreatedText(), "2020-01-02T03:04:05Z");
  }
}

TEST(Asset, ANewDocumentIsDatedNow) {
  const auto now = [] {
    char text[32];
    const std::time_t time = std::time(nullptr);
    return string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&time)));
  };
  const string before = now(), created = NewDocument()->GetAsset()->GetCreatedText();
  // Dates in this format sort as text in order of time. The upper bound compares just the year,
  // the first four characters.
  EXPECT_LE(before, created);
  EXPECT_LE(created.substr(0, 4), now().substr(0, 4));
}

TEST(Asset, EachFieldCountsInTheComparison) {
  const string text = Replaced(
      WithContributors(
          "<contributor><author>Ann</author><authoring_tool>Tool</authoring_tool></contributor>"),
      "<up_axis>", "<unit name='inch' meter='0.5'/><up_axis>");
  const Document document = LoadText(text), same = LoadText(text);
  EXPECT_TRUE(document->GetAsset()->IsEqual(same->GetAsset()));
  // One field differs in each pair. Lengths are compared without tolerance, as 0.5000001 is a
  // float only two steps above 0.5.
  for (const auto& [from, to] : {std::pair{"Ann", "ann"},
                                 {"Tool", "T"},
                                 {"inch", "in"},
                                 {"0.5", "0.5000001"},
                                 {"04:05Z", "04:06Z"},
                                 {"09:10Z", "09:11Z"}}) {
    EXPECT_FALSE(document->GetAsset()->IsEqual(LoadText(Replaced(text, from, to))->GetAsset()))
        << from;
  }
  // The asset counts in the comparison of whole documents as well.
  same->GetAsset()->SetUpAxis(CioUpAxisX);
  EXPECT_FALSE(document->IsEqual(same));
}

TEST(Asset, ALoadBringsItsOwnContributorsAndLeavesTheEarlierAssetSafe) {
  const Document document = NewDocument();
  // Keeps the old asset alive past the load, which gives the document a new one. Writes to the old
  // one must neither fail nor reach the document.
  const CioSmartPtr<ICioAsset> earlier = document->GetAsset();
  earlier->SetAuthor("Earlier");
  const string two =
      "<contributor><author>One</author></contributor><contributor><author>Two</author></"
      "contributor>";
  ASSERT_EQ(TryLoadText(document, WithContributors(two)), CioOk);
  EXPECT_NE(document->GetAsset(), earlier);
  EXPECT_STREQ(document->GetAsset()->GetAuthor(), "One");
  earlier->SetAuthor("Later");
  earlier->SetUnit("cm", 0.01f);
  EXPECT_STREQ(earlier->GetAuthor(), "Later");

  const Xml saved = ParseXml(SaveText(document));
  // Both contributors are saved, though GetAuthor tells only of the first.
  ASSERT_EQ(saved.All("contributor").size(), 2u);
  EXPECT_EQ(saved.First("author").text, "One");
}

TEST(Asset, AFileWithoutAContributorOrAnAssetGainsOne) {
  // The first text has an asset without a contributor, the second no asset at all, so the missing
  // elements have to be made for the author to be saved.
  for (const string& text : {Collada(""), string("<COLLADA version='1.4.1'/>")}) {
    const Document document = LoadText(text);
    document->GetAsset()->SetAuthor("Ann");
    EXPECT_STREQ(SaveAndReload(document)->GetAsset()->GetAuthor(), "Ann");
  }
}

}  // namespace
