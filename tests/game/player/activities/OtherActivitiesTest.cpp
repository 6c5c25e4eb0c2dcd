// The small activities: the heading a targeted jump leaves, the state timer, the exit stamp
// the state-event timer, entry 334's event by its mode, her visibility and the underwater
// sound, with their bindings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/inventory/InventoryComponent.h"

#include "game/player/activities/OtherActivities.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace other_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

TEST(OtherActivities, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 44, Role::kExit), &zyn::JumpToTarget_Exit);
  EXPECT_EQ(BoundHandler(0, 45, Role::kExit), &zyn::JumpToTarget_Exit);
  EXPECT_EQ(BoundHandler(0, 105, Role::kEnter), &zyn::StateTimer_Enter);
  EXPECT_EQ(BoundHandler(0, 105, Role::kUpdate), &zyn::StateTimer_Update);
  EXPECT_EQ(BoundHandler(0, 106, Role::kEnter), &zyn::StateTimer_Reset);
  EXPECT_EQ(BoundHandler(0, 349, Role::kExit), &zyn::ExitStamp_Exit);
  EXPECT_EQ(BoundHandler(0, 341, Role::kEnter), static_cast<zyn::StateHandler>(&zyn::DoNothing));
  for (uint32_t controller : {0u, 1u}) {
    EXPECT_EQ(BoundHandler(controller, 329, Role::kEnter), &zyn::Visibility_Enter) << controller;
    EXPECT_EQ(BoundHandler(controller, 329, Role::kExit), &zyn::Visibility_Exit) << controller;
  }
  EXPECT_EQ(BoundHandler(0, 334, Role::kEnter), &zyn::StateEvent_Enter);
  EXPECT_EQ(BoundHandler(0, 334, Role::kUpdate), &zyn::StateEvent_Update);
  EXPECT_EQ(BoundHandler(0, 334, Role::kExit), &zyn::StateEvent_Exit);
  EXPECT_EQ(BoundHandler(0, 153, Role::kEnter), &zyn::UnderwaterSound_Enter);
  EXPECT_EQ(BoundHandler(0, 153, Role::kExit), &zyn::UnderwaterSound_Exit);
  EXPECT_EQ(BoundHandler(0, 153, Role::kUpdate), nullptr);
  EXPECT_EQ(BoundHandler(0, 69, Role::kPreEnter), &zyn::AttachHold_PreEnter);
  EXPECT_EQ(BoundHandler(0, 69, Role::kExit), &zyn::AttachHold_Exit);
  for (uint32_t controller : {0u, 1u}) EXPECT_EQ(BoundHandler(controller, 22, Role::kUpdate), &zyn::CombatValue_Update);
}

