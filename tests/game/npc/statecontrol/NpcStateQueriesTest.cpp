// The NPC state control's queries (locked, busy, vulnerable, motion writes, instance queries
// and conditions) and the handlers of its tables that act on the NPC.
#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/statecontrol/NpcConditions.h"
#include "game/npc/statecontrol/NpcHandlerLists.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/npc/statecontrol/NpcStateHandlers.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/conductor/ConductorFixture.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"

namespace test {
namespace {

// Stands in for the shell and counts joins less leaves in one number, so a balanced set of enter
// and exit handlers brings it back to 0.
class TimeScaleShell final : public NpcShell {
 public:
  bool AiSuppressed() override { return false; }
  void AddToTimeScaleList(zyn::Instance&) override { ++listed; }
  void RemoveFromTimeScaleList(zyn::Instance&) override { --listed; }
  int listed = 0;
};

zyn::StateControlValue BoolValue(int16_t entry, bool on) { return {entry, zyn::StateControlValue::kBool, on ? 1u : 0u, 0, 0}; }
zyn::StateControlValue IntValue(int16_t entry, int32_t n) {
  return {entry, zyn::StateControlValue::kInt, static_cast<uint32_t>(n), 0, 0};
}
// Copies the float's bits into the integer payload. A plain cast would store the number 2 for 2.5,
// and the handler reading the payload as a float would see something else entirely.
zyn::StateControlValue FloatValue(int16_t entry, float f) {
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof f);
  std::memcpy(&bits, &f, sizeof bits);
  return {entry, zyn::StateControlValue::kFloat, bits, 0, 0};
}

using NpcStateQueriesTest = NpcStateControlTest;

TEST_F(NpcStateQueriesTest, LockedAndBusyFollowTheStatesRequestGateAndTheScriptHold) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  EXPECT_FALSE(npc->IsControlLocked()) << "idle takes requests";
  EXPECT_FALSE(npc->IsStateBusy());
  npc->stateFlags.scriptHold = true;
  EXPECT_TRUE(npc->IsControlLocked());
  // scriptHold stays true here; the released flag overrides it, so the lock needs the one set and
  // the other clear.
  npc->stateFlags.scriptHoldReleased = true;
  EXPECT_FALSE(npc->IsControlLocked()) << "a released hold holds nothing";

  // An assertion, because the checks below only mean something once the turning state has been
  // entered.
  ASSERT_TRUE(npc->TriggerAction(kTurnInPlace)) << "an action request is the transition request";
  EXPECT_TRUE(npc->IsControlLocked()) << "the turning state takes no requests";
  EXPECT_TRUE(npc->IsStateBusy());
  // From here the two queries part. Without a running controller the lock answers true, so nothing
  // new is started, while busy answers false, as there is no state to be busy in.
  npc->stateControl->Stop();
  EXPECT_TRUE(npc->IsControlLocked()) << "a stopped controller locks";
  EXPECT_FALSE(npc->IsStateBusy()) << "busy needs a ready controller";
  npc->ReleaseStateControl();
  EXPECT_TRUE(npc->IsControlLocked());
}

