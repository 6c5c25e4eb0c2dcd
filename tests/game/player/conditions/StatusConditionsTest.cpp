// The player's status conditions: which controllers bind each entry, then their tests over
// the player, her work area and her status reads, with the edge histories, the selectors
// that have no meaning and the negate flag.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/events/EventId.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/conditions/StatusConditions.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace status_conditions_test {

using test_conditions::BoundCondition;
using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

// A row claims its controllers exactly: one left out of the set must not bind the handler there,
// so binding an entry in another controller means changing its row. Condition_AlwaysFalseEdge has
// two rows because its entries differ in controller: 572 is bound in controller 1, 463 in
// controller 0.
TEST(StatusConditions, EachEntryIsBoundInTheControllersItsRowNames) {
  const std::vector<test_conditions::Binding> rows = {
      {{342}, &Condition_PersistentFlag, {0, 1}},
      {{186}, &Condition_HudElement19, {0}},
      {{187}, &Condition_HudTimerActive, {0}},
      {{216}, &Condition_HealthLinkInjured, {0}},
      {{202}, &Condition_NearlyStill, {1}},
      {{153}, &Condition_CombatMovementEdge, {0, 1, 2, 3}},
      {{567}, &Condition_AdrenalineState2, {0, 1}},
      {{568}, &Condition_AdrenalineState1, {0, 1}},
      {{214}, &Condition_HasFinisherTarget, {0}},
      {{215}, &Condition_InCover, {0}},
      {{166}, &Condition_StateFlag3Edge, {0, 1, 2, 3}},
      {{171}, &Condition_CombatFlag11, {0, 1}},
      {{172}, &Condition_CombatTimerDone, {0, 1}},
      {{173}, &Condition_ThrowTimerDone, {0, 1}},
      {{159}, &Condition_OffBalance, {0}},
      {{189}, &Condition_MoveInputFlag, {0}},
      {{150}, &Condition_LinkedProjectileLost, {0, 1, 3}},
      {{178}, &Condition_Property632, {0, 1}},
      {{179}, &Condition_Property633, {0}},
      {{195}, &Condition_BodyAgainstNormal, {0, 1}},
      {{163}, &Condition_ProbeAhead, {0}},
      {{167}, &Condition_PlayerStatusByte1, {0}},
      {{156}, &Condition_SlopeSlide, {0, 1}},
      {{165}, &Condition_RecentSlide, {0}},
      {{157}, &Condition_FrameCounterSign, {0, 1}},
      {{158}, &Condition_WorkByte1, {0}},
      {{174}, &Condition_Entry338Byte, {0}},
      {{204, 205, 207}, &Condition_ContactCounters, {0}},
      {{206}, &Condition_WallCrawlByte, {0}},
      {{208}, &Condition_LedgePromptByte, {0}},
      {{139, 140, 141, 142, 143}, &Condition_ProbeFlags, {0}},
      {{145}, &Condition_ProbeValueA, {0}},
      {{146}, &Condition_ProbeValueB, {0}},
      {{154}, &Condition_SlotItemNotWeapon, {0, 1}},
      {{564}, &Condition_SlotChanging, {0, 1, 3}},
      {{565}, &Condition_SlotChangedNow, {0, 1}},
      {{177}, &Condition_Property612, {0}},
      {{576}, &Condition_ItemType3, {0, 1}},
      {{190}, &Condition_Entry105ValueAtLeast, {0}},
      {{191}, &Condition_NotHosting, {0}},
      {{168}, &Condition_AlwaysSelector0, {0}},
      {{155}, &Condition_WorkByte2, {0}},
      {{192}, &Condition_Entry392Edge, {0, 1}},
      {{575}, &Condition_AlwaysTrueEdge, {1}},
      {{570}, &Condition_PlayerStatusByte2, {1}},
      {{571}, &Condition_InventoryTimerDone, {1}},
      {{573}, &Condition_CanFireCurrent, {1}},
      {{577}, &Condition_WeaponTypeInRange, {1}},
      {{212}, &Condition_QueryAnswer384, {0}},
      {{572}, &Condition_AlwaysFalseEdge, {1}},
      {{463}, &Condition_AlwaysFalseEdge, {0}},
      {{344}, &Condition_TrackedHandleLive, {0, 1}},
      {{203}, &Condition_NotSinking, {0}},
      {{182, 183, 184, 185}, &Condition_DamageSource, {0}},
      {{160}, &Condition_RecentGravityHit, {0, 1}},
      {{194}, &Condition_ContactNormalSet, {0, 1}},
      {{161}, &Condition_GravityTransitionAge, {0}},
  };
  test_conditions::ExpectBindings(rows);
}

