// Hang offsets and pushes from the player's tuning, and the grab-point angle of conditions
// 250-252 with its whole degrees cached for the tick.
#include <gtest/gtest.h>

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/HangOffsets.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/MarkupFixtures.h"

namespace hang_offsets_test {

using test_activities::ActivityRig;
using test_activities::Halves;
using test_activities::Near;

TEST(HangOffsets, OffsetsAndPushesFromTheTuning) {
  ActivityRig rig({{2396, Halves(10, 20)}, {2372, Halves(-5, 7)}, {2392, Halves(3, 4)}, {2368, Halves(6, 8)}});
  const zyn::Instance& hero = *rig.hero;
  EXPECT_TRUE(Near(zyn::Hang::OffsetPointA(hero, {1, 2, 3, 0}), {1, 12, 23, 0}));
  EXPECT_TRUE(Near(zyn::Hang::OffsetPointB(hero, {1, 2, 3, 0}), {1, -3, 10, 0}));
  EXPECT_TRUE(Near(zyn::Hang::PushAlong(hero, {0, 0, 10, 0}, {1, 0, 0, 0}), {3, 0, 6, 0}));
  test_handlers::SegmentNormalMarkups markups;
  test::MarkupDataBlock block({{0, 0, 100, 0}, {0, 100, 100, 0}});  // its normal is +x
  const zyn::Markup wall = test::MarkupOver(block, 0);
  EXPECT_TRUE(Near(zyn::Hang::PushFromMarkup(hero, wall, {0, 0, 10, 0}), {-6, 0, 2, 0}));
}

TEST(HangOffsets, GrabPointAngleConditions) {
  ActivityRig rig;
  rig.hero->position = {0, 0, 0, 0};
  rig.hero->rotation.z = 0.0f;  // facing -y
  struct Case {
    zyn::Vector3 grab;
    float degrees;
  };
  const Case cases[] = {
      {{0, 10, 0, 0}, 0.0f},    // the grab point behind: her body lies along her heading from it
      {{0, 0, -10, 0}, 90.0f},  // above it
      {{0, 0, 10, 0}, 270.0f},  // below it: 360 less the angle
  };
  for (const Case& c : cases) {
    rig.player->ledgeGrabPoint = c.grab;
    EXPECT_NEAR(zyn::Ledge::AngleToGrabPoint(rig.sc) * 57.2957763671875f, c.degrees, 1.0f) << c.degrees;
  }
  zyn::StateControlCondition cond{};
  cond.operand = 270;
  zyn::StateControlConditionCache& cache = rig.sc->Entry(251).cache;
  ++rig.sc->checkStamp;
  EXPECT_TRUE(zyn::Ledge_AngleToGrabPointAtLeast(rig.sc, &cache, &cond));
  // Within the tick the cached degrees answer, whatever she does meanwhile.
  rig.player->ledgeGrabPoint = {0, 10, 0, 0};
  EXPECT_TRUE(zyn::Ledge_AngleToGrabPointAtLeast(rig.sc, &cache, &cond));
  ++rig.sc->checkStamp;
  EXPECT_FALSE(zyn::Ledge_AngleToGrabPointAtLeast(rig.sc, &cache, &cond));
  EXPECT_TRUE(zyn::Ledge_AngleToGrabPointAtMost(rig.sc, &cache, &cond));
  cond.operand = 0;
  ++rig.sc->checkStamp;
  EXPECT_TRUE(zyn::Ledge_AngleToGrabPointEquals(rig.sc, &cache, &cond));
}

}  // namespace hang_offsets_test