TEST(OtherActivities, OnlyTheLocalPlayerSwitchesTheUnderwaterSound) {
  struct Case {
    uint32_t controlKind;
    std::vector<bool> afterEnter, afterExit;
  };
  const Case cases[] = {
      {zyn::Player::kControlLocal, {true}, {true, false}},
      {zyn::Player::kControlRemote, {}, {}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    test_activities::FakePhysicsWorld physics;
    rig.player->controlKind = c.controlKind;
    zyn::UnderwaterSound_Enter(rig.sc);
    EXPECT_EQ(physics.underwaterSwitches, c.afterEnter) << c.controlKind;
    zyn::UnderwaterSound_Exit(rig.sc);
    EXPECT_EQ(physics.underwaterSwitches, c.afterExit) << c.controlKind;
  }
}

TEST(OtherActivities, TargetedJumpLeavesHerLevelAtTheLinkHeading) {
  ActivityRig rig;
  rig.hero->rotation = {0.2f, -0.1f, 3.0f, 0};
  rig.player->locomotion.grabLink.heading = 1.25f;
  zyn::JumpToTarget_Exit(rig.sc);
  EXPECT_EQ(rig.hero->rotation.x, 0.0f);
  EXPECT_EQ(rig.hero->rotation.y, 0.0f);
  EXPECT_EQ(rig.hero->rotation.z, 1.25f);
}

TEST(OtherActivities, TheLinkHeadingHoldsWhileTheAnimationDrivesHerTurns) {
  // Her grab's request hands her turning to the animation (root-motion mode 3): a turn of her
  // turn driver then holds her where the player code last put her, the link heading, not
  // where she was before the jump's exit turned her.
  ActivityRig rig;
  test_player::CallLog calls;
  test_player::FakeAnimation animation(calls);
  zyn::ScopedService<zyn::PlayerAnimationService> useAnimation{zyn::PlayerAnimationServiceSlot(), animation};
  animation.mode = zyn::PlayerAnimationService::kBlocksSource0Rotation;
  rig.hero->rotation = {0.0f, 0.0f, 3.0f, 0};
  rig.player->RotateBy({0.0f, 0.0f, 0.0f, 0}, 1);  // where her take-off left her
  rig.player->locomotion.grabLink.heading = 1.25f;
  zyn::JumpToTarget_Exit(rig.sc);
  rig.player->RotateBy({0.0f, 0.0f, 0.2f, 0}, 0);  // her turn driver, held
  EXPECT_EQ(rig.hero->rotation.z, 1.25f);
}

TEST(OtherActivities, StateTimerCountsSecondsUpToItsLimit) {
  ActivityRig rig;
  zyn::StateTimer_Reset(rig.sc);
  zyn::StateTimer_Update(rig.sc);  // no limit: stays
  EXPECT_EQ(rig.sc->work.activity.stateTimer, 0.0f);
  rig.SetFloat(390, 0.05f);
  rig.clock.step = 1.0f;
  zyn::StateTimer_Update(rig.sc);
  EXPECT_NEAR(rig.sc->work.activity.stateTimer, 0.033333332f, 1e-6f);
  zyn::StateTimer_Update(rig.sc);
  zyn::StateTimer_Update(rig.sc);  // past the limit: stops
  EXPECT_NEAR(rig.sc->work.activity.stateTimer, 0.066666664f, 1e-6f);
  zyn::StateTimer_Enter(rig.sc);  // starts at the limit itself
  EXPECT_NEAR(rig.sc->work.activity.stateTimer, 0.05f, 1e-7f);
}

// The expiry test the animation programs ask: run out once the timer reached the limit (a
// state without one has nothing to wait for), not while it still counts.
TEST(OtherActivities, StateTimerExpiresAtItsLimit) {
  struct Case {
    float timer;
    bool hasLimit;
    float limit;
    bool expired;
  };
  const Case cases[] = {
      {0.0f, false, 0.0f, true}, {0.02f, true, 0.05f, false}, {0.05f, true, 0.05f, true},
      {0.066f, true, 0.05f, true}, {0.0f, true, 0.05f, false},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    if (c.hasLimit) rig.SetFloat(390, c.limit);
    rig.sc->work.activity.stateTimer = c.timer;
    EXPECT_EQ(zyn::StateTimer_Expired(rig.sc), c.expired) << c.timer << " of " << c.limit;
  }
  ActivityRig rig;
  rig.SetFloat(390, 0.05f);
  zyn::StateTimer_Enter(rig.sc);
  EXPECT_TRUE(zyn::StateTimer_Expired(rig.sc)) << "entry 105 starts it run out";
  zyn::StateTimer_Reset(rig.sc);
  EXPECT_FALSE(zyn::StateTimer_Expired(rig.sc)) << "entry 106 sets it going";
}

TEST(OtherActivities, ExitStampAndStateEventTimer) {
  ActivityRig rig;
  rig.clock.playMs = 4321;
  zyn::ExitStamp_Exit(rig.sc);
  EXPECT_EQ(rig.sc->work.activity.exitStamp349, 4321u);
  EXPECT_FALSE(zyn::PlayerStateEvent::ResetTimer(rig.sc));
  EXPECT_EQ(rig.player->stateEventTimer, 30.0f);
}

std::vector<uint32_t>& Received() {
  static std::vector<uint32_t> received;
  return received;
}
void Receive(zyn::Instance*, uint32_t messageId, const void*) { Received().push_back(messageId); }

TEST(OtherActivities, StateEventIsSentByItsModeOnEntryOnEachTimeoutOrOnLeaving) {
  struct Case {
    const char* what;
    int32_t mode;  ///< -1: entry 629 holds nothing
    // Events sent by the Enter, an Update with time left, an Update with none, and the Exit.
    size_t enter, waiting, timedOut, exit;
  };
  const Case cases[] = {
      {"mode 0: once on entry", 0, 1, 0, 0, 0},
      {"mode 1: each time the timer is out", 1, 0, 0, 1, 0},
      {"mode 2: on leaving", 2, 0, 0, 0, 1},
      {"no mode: never", -1, 0, 0, 0, 0},
      {"another mode: never", 3, 0, 0, 0, 0},
  };
  const uint32_t event = zyn::MakeEventId("evTestStateEvent");
  for (const Case& c : cases) {
    ActivityRig rig;
    zyn::GetObjectComponent(rig.hero)->handlers.message = &Receive;
    Received().clear();
    rig.SetInt(628, static_cast<int32_t>(event));
    rig.SetFloat(631, 12.0f);
    if (c.mode >= 0) rig.SetInt(629, c.mode);
    zyn::StateEvent_Enter(rig.sc);
    EXPECT_EQ(Received().size(), c.enter) << c.what;
    EXPECT_EQ(rig.player->stateEventTimer, c.mode == 1 ? 12.0f : 0.0f) << c.what << ": mode 1 starts the timer";
    rig.player->stateEventTimer = 5.0f;
    zyn::StateEvent_Update(rig.sc);
    EXPECT_EQ(Received().size(), c.enter + c.waiting) << c.what;
    rig.player->stateEventTimer = 0.0f;
    zyn::StateEvent_Update(rig.sc);
    EXPECT_EQ(Received().size(), c.enter + c.waiting + c.timedOut) << c.what;
    EXPECT_EQ(rig.player->stateEventTimer, c.mode == 1 ? 12.0f : 0.0f) << c.what << ": the timer starts again";
    zyn::StateEvent_Exit(rig.sc);
    EXPECT_EQ(Received().size(), c.enter + c.waiting + c.timedOut + c.exit) << c.what;
    for (uint32_t id : Received()) EXPECT_EQ(id, event) << c.what;
  }
}

TEST(OtherActivities, VisibilityShowsHerAndHerItemsWhileTheStateRuns) {
  ActivityRig rig;
  zyn::DrawableTable().Construct("DrawableArray");
  zyn::Instance& item = rig.p.rig.world.Add(0x329);
  zyn::InstanceDrawable* hers = zyn::InstanceDrawable::Create(*rig.hero);
  zyn::InstanceDrawable* its = zyn::InstanceDrawable::Create(item);
  ASSERT_NE(hers, nullptr);
  ASSERT_NE(its, nullptr);
  hers->flags |= zyn::InstanceDrawable::kHidden;
  its->flags |= zyn::InstanceDrawable::kHidden;
  zyn::InventoryComponent inventory;
  inventory.owner = rig.hero;
  zyn::InventorySlotItems& slot = inventory.slots.FindOrInsert(5);
  slot.items[0] = item.handle;
  slot.itemCount = 1;
  rig.player->inventory = &inventory;

  zyn::Visibility_Enter(rig.sc);
  EXPECT_EQ(hers->flags & zyn::InstanceDrawable::kHidden, 0);
  EXPECT_EQ(its->flags & zyn::InstanceDrawable::kHidden, 0);
  zyn::Visibility_Exit(rig.sc);
  EXPECT_NE(hers->flags & zyn::InstanceDrawable::kHidden, 0);
  EXPECT_NE(its->flags & zyn::InstanceDrawable::kHidden, 0);
  // Without an inventory only her own drawable follows.
  rig.player->inventory = nullptr;
  zyn::Visibility_Enter(rig.sc);
  EXPECT_EQ(hers->flags & zyn::InstanceDrawable::kHidden, 0);
  EXPECT_NE(its->flags & zyn::InstanceDrawable::kHidden, 0);
  zyn::DrawableTable().Construct("DrawableArray");
}

// Entry 22 tells her instance once for each change of her combat object's value.
TEST(OtherActivities, EachChangeOfTheCombatValueIsToldOnce) {
  test_conditions::HookRig rig;
  zyn::GetObjectComponent(rig.hero)->handlers.message = &Receive;
  Received().clear();
  const int32_t values[] = {0, 3, 3, -1, 0};
  std::vector<uint32_t> told;
  for (int32_t v : values) {
    rig.hooks.combatValue = v;
    zyn::CombatValue_Update(rig.sc);
    told.push_back(static_cast<uint32_t>(Received().size()));
  }
  EXPECT_EQ(told, (std::vector<uint32_t>{0, 1, 1, 2, 3}));
  for (uint32_t id : Received()) EXPECT_EQ(id, 0xDADE110Bu);
  EXPECT_EQ(rig.sc->work.activity.lastCombatValue, 0);
}

// Entry 69 holds her attach while it runs; leaving it tells her target of her, and only when
// she has one.
TEST(OtherActivities, AttachHoldIsKeptWhileTheStateRunsAndItsTargetToldOnLeaving) {
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 100, 0}});
  zyn::Markup markup = test::MarkupOver(block, 0);
  for (const bool targeted : {false, true}) {
    test_conditions::HookRig rig;
    rig.player->candidateTarget.markup = targeted ? &markup : nullptr;
    zyn::AttachHold_PreEnter(rig.sc);
    EXPECT_EQ(rig.player->attachHold, 1);
    EXPECT_TRUE(rig.hooks.targetSteps.empty());
    zyn::AttachHold_Exit(rig.sc);
    EXPECT_EQ(rig.player->attachHold, 0);
    EXPECT_EQ(rig.hooks.targetSteps, targeted ? std::vector<std::string>{"notify"} : std::vector<std::string>{});
    EXPECT_EQ(rig.hooks.notified, targeted ? &markup : nullptr);
  }
}

