// The cover tests of melee targets on NPCs (cover flag, exposed stance) and non-characters.

#include <gtest/gtest.h>

#include "game/player/melee/MeleeCover.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_cover_test {

TEST(MeleeCover, NpcCoverAndStance) {
  test::MeleeRig m;
  zyn::NpcMeleeState& npc = m.npcs.states[m.attacker];
  // {cover flags, stance flags, in cover, covered}
  const uint8_t cases[][4] = {{0x00, 0x0, 0, 0}, {0x10, 0x0, 1, 1}, {0x10, 0x4, 1, 0}, {0xEF, 0x0, 0, 0}};
  for (const auto& c : cases) {
    npc.coverFlags = c[0];
    npc.stanceFlags = c[1];
    EXPECT_EQ(zyn::IsCharacterInCover(m.attacker, false, false), c[2] != 0) << int(c[0]) << " " << int(c[1]);
    EXPECT_EQ(zyn::IsCharacterCovered(m.attacker, false, false), c[3] != 0) << int(c[0]) << " " << int(c[1]);
  }
  EXPECT_FALSE(zyn::IsCharacterInCover(m.target, true, true)) << "not a character";
  EXPECT_FALSE(zyn::IsCharacterCovered(nullptr, true, true));
}

}  // namespace melee_cover_test
