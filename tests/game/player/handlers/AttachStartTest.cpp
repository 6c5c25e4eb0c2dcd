// Entry 56's start stamp and condition 9's whole frames since it: at least the operand, cached
// per tick, counted from the clock's zero before the first stamp, and bound on controller 0.
#include <gtest/gtest.h>

#include "game/player/handlers/attach/AttachStart.h"
#include "game/player/handlers/attach/AttachStickFrame.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace attach_start_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

bool FramesAtLeast(zyn::StateControl* sc, uint32_t frames, bool negate = false) {
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition cond =
      test::ConditionRecord(9, frames, negate, zyn::StateControlCondition::kLiteral);
  return zyn::Attach_FramesSinceStart(sc, &cache, &cond);
}

TEST(AttachStart, FramesCountFromTheStamp) {
  ActivityRig rig;
  rig.clock.playMs = 900;  // before any stamp: from the clock's zero, 27 frames
  EXPECT_TRUE(FramesAtLeast(rig.sc, 27));
  EXPECT_FALSE(FramesAtLeast(rig.sc, 28));

  rig.clock.playMs = 5000;
  zyn::Attach_StampStart(rig.sc);
  EXPECT_EQ(rig.sc->activityStartMs, 5000u);
  rig.clock.playMs = 6000;  // 1000 ms: 30 frames
  EXPECT_TRUE(FramesAtLeast(rig.sc, 30));
  EXPECT_FALSE(FramesAtLeast(rig.sc, 31));
  EXPECT_TRUE(FramesAtLeast(rig.sc, 31, true));
  rig.clock.playMs = 5099;  // 99 ms: 2 whole frames
  EXPECT_TRUE(FramesAtLeast(rig.sc, 2));
  EXPECT_FALSE(FramesAtLeast(rig.sc, 3));

  // Across the clock's wrap the span stays the short one.
  rig.clock.playMs = 0xFFFFFF00u;
  zyn::Attach_StampStart(rig.sc);
  rig.clock.playMs = 0x00000100u;  // 512 ms later: 15 frames
  EXPECT_TRUE(FramesAtLeast(rig.sc, 15));
  EXPECT_FALSE(FramesAtLeast(rig.sc, 16));
  // A span too long for 32-bit frames times 30 still counts its frames.
  rig.sc->activityStartMs = 0;
  rig.clock.playMs = 0xF0000000u;
  EXPECT_TRUE(FramesAtLeast(rig.sc, 120795955));
  EXPECT_FALSE(FramesAtLeast(rig.sc, 120795956));
}

TEST(AttachStart, TheFrameCountIsCachedPerTick) {
  ActivityRig rig;
  rig.clock.playMs = 1000;
  zyn::Attach_StampStart(rig.sc);
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition cond = test::ConditionRecord(9, 30, false, zyn::StateControlCondition::kLiteral);
  rig.clock.playMs = 2000;
  EXPECT_TRUE(zyn::Attach_FramesSinceStart(rig.sc, &cache, &cond));
  rig.clock.playMs = 1000;  // the same tick keeps its count
  EXPECT_TRUE(zyn::Attach_FramesSinceStart(rig.sc, &cache, &cond));
}

TEST(AttachStart, BoundOnControllerZero) {
  EXPECT_EQ(BoundHandler(0, 56, Role::kEnter), &zyn::Attach_StampStart);
  EXPECT_EQ(BoundHandler(0, 56, Role::kUpdate), &zyn::Attach_SetStickFrame);
  const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(0).conditions;
  while (r->id != 0 && r->id != 9) ++r;
  EXPECT_EQ(r->condition, &zyn::Attach_FramesSinceStart);
}

}  // namespace attach_start_test