TEST_F(NpcStateQueriesTest, VulnerableWhileEitherEntryHoldsOrTheTimerRunsInSinglePlayOnly) {
  StepLog log;
  StationNetwork network(log);
  // log, network and use are destroyed in reverse order, so the slot is released before the fake
  // network and the log it writes to are gone.
  zyn::ScopedService<NpcNetwork> use{NpcNetworkSlot(), network};
  struct Case {
    bool entry272, entry268;
    uint32_t timerAhead;
    NpcNetRole role;
    bool active, vulnerable;
  };
  // Either entry or the timer is enough on its own while offline. The last two rows switch on more
  // than one source and still expect false, since a network role of host or an inactive NPC
  // overrides them all.
  const Case cases[] = {
      {false, false, 0, NpcNetRole::kOffline, true, false}, {true, false, 0, NpcNetRole::kOffline, true, true},
      {false, true, 0, NpcNetRole::kOffline, true, true},   {false, false, 500, NpcNetRole::kOffline, true, true},
      {true, true, 500, NpcNetRole::kHost, true, false},    {true, false, 500, NpcNetRole::kOffline, false, false},
  };
  for (const Case& c : cases) {
    NpcComponent* npc = Spawn(rig.Load({Holding({Truth(272, c.entry272), Truth(268, c.entry268)})}), 1);
    // With timerAhead 0 the end time equals the present time, which must count as run out.
    npc->stateFlags.vulnerableUntil = NpcNow() + c.timerAhead;
    network.role = c.role;
    npc->active = c.active;
    EXPECT_EQ(npc->IsVulnerable(), c.vulnerable) << (&c - cases);
    // Sets the NPC active again, since it stays in the array while the later cases spawn theirs.
    npc->active = true;
  }
}

TEST_F(NpcStateQueriesTest, MotionWritesFollowTheSlotKindAndTheChannel) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  // Each row is slot kind, channel and result. Which kinds pass depends on the channel: kind 5 may
  // write channels 2 and 9 but not 3, and kind 0 may write 3 and 4 but not 2.
  const std::tuple<int32_t, int32_t, bool> cases[] = {
      {7, 4, true},  {1, 4, true},   {0, 2, false}, {5, 2, true},  {0, 3, true},  {13, 3, true},
      {5, 3, false}, {0, 4, true},   {12, 4, false}, {5, 9, true},
  };
  for (const auto& [kind, channel, passes] : cases) EXPECT_EQ(npc->MayWriteMotion(kind, channel), passes) << kind << "/" << channel;
  NpcComponent* refusing = Spawn(rig.Load({Holding({Truth(307, true)})}), 1);
  // The first NPC passed this same pair of kind 0 and channel 4, so the refusal comes from entry
  // 307 alone. Kind 8 shows that the entry does not close the channel to everyone.
  EXPECT_FALSE(refusing->MayWriteMotion(0, 4)) << "entry 307 refuses slot kind 0";
  EXPECT_TRUE(refusing->MayWriteMotion(8, 4));
}

TEST_F(NpcStateQueriesTest, InstanceQueriesAnswerFromEntries267And268) {
  // The two entries hold opposite values, so a query that read the wrong one would give the wrong
  // answer.
  NpcComponent* npc = Spawn(rig.Load({Holding({Truth(267, false), Truth(268, true)})}), 1);
  zyn::Vector3 vector = {};
  EXPECT_EQ(npc->AnswerQuery(221, nullptr), 1);
  EXPECT_EQ(npc->AnswerQuery(222, nullptr), 0);
  EXPECT_EQ(npc->AnswerQuery(223, nullptr), 1);
  EXPECT_EQ(npc->AnswerQuery(224, nullptr), 0);
  // This query also writes through the pointer it is given, unlike the ones above that are passed
  // null.
  EXPECT_EQ(npc->AnswerQuery(229, &vector), 1);
  EXPECT_EQ(vector.z, 100.0f);
  // 0 is the answer to an unknown query as well as a plain no, so a caller cannot tell the two
  // apart.
  EXPECT_EQ(npc->AnswerQuery(5, nullptr), 0);
}

