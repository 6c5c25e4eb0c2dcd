// The hold-flag, limb-lock, multiplayer and action conditions of the player: their bindings,
// the limb sets with lost targets, the actions that hold whatever they do, and the answers
// offline without a replicated player.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/LimbConditions.h"
#include "game/player/conditions/MultiplayerConditions.h"
#include "game/player/conditions/ProbeConditions.h"
#include "game/player/conditions/TransitionActionConditions.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace transition_action_conditions_test {

using test_conditions::BoundCondition;
using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

using test_conditions::HookRig;

// Entries listed together in a row share one handler, and the last list names the controllers that
// must carry it; 673, for example, is expected in controller 3. A handler shared by several
// entries, such as 75 to 78, has to read the entry from the condition to know which question it is
// answering.
TEST(TransitionActionConditions, EachEntryIsBoundInTheControllersItsRowNames) {
  const std::vector<test_conditions::Binding> rows = {
      {{53}, &Condition_HoldFlagEdge, {0, 1}},        {{70}, &Condition_AnyHoldFlagEdge, {0, 1}},
      {{58}, &Condition_AllAllow25, {0, 1}},          {{74}, &Condition_LimbMode, {0}},
      {{75, 76, 77, 78}, &Condition_LimbLocks, {0}},  {{691}, &Condition_PlayerBytesAB, {0}},
      {{495}, &Condition_GroundContactBit, {0}},      {{496}, &Condition_PlayerFlagBit1, {0}},
      {{345}, &Condition_Entry391Equals, {0, 1}},     {{653}, &Condition_HasSpawnTransform, {0}},
      {{654}, &Condition_GameRulesListed, {0}},       {{656}, &Condition_ReviveComplete, {1}},
      {{661}, &Condition_FinisherKickedOff, {0}},     {{660}, &Condition_Entry676Set, {0, 1}},
      {{666}, &Condition_LinkedPlayerEntry680, {0}},  {{655}, &Condition_HasReviveCandidate, {1}},
      {{663}, &Condition_NoPlayerNear, {0}},          {{601, 602}, &Condition_DropCarriedPortable, {0, 1}},
      {{603}, &Condition_DropSecondPortable, {0, 1}}, {{606}, &Condition_RecordCollisionStamp, {0}},
      {{607}, &Condition_ReapplySelection, {1}},      {{611}, &Condition_RememberSlotKey, {0}},
      {{608}, &Condition_TimedAnimCommand, {0, 1}},   {{609}, &Condition_SendGraphEvent, {0}},
      {{339}, &Condition_ProbeBelowAhead, {0}},       {{341}, &Condition_AnimHeightUnderLimit, {0}},
      {{147}, &Condition_PropertyRayHit, {0}},        {{673}, &Condition_CameraCategoryEnabled, {3}},
      {{604}, &Condition_ResetLayer4, {0}},           {{605}, &Condition_RefreshTarget, {0}},
      {{610}, &Condition_SelectItemType, {0}},
  };
  test_conditions::ExpectBindings(rows);
}

// Operands 301 to 304 pick limbs 1 to 4, and the entry picks the set the limb must belong to: 75
// the limbs that hold, 76 those that do not, 77 those that are done, 78 those that lost their
// target. Limb 4 has lost its target too, but request mode 2 keeps it in set 75 and out of 76 and
// 78.
TEST(TransitionActionConditions, LimbSetsWithALostTargetAndRequestModeTwo) {
  HookRig rig;
  rig.hooks.limbs[0] = {true, true, false, false, 0};  // holds
  rig.hooks.limbs[1] = {true, true, false, true, 0};   // lost its target
  rig.hooks.limbs[2] = {true, true, true, false, 0};   // done
  rig.hooks.limbs[3] = {true, true, false, true, 2};   // lost, but request mode 2 ignores it
  struct Case {
    int16_t entry;
    bool limb[4];
  };
  const Case cases[] = {{75, {true, false, false, true}},
                        {76, {false, true, true, false}},
                        {77, {false, false, true, false}},
                        {78, {false, true, false, false}}};
  for (const Case& c : cases) {
    for (uint32_t limb = 0; limb < 4; ++limb) {
      EXPECT_EQ(rig.Check(&Condition_LimbLocks, Cond(c.entry, 301 + limb)), c.limb[limb])
          << c.entry << " limb " << limb + 1;
    }
    // Operand 305 asks whether the set is empty. With these four limbs each of the sets 75 to 78
    // has at least one member, so the answer is no for all of them.
    EXPECT_FALSE(rig.Check(&Condition_LimbLocks, Cond(c.entry, 305))) << c.entry;
  }
  EXPECT_TRUE(rig.Check(&Condition_LimbLocks, Cond(79, 305)));  // another entry: the empty set
  // 306 is not a known selector, and such a one gives no even when negated, so a wrong operand
  // cannot turn into a yes through the negate flag.
  EXPECT_FALSE(rig.Check(&Condition_LimbLocks, Cond(75, 306, true)));
}

