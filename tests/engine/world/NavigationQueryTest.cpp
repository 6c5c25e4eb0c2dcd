// A new navigation query names no area and no resource and has found nothing.
#include "engine/world/NavigationQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(NavigationQueryTest, ANewQueryHasFoundNothingAndNamesNoAreaOrResource) {
  zyn::NavigationQuery query;
  EXPECT_FALSE(query.area.IsSet());
  EXPECT_FALSE(query.found);
  EXPECT_EQ(query.index, -1);
  EXPECT_FALSE(query.secondFlag);
  EXPECT_FALSE(query.resource.IsSet());

  query.resource.resourceId = 4;
  EXPECT_TRUE(query.resource.IsSet());
  query.resource.Reset();
  EXPECT_FALSE(query.resource.IsSet());
}

}  // namespace