// --- Edge histories ----------------------------------------------------------------------------

TEST(StatusConditions, PersistentFlagFollowsItsHistoryOverConsecutiveChecks) {
  // Four checks in a row, with entry 394 as the flag: true, true, false, false. Selector 1 asks
  // for the flag itself, 3 for its turn to true and 2 for its turn to false. The expected answers
  // are no mirror images: 3 holds in the first true check only, while 2 holds in both false ones.
  StatusConditionRig rig;
  const bool g[] = {true, true, false, false};
  const bool becameTrue[] = {true, false, false, false};
  const bool becameFalse[] = {false, false, true, true};
  for (int i = 0; i < 4; ++i) {
    rig.SetBool(394, g[i]);
    EXPECT_EQ(rig.Check(&Condition_PersistentFlag, Cond(342, 3)), becameTrue[i]) << i;
    EXPECT_EQ(rig.Check(&Condition_PersistentFlag, Cond(342, 2)), becameFalse[i]) << i;
    EXPECT_EQ(rig.Check(&Condition_PersistentFlag, Cond(342, 1)), g[i]) << i;
    EXPECT_EQ(rig.Check(&Condition_PersistentFlag, Cond(342, 1, true)), !g[i]) << i;
    // Selector 4 means nothing to the handler, and the negate flag does not turn that into a yes.
    // On the known selector 1 the same flag does invert the answer.
    EXPECT_FALSE(rig.Check(&Condition_PersistentFlag, Cond(342, 4, true))) << i;
    // The evaluations above all share one check stamp, so asking several selectors in a pass must
    // not advance the history; only this step does.
    rig.NextCheck();
  }
  // A gap of more than one check starts the history afresh.
  rig.NextCheck();
  // The loop's last pass had already moved the stamp on, so it now stands two past the last
  // evaluation. The history is dropped and a true flag counts as newly true, as in the loop's
  // first pass.
  rig.SetBool(394, true);
  EXPECT_TRUE(rig.Check(&Condition_PersistentFlag, Cond(342, 3)));
}

// Only the leader gets a value for entry 394 and a check stamp, while the handler is called with
// the follower and the follower's own cache. A yes therefore has to come through the leader
// pointer.
TEST(StatusConditions, PersistentFlagOfAFollowerIsItsLeaders) {
  test::PlayerStateControlRig p(test_conditions::kLeaderAndFollower);
  StateControl& leader = p.Controller(0);
  StateControl& follower = p.Controller(1);
  ASSERT_EQ(follower.leader, &leader);
  const StateControlValue on{394, StateControlValue::kBool, 1, 0, 0};
  leader.Entry(394).value = &on;
  // A stamp of 7 is set on the leader alone, so finding 7 in a cache shows which controller's
  // check was recorded there.
  leader.checkStamp = 7;
  const StateControlCondition c = Cond(342, 1);
  EXPECT_TRUE(Condition_PersistentFlag(&follower, &follower.Entry(342).cache, &c));
  EXPECT_EQ(leader.Entry(342).cache.stamp, 7u);  // the history is kept on the leader
  // The entry points at the local value, which is destroyed before the rig because it was declared
  // later. Clearing the pointer keeps the rig's teardown from meeting a dangling one.
  leader.Entry(394).value = nullptr;
}

