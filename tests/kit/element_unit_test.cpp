/*
 * Checks how an element of the tree stores its attributes, its text or numbers and its children,
 * and that a change to one leaves the others alone. The fixture gives each test an empty tree, and
 * elements are made straight from it without a file. Further tests compare addresses to see which
 * equal attribute values share a copy, and contents to see that unlike values don't. The last ones
 * cover the comparison and interning of names and the lists of integers that a tree hands out.
 */
#include "kit/xml/element.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "core/extra_plugin.h"
#include "kit/document.h"
#include "kit/xml/tree.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies names and values into strings, so a list taken before a change can be compared with one
// taken after it.
Pairs AttributesOf(const FCDENode& element) {
  Pairs pairs;
  for (const FCDENode::Attribute& attribute : element.GetAttributes()) {
    pairs.emplace_back(*attribute.name, attribute.value);
  }
  return pairs;
}

class Element : public testing::Test {
 protected:
  // The order of these members matters: the document is built with the plugin and the tree with
  // the document, and they are destroyed the other way round.
  TExtraPlugin plugin_;
  FCDocument document_{plugin_};
  FUTree tree_{document_};
};

TEST_F(Element, AttributesGrowShrinkAndKeepTheirOrderAndTheContent) {
  FCDENode& read = tree_.NewNode("source");
  // Names and values alternate. The empty value counts as an attribute of its own and must not be
  // dropped.
  const char* const pairs[] = {"id", "a", "name", "", "count", "12"};
  read.InitAttributes(pairs);
  read.SetText("text");
  EXPECT_EQ(AttributesOf(read), (Pairs{{"id", "a"}, {"name", ""}, {"count", "12"}}));

  // Past the room that the file gave, and in the middle.
  read.SetAttribute("name", "b").SetAttribute("x", "1").SetAttribute("y", "2");
  read.RemoveAttribute("count");
  // An attribute that was removed has lost its place, so it comes back at the end, behind x and y,
  // while name keeps its place when its value changes.
  read.SetAttribute("count", "3");
  EXPECT_EQ(AttributesOf(read),
            (Pairs{{"id", "a"}, {"name", "b"}, {"x", "1"}, {"y", "2"}, {"count", "3"}}));
  EXPECT_STREQ(read.GetText(), "text");

  // An element given its first attribute keeps the list it had.
  FCDENode& made = tree_.NewNode("float_array");
  made.SetFloats(std::vector{1.0f, 2.0f});
  for (int i = 0; i < 9; ++i) made.SetAttribute("a" + std::to_string(i), std::to_string(i));
  // Takes out a0, a2, a4, a6 and a8: the first, the last and some between, so the remaining four
  // have to close up in order.
  for (int i = 0; i < 9; i += 2) made.RemoveAttribute("a" + std::to_string(i));
  EXPECT_EQ(AttributesOf(made), (Pairs{{"a1", "1"}, {"a3", "3"}, {"a5", "5"}, {"a7", "7"}}));
  EXPECT_THAT(made.GetFloats(), ElementsAre(1.0f, 2.0f));
  // Removing a name that isn't there changes nothing.
  made.RemoveAttribute("missing");
  EXPECT_EQ(made.FindAttribute("a0"), nullptr);
  EXPECT_STREQ(made.GetAttribute("a7"), "7");

  // An element without attributes answers none, also when its text changes.
  FCDENode& plain = tree_.NewNode("p");
  plain.InitAttributes({});
  plain.SetText("1 2");
  EXPECT_TRUE(plain.GetAttributes().empty());
  EXPECT_STREQ(plain.GetText(), "1 2");
}

