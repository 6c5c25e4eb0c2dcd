// The held-item aim's pending side (entry 49) and big turn (condition 340), the stick frame of
// entry 56, and where the aim, facing and stick-frame handlers are bound.
#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/handlers/AttachStickFrame.h"
#include "game/player/handlers/HeldItemAim.h"
#include "game/player/handlers/MeleeTargetFacing.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace held_item_aim_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

TEST(HeldItemAim, PendingSideWaitsForATrueBoolean) {
  ActivityRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  layer.length = 4000.0f;
  layer.frame = 1000.0f;
  zyn::HeldItemAimState& s = rig.sc->work.heldItemAim;
  s.pendingSideFlag = 1;
  s.pendingSide = 1;
  struct Case {
    uint16_t type;
    uint32_t payload;
    bool applied;
  };
  // A false boolean and a non-boolean leave the side pending; a true one mirrors the layer a
  // quarter cycle on and clears the flag.
  const Case cases[] = {{zyn::StateControlValue::kBool, 0, false},
                        {zyn::StateControlValue::kInt, 1, false},
                        {zyn::StateControlValue::kBool, 1, true}};
  for (const Case& c : cases) {
    const zyn::StateControlValue value{49, c.type, c.payload, 0, 0};
    zyn::HeldItem_ApplyPendingSide(rig.sc, &value);
    EXPECT_EQ(layer.flag20, c.applied) << c.type << " " << c.payload;
    EXPECT_EQ(s.pendingSideFlag, c.applied ? 0 : 1) << c.type << " " << c.payload;
  }
  ASSERT_EQ(layer.channelFrames.size(), 1u);
  EXPECT_NEAR(layer.channelFrames[0], 2000.0f, 1e-3f);
  // Without a pending side a true boolean changes nothing.
  const zyn::StateControlValue on{49, zyn::StateControlValue::kBool, 1, 0, 0};
  layer.flag20 = false;
  zyn::HeldItem_ApplyPendingSide(rig.sc, &on);
  EXPECT_FALSE(layer.flag20);
}

TEST(HeldItemAim, BigTurnConditionIsCachedPerTick) {
  ActivityRig rig;
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition plain = test::ConditionRecord(340, 0);
  const zyn::StateControlCondition negated = test::ConditionRecord(340, 0, true);
  rig.sc->work.heldItemAim.bigTurn = 1;
  EXPECT_TRUE(zyn::HeldItem_IsBigTurn(rig.sc, &cache, &plain));
  // The same tick keeps its cached answer.
  rig.sc->work.heldItemAim.bigTurn = 0;
  EXPECT_TRUE(zyn::HeldItem_IsBigTurn(rig.sc, &cache, &plain));
  EXPECT_FALSE(zyn::HeldItem_IsBigTurn(rig.sc, &cache, &negated));
  zyn::StateControlConditionCache fresh{};
  EXPECT_FALSE(zyn::HeldItem_IsBigTurn(rig.sc, &fresh, &plain));
}

TEST(HeldItemAim, WithoutAnAimingItemNothingChanges) {
  ActivityRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  layer.parameters[1] = layer.parameters[2] = 7.0f;
  rig.sc->work.heldItemAim.sideBlend = 0.25f;
  zyn::HeldItem_AimDirectionBlend_Enter(rig.sc);
  zyn::HeldItem_AimDirectionBlend(rig.sc);
  EXPECT_EQ(layer.parameters[1], 7.0f);
  EXPECT_EQ(layer.parameters[2], 7.0f);
  EXPECT_EQ(rig.sc->work.heldItemAim.sideBlend, 0.25f);
}

TEST(HeldItemAim, StickFrameNeedsATargetMarkup) {
  ActivityRig rig;
  zyn::Player& player = *rig.player;
  player.attachDirection = {0.0f, 1.0f, 0.0f, 0.0f};
  player.moveGoalDirection = {0.0f, 0.0f, 0.0f, 0.0f};
  rig.controls.device = 0;
  // Without a target markup no frame is given.
  zyn::Attach_SetStickFrame(rig.sc);
  EXPECT_TRUE(rig.controls.frames.empty());
}

TEST(HeldItemAim, EntriesBindTheirHandlers) {
  for (uint32_t c : {0u, 1u}) {
    EXPECT_EQ(BoundHandler(c, 11, Role::kEnter), &zyn::HeldItem_AimDirectionBlend_Enter) << c;
    EXPECT_EQ(BoundHandler(c, 11, Role::kUpdate), &zyn::HeldItem_AimDirectionBlend) << c;
    const zyn::OnSetHandlerRecord* r = zyn::PlayerHandlerLists(c).onSets;
    while (r->id != 0 && r->id != 49) ++r;
    EXPECT_EQ(r->onSet, &zyn::HeldItem_ApplyPendingSide) << c;
  }
  EXPECT_EQ(BoundHandler(0, 163, Role::kUpdate), &zyn::Combat_FaceMeleeTarget_Update);
  EXPECT_EQ(BoundHandler(0, 56, Role::kUpdate), &zyn::Attach_SetStickFrame);
  const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(0).conditions;
  while (r->id != 0 && r->id != 340) ++r;
  EXPECT_EQ(r->condition, &zyn::HeldItem_IsBigTurn);
}

}  // namespace held_item_aim_test
