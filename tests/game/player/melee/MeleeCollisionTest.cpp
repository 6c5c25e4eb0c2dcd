// The collision selections of an attack on an NPC's carried items: which items a selection's
// target names hear of the attack bit, and which selections touch nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "game/player/melee/MeleeCollision.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_collision_test {

// Attack collision is switched on and off for a character, and the messages its carried items
// receive are written down as text such as "31 damage". Record is the handler of both items and
// appends to the one list returned here, so the list has to be cleared before each new check.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

void Record(zyn::Instance* instance, uint32_t messageId, const void*) {
  const char* what = messageId == zyn::kCollideDamageEvent     ? "damage"
                     : messageId == zyn::kCollideNoDamageEvent ? "nodamage"
                                                               : nullptr;
  // Other messages are dropped, so they cannot disturb the exact comparisons.
  if (what != nullptr) Heard().push_back(std::to_string(instance->uniqueId) + " " + what);
}

TEST(MeleeCollision, SelectionTargetsOfCarriedItems) {
  test::MeleeRig m;
  zyn::Instance& sword = m.rig.world.Add(31, &Record);
  zyn::Instance& shield = m.rig.world.Add(32, &Record);
  m.hands.items[{m.attacker, 0}] = &sword;
  m.hands.items[{m.attacker, 1}] = &shield;
  struct Case {
    uint32_t selector, target;
    std::vector<std::string> heard;
  };
  // With selector 1, targets 0 and 2 reach both items, 3 the first and 4 the second, while 1 and 7
  // reach none. Selector 0 leaves the items alone even with target 3.
  const Case cases[] = {
      {1, 0, {"31 damage", "32 damage"}}, {1, 1, {}}, {1, 2, {"31 damage", "32 damage"}}, {1, 3, {"31 damage"}},
      {1, 4, {"32 damage"}},              {1, 7, {}}, {0, 3, {}},
  };
  for (const Case& c : cases) {
    Heard().clear();
    const zyn::AttackCollisionSelection selection{c.selector, -1, 0, c.target};
    zyn::SetAttackCollision(m.attacker, &selection, true);
    EXPECT_EQ(Heard(), c.heard) << c.selector << " " << c.target;
  }
  Heard().clear();
  const zyn::AttackCollisionSelection first{1, -1, 0, 3};
  zyn::SetAttackCollision(m.attacker, &first, false);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"31 nodamage"}));
  Heard().clear();
  // This character carries nothing, and the next call has no selection; both must stay silent.
  zyn::SetAttackCollision(m.target, &first, true);
  zyn::SetAttackCollision(m.attacker, nullptr, true);
  EXPECT_TRUE(Heard().empty());

  zyn::Instance* items[2];
  zyn::GetCarriedItems(m.attacker, &items[0], &items[1]);
  EXPECT_EQ(items[0], &sword);
  EXPECT_EQ(items[1], &shield);
  // The array still holds sword and shield, so the nulls show that both outputs are overwritten.
  zyn::GetCarriedItems(m.target, &items[0], &items[1]);
  EXPECT_EQ(items[0], nullptr);
  EXPECT_EQ(items[1], nullptr);
}

}  // namespace melee_collision_test