TEST(StatusConditions, EdgeOfTheCurrentValueStartsAfreshOnAnotherControllersCache) {
  StatusConditionRig rig;
  rig.reads.combatMovement = true;
  // The cache is marked with an id one above this controller's, as though another controller had
  // filled it. The handler must not take its contents for this controller's past.
  rig.sc->Entry(153).cache = {static_cast<uint16_t>(rig.sc->uniqueId + 1), 0, 0, 0};
  EXPECT_TRUE(rig.Check(&Condition_CombatMovementEdge, Cond(153, 1)));
  // This differs from Condition_PersistentFlag, where a first true value does answer selector 3.
  // Here the first check only records the value, and the edges show from the next check on: true
  // to false answers selector 2, false to true answers selector 3.
  EXPECT_FALSE(rig.Check(&Condition_CombatMovementEdge, Cond(153, 3)));  // no history: no edge
  rig.NextCheck();
  rig.reads.combatMovement = false;
  EXPECT_TRUE(rig.Check(&Condition_CombatMovementEdge, Cond(153, 2)));
  rig.NextCheck();
  rig.reads.combatMovement = true;
  EXPECT_TRUE(rig.Check(&Condition_CombatMovementEdge, Cond(153, 3)));
  EXPECT_FALSE(rig.Check(&Condition_CombatMovementEdge, Cond(153, 9)));
  EXPECT_FALSE(rig.Check(&Condition_CombatMovementEdge, Cond(153, 9, true)));
}

TEST(StatusConditions, TwoConditionsOfOneEntryInOneCheckShareTheCache) {
  StatusConditionRig rig;
  rig.reads.probeAhead = true;
  EXPECT_TRUE(rig.Check(&Condition_ProbeAhead, Cond(163, 1)));
  // The read changes in the middle of the check, but the handler keeps the answer it has already
  // stored for this stamp. Selector 0, which asks for no hit, is therefore still false, and the
  // probe count stays at 1 until NextCheck.
  rig.reads.probeAhead = false;
  EXPECT_FALSE(rig.Check(&Condition_ProbeAhead, Cond(163, 0)));
  EXPECT_EQ(rig.reads.probes, 1);
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_ProbeAhead, Cond(163, 0)));
  EXPECT_EQ(rig.reads.probes, 2);
}

// The stamp stays 0 while the projectile is not lost and takes the play clock of the check that
// finds it lost, here 6000. The earlier false check also supplies the history that lets selector 3
// see an edge.
TEST(StatusConditions, LinkedProjectileLostStampsTheCheckItWasFound) {
  StatusConditionRig rig;
  rig.clock.playMs = 5000;
  EXPECT_FALSE(rig.Check(&Condition_LinkedProjectileLost, Cond(150, 1)));
  EXPECT_EQ(rig.sc->work.status.condition150Stamp, 0u);
  rig.NextCheck();
  rig.reads.projectileLost = true;
  rig.clock.playMs = 6000;
  EXPECT_TRUE(rig.Check(&Condition_LinkedProjectileLost, Cond(150, 3)));
  EXPECT_EQ(rig.sc->work.status.condition150Stamp, 6000u);
}

TEST(StatusConditions, StateAndCombatFlagEdges) {
  StatusConditionRig rig;
  rig.player->stateFlags = 1u << 3;
  EXPECT_TRUE(rig.Check(&Condition_StateFlag3Edge, Cond(166, 3)));
  rig.NextCheck();
  rig.player->stateFlags = 0;
  EXPECT_TRUE(rig.Check(&Condition_StateFlag3Edge, Cond(166, 2)));
  EXPECT_TRUE(rig.Check(&Condition_AlwaysTrueEdge, Cond(575, 1)));
  EXPECT_FALSE(rig.Check(&Condition_AlwaysFalseEdge, Cond(572, 1)));
  EXPECT_TRUE(rig.Check(&Condition_AlwaysFalseEdge, Cond(572, 1, true)));
  // For these reads 2.0 counts as still running and -1.0 as done. Each handler has its own read,
  // so setting one timer leaves the other condition alone.
  rig.reads.combatTimer = 2.0f;
  EXPECT_FALSE(rig.Check(&Condition_CombatTimerDone, Cond(172, 1)));
  rig.reads.throwTimer = -1.0f;
  EXPECT_TRUE(rig.Check(&Condition_ThrowTimerDone, Cond(173, 1)));
}

