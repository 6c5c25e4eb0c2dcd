// The ladder's rung alignment: where a step's root motion ends for rises of two rungs, one rung
// and minus two rungs, the clamps to the targetable rungs, the ladders nothing is aligned on,
// and entry 74's and attach kind 605's bindings that install the targets.
#include <gtest/gtest.h>

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/targets/LadderRungAlignAnimTarget.h"
#include "game/player/traversal/targets/VPoleAttachGroundAnimTarget.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/LadderMarkups.h"

namespace ladder_rung_align_test {

using test_activities::ActivityRig;
using test_activities::Bits;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Rung spacing S 20, two untargetable rungs, stand-off 30, first rung 10 along the rail.
constexpr float kSpacing = 20.0f;
const test_activities::Tuning kLadderTuning = {{2308, kSpacing}, {2312, Bits(2)}, {2316, 30.0f}, {2328, 10.0f}};

TEST(LadderRungAlign, TheRootRiseMovesTheRungByTruncationTowardZeroWithinTheTargetableRungs) {
  ActivityRig rig(kLadderTuning);
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock block = test_climb::LadderBlock();  // rail z 300 to 100, 40 wide, 11 rungs
  zyn::Markup ladder = test::MarkupOver(block, 0);
  struct Case {
    float herZ;
    float rise;
    float endZ;  // the destination's z: 300 - (rung x 20 + 10)
  };
  const Case cases[] = {
      {255.0f, 2.0f * kSpacing, 270.0f},   // rung 2 at her height, two rungs up: rung 1
      {255.0f, kSpacing, 250.0f},          // one rung up: rung 2
      {255.0f, -2.0f * kSpacing, 210.0f},  // two rungs down: rung 4
      {500.0f, 0.0f, 290.0f},              // far above: never below rung 0
      {-500.0f, 0.0f, 110.0f},             // far below: never past rung 11 - 2
  };
  for (const Case& c : cases) {
    rig.hero->position = {3.0f, -40.0f, c.herZ, 0.0f};
    zyn::Vector3 d, n;
    ASSERT_TRUE(zyn::Ladder::RungDestination(*rig.player, ladder, c.rise, &d, &n)) << c.herZ;
    // The rail's direction is normalised by the fast estimate: a few hundredths off at 200 units.
    EXPECT_NEAR(d.x, 20.0f, 1e-3f);
    EXPECT_NEAR(d.y, -30.0f, 1e-3f);
    EXPECT_NEAR(d.z, c.endZ, 0.05f) << c.herZ << " rise " << c.rise;
    EXPECT_TRUE(Near(n, {0.0f, 1.0f, 0.0f, 0.0f}));
  }
}

TEST(LadderRungAlign, ALadderWithoutThreeDistinctPointsOrWithoutSpacingAlignsNothing) {
  test_climb::LadderMarkups markups({0, 1, 0, 0});
  test::MarkupDataBlock twoPoints({{0, 0, 300, 0}, {0, 0, 100, 0}});
  test::MarkupDataBlock coincident({{0, 0, 300, 0}, {0, 0, 300, 0}, {40, 0, 100, 0}});
  test::MarkupDataBlock good = test_climb::LadderBlock();
  zyn::Markup shortLadder = test::MarkupOver(twoPoints, 0);
  zyn::Markup flatLadder = test::MarkupOver(coincident, 0);
  zyn::Markup ladder = test::MarkupOver(good, 0);
  ActivityRig rig(kLadderTuning);
  zyn::Vector3 d = {7, 7, 7, 0}, n;
  EXPECT_FALSE(zyn::Ladder::RungDestination(*rig.player, shortLadder, 0.0f, &d, &n));
  EXPECT_FALSE(zyn::Ladder::RungDestination(*rig.player, flatLadder, 0.0f, &d, &n));
  EXPECT_TRUE(Near(d, {7, 7, 7, 0})) << "nothing written";
  for (const float spacing : {0.0f, -20.0f}) {
    ActivityRig unspaced({{2308, spacing}, {2316, 30.0f}});
    EXPECT_FALSE(zyn::Ladder::RungDestination(*unspaced.player, ladder, 0.0f, &d, &n)) << spacing;
  }
}

TEST(LadderRungAlign, Entry74InstallsTheLadderTargetInModeTwoOnly) {
  EXPECT_EQ(BoundHandler(0, 74, Role::kPreEnter), &zyn::Ladder_AlignToRung);
  EXPECT_EQ(zyn::FindAttachSetup(605), &zyn::SetUpVerticalPoleGroundAttach);
  ActivityRig rig(kLadderTuning);
  zyn::StateControlState state = {};
  rig.sc->currentState = &state;
  for (const uint16_t mode : {0, 1, 3}) {  // mode 1 without the animation in her table: nothing
    state.animKind = mode;
    zyn::Ladder_AlignToRung(rig.sc);
    EXPECT_EQ(rig.player->CurrentAnimTarget(), nullptr) << mode;
  }
  state.animKind = 2;
  zyn::Ladder_AlignToRung(rig.sc);
  EXPECT_NE(dynamic_cast<zyn::LadderRungAlignAnimTarget*>(rig.player->CurrentAnimTarget()), nullptr);

  zyn::SetUpVerticalPoleGroundAttach(rig.sc, false);  // replaces (and deletes) the ladder target
  auto* pole = dynamic_cast<zyn::VPoleAttachGroundAnimTarget*>(rig.player->CurrentAnimTarget());
  ASSERT_NE(pole, nullptr);
  EXPECT_EQ(pole->Controller(), rig.sc);
  rig.sc->currentState = nullptr;
}

}  // namespace ladder_rung_align_test
