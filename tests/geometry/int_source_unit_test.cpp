/*
 * Covers an integer source that is filled through calls and is moved to and from XML nodes by
 * WriteExtra and ReadExtra. The tests write below a scratch node of a real document, inspect the
 * nodes, and read them into a second source for comparison.
 */
#include "geometry/int_source.h"

#include <climits>
#include <vector>

#include "kit/document.h"
#include "tests/support/support.h"

namespace {

using Ints = std::vector<int>;
using Source = CioSmartPtr<ICioIntSource>;

// For an empty source both ends of the range are null, which gives an empty vector.
Ints ValuesOf(ICioIntSource* source) {
  return {source->GetValues(), source->GetValues() + source->GetValueCount()};
}

// Members are initialised in the order of declaration, and the node belongs to the document's
// tree, so document_ has to stay first.
class IntSource : public testing::Test {
 protected:
  support::Document document_ = support::NewDocument();
  FCDENode& extra_ = NativeOf<FCDocument>(document_)->GetRoot().AddChild("extra");
};

TEST_F(IntSource, HoldsWhatIsSetAndAdded) {
  Source source = new TIntSource(nullptr, document_);
  EXPECT_STREQ(source->GetId(), "");
  EXPECT_EQ(source->GetDocument(), document_.Get());
  EXPECT_EQ(source->SetValues(3, Ints{4, 5, 6}.data()), CioOk);
  EXPECT_EQ(source->AddValue(7), 3);
  // The refusal must leave the four values in place, since the next call copies from them.
  EXPECT_EQ(source->SetValues(1, nullptr), CioErrInvalidArg);
  // The input lies inside the source's own storage: from {4, 5, 6, 7}, three values starting at
  // the second give {5, 6, 7}.
  EXPECT_EQ(source->SetValues(3, source->GetValues() + 1), CioOk);
  EXPECT_EQ(ValuesOf(source), (Ints{5, 6, 7}));
  EXPECT_EQ(source->GetValue(3), 0);
  // A negative count empties the source, even with a null pointer, so the next value gets index 0.
  EXPECT_EQ(source->SetValues(-5, nullptr), CioOk);
  EXPECT_EQ(source->AddValue(1), 0);
}

TEST_F(IntSource, ReadsWhatItWrites) {
  Source written = new TIntSource("m1", nullptr);
  written->SetValues(3, Ints{4, INT_MIN, 17}.data());
  EXPECT_EQ(written->WriteExtra(nullptr), CioErrInvalidArg);
  ASSERT_EQ(written->WriteExtra(&extra_), CioOk);
  const FCDENode& array = *extra_.FindPath("source/int_array");
  EXPECT_STREQ(array.GetText(), "4 -2147483648 17");
  EXPECT_TRUE(array.HasAttribute("id", "m1-array") && array.HasAttribute("count", "3"));
  const FCDENode& accessor = *extra_.FindPath("source/technique_common/accessor");
  EXPECT_TRUE(accessor.HasAttribute("source", "#m1-array") && accessor.HasAttribute("count", "3"));
  EXPECT_NE(accessor.FindChild("param", "type", "int"), nullptr);

  Source read = new TIntSource(nullptr, nullptr);
  EXPECT_EQ(read->ReadExtra(nullptr), CioErrFailed);
  // ReadExtra wants the source element itself; the parent that WriteExtra was given is refused.
  EXPECT_EQ(read->ReadExtra(&extra_), CioErrFailed);
  EXPECT_EQ(read->ReadExtra(extra_.FindChild("source")), CioOk);
  EXPECT_STREQ(read->GetId(), "m1");
  EXPECT_TRUE(read->IsEqual(written));
  read->SetValues(3, Ints{4, 0, 17}.data());
  EXPECT_FALSE(read->IsEqual(written));
}

// The numbers in the text decide how many values there are, and reading stops at the first thing
// that is no number: "1 2 x 3" gives {1, 2} despite a count of 4.
TEST_F(IntSource, BelievesItsTextAndNotItsCount) {
  const struct {
    const char* count;
    const char* text;
    Ints values;
  } cases[] = {
      {"1", " 1 +2 -3\n", {1, 2, -3}},
      {"4", "1 2 x 3", {1, 2}},
      {"nan", "7", {7}},
      {"2000000000", "", {}},
  };
  for (const auto& [count, text, values] : cases) {
    FCDENode& element = extra_.AddChild("Source");
    element.AddChild("int_array").SetAttribute("count", count).SetText(text);
    Source source = new TIntSource(nullptr, nullptr);
    EXPECT_EQ(source->ReadExtra(&element), CioOk);
    EXPECT_EQ(ValuesOf(source), values) << text;
    // The pointer must be null exactly when there are no values, so a huge count with an empty
    // text must not lead to an allocation.
    EXPECT_EQ(source->GetValues() == nullptr, values.empty()) << "room taken for " << count;
  }
}

}  // namespace
