#include "tests/kit/fixtures.h"
#include "tests/kit/forms.h"

namespace {

TEST(Corpus, EveryFileLoadsSavesAndKeepsItsMeaning) {
  const std::vector<std::string> files = support::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "CIO_CORPUS names no folder of files";
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    fixtures::RoundTrip(support::ReadFile(path));
  }
}

// The checks of every file's trip follow whatever form a sound file takes, so that a failure over
// a folder of such files names a fault of the library.
class CorpusForm : public testing::TestWithParam<fixtures::Form> {};

TEST_P(CorpusForm, LoadsSavesAndKeepsItsMeaning) {
  const std::string& text = GetParam().text;
  support::WriteTempFile(GetParam().name + ".dae", text);  // Kept if the test fails.
  ASSERT_TRUE(support::IsValidCollada(text));
  fixtures::RoundTrip(text);
}

INSTANTIATE_TEST_SUITE_P(Of, CorpusForm, testing::ValuesIn(fixtures::Forms()), fixtures::FormName);

// The values of each animation's keys, each moved by one.
std::string WithKeysMoved(std::string text) {
  const support::Xml file = support::ParseXml(text);
  for (const support::Xml* input : file.All("input")) {
    if ((*input)["semantic"] != "OUTPUT") continue;
    const std::string array = file.ById((*input)["source"]).First("accessor")["source"].substr(1);
    const size_t start = text.find('>', text.find("id='" + array + "'")) + 1;
    const size_t end = text.find('<', start);
    std::string moved;
    for (const double value : file.ById(array).Numbers()) moved += std::to_string(value + 1) + " ";
    text.replace(start, end - start, moved);
  }
  return text;
}

// The check of a trip can fail: it sees any animation of a form change.
TEST(CorpusForms, AChangeOfAnyAnimationIsSeen) {
  for (const fixtures::Form& form : fixtures::Forms()) {
    if (!support::ParseXml(form.text).First("channel")) continue;
    EXPECT_FALSE(support::ShowsTheSame(form.text, WithKeysMoved(form.text))) << form.name;
  }
}

}  // namespace
