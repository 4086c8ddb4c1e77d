#include "tests/kit/fixtures.h"

namespace {

TEST(Corpus, EveryFileLoadsSavesAndKeepsItsMeaning) {
  const std::vector<std::string> files = support::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "CIO_CORPUS names no folder of files";
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    fixtures::RoundTrip(support::ReadFile(path));
  }
}

}  // namespace