// --- Selectors and the negate flag -------------------------------------------------------------

TEST(StatusConditions, FrameCounterSelectors) {
  StatusConditionRig rig;
  struct Case {
    int32_t n;
    bool s0, s1, s2, s3;
  };
  // Selectors 0 and 1 split on the sign, with zero on the non-negative side. Selector 2 holds at 0
  // but not at 4, and selector 3 at -3 but not at -2.
  for (const Case& c : {Case{-3, false, true, false, true}, Case{-2, false, true, false, false},
                        Case{0, true, false, true, false}, Case{4, true, false, false, false}}) {
    // The counter changes between cases without a NextCheck, so the handler has to read it anew on
    // every call; an answer kept for the check would fail from the second case on.
    rig.sc->work.frameCounter = c.n;
    EXPECT_EQ(rig.Check(&Condition_FrameCounterSign, Cond(157, 0)), c.s0) << c.n;
    EXPECT_EQ(rig.Check(&Condition_FrameCounterSign, Cond(157, 1)), c.s1) << c.n;
    EXPECT_EQ(rig.Check(&Condition_FrameCounterSign, Cond(157, 2)), c.s2) << c.n;
    EXPECT_EQ(rig.Check(&Condition_FrameCounterSign, Cond(157, 3)), c.s3) << c.n;
    EXPECT_FALSE(rig.Check(&Condition_FrameCounterSign, Cond(157, 5, true))) << c.n;
  }
}

TEST(StatusConditions, MoveInputFlagIgnoresSelectorAndNegateFlag) {
  StatusConditionRig rig;
  rig.reads.moveInput = 4;
  EXPECT_TRUE(rig.Check(&Condition_MoveInputFlag, Cond(189, 0, true)));
  rig.NextCheck();
  // With no input, selector 1 and the negate flag would give true if the flag were honoured. The
  // expected false shows that the answer follows the input flags alone.
  rig.reads.moveInput = 0;
  EXPECT_FALSE(rig.Check(&Condition_MoveInputFlag, Cond(189, 1, true)));
}

// Keys 5 and 6 differ, so a slot change is under way, but the handlers only say so to operand kind
// 16.
TEST(StatusConditions, SlotTestsAnswerOnlyOperandKind16) {
  StatusConditionRig rig;
  InventoryComponent inventory;
  rig.player->inventory = &inventory;
  inventory.currentSlotKey = 5;
  inventory.selectedSlotKey = 6;
  EXPECT_TRUE(rig.Check(&Condition_SlotChanging, Cond(564, 1, false, 16)));
  EXPECT_FALSE(rig.Check(&Condition_SlotChanging, Cond(564, 1, false, 0)));
  // A wrong operand kind counts as a plain no, which the negate flag then inverts. That is unlike
  // an unknown selector, which stays false even when negated.
  EXPECT_TRUE(rig.Check(&Condition_SlotChanging, Cond(564, 1, true, 0)));
  inventory.selectedSlotKey = 5;
  EXPECT_FALSE(rig.Check(&Condition_SlotChanging, Cond(564, 1, false, 16)));
  rig.clock.playMs = 777;
  rig.reads.lastSlotChange = 777;
  EXPECT_TRUE(rig.Check(&Condition_SlotChangedNow, Cond(565, 1, false, 16)));
  EXPECT_FALSE(rig.Check(&Condition_SlotChangedNow, Cond(565, 1, false, 2)));
  // The inventory is a local declared after the rig and so is destroyed first; the player must let
  // go of it before that.
  rig.player->inventory = nullptr;
}