TEST_F(Element, ChildrenStandBesideAPayloadAndAttributesOfAnySort) {
  // Each sort of element gets children, loses them and gets them again.
  const auto with_text = [](FCDENode& element) { element.SetText("text"); };
  const auto with_floats = [](FCDENode& element) { element.SetFloats(std::vector{1.0f}); };
  const auto with_attribute = [](FCDENode& element) { element.SetAttribute("id", "a"); };
  const auto bare = [](FCDENode&) {};
  // The lambdas capture nothing and so convert to plain function pointers, which lets one vector
  // hold them all.
  for (const auto& make :
       std::vector<void (*)(FCDENode&)>{with_text, with_floats, with_attribute, bare}) {
    FCDENode& parent = tree_.NewNode("parent");
    make(parent);
    // These are copies, since the element may move its content when it gets its first child.
    const std::string text = parent.GetText();
    const std::vector<float> floats(parent.GetFloats().begin(), parent.GetFloats().end());
    const Pairs attributes = AttributesOf(parent);
    for (int round = 0; round < 2; ++round) {
      FCDENode& second = parent.AddChild("b");
      // With nullptr as its second argument, Insert puts the node in front of all the children, so
      // a comes before the b that was added earlier.
      FCDENode& first = parent.Insert(tree_.NewNode("a"), nullptr);
      EXPECT_EQ(parent.GetFirstNode(), &first);
      EXPECT_EQ(parent.GetLastNode(), &second);
      EXPECT_EQ(second.GetPreviousNode(), &first);
      EXPECT_EQ(parent.GetText(), text);
      EXPECT_THAT(parent.GetFloats(), ElementsAreArray(floats));
      EXPECT_EQ(AttributesOf(parent), attributes);
      // Both calls take the child out of its parent. The second round then adds children to an
      // element that has had some and lost them.
      first.Remove();
      second.Release();
      EXPECT_EQ(parent.GetFirstNode(), nullptr);
      EXPECT_EQ(parent.GetText(), text);
      EXPECT_THAT(parent.GetFloats(), ElementsAreArray(floats));
    }
    // As the reader gives text between children.
    parent.SetText({});
    parent.AddChild("c");
    // SetMixedText keeps the children, whereas SetText below replaces the whole content and so
    // drops c.
    parent.SetMixedText("mixed");
    EXPECT_STREQ(parent.GetText(), "mixed");
    EXPECT_EQ(parent.GetFirstNode()->GetName(), "c");
    parent.SetText("plain");
    EXPECT_EQ(parent.GetFirstNode(), nullptr);
    EXPECT_STREQ(parent.GetText(), "plain");
    EXPECT_EQ(AttributesOf(parent), attributes);
  }
}

// The first two values have the same length and the same letters at both ends, as name and nAme
// have, so a match of the ends alone would give one element the other's value.
TEST_F(Element, ValuesAlikeButInTheMiddleStayApart) {
  // Equal texts share a copy, found by their ends.
  const std::vector<std::string> values = {"#material_1_of_the_file",
                                           "#material_2_of_the_file",
                                           "#material_1_of_the_file",
                                           "ab",
                                           "abc",
                                           "ab",
                                           "name",
                                           "nAme"};
  std::vector<FCDENode*> elements;
  for (const std::string& value : values) {
    const char* const pairs[] = {"target", value.c_str()};
    elements.push_back(&tree_.NewNode("instance_material"));
    elements.back()->InitAttributes(pairs);
  }
  // The check waits until all the elements exist, so a value that a later one overwrote would
  // show.
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(elements[i]->GetAttribute("target"), values[i]);
  }
}

TEST_F(Element, ValuesThatDifferInTheirLastLettersShareACopyEach) {
  // As the references of a scene's instances to its few materials do, by a number at their end.
  const auto shared = [&](const std::string& value) {
    const char* const pairs[] = {"target", value.c_str()};
    FCDENode& element = tree_.NewNode("instance_material");
    element.InitAttributes(pairs);
    // This points to the tree's copy, not to `value`, so it stays good after the call.
    return element.GetAttribute("target");
  };
  std::vector<const char*> first;
  for (int i = 0; i < 16; ++i) first.push_back(shared("#material" + std::to_string(i)));
  // Both sides are `const char*`, so EXPECT_EQ compares addresses: the same text must give the
  // very same copy, even with fifteen others made in between.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(shared("#material" + std::to_string(i)), first[i]) << i;
}

