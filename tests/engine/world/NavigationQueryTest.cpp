// A new navigation query names no area and no resource and has found nothing.
#include "engine/world/NavigationQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(NavigationQueryTest, ANewQueryHasFoundNothingAndNamesNoAreaOrResource) {
  zyn::NavigationQuery query;
  EXPECT_FALSE(query.area.IsValid());
  EXPECT_FALSE(query.found);
  EXPECT_EQ(query.index, -1);
  EXPECT_FALSE(query.secondFlag);
  EXPECT_FALSE(query.resource.IsValid());
  EXPECT_EQ(query.resource.GetBlock(), nullptr);
  EXPECT_EQ(query.area.GetBlock(), nullptr);
}

}  // namespace
