// The checks that other tests lean on must be able to fail.
#include "tests/support/support.h"

namespace support {
namespace {

// Feeds the checkers documents that they must accept or refuse. The same markup goes under
// different technique profiles, since the profile decides whether the schema applies to it.
std::string NodeWithExtra(const std::string& profile, const std::string& content) {
  return Collada(SceneOf(R"(<node name="Left arm"><extra><technique profile=")" + profile + "\">" +
                         content + "</technique></extra></node>"));
}

TEST(SchemaCheck, ExemptsNamesAndTheInsideOfOurTechniques) {
  EXPECT_TRUE(IsValidCollada(NodeWithExtra("MORVIK", "<technique/><skin><odd/></skin>")));
}

TEST(SchemaCheck, RefusesMalformedTextEvenWhereItIsExempt) {
  EXPECT_FALSE(IsValidCollada(NodeWithExtra("MORVIK", "<open>")));
  // A lone 0xE9 is a Latin-1 letter but a broken sequence in UTF-8, XML's default encoding.
  EXPECT_FALSE(IsWellFormed("<a>\xE9</a>"));
}

#if !defined(_WIN32)
TEST(SchemaCheck, RefusesWhatTheSchemaRefuses) {
  EXPECT_FALSE(IsValidCollada(NodeWithExtra("OTHER", "<skin><odd/></skin>")));
  EXPECT_FALSE(IsValidCollada(Collada(SceneOf(R"(<node id="a"/><node id="a"/>)"))));
  // Matching the message ties the failure to this element, so a missing xmllint can't pass for a
  // refusal.
  EXPECT_THAT(IsValidCollada(Collada("<library_lights/>")).message(),
              testing::HasSubstr("library_lights"));
}
#endif

}  // namespace
}  // namespace support
