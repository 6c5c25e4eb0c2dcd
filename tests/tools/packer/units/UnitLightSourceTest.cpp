// The unit source's placed lights: the optional light group a level's logic dims them by.
#include <gtest/gtest.h>

#include <string>

#include "tools/packer/PackToolConverters.h"

namespace unit_light_source {

TEST(UnitLightSourceTest, ALightKeepsItsOptionalGroupAndABrokenOneIsRefused) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource("id 3\nlight 1 2 3 8 1.5 255 200 140\nlight 0 0 4 6 1 9 9 9 group 17\n", "u.unit.txt",
                                      &unit, &error))
      << error;
  ASSERT_EQ(unit.placedLights.size(), 2u);
  // A light without the group words gets group 0.
  EXPECT_EQ(unit.placedLights[0].group, 0u);
  EXPECT_EQ(unit.placedLights[1].group, 17u);
  EXPECT_EQ(unit.placedLights[1].colour[2], 9u);
  // Group 17 is accepted above, and 18 is already out of range. The other lines lack the number,
  // misspell the keyword, or carry a word too many; each must be answered with the full usage
  // text, not just refused.
  for (const char* text : {"id 3\nlight 0 0 0 1 1 1 1 1 group 18\n", "id 3\nlight 0 0 0 1 1 1 1 1 group\n",
                           "id 3\nlight 0 0 0 1 1 1 1 1 groups 2\n", "id 3\nlight 0 0 0 1 1 1 1 1 group 2 3\n"}) {
    packer::UnitSource refused;
    EXPECT_FALSE(packer::ParseUnitSource(text, "u.unit.txt", &refused, &error)) << text;
    EXPECT_NE(error.find("expected light X Y Z RADIUS INTENSITY R G B [group G]"), std::string::npos) << error;
  }
}

}  // namespace unit_light_source
