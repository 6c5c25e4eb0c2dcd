// The unit source's collision boxes: their placement and the optional filter word and byte the
// static ray filter reads.
#include <gtest/gtest.h>

#include <string>

#include "tools/packer/PackToolConverters.h"

namespace unit_collision_source {

TEST(UnitCollisionSourceTest, ACollisionBoxKeepsItsOptionalFilterWordAndByte) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource(
      "id 3\ncollision 60 40 2 0.5 40 2\ncollision 0 60 -1 8 100 1 0x2\ncollision 0 0 0 1 1 1 0x2 0x40\n", "u.unit.txt",
      &unit, &error))
      << error;
  // The three lines leave out both optional words, give the filter word alone, and give both. A
  // word left out must read as 0.
  ASSERT_EQ(unit.cellCollision.size(), 3u);
  EXPECT_EQ(unit.cellCollision[0].mesh.filterFlags, 0u);
  EXPECT_EQ(unit.cellCollision[0].mesh.filterByte, 0u);
  EXPECT_EQ(unit.cellCollision[1].mesh.filterFlags, 2u);
  EXPECT_EQ(unit.cellCollision[1].mesh.filterByte, 0u);
  // The second number of the line is the centre's y, which ends up in the box's offset.
  EXPECT_EQ(unit.cellCollision[1].offset.y, 60.0f);
  EXPECT_EQ(unit.cellCollision[2].mesh.filterFlags, 2u);
  EXPECT_EQ(unit.cellCollision[2].mesh.filterByte, 0x40u);
}

TEST(UnitCollisionSourceTest, ABrokenFilterWordOrByteIsRefused) {
  // The filter must be a number that fits 32 bits, so 0x100000000 is the first value too large,
  // and the byte ends at 255, so 256 is refused. Negative values and a ninth word are refused too.
  for (const char* text : {"id 3\ncollision 0 0 0 1 1 1 x\n", "id 3\ncollision 0 0 0 1 1 1 -2\n",
                           "id 3\ncollision 0 0 0 1 1 1 0x100000000\n", "id 3\ncollision 0 0 0 1 1 1 2 256\n",
                           "id 3\ncollision 0 0 0 1 1 1 2 -1\n", "id 3\ncollision 0 0 0 1 1 1 2 3 4\n"}) {
    packer::UnitSource unit;
    std::string error;
    EXPECT_FALSE(packer::ParseUnitSource(text, "u.unit.txt", &unit, &error)) << text;
    // Every one of these mistakes is answered with the same usage text.
    EXPECT_NE(error.find("expected collision CX CY CZ HX HY HZ [FILTER [BYTE]]"), std::string::npos) << error;
  }
}

}  // namespace unit_collision_source
