#include "tests/robustness/trial.h"

#include <numeric>

#include "tests/robustness/host.h"
#include "tests/support/support.h"

namespace robustness {
namespace {

void SaveAndLoad(ICioDocument* document) {
  const std::string path = support::TempPath("saved.dae");
  ASSERT_EQ(document->Save(path.c_str()), CioOk);
  document->IsEqual(support::LoadFile(path));
}

}  // namespace

bool TryFile(std::string_view text) {
  Dice dice(std::accumulate(text.begin(), text.end(), 0u,
                            [](unsigned sum, unsigned char c) { return sum * 31 + c; }));
  const support::Document document = support::NewDocument();
  const CioResult result = support::TryLoadText(document, text);
  if (result != CioOk) {
    EXPECT_EQ(result, CioErrFailed);
    return false;
  }
  if (dice.OneIn(4)) support::TryLoadText(document, text);
  // A save before the walk sees the document as it was read; the walk adds sources and curves.
  const bool saves_first = dice.OneIn(2);
  if (saves_first) SaveAndLoad(document);
  Host host(dice, document);
  document->IsEqual(document);
  if (saves_first || dice.OneIn(2)) host.Play(40);
  SaveAndLoad(document);
  return true;
}

}  // namespace robustness