// Entry 352 keeps her target candidate as it was last seen; leaving clears the copy and her
// candidate both.
TEST(OtherActivities, Entry352KeepsHerCandidateAndClearsBothOnLeaving) {
  EXPECT_EQ(BoundHandler(0, 352, Role::kEnter), &zyn::CandidateCopy_Keep);
  EXPECT_EQ(BoundHandler(0, 352, Role::kContinue), &zyn::CandidateCopy_Keep);
  EXPECT_EQ(BoundHandler(0, 352, Role::kExit), &zyn::CandidateCopy_Clear);
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 100, 0}});
  zyn::Markup markup = test::MarkupOver(block, 0);
  ActivityRig rig;
  rig.player->candidateTarget.markup = &markup;
  rig.player->candidateTarget.segment = 3;
  zyn::CandidateCopy_Keep(rig.sc);
  rig.player->candidateTarget.segment = 4;  // a later change is not the copy's
  EXPECT_EQ(rig.sc->work.activity.candidateCopy.markup, &markup);
  EXPECT_EQ(rig.sc->work.activity.candidateCopy.segment, 3);
  zyn::CandidateCopy_Clear(rig.sc);
  EXPECT_EQ(rig.sc->work.activity.candidateCopy.markup, nullptr);
  EXPECT_EQ(rig.player->candidateTarget.markup, nullptr);
  EXPECT_EQ(rig.player->candidateTarget.segment, 0);
}