// Operand 301 stands for mode 1, 302 for mode 2 and 305 for mode 0. 303 matches no mode and is
// refused before negation, so both of its checks say no.
TEST(TransitionActionConditions, LimbModeSelectors) {
  HookRig rig;
  for (int32_t mode : {0, 1, 2}) {
    // A new check is opened before the mode changes, so that nothing kept under the previous mode
    // can answer for the new one.
    rig.NextCheck();
    rig.hooks.mode = mode;
    EXPECT_EQ(rig.Check(&Condition_LimbMode, Cond(74, 301)), mode == 1);
    EXPECT_EQ(rig.Check(&Condition_LimbMode, Cond(74, 302)), mode == 2);
    EXPECT_EQ(rig.Check(&Condition_LimbMode, Cond(74, 305)), mode == 0);
    EXPECT_FALSE(rig.Check(&Condition_LimbMode, Cond(74, 303)));
    EXPECT_FALSE(rig.Check(&Condition_LimbMode, Cond(74, 303, true)));
  }
}

// heldLastUpdate is the value before holdFlag. Going from 0 to 1 satisfies operands 1 and 3; going
// from 1 to 0 satisfies operand 2 and makes the negated operand 4 false.
TEST(TransitionActionConditions, HoldFlagAndItsPreviousValue) {
  StatusConditionRig rig;
  rig.sc->holdFlag = 1;
  rig.sc->heldLastUpdate = 0;
  EXPECT_TRUE(rig.Check(&Condition_HoldFlagEdge, Cond(53, 3)));
  EXPECT_TRUE(rig.Check(&Condition_HoldFlagEdge, Cond(53, 1)));
  rig.NextCheck();
  rig.sc->holdFlag = 0;
  rig.sc->heldLastUpdate = 1;
  EXPECT_TRUE(rig.Check(&Condition_HoldFlagEdge, Cond(53, 2)));
  EXPECT_FALSE(rig.Check(&Condition_HoldFlagEdge, Cond(53, 4, true)));
}

// Byte 1 alone is enough for operand 2, while operand 3 stays false until byte 0 is set as well.
// For the flag words, bit 4 of stateWord satisfies entry 495 in spite of the negate flag and does
// not leak into entry 496.
TEST(TransitionActionConditions, PlayerBytesAndFlagBits) {
  StatusConditionRig rig;
  rig.player->conditionBytes[1] = 1;
  EXPECT_TRUE(rig.Check(&Condition_PlayerBytesAB, Cond(691, 2)));
  EXPECT_FALSE(rig.Check(&Condition_PlayerBytesAB, Cond(691, 3)));
  rig.player->conditionBytes[0] = 1;
  EXPECT_TRUE(rig.Check(&Condition_PlayerBytesAB, Cond(691, 3)));
  rig.player->stateWord = 1u << 4;
  EXPECT_TRUE(rig.Check(&Condition_GroundContactBit, Cond(495, 0, true)));  // not negated
  EXPECT_FALSE(rig.Check(&Condition_PlayerFlagBit1, Cond(496, 0)));
}

TEST(TransitionActionConditions, Entry391OnTheFollowerAloneSatisfiesTheOperand) {
  test::PlayerStateControlRig p(test_conditions::kLeaderAndFollower);
  StateControl& leader = p.Controller(0);
  StateControl& follower = p.Controller(1);
  // The handler is called on the leader and finds the value through this link, so the rest of the
  // test has no meaning without it.
  ASSERT_EQ(leader.follower, &follower);
  const StateControlValue seven{391, StateControlValue::kInt, 7, 0, 0};
  follower.Entry(391).value = &seven;
  StateControlCondition c = Cond(345, 7, false, 2);
  EXPECT_TRUE(Condition_Entry391Equals(&leader, &leader.Entry(345).cache, &c));
  c.operand = 8;
  EXPECT_FALSE(Condition_Entry391Equals(&leader, &leader.Entry(345).cache, &c));
  // The entry points at the local value above, which is destroyed before the rig. Clearing the
  // pointer keeps the controller from holding a dangling address while the rig is torn down.
  follower.Entry(391).value = nullptr;
}

