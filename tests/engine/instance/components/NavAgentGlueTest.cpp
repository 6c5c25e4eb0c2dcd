// A new navigation glue: idle, with its starting values and the extent from the navigation
// setting in force.
#include <gtest/gtest.h>

#include "engine/instance/components/NavAgentGlue.h"

namespace zyn {
namespace {

TEST(NavAgentGlueTest, ANewGlueIsIdleWithItsStartingValues) {
  const NavAgentGlue glue;
  EXPECT_EQ(glue.obstacle, NavAgentGlue::kNoObstacle);
  EXPECT_EQ(glue.repulsor, nullptr);
  EXPECT_EQ(glue.key, 0xffffu);
  EXPECT_EQ(glue.flags & NavAgentGlue::kActive, 0u);
  EXPECT_EQ(glue.index, -1);
  EXPECT_EQ(glue.range, 15.0f);
  EXPECT_EQ(glue.words[0] | glue.words[1] | glue.words[2], 0u);
  EXPECT_EQ(glue.extent.x, 0.25f * kDefaultNavigationSetting);
  EXPECT_EQ(glue.extent.y, 0.05f * kDefaultNavigationSetting);
}

TEST(NavAgentGlueTest, TheExtentFollowsTheLoadedNavigationSetting) {
  SetNavigationSettingValue(8.0f);
  const NavAgentGlue glue;
  SetNavigationSettingValue(kDefaultNavigationSetting);
  EXPECT_EQ(glue.extent.x, 2.0f);
  EXPECT_EQ(glue.extent.y, 0.4f);
  EXPECT_EQ(glue.extent.z, 0.4f);
}

}  // namespace
}  // namespace zyn