TEST_F(Element, ReferencesToAScenesManyMeshesShareACopyAcrossTheNodesBetween) {
  // Each node of a large scene has an id of its own and a name that is the id, and refers to one
  // of a thousand meshes in turn.
  constexpr int kMeshes = 1000;
  const auto node = [&](int i) {
    const std::string id = "node" + std::to_string(i);
    const std::string url = "#mesh" + std::to_string(i % kMeshes);
    const char* const pairs[] = {"id", id.c_str(), "name", id.c_str(), "url", url.c_str()};
    FCDENode& element = tree_.NewNode("node");
    // InitAttributes returns the text of the id among the pairs.
    EXPECT_STREQ(element.InitAttributes(pairs), id.c_str());
    // An address comparison: name equals id within one element, so both must use one copy.
    EXPECT_EQ(element.GetAttribute("name"), element.GetAttribute("id"));
    return element.GetAttribute("url");
  };
  std::vector<const char*> first;
  for (int i = 0; i < kMeshes; ++i) first.push_back(node(i));
  int shared = 0;
  for (int i = kMeshes; i < 4 * kMeshes; ++i) shared += node(i) == first[i % kMeshes];
  // Sharing may miss now and then, so a share is asked for: of the 3000 later nodes, more than
  // 3000 * 3 / 4 = 2250 must get the address that the first thousand got.
  EXPECT_GT(shared, 3 * kMeshes * 3 / 4);
}

TEST_F(Element, NamesAreTheSameOnlyWhenEveryLetterIs) {
  // Every length up to 20 with a difference at every position, so that a comparison of several
  // letters at a time is tried at each of its borders.
  for (std::size_t size = 0; size <= 20; ++size) {
    const std::string name(size, 'a');
    EXPECT_TRUE(IsSameName(name, std::string(name)));
    EXPECT_FALSE(IsSameName(name, name + 'a'));
    for (std::size_t i = 0; i < size; ++i) {
      std::string other = name;
      other[i] = 'b';
      EXPECT_FALSE(IsSameName(name, other)) << size << " " << i;
    }
  }

  // A name found by the address of its text is spelled out again wherever it is found.
  char text[8] = "names";
  for (const std::string_view spelled : {"names", "name", "names", "namex", "nameso"}) {
    spelled.copy(text, spelled.size());
    text[spelled.size()] = '\0';
    EXPECT_EQ(tree_.InternAt(text).text, spelled);
  }
}

TEST_F(Element, ListsKeepTheirNumbersWhenTheyOutgrowTheirOwnRoom) {
  FUInts& list = tree_.NewInts();
  for (int i = 0; i < 4; ++i) list.push_back(i);
  const int* here = list.data();
  // A list has room of its own for four numbers. The fifth moves them, so pointers and iterators
  // taken earlier no longer hold.
  list.push_back(4);  // No longer fits.
  EXPECT_NE(list.data(), here);
  const int more[] = {10, 11};
  list.insert(list.begin() + 1, std::begin(more), std::end(more));
  EXPECT_THAT(list, ElementsAre(0, 10, 11, 1, 2, 3, 4));
  list.resize(2);
  // Growing again fills with zeros; the 11 and 1 that stood there before must not come back.
  list.resize(4);
  EXPECT_THAT(list, ElementsAre(0, 10, 0, 0));
  std::vector<int> many(1000, 7);  // Apart from the tree's blocks.
  list.assign(many.begin(), many.end());
  EXPECT_THAT(list, ElementsAreArray(many));
  // A list that held many numbers must take new ones from the start again after it is emptied.
  list.clear();
  list.push_back(1);
  EXPECT_THAT(list, ElementsAre(1));
}

}  // namespace
