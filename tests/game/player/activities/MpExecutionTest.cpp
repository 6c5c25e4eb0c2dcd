// The multiplayer execution's handlers: the exit request, the struggle value on the master
// copy only, and the lost struggle on the host with a finisher partner only.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/activities/MpExecution.h"
#include "tests/game/player/conditions/StatusConditionRig.h"

namespace mp_execution_test {

using test_activities::BoundHandler;
using test_activities::Role;
using test_conditions::HookRig;

std::vector<zyn::EventId>& Heard() {
  static std::vector<zyn::EventId> heard;
  return heard;
}

void Hear(zyn::EventListener*, zyn::EventId id, zyn::Msg*) { Heard().push_back(id); }

TEST(MpExecution, BoundInControllersZeroAndOne) {
  EXPECT_EQ(BoundHandler(0, 359, Role::kExit), &zyn::MpExecution_Exit);
  EXPECT_EQ(BoundHandler(1, 359, Role::kExit), &zyn::MpExecution_Exit);
  EXPECT_EQ(BoundHandler(1, 361, Role::kExit), &zyn::MpFinisherStruggle_Exit);
  EXPECT_EQ(BoundHandler(1, 362, Role::kEnter), &zyn::MpFinisherStruggleLost_Enter);
}

TEST(MpExecution, ExitAsksTheOwnerToLeaveTheFinisher) {
  HookRig rig;
  Heard().clear();
  const uint8_t flags = zyn::EventListener::kRegistered | zyn::EventListener::kImmediate;
  zyn::EventListener listener("OnExitMultiplayerFinisherRequest", rig.hero, &Hear, 0, 0, flags);
  zyn::MpExecution_Exit(rig.sc);
  ASSERT_EQ(Heard().size(), 1u);
}

TEST(MpExecution, StruggleValueGoesToTheReplicatedPlayerOfAMasterOnly) {
  HookRig rig;
  rig.hero->flags |= zyn::Instance::kPlayerFlag;
  zyn::MpFinisherStruggle_Exit(rig.sc);  // no replicated player
  EXPECT_TRUE(rig.hooks.struggleValues.empty());
  rig.hooks.netPlayer = true;
  zyn::MpFinisherStruggle_Exit(rig.sc);
  EXPECT_EQ(rig.hooks.struggleValues.size(), 1u);
}

TEST(MpExecution, LostStruggleNeedsTheHostAndAPartner) {
  HookRig rig;
  rig.hero->flags |= zyn::Instance::kPlayerFlag;
  rig.hooks.netPlayer = true;
  rig.p.rig.ownerSide.controllers[0] = rig.sc;
  zyn::MpFinisherStruggleLost_Enter(rig.sc);  // off the host
  rig.p.rig.neighbours.offline = false;
  rig.p.rig.neighbours.host = true;
  zyn::MpFinisherStruggleLost_Enter(rig.sc);  // no partner
  EXPECT_TRUE(rig.hooks.netEvents.empty());
  EXPECT_TRUE(rig.p.rig.ownerSide.health.damage.empty());
  // Her own instance stands in for a partner player.
  rig.sc->work.actions.finisherPartner = zyn::HandleOf(rig.hero);
  rig.p.rig.ownerSide.health.flags = 0x7;
  rig.hooks.damageType = 9;
  zyn::MpFinisherStruggleLost_Enter(rig.sc);
  ASSERT_EQ(rig.hooks.netEvents.size(), 1u);
  EXPECT_EQ(rig.hooks.netEvents[0], "evMultiplayerFinisherStruggleLost");
  EXPECT_EQ(rig.p.rig.ownerSide.health.flags, 0x1u);
  ASSERT_EQ(rig.p.rig.ownerSide.health.damage.size(), 1u);
  EXPECT_EQ(rig.p.rig.ownerSide.health.damage[0].amount, 10000.0f);
  EXPECT_EQ(rig.p.rig.ownerSide.health.damage[0].type, 9);
  rig.p.rig.ownerSide.controllers[0] = nullptr;
}

}  // namespace mp_execution_test