TEST_F(NpcStateQueriesTest, ConditionKinds20And21AreTheNpcsOthersAreNot) {
  NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
  // Kind 20 measures the time since the start it is passed, in frames of a thirtieth of a second.
  // At 10000, a start of 9000 is 1000 ms or 30 frames and meets the operand, while 9100 is 900 ms
  // or 27 frames and does not.
  rig.clock.playMs = 10000;
  zyn::StateControlCondition atLeast = Literal(npc_entries::kRequestedTransition, 30, false);
  atLeast.flagWord = zyn::StateControl::kCompareAtLeast;
  bool handled = false;
  EXPECT_TRUE(npc->EvaluateCondition(20, atLeast, 9000, &handled)) << "30 frames in a second";
  EXPECT_TRUE(handled);
  EXPECT_FALSE(npc->EvaluateCondition(20, atLeast, 9100, &handled));
  npc->requestedTransition = 30;
  EXPECT_TRUE(npc->EvaluateCondition(21, Literal(npc_entries::kRequestedTransition, 30, false), 0, &handled));
  EXPECT_FALSE(npc->EvaluateCondition(21, Literal(npc_entries::kRequestedTransition, 31, false), 0, &handled));
  // The false returned here is no result. A caller has to look at handled before it uses the
  // return value.
  EXPECT_FALSE(npc->EvaluateCondition(3, atLeast, 0, &handled));
  EXPECT_FALSE(handled) << "the generic condition answers other kinds";
  npc->ReleaseStateControl();
  EXPECT_FALSE(npc->EvaluateCondition(20, atLeast, 0, &handled)) << "no controller";
  // The kind is still claimed without a controller, so the false stands and the generic condition
  // is not asked instead.
  EXPECT_TRUE(handled);
}

TEST_F(NpcStateQueriesTest, AttackExitsStartTheTargetCooldownOnTheAttackTargetElseTheTarget) {
  packer::ConductorSettingsSource source;
  // Channel 3 has a duration of 2.0 seconds, which appears below as 2000 on the millisecond clock.
  source.channels.push_back({3, 0, 2.0f, 0.0f, {}});
  const test::PackedConductorSettings settings(source);
  settings.MakeCurrent();
  BattleConductor& conductor = BattleConductor::Get();
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  data.Data().cooldownChannel = 3;
  // Clears the bit that kinds 1 and 2 need, so only kind 0 may start a cooldown until the bit is
  // set further down.
  data.Data().flags &= ~0x100u;
  npc_handlers::TargetCooldown0_Exit(&control);
  EXPECT_EQ(conductor.RecordCount(), 0u) << "no target";
  zyn::Instance& target = rig.world.Add(7300);
  npc->SetTarget(&target);
  ASSERT_EQ(conductor.AddRecord(&target), 0);
  // Reads record 0 afresh at each call, so it sees what the last handler wrote. It relies on the
  // target having been given index 0 just above.
  const auto end = [&conductor] { return conductor.RecordAt(0).channels[3].cooldownEnd; };
  npc_handlers::TargetCooldown1_Exit(&control);
  npc_handlers::TargetCooldown2_Exit(&control);
  EXPECT_EQ(end(), 0u) << "kinds 1 and 2 need the definition's leave";
  npc_handlers::TargetCooldown0_Exit(&control);
  EXPECT_EQ(end(), NpcNow() + 2000u) << "the channel's own duration";
  // Brings the end time back to 0. Without it the next check would pass on the value kind 0 left
  // behind.
  conductor.SetCooldowns(&target, 3, 0.0f, 0.0f, true, true);  // cleared
  data.Data().flags |= 0x100u;
  npc_handlers::TargetCooldown2_Exit(&control);
  EXPECT_EQ(end(), NpcNow() + 2000u);
  conductor.SetCooldowns(&target, 3, 0.0f, 0.0f, true, true);  // cleared
  data.Data().cooldownChannel = -1;
  npc_handlers::TargetCooldown0_Exit(&control);
  EXPECT_EQ(end(), 0u) << "no channel";
  // settings is a local and is destroyed before the fixture's destructor resets the conductor, so
  // the conductor is reset here first.
  conductor.Reset();
}

