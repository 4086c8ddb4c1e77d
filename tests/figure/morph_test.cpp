/*
 * Checks what a morph keeps in memory, what it writes to a file and what comes back. The fixture
 * starts with a document whose morph "m" stands over the geometry "base"; a typical test changes
 * it, saves it, loads the text and compares. Sparse targets are compared as lists of plain values,
 * so those of two documents can be set side by side. Files that a save would not produce are made
 * by editing saved text. Loading into a new document leaves older pointers with the old one, so
 * the morph has to be looked up again.
 */
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/figure/stage.h"

namespace {

using namespace support;
using testing::HasSubstr;
using testing::Not;

/// The geometry's id ("null" for none), the indices ({-1} for none), the weight, the vertex count.
using Sparse = std::tuple<std::string, std::vector<int>, float, int>;
using SparseList = std::vector<Sparse>;

// Copies the parallel lists of sparse targets into values that outlive the document. An index
// source that is there but empty gives {}, which differs from the {-1} of a missing one. A NaN
// weight would make a list unequal even to itself.
SparseList SparseTargetsOf(ICioMorph* morph) {
  SparseList list;
  for (int i = 0; i < morph->GetSparseTargetCount(); ++i) {
    ICioGeometry* geometry = morph->GetSparseTarget(i);
    std::vector<int> indices{-1};
    if (ICioIntSource* source = morph->GetSparseTargetIndices(i)) {
      indices.assign(source->GetValues(), source->GetValues() + source->GetValueCount());
    }
    list.emplace_back(geometry ? geometry->GetId() : "null", indices,
                      morph->GetSparseTargetWeight(i), morph->GetSparseTargetVertexCount(i));
  }
  return list;
}

// The count claims two billion values whatever the text holds, so a reader has to go by the text
// and must not reserve memory by the count.
std::string Source(const std::string& id, const std::string& array, const std::string& text) {
  return "<source id='" + id + "'><" + array + " count='2000000000'>" + text + "</" + array +
         "></source>";
}

std::string Input(const std::string& semantic, const std::string& source) {
  return "<input semantic='" + semantic + "' source='" + source + "'/>";
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

class Morph : public Stage {
 protected:
  // The target is added with an empty index source, which is filled afterwards through the pointer
  // that AddSparseTarget hands back.
  void AddSparse(const char* geometry, const char* indices_id, const std::vector<int>& values,
                 float weight, int vertex_count) {
    CioSmartPtr<ICioIntSource> indices;
    ASSERT_EQ(
        morph->AddSparseTarget(AddGeometry(geometry), indices_id, indices, weight, vertex_count),
        CioOk);
    indices->SetValues(static_cast<int>(values.size()), values.data());
  }

  /// Goes on with a document like this one, but whose morph has an extra of these elements.
  void LoadExtra(const std::string& sources, const std::string& inputs) {
    std::string text = SaveText(document);
    // The extra goes in before the first closing controller tag, so it lands in the first
    // controller of the saved text. That has to be the fixture's morph, which the last line here
    // fetches as morph 0.
    text.insert(text.find("</controller>"),
                OwnExtra("<morph_extra>" + sources + "<sparse_targets>" + inputs +
                         "</sparse_targets></morph_extra>"));
    document = LoadText(text);
    morph = document->GetMorph(0);
  }

  ICioMorph* morph = AddMorph("m", AddGeometry("base"));
};

TEST_F(Morph, ListsItsTargetsOnlyOnceTheyComeFromAFile) {
  EXPECT_EQ(morph->SetMethod(CioMorphRelative), CioOk);
  morph->AddTarget(AddGeometry("smile"), 0.1f);
  morph->AddTarget(AddGeometry("frown"), 0.2f);
  EXPECT_EQ(morph->GetTargetCount(), 0);
  // Added targets already have indices that a weight can be set by, although the count stays at 0
  // until a load.
  EXPECT_EQ(morph->SetTargetWeight(1, 0.7f), CioOk);
  EXPECT_THAT(SaveText(document), Not(HasSubstr("morph_extra")));

  const Document loaded = SaveAndReload(document);
  ICioMorph* read = loaded->FindMorph("m");
  EXPECT_EQ(read->GetMethod(), CioMorphRelative);
  EXPECT_EQ(read->GetBaseGeometry(), loaded->FindGeometry("base"));
  ASSERT_EQ(read->GetTargetCount(), 2);
  EXPECT_EQ(read->GetTarget(1), loaded->FindGeometry("frown"));
  EXPECT_EQ(read->GetTargetWeight(0), 0.1f);
  EXPECT_EQ(read->GetTargetWeight(1), 0.7f);
}

TEST_F(Morph, AnimatesTheWeightOfOneTarget) {
  morph->AddTarget(AddGeometry("smile"), 0.25f);
  morph->AddTarget(AddGeometry("frown"), 0);
  CioSmartPtr<ICioAnimatedParameter> weight;
  ASSERT_TRUE(morph->GetTargetWeightAnimatedParameter(1, weight));
  weight->GetCurve(0)->AddKey(CioCurveLinear, 0, 0, nullptr);
  weight->GetCurve(0)->AddKey(CioCurveLinear, 2, 1, nullptr);
  // The saved channel names the weight by the target's index, 1 for the second one.
  ExpectSaves(document, "(1)\"/>");

  const Document loaded = SaveAndReload(document);
  ASSERT_TRUE(loaded->GetMorph(0)->GetTargetWeightAnimatedParameter(1, weight));
  EXPECT_EQ(weight->GetCurve(0)->Evaluate(1), 0.5f);
}

TEST_F(Morph, RefusesBadArguments) {
  CioSmartPtr<ICioIntSource> indices;
  CioSmartPtr<ICioAnimatedParameter> weight;
  EXPECT_EQ(morph->SetMethod(2), CioErrInvalidArg);
  EXPECT_EQ(morph->AddTarget(nullptr, 1), CioErrInvalidArg);
  EXPECT_EQ(morph->AddSparseTarget(nullptr, "i", indices, 1, 3), CioErrInvalidArg);
  // The getters answer a bad index with 0, -1 or null and the setters with an error. It is run on
  // an empty morph and then, with one target of each kind, on either side of the valid index 0.
  const auto expect_out_of_range = [&](int index) {
    EXPECT_EQ(morph->SetTargetWeight(index, 1), CioErrRange);
    EXPECT_EQ(morph->SetSparseTargetWeight(index, 1), CioErrRange);
    EXPECT_FALSE(morph->GetTargetWeightAnimatedParameter(index, weight));
    EXPECT_EQ(morph->GetTargetWeight(index) + morph->GetSparseTargetWeight(index), 0);
    EXPECT_EQ(morph->GetSparseTargetVertexCount(index), -1);
    EXPECT_FALSE(morph->GetTarget(index) || morph->GetSparseTarget(index) ||
                 morph->GetSparseTargetIndices(index));
  };
  expect_out_of_range(0);
  morph->AddTarget(AddGeometry("full"), 1);
  AddSparse("sparse", "i", {0}, 1, 3);
  expect_out_of_range(-1);
  expect_out_of_range(1);
  // The refused calls above must have left their output pointers null.
  EXPECT_FALSE(indices || weight);

  // After a failed read the morph has nothing to work on, so even calls with good arguments fail,
  // and with CioErrFailed rather than CioErrInvalidArg.
  ASSERT_EQ(morph->ReadNative(nullptr), CioErrFailed);
  EXPECT_EQ(morph->SetMethod(CioMorphRelative), CioErrFailed);
  EXPECT_EQ(morph->SetBaseGeometry(nullptr), CioErrFailed);
  EXPECT_EQ(morph->AddTarget(AddGeometry("late"), 1), CioErrFailed);
  EXPECT_EQ(morph->AddSparseTarget(AddGeometry("later"), "i", indices, 1, 3), CioErrFailed);
}

TEST_F(Morph, EqualityGoesByMethodBaseAndFullTargets) {
  morph->AddTarget(AddGeometry("smile"), 0.5f);
  const Document first = SaveAndReload(document);
  // Only the second document gets this sparse target, and the two morphs still have to be equal.
  AddSparse("sparse", "i", {0}, 1, 3);
  const Document second = SaveAndReload(document);
  ICioMorph* a = first->GetMorph(0);
  ICioMorph* b = second->GetMorph(0);
  EXPECT_TRUE(a->IsEqual(b));
  // Two float steps above 0.5, so the weights are compared without a tolerance. Each difference is
  // undone before the next, so that one alone decides each result.
  b->SetTargetWeight(0, 0.5000001f);
  EXPECT_FALSE(a->IsEqual(b));
  b->SetTargetWeight(0, 0.5f);
  b->SetMethod(CioMorphRelative);
  EXPECT_FALSE(a->IsEqual(b));
  b->SetMethod(CioMorphNormalized);
  b->SetBaseGeometry(nullptr);
  EXPECT_FALSE(a->IsEqual(b));
  a->SetBaseGeometry(nullptr);
  EXPECT_TRUE(a->IsEqual(b));
  // The ids still match, so this shows that equality looks into the geometry of the targets.
  b->GetTarget(0)->GetPositions()->AddValue(1, 1, 1);
  EXPECT_FALSE(a->IsEqual(b));
}

TEST_F(Morph, ABaseSetToNullStaysInTheFile) {
  AddMorph("outer", AddGeometry("other"));
  const Document other = NewDocument();
  CioSmartPtr<ICioGeometry> foreign;
  other->CreateGeometry("foreign", foreign);
  std::string text = SaveText(document);
  const std::size_t aim = text.find("#other\"");
  ASSERT_NE(aim, text.npos);
  // When the base of the outer morph is a controller, no geometry stands for it.
  for (const char* base : {"m", "base"}) {
    // Puts another id in place of the reference at `aim`, up to its closing quote. The text is
    // changed in place, so the second round replaces the "#m" of the first. "m" is a controller,
    // so FindGeometry gives null for it, and the getter has to agree.
    document = LoadText(text.replace(aim, text.find('"', aim) - aim, std::string("#") + base));
    ICioMorph* outer = document->FindMorph("outer");
    EXPECT_EQ(outer->GetBaseGeometry(), document->FindGeometry(base));
    const std::string before = SaveText(document);
    EXPECT_EQ(outer->SetBaseGeometry(foreign), CioErrInvalidArg);
    // Null is accepted and the getter shows it, but the saved text has to stay the same, reference
    // included.
    EXPECT_EQ(outer->SetBaseGeometry(nullptr), CioOk);
    EXPECT_EQ(outer->GetBaseGeometry(), nullptr);
    EXPECT_TRUE(SaveText(document) == before) << base;
  }
}

TEST_F(Morph, OneWithoutABaseIsLeftOutOfTheFileWithWhatRefersToIt) {
  ICioMorph* loose = AddMorph("loose", nullptr);
  CioSmartPtr<ICioSkin> wrap;
  document->CreateSkin("wrap", wrap);
  // The chain to leave out: the skin "wrap" needs "loose", one node has an instance of the morph
  // and another an instance of the skin. The node "kept" uses the fixture's morph, which has a
  // base, so its instance has to stay.
  ASSERT_EQ(wrap->SetTargetMorph(loose), CioOk);
  CioSmartPtr<ICioMorphInstance> kept;
  CioSmartPtr<ICioMorphInstance> morphed;
  CioSmartPtr<ICioSkinInstance> skinned;
  AddNode("kept")->CreateMorphInstance(kept);
  AddNode("morphed")->CreateMorphInstance(morphed);
  AddNode("skinned")->CreateSkinInstance(skinned);
  kept->SetMorph(morph);
  morphed->SetMorph(loose);
  skinned->SetSkin(wrap);

  const std::string text = SaveText(document);
  EXPECT_THAT(text, Not(HasSubstr("source=\"\"")));
  for (const char* gone : {"loose", "wrap"}) EXPECT_THAT(text, Not(HasSubstr(gone)));
  EXPECT_THAT(text, HasSubstr("url=\"#m\""));
  // A second save gives the same text, so the first one left nothing changed behind it.
  EXPECT_EQ(SaveText(document), text);
  const Document loaded = LoadText(text);
  EXPECT_EQ(loaded->GetMorphCount(), 1);
  // The node itself is still written; just its instance is dropped.
  ASSERT_NE(loaded->FindNode("morphed"), nullptr);
  EXPECT_EQ(loaded->FindNode("morphed")->GetMorphInstance(), nullptr);

  // Nothing was taken from the document: given a base, the morph is saved with all of it.
  ASSERT_EQ(loose->SetBaseGeometry(AddGeometry("late")), CioOk);
  const Document completed = SaveAndReload(document);
  ASSERT_NE(completed->FindMorph("loose"), nullptr);
  EXPECT_EQ(completed->FindMorph("loose")->GetBaseGeometry(), completed->FindGeometry("late"));
  EXPECT_EQ(completed->FindNode("morphed")->GetMorphInstance()->GetMorph(),
            completed->FindMorph("loose"));
  // Follows the whole chain from the node through its instance and the skin to the morph.
  EXPECT_EQ(completed->FindNode("skinned")->GetSkinInstance()->GetSkin()->GetTargetMorph(),
            completed->FindMorph("loose"));
}

TEST_F(Morph, WritesItsSparseTargets) {
  AddSparse("smile", "smile-indices", {4, 0, 17}, 1, 20);
  EXPECT_EQ(morph->SetSparseTargetWeight(0, 0.5f), CioOk);
  // The text of one whole source. The morph's four lists take their ids from the id of the morph,
  // while the indices keep the id they were added with. Float and IDREF arrays are expected with a
  // leading space, int arrays without one.
  const auto source = [](const std::string& id, const std::string& array, const std::string& count,
                         const std::string& text, const std::string& name,
                         const std::string& type) {
    return "<source id=\"" + id + "\"><" + array + " id=\"" + id + "-array\" count=\"" + count +
           "\">" + text + "</" + array + "><technique_common><accessor count=\"" + count +
           "\" source=\"#" + id + "-array\"><param name=\"" + name + "\" type=\"" + type +
           "\"/></accessor></technique_common></source>";
  };
  ExpectSaves(
      document,
      "<morph_extra>" +
          source("m-sparse-morph-weights", "float_array", "1", " 0.5", "MORPH_WEIGHT", "float") +
          source("m-sparse-vertcount", "int_array", "1", "20", "i", "int") +
          source("m-sparse-morph-targets", "IDREF_array", "1", " smile", "MORPH_TARGET", "IDREF") +
          source("m-sparse-morph-indices", "IDREF_array", "1", " smile-indices", "MORPH_SPARSE",
                 "IDREF") +
          source("smile-indices", "int_array", "3", "4 0 17", "i", "int") + R"(<sparse_targets>
          <input semantic="MORPH_TARGET" source="#m-sparse-morph-targets"/>
          <input semantic="MORPH_SPARSE" source="#m-sparse-morph-indices"/>
          <input semantic="MORPH_WEIGHT" source="#m-sparse-morph-weights"/>
          <input semantic="MORPH_VERT_COUNT" source="#m-sparse-vertcount"/>
        </sparse_targets></morph_extra>)");
}

TEST_F(Morph, SparseWeightsBeyondTheNumbersAreValidAndReadBack) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const float weights[] = {kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN()};
  // The spellings expected below are those of XML Schema. NaN is unequal to itself, which is why
  // the weight that comes back is tested with isnan.
  for (const float weight : weights) AddSparse("smile", "smile-indices", {0}, weight, 3);
  ExpectSaves(document, "> INF -INF NaN</float_array>");
  const Document loaded = SaveAndReload(document);
  ICioMorph* read = loaded->FindMorph("m");
  ASSERT_EQ(read->GetSparseTargetCount(), 3);
  EXPECT_EQ(read->GetSparseTargetWeight(0), kInfinity);
  EXPECT_EQ(read->GetSparseTargetWeight(1), -kInfinity);
  EXPECT_TRUE(std::isnan(read->GetSparseTargetWeight(2)));
}

TEST_F(Morph, TheSourcesOfSparseTargetsHaveIdsOfTheirOwnInTheFile) {
  AddSparse("a", "shared", {1}, 0.5f, 3);
  CioSmartPtr<ICioIntSource> indices;
  AddMorph("n", AddGeometry("b"))->AddSparseTarget(AddGeometry("c"), "shared", indices, 1, 4);
  indices->SetValues(1, std::vector{2}.data());
  // Taken before the document is loaded into itself, to show that the first two morphs keep their
  // targets. The copies have the same indices and weights but point to their own geometries, whose
  // ids clash and so become a_1 and c_1.
  const SparseList first = SparseTargetsOf(morph), second = SparseTargetsOf(document->GetMorph(1));
  // A figure exported twice, as two files loaded into one document.
  ASSERT_EQ(TryLoadText(document, SaveText(document)), CioOk);
  const Document again = SaveAndReload(document);
  ASSERT_EQ(again->GetMorphCount(), 4);
  EXPECT_EQ(SparseTargetsOf(again->GetMorph(0)), first);
  EXPECT_EQ(SparseTargetsOf(again->GetMorph(1)), second);
  EXPECT_EQ(SparseTargetsOf(again->GetMorph(2)), (SparseList{{"a_1", {1}, 0.5f, 3}}));
  EXPECT_EQ(SparseTargetsOf(again->GetMorph(3)), (SparseList{{"c_1", {2}, 1, 4}}));
}

TEST_F(Morph, SparseTargetsComeBackParallelWhateverTheirIds) {
  // Ids that repeat, are null or empty, or hold characters that an id can't have, next to ids that
  // the file already uses: those of the base, the morph and its four lists, and "twice-array",
  // which is what the array inside a source "twice" is called.
  const char* const kIds[] = {"twice",
                              "twice",
                              "twice_1",
                              nullptr,
                              "",
                              "",
                              "left eye",
                              "left_eye",
                              "tab\there",
                              " ",
                              "caf\xC3\xA9",
                              "caf\xC3\xA8",
                              "\xE9",
                              "\xE8",
                              "\x01",
                              "#twice",
                              "<&\">",
                              "base",
                              "m",
                              "m-sparse-morph-weights",
                              "m-sparse-vertcount",
                              "m-sparse-morph-targets",
                              "m-sparse-morph-indices",
                              "twice-array"};
  // No indices, an infinite weight and a vertex count of -1 have to keep their place at the front;
  // losing one would shift the lists against each other.
  AddSparse("endless", "endless", {}, std::numeric_limits<float>::infinity(), -1);
  // Each target gets numbers of its own, so a mix-up between two of them shows. For n = 3 they are
  // {3, -3}, 0.75 and 103. Quarters are exact in binary and come back unchanged.
  for (int n = 0; const char* id : kIds) {
    ++n;
    AddSparse(id ? id : "null id", id, {n, -n}, static_cast<float>(n) / 4, 100 + n);
  }
  const Document loaded = SaveAndReload(document);
  EXPECT_EQ(SparseTargetsOf(loaded->GetMorph(0)), SparseTargetsOf(morph));
  // The geometry of that name keeps it, and the sources that share it take the next ones.
  EXPECT_STREQ(loaded->GetMorph(0)->GetSparseTargetIndices(1)->GetId(), "twice_2");
  EXPECT_EQ(SparseTargetsOf(SaveAndReload(loaded)->GetMorph(0)), SparseTargetsOf(morph));
}

TEST_F(Morph, ASparseTargetComesBackWhateverIdAFileGaveItsGeometry) {
  // Ids that a reference could misread: with a space, with a digit in front, with a leading # or
  // with what looks like a percent escape. The file keeps such ids, so the reload asks for
  // well-formed XML and no more.
  for (const std::string id : {"left eye", "1st", "#eye", "50%25"}) {
    std::string text = SaveText(document);
    text.insert(text.find("</library_geometries>"), "<geometry id='" + id + "'><mesh/></geometry>");
    const Document loaded = LoadText(text);
    CioSmartPtr<ICioIntSource> indices;
    loaded->GetMorph(0)->AddSparseTarget(loaded->GetGeometry(1), "i", indices, 1, 3);
    const Document again = SaveAndReload(loaded, Check::kWellFormed);
    ASSERT_EQ(again->GetGeometryCount(), 2) << id;
    EXPECT_EQ(again->GetMorph(0)->GetSparseTargetCount(), 1) << id;
    EXPECT_EQ(again->GetMorph(0)->GetSparseTarget(0), again->GetGeometry(1)) << id;
  }
}

TEST_F(Morph, GapsInAFileKeepTheirPlaces) {
  AddGeometry("a");
  // The lists are matched by position. "gone" names no geometry, yet it holds place 0, so the
  // first "a" gets the second entries: the indices of "#one", where the first of two sources with
  // that id wins, then 0.25 and 6. The third target has no index entry, and "x" is no number, so
  // its weight is 0. The values 1 and 8 have no target and must not make a fourth.
  LoadExtra(Source("t", "IDREF_array", "gone a a") + Source("i", "IDREF_array", "gone #one") +
                Source("one", "int_array", "1 2") + Source("one", "int_array", "3") +
                Source("w", "float_array", "0.5 0.25 x 1") + Source("n", "int_array", "5 6 7 8"),
            Input("MORPH_TARGET", "#t") + Input("MORPH_SPARSE", "i") + Input("morph_weight", "#w") +
                Input("MORPH_WEIGHT", "##w") + "<INPUT semantic='MORPH_WEIGHT' source='#w'/>" +
                Input("MORPH_VERT_COUNT", "#n"));
  SparseList expected = {{"null", {-1}, 0.5f, 5}, {"a", {1, 2}, 0.25f, 6}, {"a", {-1}, 0, 7}};
  EXPECT_EQ(SparseTargetsOf(morph), expected);

  // The file left a weight of 1 and a count of 8 at this target's place; its own 0.75 and 10 have
  // to stand there instead.
  AddSparse("new", "missing", {9}, 0.75f, 10);
  expected.push_back({"new", {9}, 0.75f, 10});
  EXPECT_EQ(SparseTargetsOf(morph), expected);
  EXPECT_EQ(SparseTargetsOf(SaveAndReload(document)->GetMorph(0)), expected);
  // The name that was never found is written back, so the later targets keep their positions.
  ExpectSaves(document, "> gone a a new<");
}

TEST_F(Morph, ASourceThatAFileNamesOverAndOverIsNotMultiplied) {
  constexpr int kMany = 100'000;
  // Each of the 100,000 targets names the same source of 100,000 numbers. A copy for each would
  // make ten thousand million numbers, so the targets have to share one source.
  LoadExtra(Source("t", "IDREF_array", Repeated(" base", kMany)) +
                Source("i", "IDREF_array", Repeated(" big", kMany)) +
                Source("big", "int_array", Repeated(" 7", kMany)),
            Input("MORPH_TARGET", "#t") + Input("MORPH_SPARSE", "#i") +
                Repeated(Input("MORPH_VERT_COUNT", "#big"), kMany));
  ASSERT_EQ(morph->GetSparseTargetCount(), kMany);
  ASSERT_EQ(morph->GetSparseTargetIndices(kMany - 1), morph->GetSparseTargetIndices(0));
  EXPECT_EQ(morph->GetSparseTargetIndices(0)->GetValueCount(), kMany);
  // One reading of "big" fills the indices up to kMany - 1, so a 7 at kMany comes from the second
  // input. The next line shows that the repeated inputs are not all read to the end.
  EXPECT_EQ(morph->GetSparseTargetVertexCount(kMany), 7);
  EXPECT_EQ(morph->GetSparseTargetVertexCount(10 * kMany), -1);
  // That is 30 characters a target, so the shared source can't be written once for each of them.
  EXPECT_LT(SaveText(document).size(), 30u * kMany);
}

TEST_F(Morph, SharesItsStateWithTheWrapperThatALoadMakes) {
  // The load adds a second wrapper for the same morph, so the count is 2 with one morph in the
  // file. A target added through the old wrapper and a method set through the new one have to show
  // in both, and also in what the next load makes.
  LoadNothing();
  ASSERT_EQ(document->GetMorphCount(), 2);
  AddSparse("a", "i", {1}, 0.5f, 3);
  document->GetMorph(1)->SetMethod(CioMorphRelative);
  LoadNothing();
  for (int i = 0; i < document->GetMorphCount(); ++i) {
    EXPECT_EQ(SparseTargetsOf(document->GetMorph(i)), (SparseList{{"a", {1}, 0.5f, 3}}));
    EXPECT_EQ(document->GetMorph(i)->GetMethod(), CioMorphRelative);
  }
}

TEST_F(Morph, OfAFileThatIsLoadedTwiceFindsItsOwnSparseTargets) {
  AddSparse("a", "a", {1}, 0.5f, 3);
  ASSERT_EQ(TryLoadText(document, SaveText(document)), CioOk);
  ICioMorph* copy = document->GetMorph(document->GetMorphCount() - 1);
  // The copy's geometry comes last and has been renamed, since "a" was taken. The copied morph has
  // to follow it to the new id rather than find the first geometry.
  const std::string id = document->GetGeometry(document->GetGeometryCount() - 1)->GetId();
  EXPECT_NE(id, "a");
  EXPECT_EQ(SparseTargetsOf(copy), (SparseList{{id, {1}, 0.5f, 3}}));
}

}  // namespace