// Operand 1 asks for the presence of a thing and operand 0 for its absence, so 653 holds with 0
// because there is no spawn transform. Entry 663 asks the other way round: with nobody else
// around, operand 1 holds.
TEST(TransitionActionConditions, OfflineWithoutAReplicatedPlayer) {
  StatusConditionRig rig;
  EXPECT_TRUE(rig.Check(&Condition_ReviveComplete, Cond(656, 0, true)));  // no selector, not negated
  EXPECT_FALSE(rig.Check(&Condition_HasReviveCandidate, Cond(655, 1)));
  EXPECT_TRUE(rig.Check(&Condition_HasSpawnTransform, Cond(653, 0)));
  EXPECT_FALSE(rig.Check(&Condition_GameRulesListed, Cond(654, 1)));
  EXPECT_TRUE(rig.Check(&Condition_NoPlayerNear, Cond(663, 1)));
  EXPECT_FALSE(rig.Check(&Condition_FinisherKickedOff, Cond(661, 1)));
  // No new check is opened between the two calls, so the changed answer shows that this handler
  // reads the flag afresh and keeps no result.
  rig.sc->work.actions.finisherKickedOff = 1;
  EXPECT_TRUE(rig.Check(&Condition_FinisherKickedOff, Cond(661, 1)));
  EXPECT_FALSE(rig.Check(&Condition_LinkedPlayerEntry680, Cond(666, 1)));
}

// The condition holds whether or not a command goes out, so the tests count the commands. Two
// frames are 66.7 ms: 66 ms after the first command is too early and 67 ms is enough. The call at
// 1066 must leave the stamp at 1000, otherwise only 1 ms would have passed at 1067 and nothing
// would be sent.
TEST(TransitionActionConditions, TimedCommandIsThrottledByRealTime) {
  HookRig rig;
  rig.clock.realMs = 1000;
  const StateControlCondition everyTwo = Cond(608, 2, true, 2);  // the negate flag changes nothing
  EXPECT_TRUE(rig.Check(&Condition_TimedAnimCommand, everyTwo));
  EXPECT_EQ(rig.hooks.commands.size(), 1u);
  rig.clock.realMs = 1066;  // 66 ms: not past two frames
  EXPECT_TRUE(rig.Check(&Condition_TimedAnimCommand, everyTwo));
  EXPECT_EQ(rig.hooks.commands.size(), 1u);
  rig.clock.realMs = 1067;
  EXPECT_TRUE(rig.Check(&Condition_TimedAnimCommand, everyTwo));
  EXPECT_EQ(rig.hooks.commands.size(), 2u);
  // Operand 0: at every check whose real time moved on.
  const StateControlCondition always = Cond(608, 0, false, 2);
  // The last command went out at this same 1067, so 0 ms have passed. The elapsed time must exceed
  // the limit, and with operand 0 a single further millisecond does.
  EXPECT_TRUE(rig.Check(&Condition_TimedAnimCommand, always));
  EXPECT_EQ(rig.hooks.commands.size(), 2u);
  rig.clock.realMs = 1068;
  EXPECT_TRUE(rig.Check(&Condition_TimedAnimCommand, always));
  EXPECT_EQ(rig.hooks.commands.size(), 3u);
  EXPECT_EQ(rig.player->commandStamp, 1068u);
}

// Entry 71 decides whether the graph is driving. While it is false the answer is no and the negate
// flag does not flip it; while it is true the condition holds even for the null id. The single
// recorded event therefore comes from the middle call.
TEST(TransitionActionConditions, GraphEventOnlyWhileTheGraphDrivesHer) {
  StatusConditionRig rig;
  rig.SetBool(71, false);
  EXPECT_FALSE(rig.Check(&Condition_SendGraphEvent, Cond(609, MakeEventId("evJump"), true, 2)));
  rig.SetBool(71, true);
  EXPECT_TRUE(rig.Check(&Condition_SendGraphEvent, Cond(609, MakeEventId("evJump"), false, 2)));
  EXPECT_TRUE(rig.Check(&Condition_SendGraphEvent, Cond(609, 0, false, 2)));  // the null id: nothing sent
  ASSERT_EQ(rig.p.rig.ownerSide.graphEvents.size(), 1u);
  EXPECT_EQ(rig.p.rig.ownerSide.graphEvents[0], MakeEventId("evJump"));
}