TEST_F(NpcStateQueriesTest, OnSetsWriteTheNpcsMarksModesAndTuning) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  NpcStateFlags& flags = npc->stateFlags;
  // off carries entry 0 and is passed to several handlers: they act on the value alone.
  const zyn::StateControlValue on285 = BoolValue(285, true), on286 = BoolValue(286, true), off = BoolValue(0, false);
  npc_handlers::Entry285Bit_OnSet(&control, &on285);
  EXPECT_TRUE(flags.entry285Bit);
  EXPECT_FALSE(flags.entry286Bit);
  npc_handlers::Entry286Bit_OnSet(&control, &on286);
  // Clearing one mark while the other is set shows that each handler writes only its own.
  npc_handlers::Entry285Bit_OnSet(&control, &off);
  EXPECT_FALSE(flags.entry285Bit);
  EXPECT_TRUE(flags.entry286Bit);

  // 9 is a marker that shows when the second word is written. 5 replaces only the first word, true
  // changes neither, and 0 clears both.
  flags.modeWords[1] = 9;
  const zyn::StateControlValue five = IntValue(289, 5), zero = IntValue(289, 0), yes = BoolValue(289, true);
  npc_handlers::ModeWords_OnSet(&control, &five);
  EXPECT_EQ(flags.modeWords[0], 5);
  EXPECT_EQ(flags.modeWords[1], 9);
  npc_handlers::ModeWords_OnSet(&control, &yes);
  EXPECT_EQ(flags.modeWords[0], 5) << "a true truth value leaves both";
  npc_handlers::ModeWords_OnSet(&control, &zero);
  EXPECT_EQ(flags.modeWords[0], 0);
  EXPECT_EQ(flags.modeWords[1], 0) << "0 clears the second";

  const zyn::StateControlValue key = IntValue(72, 0x1234);
  npc_handlers::WatchedKey_OnSet(&control, &key);
  EXPECT_EQ(flags.watchedKey, 0x1234u);
  npc_handlers::WatchedKey_OnSet(&control, &off);
  EXPECT_EQ(flags.watchedKey, 0u) << "false names no key";

  const zyn::StateControlValue a = FloatValue(316, 2.5f), b = FloatValue(317, -1.0f);
  npc_handlers::ThreatTuning0_OnSet(&control, &a);
  npc_handlers::ThreatTuning1_OnSet(&control, &b);
  EXPECT_EQ(flags.threatTuning[0], 2.5f);
  EXPECT_EQ(flags.threatTuning[1], -1.0f);

  const zyn::StateControlValue proxyOn = BoolValue(543, true);
  npc_handlers::ProxyNear_OnSet(&control, &proxyOn);
  EXPECT_FALSE(npc->proxyNear) << "the near state is the negation";
  npc_handlers::ProxyNear_OnSet(&control, &off);
  EXPECT_TRUE(npc->proxyNear);
}

TEST_F(NpcStateQueriesTest, TheTurnRateEntryChoosesTheNumberTheStoredOverrideOrTheDefault) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  // The handler writes the rate through this pointer, so the settings must exist before it is
  // called.
  npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  npc->locomotion.storedTurnRate = 45.0f;
  data.Data().defaultTurnRate = 90.0f;
  const zyn::StateControlValue number = FloatValue(299, 120.0f), stored = BoolValue(299, true), off = BoolValue(299, false);
  // A number is taken as the rate, true picks the stored 45, and false or no value at all falls
  // back to the data's 90. The three rates differ, so a wrong choice shows.
  const std::tuple<const zyn::StateControlValue*, float> cases[] = {
      {&number, 120.0f}, {&stored, 45.0f}, {&off, 90.0f}, {nullptr, 90.0f}};
  for (const auto& [value, rate] : cases) {
    npc_handlers::TurnRate_OnSet(&control, value);
    EXPECT_EQ(npc->locomotion.settings->turnRate, rate) << (&value - &std::get<0>(cases[0]));
  }
}