// Entry 66 hands her grab link's value to her reaction value on entering and continuing: a
// link filled from a markup contact carries the contact value, one filled from a markup the
// value given. Entry 98 of her follower controller starts her blend weight at full.
TEST(OtherActivities, Entry66HandsOnTheGrabLinksValueAndEntry98StartsTheBlendWeight) {
  EXPECT_EQ(BoundHandler(0, 66, Role::kEnter), &zyn::ReactionValue_Copy);
  EXPECT_EQ(BoundHandler(0, 66, Role::kContinue), &zyn::ReactionValue_Copy);
  EXPECT_EQ(BoundHandler(3, 98, Role::kEnter), &zyn::BlendWeight_Enter);
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}});
  zyn::Markup markup = test::MarkupOver(block, 0);
  zyn::PlayerMarkupContact contact;
  contact.markup = &markup;
  contact.point = {50.0f, 0.0f, 100.0f, 0.0f};
  zyn::MarkupLink& link = rig.player->locomotion.grabLink;
  link.SetFromContact(contact);
  zyn::ReactionValue_Copy(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->reactionValue, zyn::MarkupLink::kContactValue);
  link.SetFromMarkup(&markup, 0.5f, contact.point, 0, 0.375f);
  zyn::ReactionValue_Copy(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->reactionValue, 0.375f);
  EXPECT_FLOAT_EQ(rig.player->blendWeight, 0.0f);
  zyn::BlendWeight_Enter(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->blendWeight, 1.0f);
}

}  // namespace other_activities_test
