#include "tests/robustness/trial.h"

#include <numeric>

#include "tests/robustness/host.h"
#include "tests/support/support.h"

namespace robustness {
namespace {

/// Whether the document equals what it saves, loaded again.
bool SaveAndLoad(ICioDocument* document) {
  const std::string path = support::TempPath("saved.dae");
  EXPECT_EQ(document->Save(path.c_str()), CioOk);
  return document->IsEqual(support::LoadFile(path));
}

}  // namespace

bool TryFile(std::string_view text, bool is_intact) {
  Dice dice(std::accumulate(text.begin(), text.end(), 0u,
                            [](unsigned sum, unsigned char c) { return sum * 31 + c; }));
  const support::Document document = support::NewDocument();
  const CioResult result = support::TryLoadText(document, text);
  if (result != CioOk) {
    EXPECT_EQ(result, CioErrFailed);
    return false;
  }
  // Compared before a second load brings in the file's objects once more.
  if (is_intact && !SaveAndLoad(document)) {
    ADD_FAILURE() << "The document differs from its reloaded copy.";
  }
  if (dice.OneIn(4)) support::TryLoadText(document, text);
  // A save before the walk sees the document as it was read; the walk adds sources and curves.
  const bool saves_first = dice.OneIn(2);
  if (saves_first) SaveAndLoad(document);
  Host host(dice, document);
  if (!document->IsEqual(document)) ADD_FAILURE() << "The document differs from itself.";
  if (saves_first || dice.OneIn(2)) host.Play(40);
  SaveAndLoad(document);
  return true;
}

}  // namespace robustness