// Without a value in entry 161 the condition is simply false, and negating it gives true. Once
// there is a value, the body velocity is held at zero, so the two remaining expectations differ
// only in the value's sign: 0.5 holds and -0.5 does not.
TEST(StatusConditions, NotSinkingNeedsAValueOfEntry161) {
  StatusConditionRig rig;
  EXPECT_FALSE(rig.Check(&Condition_NotSinking, Cond(203, 1)));
  EXPECT_TRUE(rig.Check(&Condition_NotSinking, Cond(203, 1, true)));
  rig.SetFloat(161, 0.5f);
  rig.player->forceTable.SetBodyVelocity({0.0f, 0.0f, 0.0f, 0.0f}, PlayerForceTable::kFramePlayer, "test");
  EXPECT_TRUE(rig.Check(&Condition_NotSinking, Cond(203, 1)));
  rig.SetFloat(161, -0.5f);
  EXPECT_FALSE(rig.Check(&Condition_NotSinking, Cond(203, 1)));
}

// For the finisher target any selector tried other than 0 affirms, even 7, and 0 asks for the
// opposite. The two work byte conditions do not agree on this: 2 affirms for Condition_WorkByte1
// but is unknown to Condition_WorkByte2, where it is false even when negated.
TEST(StatusConditions, SelectorZeroInvertsTheOthersAffirm) {
  StatusConditionRig rig;
  EXPECT_TRUE(rig.Check(&Condition_HasFinisherTarget, Cond(214, 0)));
  EXPECT_FALSE(rig.Check(&Condition_HasFinisherTarget, Cond(214, 7)));
  rig.reads.finisherTarget = rig.hero;
  EXPECT_TRUE(rig.Check(&Condition_HasFinisherTarget, Cond(214, 7)));
  EXPECT_FALSE(rig.Check(&Condition_HasFinisherTarget, Cond(214, 7, true)));
  EXPECT_TRUE(rig.Check(&Condition_InCover, Cond(215, 0)));
  rig.sc->work.status.workBytes[0] = 1;
  EXPECT_TRUE(rig.Check(&Condition_WorkByte1, Cond(158, 2)));
  EXPECT_FALSE(rig.Check(&Condition_WorkByte1, Cond(158, 0)));
  EXPECT_FALSE(rig.Check(&Condition_WorkByte2, Cond(155, 1)));
  EXPECT_FALSE(rig.Check(&Condition_WorkByte2, Cond(155, 2, true)));  // unknown selector
}

TEST(StatusConditions, SessionHudAndAlwaysSelectors) {
  StatusConditionRig rig;
  EXPECT_TRUE(rig.Check(&Condition_NotHosting, Cond(191, 1)));  // offline
  EXPECT_FALSE(rig.Check(&Condition_NotHosting, Cond(191, 0)));
  rig.p.rig.neighbours.offline = false;
  EXPECT_TRUE(rig.Check(&Condition_NotHosting, Cond(191, 0)));
  EXPECT_FALSE(rig.Check(&Condition_NotHosting, Cond(191, 2, true)));
  EXPECT_TRUE(rig.Check(&Condition_AlwaysSelector0, Cond(168, 0)));
  EXPECT_FALSE(rig.Check(&Condition_AlwaysSelector0, Cond(168, 1)));
  // The fake says yes only when asked for element 19, so this also pins the element number the
  // handler passes.
  rig.reads.hudElement = true;
  EXPECT_TRUE(rig.Check(&Condition_HudElement19, Cond(186, 1)));
  EXPECT_TRUE(rig.Check(&Condition_HudTimerActive, Cond(187, 0)));
  EXPECT_FALSE(rig.Check(&Condition_HealthLinkInjured, Cond(216, 1)));
}

// --- Probes, contacts and slides ----------------------------------------------------------------

