// An NPC's initial equipment: its variation draws.
#include <gtest/gtest.h>

#include <set>

#include "game/npc/NpcComponent.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

constexpr const char* kVariedLines =
    "npc alliance 2\n"
    "npc-variation 0 7 21 22\n"
    "npc-variation 1 9\n";

TEST(NpcInitialItemsTest, EachGroupDrawsItsDefaultOrOneOfItsIdsOnce) {
  test::NpcWorld world{kVariedLines};
  std::set<uint16_t> drawn;
  for (uint32_t i = 0; i < 60; ++i) {
    NpcComponent* npc = world.Spawn(10 + i, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    npc->EquipInitialItems();
    drawn.insert(npc->variationIds[0]);
    EXPECT_EQ(npc->variationIds[1], 9) << "a group without ids keeps its default";
    EXPECT_EQ(npc->variationIds[2], 0);
    const uint16_t first = npc->variationIds[0];
    for (uint32_t again = 0; again < 8; ++again) npc->EquipInitialItems();
    EXPECT_EQ(npc->variationIds[0], first) << "chosen once";
  }
  EXPECT_EQ(drawn, (std::set<uint16_t>{7, 21, 22})) << "the default and every id, none beyond";
}

}  // namespace
