/*
 * An object that writes its name into a log as it is destroyed shows the tests, by the log's text,
 * which objects a release or an assignment has ended, and in what order.
 */
#include <gmock/gmock.h>

#include <string>

#include "core/object.h"

namespace {

/// An object that holds another, and writes its name into a log when it ends.
class Link final : public TUnknown<ICioUnknown> {
 public:
  Link(char name, std::string& log, Link* held = nullptr) : next(held), name_(name), log_(log) {}
  ~Link() override { log_ += name_; }

  CioSmartPtr<Link> next;

 private:
  char name_;
  std::string& log_;
};

TEST(Counting, TheLastReleaseEndsAnObject) {
  std::string ended;
  (new Link('a', ended))->Release();
  EXPECT_EQ(ended, "a");

  // A new object counts no reference yet: the calls below take it through 1, 2, 1 and 0, and it
  // ends at 0.
  ICioUnknown* object = new Link('b', ended);
  object->AddRef();
  object->AddRef();
  object->Release();
  ASSERT_EQ(ended, "a");
  object->Release();
  EXPECT_EQ(ended, "ab");
}

TEST(SmartPtr, HoldsOneReferenceThroughCopiesAndMoves) {
  std::string ended;
  CioSmartPtr<Link> first = new Link('a', ended);
  first = first.Get();
  {
    CioSmartPtr<Link> copy = first;
    const CioSmartPtr<Link> moved = std::move(copy);
    first = nullptr;
    EXPECT_EQ(ended, "");
  }
  EXPECT_EQ(ended, "a");
}

TEST(SmartPtr, MayBeAssignedWhatOnlyItsObjectHolds) {
  std::string ended;
  CioSmartPtr<Link> at =
      new Link('a', ended, new Link('b', ended, new Link('c', ended, new Link('d', ended))));
  // The next object is held just by the one about to be released, so it must gain its new
  // reference before that release.
  at = at->next.Get();
  ASSERT_EQ(ended, "a");
  at = at->next;
  ASSERT_EQ(ended, "ab");
  at = std::move(at->next);
  EXPECT_EQ(ended, "abc");
}

}  // namespace