// The collision stamp records the event being delivered, and nothing for another one.
StatusConditionRig* g_delivering = nullptr;

// A plain function has no room for the rig, so it reaches it through g_delivering, which must be
// set before the first broadcast. The check has to run in here because the condition looks at the
// event under delivery at that moment.
void RecordOnDelivery(EventListener*, EventId, Msg*) {
  const StateControlCondition c = Cond(606, 0, true, 2);
  EXPECT_TRUE(g_delivering->Check(&Condition_RecordCollisionStamp, c));
}

TEST(TransitionActionConditions, CollisionStampOfTheEventBeingDelivered) {
  StatusConditionRig rig;
  g_delivering = &rig;
  // A time other than 0 is needed, since 0 is also what an untouched stamp reads.
  rig.clock.playMs = 4000;
  EXPECT_TRUE(rig.Check(&Condition_RecordCollisionStamp, Cond(606, 0)));  // outside a delivery
  EXPECT_EQ(rig.sc->slideContactTime, 0u);
  // Immediate listeners run inside Broadcast, so the stamps can be examined as soon as it returns.
  const uint8_t flags = EventListener::kRegistered | EventListener::kImmediate;
  EventListener slide("evPhysicsCollideSlide", nullptr, &RecordOnDelivery, 0, 0, flags);
  EventListener other("evPhysicsFall", nullptr, &RecordOnDelivery, 0, 0, flags);
  EventManager* events = GetEventManager();
  ASSERT_NE(events, nullptr);
  events->Broadcast(MakeEventId("evPhysicsFall"), nullptr, 0, nullptr, 0);
  EXPECT_EQ(rig.sc->slideContactTime, 0u);
  EXPECT_EQ(rig.sc->gravityContactTime, 0u);
  // The slide event writes the play time of 4000 to its own field and leaves the slope slide field
  // at 0, so the event picks the field.
  events->Broadcast(MakeEventId("evPhysicsCollideSlide"), nullptr, 0, nullptr, 0);
  EXPECT_EQ(rig.sc->slideContactTime, 4000u);
  EXPECT_EQ(rig.sc->slopeSlideContactTime, 0u);
  g_delivering = nullptr;
}

// The selected key is copied into the controller's work data, and the condition holds in spite of
// the negate flag.
TEST(TransitionActionConditions, RememberedSlotKey) {
  StatusConditionRig rig;
  InventoryComponent inventory;
  inventory.selectedSlotKey = 42;
  rig.player->inventory = &inventory;
  EXPECT_TRUE(rig.Check(&Condition_RememberSlotKey, Cond(611, 0, true)));
  EXPECT_EQ(rig.sc->work.actions.rememberedSlotKey, 42u);
  // With no inventory there is nothing to drop, yet both drop conditions still hold: they are
  // actions, and their answer does not report whether anything was done.
  rig.player->inventory = nullptr;
  EXPECT_TRUE(rig.Check(&Condition_DropCarriedPortable, Cond(601, 0)));
  EXPECT_TRUE(rig.Check(&Condition_DropSecondPortable, Cond(603, 0)));
}

TEST(TransitionActionConditions, ProbeBelowAheadIsCachedForTheCheck) {
  HookRig rig;
  rig.hooks.probeBelow = true;
  EXPECT_TRUE(rig.Check(&Condition_ProbeBelowAhead, Cond(339, 0)));
  // Switching the probe off exposes the cache: a second probe would miss, and negating that miss
  // would give yes. The hit is kept without its negation, so each condition applies its own flag
  // to it.
  rig.hooks.probeBelow = false;
  EXPECT_FALSE(rig.Check(&Condition_ProbeBelowAhead, Cond(339, 0, true)));  // the cached hit, negated
  EXPECT_EQ(rig.hooks.probesBelow, 1);
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_ProbeBelowAhead, Cond(339, 0)));
  EXPECT_EQ(rig.hooks.probesBelow, 2);
}