TEST_F(NpcStateQueriesTest, StateHandlersMarkTheNpcAndKeepTheTimeScaleList) {
  TimeScaleShell shell;
  zyn::ScopedService<NpcShell> use{NpcShellSlot(), shell};
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  npc_handlers::RequestAimEvade_Update(&control);
  EXPECT_TRUE(npc->stateFlags.aimEvadeRequest);
  const zyn::HandlerSetLists& lists = NpcHandlerLists();
  auto stateOf = [&](int32_t id) {
    const zyn::StateHandlerRecord* r = lists.states;
    while (r->id != 0 && r->id != id) ++r;
    return *r;
  };
  // 366 and 367 each join on entering, which makes 2; 366 and 368 each leave on exit, which brings
  // it back to 0. A state with 367 thus needs a later one with 368 to take the NPC off the list.
  for (const int32_t id : {366, 367}) stateOf(id).enter(&control);
  EXPECT_EQ(shell.listed, 2);
  for (const int32_t id : {366, 368}) stateOf(id).exit(&control);
  EXPECT_EQ(shell.listed, 0);
  EXPECT_EQ(stateOf(367).exit, nullptr) << "367 only joins";
  EXPECT_EQ(stateOf(368).enter, nullptr) << "368 only leaves";
}

TEST_F(NpcStateQueriesTest, AStateHoldingTheMaskEntryMasksTheNativeGoalsUntilItEnds) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  const zyn::HandlerSetLists& lists = NpcHandlerLists();
  const zyn::StateHandlerRecord* entry = lists.states;
  while (entry->id != 0 && entry->id != npc_entries::kMaskNativeGoals) ++entry;
  // The scan also stops at the end record, so this makes sure the entry was found before its
  // handlers are called through the pointer.
  ASSERT_EQ(entry->id, npc_entries::kMaskNativeGoals);
  EXPECT_EQ(entry->update, nullptr);
  entry->enter(&control);
  EXPECT_TRUE(npc->nativeGoalsMasked);
  // Resuming must keep the mask, as the goals would otherwise run again in the middle of a
  // continued stretch.
  entry->resume(&control);
  EXPECT_TRUE(npc->nativeGoalsMasked) << "continued: still masked";
  entry->exit(&control);
  EXPECT_FALSE(npc->nativeGoalsMasked);
}

TEST_F(NpcStateQueriesTest, ModeConditionsReadAndWriteTheNpc) {
  NpcComponent* npc = Spawn(rig.Load({Holding({})}), 1);
  zyn::StateControl& control = *npc->stateControl->Controller(0);
  // The second mode is chosen when the operand is non-zero, and the negate bit flips that choice:
  // 0 negated and 4 plain both give it. Negation changes what is written, never the result, so
  // this condition cannot block a transition.
  for (const auto& [operand, negate, mode] : {std::tuple{0, false, NpcStateFlags::kModeFirst},
                                              std::tuple{0, true, NpcStateFlags::kModeSecond},
                                              std::tuple{4, false, NpcStateFlags::kModeSecond},
                                              std::tuple{4, true, NpcStateFlags::kModeFirst}}) {
    const zyn::StateControlCondition c = Literal(487, operand, negate);
    EXPECT_TRUE(npc_conditions::SetTwoValuedMode(&control, nullptr, &c)) << "always true";
    EXPECT_EQ(npc->stateFlags.twoValuedMode, mode) << operand << " " << negate;
  }
  const zyn::StateControlCondition plain = Literal(486, 0, false), negated = Literal(486, 0, true);
  EXPECT_FALSE(npc_conditions::ModeBit4(&control, nullptr, &plain));
  npc->stateFlags.modeBit4 = true;
  EXPECT_TRUE(npc_conditions::ModeBit4(&control, nullptr, &plain));
  EXPECT_FALSE(npc_conditions::ModeBit4(&control, nullptr, &negated));

  EXPECT_TRUE(npc_conditions::TargetUnreachable(&control, nullptr, &plain)) << "no target: unreachable";
  // Here negation does apply without a target, unlike a condition whose owner is no NPC, which
  // stays false either way.
  EXPECT_FALSE(npc_conditions::TargetUnreachable(&control, nullptr, &negated));
}

}  // namespace
}  // namespace test
