/*
 * Tests the keyed, typed and ordered settings that a node carries, using two groups in one
 * document. Many tests fill a group through its setters, flatten it with EntriesOf to one string
 * for each entry and compare the list, so that key, type, value and place are checked together.
 * Others follow nested groups, which are entries and also objects that a host can hold: the answer
 * of GetDocument tells whether such a group is still attached. The last tests take settings
 * through a saved file and through handwritten XML.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/scene/holder_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CustomSettings : public HolderTest {
 protected:
  // Both initializers run after the base class is constructed, so hip and AddNode can be used
  // here.
  ICioCustomSettings* settings = hip->GetCustomSettings();
  ICioCustomSettings* other = AddNode("other")->GetCustomSettings();
};

/// "key:type=value" for each entry, in order.
std::vector<std::string> EntriesOf(ICioCustomSettings* group) {
  std::vector<std::string> entries;
  for (int i = 0; i < group->GetSettingCount(); ++i) {
    const std::string key = group->GetSettingKey(i);
    // Lookup by key must agree with the place in the list, so each use of this helper checks the
    // index as well. Two entries with the same key could not both pass.
    EXPECT_EQ(group->FindSettingIndex(key.c_str()), i);
    entries.push_back(key + ":" + std::to_string(group->GetSettingTypeAt(i)) + "=" +
                      group->GetString(key.c_str(), nullptr));
  }
  return entries;
}

TEST_F(CustomSettings, EntriesKeepTheirPlaceUntilRemoved) {
  settings->SetInteger("z", 1);
  settings->SetString("b", "x");
  settings->AddSettings("B");
  // A new value of another type takes over the entry where it stands: "z" turns from integer to
  // bool and stays first. Keys differ by case, so "b" and "B" are two entries.
  settings->SetBool("z", true);
  EXPECT_THAT(EntriesOf(settings), ElementsAre("z:2=yes", "b:0=x", "B:4="));

  EXPECT_EQ(settings->RemoveSetting("missing"), -1);
  // The key handed in is the group's own text for entry 1, so the removal must not free it before
  // it has finished with it.
  EXPECT_EQ(settings->RemoveSetting(settings->GetSettingKey(1)), 1);
  // A key that was removed has lost its place, so "b" comes back as the last entry.
  settings->SetFloat("b", 0.5);
  EXPECT_THAT(EntriesOf(settings), ElementsAre("z:2=yes", "B:4=", "b:3=0.5"));
  // The indices just outside the three entries, one on each side.
  for (const int index : {-1, 3}) {
    EXPECT_EQ(settings->GetSettingKey(index), nullptr);
    EXPECT_EQ(settings->GetSettingTypeAt(index), CioSettingUnknown);
  }
  settings->Clear();
  EXPECT_EQ(settings->GetSettingCount(), 0);
  EXPECT_EQ(settings->FindSettingIndex("z"), -1);
}

TEST_F(CustomSettings, EntriesRemovedInAnyOrderLeaveTheOthersInPlace) {
  std::vector<std::string> expected;
  // Adds to the group and to the expected list in step. The copy in removals is taken before the
  // second call, so the 20 late entries are never removed and are what remains at the end.
  const auto add = [&](int first, int count) {
    for (int i = first; i < first + count; ++i) {
      settings->SetInteger(std::to_string(i).c_str(), i);
      expected.push_back(std::to_string(i) + ":1=" + std::to_string(i));
    }
  };
  add(0, 100);
  std::vector<std::string> removals = expected;
  std::ranges::shuffle(removals, std::mt19937(1));
  for (int removed = 0; const std::string& entry : removals) {
    if (++removed == 40) add(100, 20);  // New entries follow the others, holes or not.
    const auto place = std::ranges::find(expected, entry);
    const std::string key = entry.substr(0, entry.find(':'));
    // The answer is the place before the removal, counted without the holes: with 0 gone from 0,
    // 1, 2, removing "2" answers 1. The place has to be measured before the erase, which
    // invalidates it.
    EXPECT_EQ(settings->RemoveSetting(key.c_str()), place - expected.begin());
    expected.erase(place);
    ASSERT_EQ(EntriesOf(settings), expected) << removed;
  }
}

TEST_F(CustomSettings, KeysOfAnyLengthAndValuesOfAnyTypeOutliveTheRemovalOfOthers) {
  // Keys from none to a score of characters, with every type of value, and enough of them that
  // the holes that removals leave are closed more than once.
  std::vector<std::string> expected;
  // Holds each group beyond its removal, so that it can still be asked for its document
  // afterwards.
  std::map<std::string, CioSmartPtr<ICioCustomSettings>> groups;
  const auto add = [&](int first, int count) {
    for (int i = first; i < first + count; ++i) {
      // The dashes vary the length and the number keeps the key unique: 17 gives "17", 20 gives
      // "---20", and 0 gives the empty key. No key holds a colon, so the text before the first
      // colon of an entry is its whole key.
      const std::string key = i == 0 ? "" : std::string(i % 17, '-') + std::to_string(i);
      std::string value = std::to_string(i);
      // The remainder is the type itself, from 0 for a string to 4 for a group, which is why the
      // expected entry below can print it as the type.
      switch (i % 5) {
        case CioSettingString:
          value = std::string(i % 23, '#') + value;
          settings->SetString(key.c_str(), value.c_str());
          break;
        case CioSettingInt:
          settings->SetInteger(key.c_str(), i);
          break;
        case CioSettingBool:
          settings->SetBool(key.c_str(), i % 2 != 0);
          value = i % 2 != 0 ? "yes" : "no";
          break;
        case CioSettingFloat:
          settings->SetFloat(key.c_str(), i);
          break;
        case CioSettingGroup:
          groups[key] = settings->AddSettings(key.c_str());
          value.clear();
      }
      expected.push_back(key + ":" + std::to_string(i % 5) + "=" + value);
    }
  };
  add(0, 1200);
  std::vector<std::string> removals = expected;
  std::mt19937 random(2);
  std::ranges::shuffle(removals, random);
  // The size is read anew in each round, since the list grows from 1200 to 1300 on the way.
  for (std::size_t removed = 1; removed <= removals.size(); ++removed) {
    if (removed == 500) {
      add(1200, 100);
      removals.insert(removals.end(), expected.end() - 100, expected.end());
      // By now 499 entries are gone and removals[499] is next. Only what follows it is mixed with
      // the 100 new ones, so that nothing already removed comes up again. The reference to the
      // entry is taken after this, because the insertion may move the strings.
      std::shuffle(removals.begin() + 500, removals.end(), random);
    }
    const std::string& entry = removals[removed - 1];
    const auto place = std::ranges::find(expected, entry);
    const std::string key = entry.substr(0, entry.find(':'));
    // A removed group is let go of at once, and a host that holds it finds it on its own.
    ICioCustomSettings* group = groups.contains(key) ? groups[key] : nullptr;
    if (group) {
      EXPECT_EQ(group->GetDocument(), document);
    }
    EXPECT_EQ(settings->RemoveSetting(key.c_str()), place - expected.begin()) << key;
    if (group) {
      EXPECT_EQ(group->GetDocument(), nullptr) << key;
    }
    expected.erase(place);
    // A comparison walks the whole list, so it is made at every 61st removal, and at each one as
    // soon as fewer than 20 entries are left.
    if (removed % 61 == 0 || expected.size() < 20) {
      ASSERT_EQ(EntriesOf(settings), expected) << removed;
    }
  }
}

TEST_F(CustomSettings, GettersConvertBetweenTypes) {
  settings->SetString("number", " -3.9x");
  settings->SetString("yes", "YeS");
  settings->SetString("true", "true");
  // This is 2^24 + 1, the first whole number that a 32-bit float cannot hold, so a detour through
  // float would show as 16777216.
  settings->SetInteger("large", 16777217);
  settings->SetBool("off", false);
  settings->SetFloat("tenth", 5);
  settings->SetFloat("tenth", 0.1);
  settings->SetFloat("huge", 1e30);
  settings->AddSettings("group");
  // The fallbacks passed below are "fallback", 7, true and 2.5, which tells a conversion from a
  // fallback: the text "true" answers false, so it was converted and only "yes", in any case,
  // counts. A number too large for an int is clamped, and 0.1 is true although its integer is 0. A
  // group, a missing key and a null key give the fallback.
  const struct {
    const char* key;
    const char* text;
    int integer;
    bool flag;
    double number;
  } cases[] = {
      {"number", " -3.9x", -3, false, -3.9},
      {"yes", "YeS", 0, true, 0},
      {"true", "true", 0, false, 0},
      {"large", "16777217", 16777217, true, 16777217},
      {"off", "no", 0, false, 0},
      {"tenth", "0.10000000000000001", 0, true, 0.1},
      {"huge", "1e+30", INT_MAX, true, 1e30},
      {"group", "fallback", 7, true, 2.5},
      {"missing", "fallback", 7, true, 2.5},
      {nullptr, "fallback", 7, true, 2.5},
  };
  for (const auto& [key, text, integer, flag, number] : cases) {
    SCOPED_TRACE(text);
    EXPECT_STREQ(settings->GetString(key, "fallback"), text);
    EXPECT_EQ(settings->GetInteger(key, 7), integer);
    EXPECT_EQ(settings->GetBool(key, true), flag);
    EXPECT_EQ(settings->GetFloat(key, 2.5f), number);
  }
  EXPECT_EQ(settings->GetString("missing", nullptr), nullptr);
  EXPECT_EQ(settings->GetSettings("yes"), nullptr);
}

TEST_F(CustomSettings, NullChangesNothing) {
  settings->SetInteger("a", 1);
  settings->SetString("a", nullptr);
  settings->SetString(nullptr, "x");
  settings->SetInteger(nullptr, 1);
  settings->CopyFrom(nullptr);
  EXPECT_EQ(settings->AddSettings(nullptr), nullptr);
  EXPECT_EQ(settings->SetSettings(nullptr, other), nullptr);
  EXPECT_EQ(settings->SetSettings("a", nullptr), nullptr);
  EXPECT_EQ(settings->RemoveSetting(nullptr), -1);
  EXPECT_THAT(EntriesOf(settings), ElementsAre("a:1=1"));
}

TEST_F(CustomSettings, TextOfGetStringOutlastsCopyingAndComparing) {
  settings->SetString("a", "first");
  settings->SetString("b", "second");
  const char* text = settings->GetString("a", nullptr);
  // The text is compared after both calls without being fetched again, so neither may move or
  // rewrite what the source stores.
  other->CopyFrom(settings);
  EXPECT_TRUE(other->IsEqual(settings));
  EXPECT_STREQ(text, "first");
}

TEST_F(CustomSettings, HeldGroupNeitherDiesUnderItsParentNorPointsAtADeadOne) {
  { const CioSmartPtr<ICioCustomSettings> passing = settings->AddSettings("outer"); }
  const CioSmartPtr<ICioCustomSettings> inner = settings->GetSettings("outer")->AddSettings("in");
  inner->SetInteger("n", 4);
  EXPECT_EQ(inner->GetDocument(), document);

  // Overwriting the entry lets go of the outer group, which nobody else holds. The inner one is
  // held, so it lives on with its values but must forget its parent.
  settings->SetInteger("outer", 0);
  EXPECT_EQ(inner->GetDocument(), nullptr);
  EXPECT_EQ(inner->GetInteger("n", 0), 4);
}

TEST_F(CustomSettings, OwnerMayBeAGroupThatGoesOrThatIsBelow) {
  // The owner is a child of the very group that it is set on, so a plain walk from owner to owner
  // would go round in a circle.
  settings->SetOwner(settings->AddSettings("child"));
  other->SetOwner(settings->GetSettings("child"));
  settings->Clear();
  EXPECT_EQ(settings->GetDocument(), document);
  EXPECT_EQ(other->GetDocument(), document);
  other->SetOwner(nullptr);
  EXPECT_EQ(other->GetDocument(), nullptr);
}

TEST_F(CustomSettings, CopiesAreDeepAndMayComeFromAboveOrBelow) {
  settings->SetInteger("kept", 1);
  ICioCustomSettings* child = settings->AddSettings("child");
  child->SetString("child", "takes its own group's place");
  child->AddSettings("deep")->SetFloat("tenth", 0.1);
  // The source is itself an entry of the target, and its own entry "child" replaces it halfway
  // through the copy. It has to stay alive until "deep" is copied too.
  settings->CopyFrom(child);
  EXPECT_THAT(EntriesOf(settings),
              ElementsAre("kept:1=1", "child:0=takes its own group's place", "deep:4="));
  EXPECT_EQ(settings->GetSettings("deep")->GetDocument(), document);

  // The group is copied into one of its own entries. The copy must be complete before the old
  // "deep" is replaced, since it contains that one: self ends up with its own "deep", where
  // "tenth" is 0.1.
  ICioCustomSettings* self = settings->SetSettings("deep", settings);
  settings->SetInteger("kept", 2);
  EXPECT_EQ(self->GetInteger("kept", 0), 1);
  EXPECT_EQ(self->GetSettings("deep")->GetFloat("tenth", 0), 0.1);
  // Now the source is above the target and contains it. The former content of self, where "kept"
  // is 1, ends up one level further down, under the "deep" of self.
  self->CopyFrom(settings);
  EXPECT_EQ(self->GetInteger("kept", 0), 2);
  EXPECT_EQ(self->GetSettings("deep")->GetInteger("kept", 0), 1);
}

TEST_F(CustomSettings, IsEqualIgnoresOrderOnly) {
  settings->SetFloat("f", 1);
  settings->AddSettings("g")->SetString("s", "x");
  other->AddSettings("g")->SetString("s", "x");
  other->SetFloat("f", 1.000001);
  EXPECT_TRUE(settings->IsEqual(other));

  void (*const changes[])(ICioCustomSettings*) = {
      [](auto* group) { group->SetFloat("f", 1.001); },
      [](auto* group) { group->SetInteger("f", 1); },
      [](auto* group) { group->SetBool("more", false); },
      [](auto* group) { group->GetSettings("g")->SetString("s", "X"); },
  };
  for (const auto& change : changes) {
    // CopyFrom leaves entries that the source lacks, so without Clear the "more" of the third
    // change would still be there and hide whether the fourth makes a difference.
    other->Clear();
    other->CopyFrom(settings);
    change(other);
    EXPECT_FALSE(settings->IsEqual(other)) << &change - changes;
  }
}

TEST_F(CustomSettings, AnyDepthIsCopiedComparedAndFreed) {
  ICioCustomSettings* deepest = settings;
  // One call on the stack for each level could exhaust it at this depth, so copying, comparing and
  // freeing cannot simply recurse.
  for (int i = 0; i < 100'000; ++i) deepest = deepest->AddSettings("down");
  EXPECT_EQ(deepest->GetDocument(), document);
  other->CopyFrom(settings);
  EXPECT_TRUE(settings->IsEqual(other));
  deepest->SetBool("differs", true);
  EXPECT_FALSE(settings->IsEqual(other));

  // No Load would take such a file, so none is written.
  EXPECT_EQ(document->Save(support::TempPath("deep.dae").c_str()), CioErrFailed);
  // Both groups hold the deep chain, and saving fails while either does, so both are emptied
  // before Reload.
  settings->Clear();
  other->Clear();
  EXPECT_NE(Reload(), nullptr);
}

TEST_F(CustomSettings, ComeBackFromAFile) {
  // An XML reader turns a plain carriage return and line feed into one line feed, and a plain line
  // feed in an attribute into a space. Text and key come back the same only if such characters are
  // escaped.
  settings->SetString("", " <a>\r\n&\t");
  settings->SetString("k\"\n\xC3\xA9", "");
  settings->SetInteger("min", INT_MIN);
  settings->SetFloat("third", 1.0 / 3);
  settings->SetFloat("infinite", -INFINITY);
  ICioCustomSettings* group = settings->AddSettings("group");
  group->AddSettings("empty");
  group->SetBool("on", true);

  const support::CommaLocale locale;
  ICioCustomSettings* read = Reload()->GetCustomSettings();
  EXPECT_EQ(EntriesOf(read), EntriesOf(settings));
  EXPECT_THAT(EntriesOf(read->GetSettings("group")), ElementsAre("empty:4=", "on:2=yes"));
  EXPECT_EQ(read->GetSettings("group")->GetDocument(), loaded);
  const std::string text = support::SaveText(loaded);
  EXPECT_THAT(text, HasSubstr(R"(<setting key="on" type="bool">yes</setting>)"));
  // Nested groups are written as settings inside the one element, and the empty group of the node
  // "other" adds none.
  EXPECT_EQ(support::CountOf(text, R"(<custom_settings sid="custom_settings">)"), 1);
}

// A repeated key keeps its first place but takes the last type and value. Element names match in
// any case, whereas the type "Int" is refused. An entry without key or type is dropped, but a
// value that cannot be read as a number becomes 0.
TEST_F(CustomSettings, ReaderSkipsWhatIsMalformed) {
  ICioNode* node = Load(R"(<custom_settings>
      <setting key="twice" type="settings"/>
      <SETTING key="cut" type="int">-3.9</SETTING>
      <setting key="flag" type="bool">TRUE</setting>
      <setting key="word" type="float">many</setting>
      <setting key="twice" type="string">last</setting>
      <setting key="capital" type="Int">1</setting>
      <setting key="untyped">1</setting>
      <setting type="int">1</setting>
      <other key="other" type="int">1</other>
    </custom_settings>)");
  EXPECT_THAT(EntriesOf(node->GetCustomSettings()),
              ElementsAre("twice:0=last", "cut:1=-3", "flag:2=yes", "word:3=0"));
}

}  // namespace
