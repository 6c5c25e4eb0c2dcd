// Entries 196 and 197: the stick pulled into the blocking directions, the slack of property
// 235, the widest spread of the two directions, a released stick, and the freshness of the
// stored record (196 only in its own frame, 197 while one was ever stored).

#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/handlers/graph/BlockingPushConditions.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace blocking_push_conditions_test {

using namespace zyn;
using test::ConditionRecord;

TEST(BlockingPushConditions, StickWithinTheSlackOfBothDirections) {
  const float e = 0.05233596f;  // sin 3 degrees
  struct Case {
    Vector3 l, h, m;
    bool pushes;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, true},           // one wall, pulled straight into it
      {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.9f, 0.43589f, 0, 0}, false},  // off by 26 degrees
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0.7071f, 0.7071f, 0, 0}, true},  // a corner, into its middle
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0.0f, 1.0f, 0, 0}, true},        // a corner: c = 0, a = 0 >= -e
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {-0.1f, 0.995f, 0, 0}, false},    // beyond the slack of L
      {{1, 0, 0, 0}, {-0.95f, 0.3122f, 0, 0}, {0.0f, 1.0f, 0, 0}, false},  // spread wider than c = -0.9
  };
  for (const Case& c : cases) EXPECT_EQ(PushesIntoBlocking(c.l, c.h, c.m, e), c.pushes) << c.m.x << " " << c.m.y;
}

TEST(BlockingPushConditions, Entry196OnlyInTheFrameOfTheRecord) {
  test_activities::ActivityRig rig;
  PlayerLocomotion& l = rig.player->locomotion;
  l.leftContact = l.rightContact = {1, 0, 0, 0};
  rig.Stick(1.0f, {-1, 0, 0, 0});  // pulled back, the stick points into the wall
  auto check = [&](int16_t entry, int16_t test, bool negate = false) {
    const StateControlCondition c = ConditionRecord(entry, static_cast<uint32_t>(test), negate);
    return Condition_StickIntoBlockingSurfaces(rig.sc, &rig.sc->Entry(entry).cache, &c);
  };
  EXPECT_FALSE(check(197, 1)) << "nothing stored yet";
  EXPECT_TRUE(check(197, 0));
  rig.clock.playMs = 1000;
  l.lastContactTime = 1000;
  ++rig.sc->checkStamp;
  EXPECT_TRUE(check(196, 1));
  EXPECT_TRUE(check(197, 1));
  EXPECT_TRUE(check(197, 5, true)) << "the negate bit applies to other tests too";
  rig.clock.playMs = 1033;
  ++rig.sc->checkStamp;
  EXPECT_FALSE(check(196, 1)) << "a frame later";
  EXPECT_TRUE(check(197, 1));
  rig.Stick(0.0f, {});
  ++rig.sc->checkStamp;
  EXPECT_FALSE(check(197, 1)) << "the stick released";
}

TEST(BlockingPushConditions, BoundInControllerZero) {
  for (int32_t entry : {196, 197}) {
    ConditionHandler bound = nullptr;
    for (const ConditionHandlerRecord* r = PlayerHandlerLists(0).conditions; r->id != 0; ++r)
      if (r->id == entry) bound = r->condition;
    EXPECT_EQ(bound, &Condition_StickIntoBlockingSurfaces) << entry;
  }
}

}  // namespace blocking_push_conditions_test
