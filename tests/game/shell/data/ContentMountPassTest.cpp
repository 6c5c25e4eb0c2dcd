// The pack archives' names the mount pass looks for, and a name that does not fit refused.
#include "game/shell/data/ContentMountPass.h"

#include <gtest/gtest.h>

namespace zyn::test {
namespace {

TEST(ContentMountPassTest, PackArchiveNamesFollowThePackAndMustFit) {
  char name[32];
  ASSERT_TRUE(FormatPackArchiveName(8, name, sizeof name));
  EXPECT_STREQ(name, "DLC\\PACK8.000.verod");
  char tight[sizeof "DLC\\PACK8.000.verod"];
  EXPECT_TRUE(FormatPackArchiveName(8, tight, sizeof tight)) << "exactly the room";
  EXPECT_FALSE(FormatPackArchiveName(12, tight, sizeof tight)) << "one digit more";
  EXPECT_EQ(kArchivePacksInMountOrder[0], 8u) << "pack 8 mounts first";
}

}  // namespace
}  // namespace zyn::test
