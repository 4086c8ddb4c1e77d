#include "core/find_memo.h"

#include <gtest/gtest.h>

#include <cio/cio.h>

#include <string>
#include <vector>

#include "core/object.h"
#include "kit/entities/geometry.h"

namespace {

/// References asked about over and over, by the same copy and by copies of their own, are followed
/// once for each text and each place that asks, and answer what the document finds without a memo.
TEST(FindMemo, FollowsEachReferenceOnceForEachPlaceThatAsks) {
  const CioSmartPtr<ICioDocument> document = CioCreateDocument();
  ASSERT_EQ(document->New(), CioOk);
  std::vector<CioSmartPtr<ICioGeometry>> geometries(300);
  // The texts asked about last as long as the memo, as the texts of a tree do.
  std::vector<std::string> references;
  for (std::size_t i = 0; i < geometries.size(); ++i) {
    ASSERT_EQ(document->CreateGeometry(("mesh" + std::to_string(i)).c_str(), geometries[i]), CioOk);
    references.push_back("#mesh" + std::to_string(i));
  }
  int followed = 0;
  const auto ask = [&](const std::string& reference, std::size_t i) {
    const auto follow = [&] {
      ++followed;
      return NativeOf<FCDGeometry>(geometries[i]);
    };
    return TFindMemo::Find(*document, &ICioDocument::FindGeometry, reference.c_str(), follow);
  };
  const auto ask_elsewhere = [&](const std::string& reference) {
    const auto follow = [&]() -> FCDGeometry* {
      ++followed;
      return nullptr;
    };
    return TFindMemo::Find(*document, &ICioDocument::FindGeometry, reference.c_str(), follow);
  };

  EXPECT_EQ(ask("#mesh1", 1), geometries[1]);
  EXPECT_EQ(ask("#mesh1", 1), geometries[1]);
  EXPECT_EQ(followed, 2);  // Without a memo.
  {
    const std::vector<std::string> copies = references;  // Each at an address of its own.
    const TFindMemo memo(*document);
    followed = 0;
    for (int round = 0; round < 4; ++round) {
      for (std::size_t i = 0; i < geometries.size(); ++i) {
        EXPECT_EQ(ask(round % 2 == 0 ? references[i] : copies[i], i), geometries[i]);
      }
    }
    EXPECT_EQ(followed, 300);
    EXPECT_EQ(ask_elsewhere(references[1]), nullptr);
    EXPECT_EQ(ask_elsewhere(copies[1]), nullptr);
    EXPECT_EQ(followed, 301);
  }
}

/// A follow may itself ask from a place that hasn't asked before, which gives the memo room for
/// more places while the first still waits for its answer.
TEST(FindMemo, KeepsAnAnswerWhoseFollowAskedFromAnotherPlace) {
  const CioSmartPtr<ICioDocument> document = CioCreateDocument();
  ASSERT_EQ(document->New(), CioOk);
  CioSmartPtr<ICioGeometry> geometry;
  ASSERT_EQ(document->CreateGeometry("mesh", geometry), CioOk);
  const char* const reference = "#mesh";
  auto* const native = NativeOf<FCDGeometry>(geometry);
  const TFindMemo memo(*document);
  const auto elsewhere = [&] {
    return TFindMemo::Find(*document, &ICioDocument::FindGeometry, reference,
                           [&] { return native; });
  };
  int followed = 0;
  const auto follow = [&] {
    ++followed;
    elsewhere();
    return native;
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(TFindMemo::Find(*document, &ICioDocument::FindGeometry, reference, follow), geometry);
  }
  EXPECT_EQ(followed, 1);
}

}  // namespace