TEST(StatusConditions, ProbeFlagsAndValues) {
  StatusConditionRig rig;
  EXPECT_FALSE(rig.Check(&Condition_ProbeFlags, Cond(139, 0)));
  EXPECT_TRUE(rig.Check(&Condition_ProbeValueA, Cond(145, 0, true)));  // empty list: the negate flag alone
  EXPECT_FALSE(rig.Check(&Condition_ProbeValueB, Cond(146, 0, false)));
  rig.NextCheck();
  rig.player->probeList.count = 2;
  // One handler serves entries 139 to 143, and the cases below run over the same list in the same
  // check. Only the entry in the condition can make 139, 140 and 143 hold while 141 and 142 do
  // not.
  rig.player->probeList.records[3].hit = 1;
  zyn::Markup found;
  rig.player->probeList.markup = &found;
  rig.player->probeList.valueA = 2.5f;
  struct Case {
    int16_t entry;
    bool holds;
  };
  for (const Case& c : {Case{139, true}, Case{140, true}, Case{141, false}, Case{142, false}, Case{143, true}}) {
    EXPECT_EQ(rig.Check(&Condition_ProbeFlags, Cond(c.entry, 0)), c.holds) << c.entry;
  }
  // With operand kind 2 the operand is the number to compare with, not a selector.
  EXPECT_TRUE(rig.Check(&Condition_ProbeValueA, Cond(145, 2, false, 2)));   // 2.5 >= 2
  EXPECT_FALSE(rig.Check(&Condition_ProbeValueA, Cond(145, 3, false, 2)));  // 2.5 < 3
}

TEST(StatusConditions, ContactCountersAndClassification) {
  StatusConditionRig rig;
  EXPECT_TRUE(rig.Check(&Condition_ContactCounters, Cond(204, 0)));
  rig.NextCheck();
  // The fake returns this class when the handler asks with its second flag set. The 3 must reach
  // entry 205 and leave 204 at no, so the two entries cannot share one classification.
  rig.reads.secondClass = 3;
  EXPECT_FALSE(rig.Check(&Condition_ContactCounters, Cond(204, 1)));
  EXPECT_TRUE(rig.Check(&Condition_ContactCounters, Cond(205, 1)));
  rig.sc->work.status.contactCounters[1] = 1;
  EXPECT_FALSE(rig.Check(&Condition_ContactCounters, Cond(207, 1)));
  rig.NextCheck();
  rig.SetBool(152, true);
  EXPECT_TRUE(rig.Check(&Condition_ContactCounters, Cond(207, 1)));
  EXPECT_FALSE(rig.Check(&Condition_ContactCounters, Cond(207, 2)));
}

// Ages are counted in frames of a thirtieth of a second: 100 ms is 100 * 30 / 1000 = 3 frames. The
// selectors draw on different sources, such as the contact time for slope selector 2, and the
// slide counter with the slope start time for selector 3.
TEST(StatusConditions, SlopeSlideAndGravitySelectorsCountFramesSinceTheStamps) {
  StatusConditionRig rig;
  rig.clock.playMs = 10000;
  rig.sc->slopeSlideContactTime = 10000 - 100;  // 3 frames
  EXPECT_TRUE(rig.Check(&Condition_SlopeSlide, Cond(156, 2)));
  EXPECT_FALSE(rig.Check(&Condition_SlopeSlide, Cond(156, 0)));
  rig.player->slideCounter = 1;
  rig.sc->work.activity.slopeStartTime = 10000;
  EXPECT_TRUE(rig.Check(&Condition_SlopeSlide, Cond(156, 3)));
  EXPECT_FALSE(rig.Check(&Condition_SlopeSlide, Cond(156, 1)));
  EXPECT_FALSE(rig.Check(&Condition_SlopeSlide, Cond(156, 4, true)));
  // The offset is 67 because 66 ms would be 1.98 frames, just short of two. The 34 ms used further
  // down is rounded up for the same reason.
  rig.sc->gravityContactTime = 10000 - 67;  // 2 frames
  EXPECT_TRUE(rig.Check(&Condition_RecentGravityHit, Cond(160, 2)));
  EXPECT_TRUE(rig.Check(&Condition_RecentGravityHit, Cond(160, 0)));
  rig.reads.stuck = true;
  EXPECT_TRUE(rig.Check(&Condition_RecentGravityHit, Cond(160, 1)));
  rig.sc->slideContactTime = 10000 - 34;  // 1 frame
  EXPECT_TRUE(rig.Check(&Condition_RecentSlide, Cond(165, 3)));
}