// The comparison is strict: 39.5 lies under the limit of 40 and 40 itself does not. The height is
// asked for on the layer of the controller's own definition. A new check comes before the second
// height so that the first result cannot stand in for it.
TEST(TransitionActionConditions, AnimHeightAgainstTheTuningLimit) {
  HookRig rig({{896, 40.0f}});
  rig.hooks.heightDelta = 39.5f;
  EXPECT_TRUE(rig.Check(&Condition_AnimHeightUnderLimit, Cond(341, 0)));
  EXPECT_EQ(rig.hooks.heightLayer, rig.sc->definition->layer);
  rig.NextCheck();
  rig.hooks.heightDelta = 40.0f;  // not under the limit
  EXPECT_FALSE(rig.Check(&Condition_AnimHeightUnderLimit, Cond(341, 0)));
  EXPECT_TRUE(rig.Check(&Condition_AnimHeightUnderLimit, Cond(341, 0, true)));
}

// The camera category record: its key where the flag byte lies, its negate flag behind it.
StateControlCondition CategoryCond(int16_t entry, uint32_t key, bool negate) {
  StateControlCondition c = Cond(entry, 0);
  // Four bytes are copied starting at the flag byte, so the key also covers the bytes behind it.
  // With 0x1235 the first of them is 0x35 on a little-endian machine, whose bit 0 an ordinary
  // condition would take as its negate flag.
  std::memcpy(&c.flags, &key, sizeof key);
  c.flagWord = negate ? 1u : 0u;
  return c;
}

