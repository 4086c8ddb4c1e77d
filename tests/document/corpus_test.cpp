#include "tests/kit/fixtures.h"
#include "tests/support/forms.h"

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
class CorpusForm : public testing::TestWithParam<support::Form> {};

TEST_P(CorpusForm, LoadsSavesAndKeepsItsMeaning) {
  const std::string& text = GetParam().text;
  support::WriteTempFile(GetParam().name + ".dae", text);  // Kept if the test fails.
  ASSERT_TRUE(support::IsValidCollada(text));
  fixtures::RoundTrip(text);
}

INSTANTIATE_TEST_SUITE_P(Of, CorpusForm, testing::ValuesIn(support::Forms()), support::FormName);

}  // namespace