TEST(StatusConditions, GravityTransitionAgeFromTheRecordedEventTime) {
  StatusConditionRig rig;
  rig.clock.realMs = 1000;  // 30 frames
  // Event times are recorded in frames of the real clock, not in milliseconds. At frame 30 an
  // event from 27.0 is 3 frames old and answers selector 1; one from 28.5 is 1.5 frames old and
  // answers selector 0.
  rig.sc->transitionTimes.PushBack({MakeEventId("evPhysicsCollideGravity"), 27.0f});
  EXPECT_TRUE(rig.Check(&Condition_GravityTransitionAge, Cond(161, 1)));
  rig.sc->transitionTimes[0].time = 28.5f;
  EXPECT_TRUE(rig.Check(&Condition_GravityTransitionAge, Cond(161, 0)));
}

TEST(StatusConditions, DamageSourceFlagsAndStagger) {
  StatusConditionRig rig;
  rig.reads.damage = {true, 2, 1.0f, 31.0f};
  struct Case {
    int16_t entry;
    bool f;
  };
  for (const Case& c : {Case{182, true}, Case{183, false}, Case{184, true}, Case{185, true}}) {
    EXPECT_EQ(rig.Check(&Condition_DamageSource, Cond(c.entry, 1)), c.f) << c.entry;
    EXPECT_EQ(rig.Check(&Condition_DamageSource, Cond(c.entry, 0)), !c.f) << c.entry;
  }
  // Exactly 30.0 is not enough for entry 185. The record changes within the same check, so the
  // handler must read it again and not keep an earlier answer.
  rig.reads.damage.damageAge = 30.0f;
  EXPECT_FALSE(rig.Check(&Condition_DamageSource, Cond(185, 1)));
}

TEST(StatusConditions, BodyAgainstNormalAndContactNormal) {
  StatusConditionRig rig;
  EXPECT_FALSE(rig.Check(&Condition_ContactNormalSet, Cond(194, 1)));
  rig.NextCheck();
  rig.player->contactNormal = {0.0f, 0.0f, -1.0f, 0.0f};  // against her up axis
  EXPECT_TRUE(rig.Check(&Condition_ContactNormalSet, Cond(194, 1)));
  EXPECT_TRUE(rig.Check(&Condition_BodyAgainstNormal, Cond(195, 1)));
  rig.NextCheck();
  // This normal is still set but lies at right angles to her up axis, so it no longer opposes her
  // body as the downward one did.
  rig.player->contactNormal = {1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(rig.Check(&Condition_BodyAgainstNormal, Cond(195, 1)));
}

// A property that no controller holds falls back to a default that depends on the condition: false
// for 632, true for 612.
TEST(StatusConditions, PropertiesFromTheFirstControllerThatHoldsThem) {
  StatusConditionRig rig;
  EXPECT_FALSE(rig.Check(&Condition_Property632, Cond(178, 1)));  // absent: false
  EXPECT_TRUE(rig.Check(&Condition_Property612, Cond(177, 1)));   // absent: true
  rig.NextCheck();
  rig.SetBool(632, true);
  EXPECT_TRUE(rig.Check(&Condition_Property632, Cond(178, 3)));
  rig.SetFloat(390, 0.5f);
  rig.sc->work.activity.stateTimer = 0.5f;
  // The timer equals the value of entry 390, and equal is enough; 0.4 against 0.5 is not. Neither
  // selector 0 nor the negate flag inverts this answer.
  EXPECT_TRUE(rig.Check(&Condition_Entry105ValueAtLeast, Cond(190, 0, true)));  // not negated
  rig.sc->work.activity.stateTimer = 0.4f;
  EXPECT_FALSE(rig.Check(&Condition_Entry105ValueAtLeast, Cond(190, 0)));
}

}  // namespace status_conditions_test
