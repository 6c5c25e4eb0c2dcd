// A unit's cell collision items join the collision world when the unit arrives, once, and
// follow the unit when it moves and leave the world when the unit goes; a casting segment meets
// the placed box.

#include <gtest/gtest.h>

#include <string>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/world/units/UnitOriginShift.h"
#include "game/shell/level/UnitStaticCollision.h"
#include "game/shell/probes/ObjectFamilyInstances.h"
#include "game/shell/probes/ProbeDefinition.h"
#include "game/shell/probes/ProbeQueries.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace unit_static_collision {

// A unit whose first cell holds two boxes: a wall at x = 60 (1 thick, 40 long, 4 high) and a
// block at the origin.
packer::ByteLayout TwoBoxes() {
  packer::UnitSource source;
  std::string error;
  EXPECT_TRUE(packer::ParseUnitSource("id 10\ncollision 60 0 2 0.5 20 2\ncollision 0 0 1 1 1 1\n", "u.unit.txt",
                                      &source, &error))
      << error;
  return packer::LayOutUnitData(source);
}

TEST(UnitStaticCollisionTest, TheCellsItemsJoinTheWorldOnArrivalAndLeaveItOnUnload) {
  const ::test::LowPlacedLayout placed(TwoBoxes());
  auto* data = placed.As<UnitData>(0);
  char reason[128] = "";
  ASSERT_TRUE(CheckUnitData(data, SectionSpan{placed.As<const uint8_t>(0), static_cast<uint32_t>(placed.size())},
                            reason, sizeof reason))
      << reason;
  StreamUnit unit{};
  unit.unitData = data;
  CollisionWorld& world = GetCollisionWorld();
  const uint32_t before = world.StaticItemCount();

  EXPECT_EQ(AddUnitStaticCollision(unit), 2u);
  EXPECT_EQ(world.StaticItemCount(), before + 2);
  EXPECT_EQ(AddUnitStaticCollision(unit), 0u) << "placed items are not placed twice";
  EXPECT_EQ(world.StaticItemCount(), before + 2);
  const UnitCell& cell = *data->header->cells.Get()[0];
  ASSERT_EQ(cell.collisionItemCount, 2u);
  const auto* wall = reinterpret_cast<const UnitCollisionItem*>(cell.collisionItems.Get()[0].Get());
  EXPECT_EQ(wall->offset.x, 60.0f);
  EXPECT_NE(wall->placedItem, nullptr);

  StaticCollisionItem* found[4] = {};
  EXPECT_EQ(world.QueryStaticItems({59, -1, 1, 0}, {61, 1, 3, 0}, found, 4), 1u);
  EXPECT_EQ(found[0], wall->placedItem.Get());
  RayHit hit{};
  constexpr uint32_t kStaticCast = 0x2001;  // enabled, the static set
  ASSERT_TRUE(world.RayCast(kStaticCast, {70, 0, 2, 0}, {50, 0, 2, 0}, &hit, nullptr, nullptr));
  EXPECT_EQ(hit.kind, kRayHitStatic);
  EXPECT_NEAR(hit.point.x, 60.5f, 1e-3f) << "the wall's outer face";
  EXPECT_EQ(hit.staticItem, wall->placedItem.Get());

  // The unit moves 10 along x: the stored positions move, then the placed items follow them.
  for (uint32_t c = 0; c < data->header->cellCount; ++c) MoveUnitCell(*data->header->cells.Get()[c], {10, 0, 0, 0});
  MoveUnitStaticCollision(unit);
  EXPECT_EQ(world.StaticItemCount(), before + 2);
  ASSERT_TRUE(world.RayCast(kStaticCast, {80, 0, 2, 0}, {60, 0, 2, 0}, &hit, nullptr, nullptr));
  EXPECT_NEAR(hit.point.x, 70.5f, 1e-3f) << "the moved wall";

  EXPECT_EQ(RemoveUnitStaticCollision(unit), 2u);
  EXPECT_EQ(world.StaticItemCount(), before);
  EXPECT_EQ(wall->placedItem, nullptr);
  EXPECT_EQ(PlacedStaticCollisionCount(), 0u);
  EXPECT_FALSE(world.RayCast(kStaticCast, {80, 0, 2, 0}, {60, 0, 2, 0}, &hit, nullptr, nullptr));
}

// A probe's ray through the world answers a static hit with its model's flag word as the
// surface's flags: a wall whose word carries the crawlable bit is crawlable, a plain box is not.
TEST(UnitStaticCollisionTest, AProbeRayTakesTheHitItemsFlagWordAsItsSurfaceFlags) {
  packer::UnitSource source;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource("id 10\ncollision 60 0 2 0.5 20 2 0x4000\ncollision 0 0 1 1 1 1\n",
                                      "u.unit.txt", &source, &error))
      << error;
  const ::test::LowPlacedLayout placed(packer::LayOutUnitData(source));
  StreamUnit unit{};
  unit.unitData = placed.As<UnitData>(0);
  ASSERT_EQ(AddUnitStaticCollision(unit), 2u);
  ProbeQueries& queries = ProbeQueriesSlot().Get();
  const uint32_t anyStatic = ProbeCollisionMask(0);
  const ProbeHit wall = queries.Ray({70, 0, 2, 0}, {50, 0, 2, 0}, anyStatic);
  EXPECT_TRUE(wall.hit);
  EXPECT_NEAR(wall.point.x, 60.5f, 1e-3f);
  EXPECT_EQ(wall.flags, ProbeState::kCrawlable);
  const ProbeHit block = queries.Ray({0, 5, 1, 0}, {0, -5, 1, 0}, anyStatic);
  EXPECT_TRUE(block.hit);
  EXPECT_EQ(block.flags, 0u) << "a box without the bit";
  EXPECT_EQ(queries.Ray({70, 30, 2, 0}, {50, 30, 2, 0}, anyStatic).flags, 0u) << "a miss has no surface";
  EXPECT_EQ(RemoveUnitStaticCollision(unit), 2u);
}

}  // namespace unit_static_collision
}  // namespace zyn