TEST(TransitionActionConditions, CameraCategoryKeyAndNegateFromTheRecord) {
  StatusConditionRig rig;
  rig.camera.disabledCategories.insert(0x1235);  // bit 0 set: a negate flag read there would flip it
  struct Case {
    int16_t entry;
    uint32_t key;
    bool negate;
    bool expected;
  };
  // 0x77 is not in the disabled set, so 673 says yes to it and no to 0x1235, and the separate
  // negate word flips both. Entry 672 starts from no even for an enabled category, so the handler
  // also looks at the entry.
  const Case cases[] = {{673, 0x77, false, true},  {673, 0x1235, false, false}, {673, 0x1235, true, true},
                        {673, 0x77, true, false},  {672, 0x77, false, false},   {672, 0x77, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(rig.Check(&Condition_CameraCategoryEnabled, CategoryCond(c.entry, c.key, c.negate)), c.expected)
        << c.entry << " " << c.key << " " << c.negate;
  }
}

// Entry 82 gives the length, 81 the pitch, 80 the yaw and 84 the lift. The operand is the outcome
// wanted: 1 for a hit, 0 for none. From a height of 10, a lift of 5 starts the ray at 15, and a
// length of 50 ends it at 65.
TEST(TransitionActionConditions, PropertyRayFromTheStateEntries) {
  HookRig rig;
  rig.hero->position = {100.0f, 0.0f, 10.0f, 0.0f};
  // No length: no ray, no hit.
  EXPECT_TRUE(rig.Check(&Condition_PropertyRayHit, Cond(147, 0)));
  EXPECT_FALSE(rig.Check(&Condition_PropertyRayHit, Cond(147, 1)));
  EXPECT_TRUE(rig.world.rays.empty());
  // Pitch 0: straight up by the length whatever the yaw, lifted.
  rig.SetFloat(82, 50.0f);
  rig.SetFloat(80, 90.0f);
  rig.SetFloat(84, 5.0f);
  rig.world.rayHit = true;
  EXPECT_TRUE(rig.Check(&Condition_PropertyRayHit, Cond(147, 1)));
  ASSERT_EQ(rig.world.rays.size(), 1u);
  EXPECT_TRUE(test_activities::Near(rig.world.rays[0].first, {100.0f, 0.0f, 15.0f, 0.0f}));
  EXPECT_TRUE(test_activities::Near(rig.world.rays[0].second, {100.0f, 0.0f, 65.0f, 0.0f}));
  EXPECT_EQ(rig.world.masks[0], 2365639u);
  // Pitched 90 degrees about her x axis: the ray lies level; the yaw turns it about her z axis.
  rig.SetFloat(81, 90.0f);
  rig.SetFloat(80, 0.0f);
  rig.world.rayHit = false;
  EXPECT_TRUE(rig.Check(&Condition_PropertyRayHit, Cond(147, 1, true)));
  const zyn::Vector3 level = rig.world.rays[1].second;
  EXPECT_NEAR(level.z, 15.0f, 1e-3f);
  // The sum of the two offsets equals the length of 50 if the level ray runs along one axis; at 45
  // degrees it would be about 70.7. This leaves open along which axis and in which direction it
  // points.
  EXPECT_NEAR(std::abs(level.y) + std::abs(level.x - 100.0f), 50.0f, 1e-3f);
  EXPECT_FALSE(rig.Check(&Condition_PropertyRayHit, Cond(147, 2, true)));  // other selectors: false
}

TEST(TransitionActionConditions, ResetLayerFourAsksModeTwentyEight) {
  uint32_t bits = 0x3F800000u | 0x1234u;  // the packed command in the low half at 4276
  float word = 0.0f;
  // The bits are copied because converting the integer to a float would change them. The upper
  // half keeps the word an ordinary number a little above 1, and the handler must take the lower
  // half, 0x1234, as the command for layer 4.
  std::memcpy(&word, &bits, sizeof word);
  HookRig rig({{4276, word}});
  EXPECT_TRUE(rig.Check(&Condition_ResetLayer4, Cond(604, 0, true)));
  ASSERT_EQ(rig.hooks.weights.size(), 1u);
  EXPECT_EQ(rig.hooks.weights[0], (std::vector<float>{4.0f, 1.0f, 0.0f, 1.0f}));
  ASSERT_EQ(rig.hooks.layerCommands.size(), 1u);
  EXPECT_EQ(rig.hooks.layerCommands[0], (std::pair<uint32_t, uint16_t>{4, 0x1234}));
  EXPECT_EQ(rig.player->modeRequest.requested, 28);
  // Already in mode 28: nothing is asked.
  rig.player->modeRequest = {28, 3};
  EXPECT_TRUE(rig.Check(&Condition_ResetLayer4, Cond(604, 0)));
  EXPECT_EQ(rig.player->modeRequest.requested, 3);
}

TEST(TransitionActionConditions, RefreshTargetClearsTheCandidateFirst) {
  HookRig rig;
  EXPECT_TRUE(rig.Check(&Condition_RefreshTarget, Cond(605, 0, true)));
  // Comparing the whole list fixes the order and the number of steps, so a second clear after the
  // authority step would fail here too.
  EXPECT_EQ(rig.hooks.targetSteps, (std::vector<std::string>{"clear", "authority"}));
}

TEST(TransitionActionConditions, SelectItemTypeWithoutSuchAnItemLeavesTheSelection) {
  StatusConditionRig rig;
  InventoryComponent inventory;
  // The selected and the remembered key get different values, so a stray write to either shows,
  // including a copy of 42 into the remembered key before the search has found an item.
  inventory.selectedSlotKey = 42;
  rig.player->inventory = &inventory;
  rig.sc->work.actions.rememberedSlotKey = 7;
  EXPECT_TRUE(rig.Check(&Condition_SelectItemType, Cond(610, 3, false, 2)));
  EXPECT_EQ(inventory.selectedSlotKey, 42u);
  EXPECT_EQ(rig.sc->work.actions.rememberedSlotKey, 7u);
  rig.player->inventory = nullptr;
  EXPECT_TRUE(rig.Check(&Condition_SelectItemType, Cond(610, 3, false, 2)));
}

TEST(TransitionActionConditions, WeaponModeFlagsNeedThePlayersObjectAndAWeapon) {
  HookRig rig;
  // Both flags are set to 1 so that reading the mode record would make the answers true. False
  // answers together with a read count of 0 prove that each function stops before that point.
  rig.hooks.weaponMode.flagA = 1;
  rig.hooks.weaponMode.flagB = 1;
  ASSERT_NE(rig.hero->objectData, nullptr);
  const uint32_t flags = rig.hero->objectData->flagWord;
  // Not the player's object: false before any weapon is looked at.
  const_cast<zyn::ObjectData*>(rig.hero->objectData)->flagWord = flags & ~zyn::ObjectData::kPlayerObject;
  EXPECT_FALSE(PlayerCombat::CurrentWeaponModeFlagA(rig.sc));
  EXPECT_FALSE(PlayerCombat::CurrentWeaponModeFlagB(rig.sc));
  // Her object, without an equipped weapon: no mode record is read.
  const_cast<zyn::ObjectData*>(rig.hero->objectData)->flagWord = flags | zyn::ObjectData::kPlayerObject;
  EXPECT_FALSE(PlayerCombat::CurrentWeaponModeFlagA(rig.sc));
  EXPECT_FALSE(PlayerCombat::CurrentWeaponModeFlagB(rig.sc));
  EXPECT_EQ(rig.hooks.modeReads, 0);
  // The change was made to the data the instance points to and not to a copy in the rig, so the
  // saved word is put back for whoever uses that data next.
  const_cast<zyn::ObjectData*>(rig.hero->objectData)->flagWord = flags;
}

}  // namespace transition_action_conditions_test
