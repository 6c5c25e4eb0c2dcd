// The state control's lifecycle, passes, state animation, authority and replicated
// transitions.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace state_control_core_test {

using packer::Condition;
using packer::StateControlDefinitionSource;
using packer::StateSource;
using test::Log;

// ScriptedConditions()[0] switches this selector, and [1] switches kGo + 1.
constexpr int16_t kGo = test::kScripted;  // a condition the test switches on

// Two states: A (entries 5, 6) and B (entries 6, 7); transition 0 from A to B when kGo holds,
// transition 1 from B back to A on kGo + 1.
StateControlDefinitionSource TwoStates(std::vector<uint16_t> flags = {}) {
  StateControlDefinitionSource d;
  // Entry 6 is in both states, so the logs can tell an entry that continues from one that exits or
  // enters.
  d.states = {StateSource{.animArgument = 11, .entries = {5, 6}, .transitions = {0}},
              StateSource{.animArgument = 12, .entries = {6, 7}, .transitions = {1}}};
  // The flags passed in go to transition 0 alone.
  d.transitions = {{.target = 1, .flags = flags, .conditions = {Condition(kGo, 0)}},
                   {.target = 0, .conditions = {Condition(kGo + 1, 0)}}};
  return d;
}

TEST(StateControlCore, SharedEntriesContinueAndKeepTheirExit) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  EXPECT_FALSE(sc.IsReady());
  sc.Start();
  EXPECT_TRUE(sc.IsReady());
  EXPECT_EQ(rig.log, (Log{"enter 5", "enter 6"})) << "Start runs no pre-enter pass";
  rig.log.clear();
  test::ScriptedConditions()[0] = true;
  // The update pass runs on A before the transition is taken, so entry 7 gets no update in this
  // frame. Entry 5 exits, 6 continues without exit or enter, and the precontinue and preenter
  // steps are finished before the first continue or enter.
  sc.Update();
  EXPECT_EQ(rig.log, (Log{"update 5", "update 6", "exit 5", "precontinue 6", "preenter 7", "continue 6", "enter 7"}));
  EXPECT_EQ(sc.currentState, sc.Data().State(1));
  EXPECT_EQ(sc.lastTransition, sc.Data().Transition(0));
  EXPECT_EQ(sc.framesInState, 0);
  EXPECT_EQ(sc.Data().State(1)->identifier, -1) << "the unassigned identifier takes the negated target index";
}

TEST(StateControlCore, ATransitionToTheCurrentStateReentersOnlyWithItsFlag) {
  struct Case {
    std::vector<uint16_t> flags;
    Log expected;
  };
  const Case cases[] = {
      {{}, {"update 5", "update 6"}},
      {{8}, {"update 5", "update 6", "precontinue 5", "precontinue 6", "continue 5", "continue 6"}},
  };
  for (const Case& c : cases) {
    test::StateControlRig rig;
    StateControlDefinitionSource d = TwoStates();
    // Target -1 stays in the current state. Without flag 8 the transition is still recorded in
    // lastTransition, but no further handlers run. With 8, both entries continue; neither exits or
    // enters, as the state shares them all with itself.
    d.transitions[0].target = -1;
    d.transitions[0].flags = c.flags;
    zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
    sc.Start();
    // Starts above zero so that the restart to 0 can be seen.
    sc.work.animFrameCounter = 5;
    rig.log.clear();
    test::ScriptedConditions()[0] = true;
    sc.Update();
    EXPECT_EQ(rig.log, c.expected);
    EXPECT_EQ(sc.lastTransition, sc.Data().Transition(0));
    EXPECT_EQ(sc.currentState, sc.Data().State(0));
    if (c.flags.empty()) {
      EXPECT_EQ(sc.work.animFrameCounter, 0) << "a positive animation counter restarts";
    }
  }
}

TEST(StateControlCore, PassesRunAncestorsFirstAndStopRunsEveryExit) {
  test::StateControlRig rig;
  StateControlDefinitionSource d;
  // State 2 sits under 1, and 1 under 0, so its full list is 5, 6, 7, 8 from the root down. Going
  // from 1 to 2 keeps 5 and 6, which continue, while 7 and 8 enter.
  d.states = {StateSource{.entries = {5}}, StateSource{.parent = 0, .entries = {6}, .transitions = {0}},
              StateSource{.parent = 1, .entries = {7, 8}}};
  d.transitions = {{.target = 2, .conditions = {Condition(kGo, 0)}}};
  d.defaultState = 1;
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_EQ(rig.log, (Log{"enter 5", "enter 6"}));
  test::ScriptedConditions()[0] = true;
  rig.log.clear();
  sc.Update();
  EXPECT_EQ(rig.log, (Log{"update 5", "update 6", "precontinue 5", "precontinue 6", "preenter 7", "preenter 8",
                          "continue 5", "continue 6", "enter 7", "enter 8"}));
  rig.log.clear();
  sc.Stop();
  // Exits also run from the root down, not in reverse.
  EXPECT_EQ(rig.log, (Log{"exit 5", "exit 6", "exit 7", "exit 8"}));
  EXPECT_FALSE(sc.IsReady());
  EXPECT_EQ(sc.currentState, nullptr);
  rig.log.clear();
  sc.Update();
  EXPECT_TRUE(rig.log.empty()) << "a stopped state control ignores Update";
}

// Entry 5's Update stops the state control: the pass ends there.
void StopInUpdate(zyn::StateControl* sc) {
  // Logged before Stop, because Stop runs the exit handlers at once, inside the update pass.
  test::HandlerLog().push_back("stop");
  sc->Stop();
}

TEST(StateControlCore, TheUpdatePassEndsWhenAHandlerStopsTheControl) {
  test::StateControlRig rig;
  // Entry 5 has an update handler alone, so its exit leaves no line in the log. The missing
  // "update 6" is what proves that the pass ended.
  const zyn::StateHandlerRecord states[] = {{5, nullptr, nullptr, nullptr, &StopInUpdate, nullptr, nullptr},
                                            test::Recording<6>::States(),
                                            {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0, states);
  sc.Start();
  rig.log.clear();
  sc.Update();
  EXPECT_EQ(rig.log, (Log{"stop", "exit 6"}));
}

TEST(StateControlCore, TheStateAnimationPlaysWithItsPendingSpeedOrWantedDuration) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = TwoStates();
  d.states[1].animArgument = -1;
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  test::RecordingLayer& layer = rig.ownerSide.layers[0];
  sc.work.pendingAnimSpeed = 1.5f;
  // Start uses up the pending speed and leaves the duration waiting, so the duration sets the
  // speed at the next transition.
  sc.work.wantedDuration = 10;
  sc.Start();
  EXPECT_EQ(layer.commands, (std::vector<std::string>{"0:11"}));
  EXPECT_EQ(layer.speeds, (std::vector<float>{1.5f})) << "a pending speed wins over the duration";
  EXPECT_EQ(sc.work.wantedDuration, 10);

  test::ScriptedConditions()[0] = true;
  sc.Update();
  EXPECT_EQ(layer.commands.size(), 1u) << "a state without animation keeps the layer's";
  EXPECT_EQ(layer.speeds, (std::vector<float>{1.5f, 3.0f})) << "length 3000 over 10 frames";

  // Layer -1 keeps the override on the control's own layer. A plays 2:33 in place of 0:11, B has
  // no animation, and A then plays 0:11 because the override is used up. TakeTransition tests no
  // conditions, so kGo + 1 can stay off.
  sc.work.overrideAnimation = {.pending = 1, .kind = 2, .argument = 33, .parameter = nullptr, .layer = -1};
  sc.TakeTransition(sc.Data().Transition(1));
  sc.TakeTransition(sc.Data().Transition(0));
  sc.TakeTransition(sc.Data().Transition(1));
  EXPECT_EQ(layer.commands, (std::vector<std::string>{"0:11", "2:33", "0:11"}))
      << "the override plays instead of the state's own animation, once";
}

TEST(StateControlCore, TheOverrideOnAnotherLayerTakesThisLayersFlag) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  rig.ownerSide.layers[0].flag20 = true;
  // With layer 2 named, the command goes there and layer 0 gets none, not even the state's own
  // animation 11.
  sc.work.overrideAnimation = {.pending = 1, .kind = 1, .argument = 4, .parameter = nullptr, .layer = 2};
  sc.Start();
  EXPECT_TRUE(rig.ownerSide.layers[2].flag20);
  EXPECT_EQ(rig.ownerSide.layers[2].commands, (std::vector<std::string>{"1:4"}));
  EXPECT_TRUE(rig.ownerSide.layers[0].commands.empty());
}

TEST(StateControlCore, TransitionFlagsSetOrClearTheLayerFlagOnEntry) {
  for (const uint16_t flag : {5, 6}) {
    test::StateControlRig rig;
    zyn::StateControl& sc = rig.Make(rig.Load({TwoStates({flag})}), 0);
    // Starts the flag at the opposite of the expected result, so a transition that leaves it alone
    // fails: 5 must turn false into true, 6 true into false.
    rig.ownerSide.layers[0].flag20 = flag == 6;
    sc.Start();
    sc.TakeTransition(sc.Data().Transition(0));
    EXPECT_EQ(rig.ownerSide.layers[0].flag20, flag == 5);
  }
}

TEST(StateControlCore, WithoutAnAnimationComponentTheAnimationStepsAreSkipped) {
  test::StateControlRig rig;
  rig.ownerSide.hasAnimation = false;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  sc.work.pendingAnimSpeed = 2.0f;
  sc.Start();
  test::ScriptedConditions()[0] = true;
  sc.Update();
  EXPECT_EQ(sc.currentState, sc.Data().State(1));
  // The pending speed is not used up when there is no animation to apply it to, though the
  // transition itself goes ahead.
  EXPECT_EQ(sc.work.pendingAnimSpeed, 2.0f);
}

TEST(StateControlCore, ReplicatedTransitionsAreTakenByIndexAndAnIndexPastTheCountIsIgnored) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  sc.Start();
  rig.log.clear();
  // With two transitions the valid indexes are 0 and 1, so 2 is the first one past the end.
  sc.TakeTransitionByIndex(2);
  sc.TakeTransitionByIndex(0xFFFF);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(sc.currentState, sc.Data().State(0));
  // Taken without testing the transition's conditions, as kGo is not switched on in this test.
  sc.TakeTransitionByIndex(0);
  EXPECT_EQ(rig.log, (Log{"exit 5", "precontinue 6", "preenter 7", "continue 6", "enter 7"}));
  EXPECT_EQ(sc.currentState, sc.Data().State(1));
  EXPECT_EQ(sc.lastTransition, sc.Data().Transition(0));
  EXPECT_EQ(sc.pendingTransition, nullptr);
  EXPECT_TRUE(rig.neighbours.queued.empty()) << "a replicated transition is not replicated again";
}

TEST(StateControlCore, ALocalTransitionIsQueuedForAnOwnerWithAReplicatedObject) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  sc.SetOwnerData(0, nullptr, 2);
  sc.Start();
  sc.TakeTransition(sc.Data().Transition(0));
  EXPECT_TRUE(rig.neighbours.queued.empty()) << "an owner without a replicated object replicates nothing";
  rig.owner->netHandle = 77;
  sc.TakeTransition(sc.Data().Transition(1));
  // The pair is the transition's index, 1, and the 2 given to SetOwnerData. The earlier transition
  // is not sent late once the handle is set.
  EXPECT_EQ(rig.neighbours.queued, (std::vector<std::pair<uint16_t, uint8_t>>{{1, 2}}));
  // Put back to 0 before the rig is destroyed, so its teardown sees an owner without a replicated
  // object.
  rig.owner->netHandle = 0;
}

TEST(StateControlCore, AControlWithoutAuthorityRunsUpdatesButTakesNoTransitions) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  sc.Start();
  // Set after Start, so state 0 is already entered. From here the handlers still update, but a
  // condition that holds moves nothing and an event is refused.
  rig.owner->netHandle = 77;  // a replicated object this station does not hold
  EXPECT_FALSE(sc.HasAuthority());
  test::ScriptedConditions()[0] = true;
  rig.log.clear();
  sc.Update();
  EXPECT_EQ(rig.log, (Log{"update 5", "update 6"}));
  EXPECT_EQ(sc.currentState, sc.Data().State(0));
  EXPECT_FALSE(sc.SendEvent(zyn::MakeEventId("evAnything")));
  rig.owner->netHandle = 0;
}

TEST(StateControlCore, UpdateAdvancesTheClocksAndCounters) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({TwoStates()}), 0);
  sc.Start();
  rig.clock.step = 0.5f;
  sc.Update();
  sc.Update();
  EXPECT_FLOAT_EQ(sc.runningTime, 1.0f);
  EXPECT_FLOAT_EQ(sc.timeInState, 1.0f);
  EXPECT_EQ(sc.framesInState, 2);
  EXPECT_EQ(sc.work.frameCounter, 2);
  EXPECT_EQ(sc.work.animFrameCounter, -2) << "counts down while the state animation runs";
  EXPECT_EQ(sc.work.perFrameIndex, -1);
  rig.clock.timeScale = 0.5f;
  sc.work.slowMotionLimit = 10;
  rig.clock.frameMs = 33;
  sc.Update();
  // 33 ms at half speed is 16.5, cut to 16, which leaves 17 ms to accumulate. The limit of 10 does
  // not cap the sum in this update.
  EXPECT_EQ(sc.work.slowMotionAccumulator, 33u - 16u);
}

TEST(StateControlCore, OnAnimationEndSendsTheDoneEventOnlyAfterTheFirstFrame) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = TwoStates();
  // With this list empty, state 0 can be left through the event alone; otherwise the Update below
  // could take transition 0 itself, as its conditions are removed.
  d.states[0].transitions.clear();
  d.eventTransitions = {{.key = zyn::MakeEventId("evAnimationDone"), .result = 0, .candidates = {0}}};
  d.states[0].eventTransitions = {0};
  d.transitions[0].conditions.clear();
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  sc.work.animFrameCounter = -1;
  EXPECT_TRUE(sc.OnAnimationEnd()) << "time in state 0: no event";
  EXPECT_EQ(sc.work.animFrameCounter, 1);
  EXPECT_EQ(sc.currentState, sc.Data().State(0));
  // Lets time pass in the state, which the end of the animation needs before it sends its event.
  sc.Update();
  sc.work.animFrameCounter = -1;
  EXPECT_TRUE(sc.OnAnimationEnd()) << "the event transition's result is 0";
  EXPECT_EQ(sc.currentState, sc.Data().State(1));
}

TEST(StateControlCore, TheGraphEventsFollowEntry71) {
  test::StateControlRig rig;
  rig.ownerSide.hasGraph = true;
  StateControlDefinitionSource d = TwoStates();
  d.graphOnEvent = 100;
  d.graphOffEvent = 200;
  d.states[0].values = {packer::BoolValue(71, false)};
  d.states[1].values = {packer::BoolValue(71, true)};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_TRUE(rig.ownerSide.graphEvents.empty()) << "a check that takes nothing posts nothing";
  // Entering B, where entry 71 is true, posts 300. Going back to A posts the off event 200 and
  // sets graphOff, so the next entry into B posts the on event 100 first and then 300 again:
  // graphEvent is kept after it is posted.
  sc.work.graphEvent = 300;
  bool (&go)[5] = test::ScriptedConditions();
  go[0] = true;
  sc.Update();
  EXPECT_EQ(rig.ownerSide.graphEvents, (std::vector<zyn::EventId>{300}));
  go[0] = false;
  go[1] = true;
  sc.Update();
  EXPECT_EQ(rig.ownerSide.graphEvents, (std::vector<zyn::EventId>{300, 200}));
  EXPECT_EQ(sc.work.graphOff, 1);
  go[0] = true;
  go[1] = false;
  sc.Update();
  EXPECT_EQ(rig.ownerSide.graphEvents, (std::vector<zyn::EventId>{300, 200, 100, 300}));
  EXPECT_EQ(sc.work.graphOff, 0);
}

TEST(StateControlCore, UniqueIdsWrapPastZeroAndRestartWithANewTemplate) {
  test::StateControlRig rig;
  const test::PlacedDefinitions& defs = rig.Load({TwoStates()});
  {
    // The controls are locals, not made by the rig, so the closing brace destroys them and, with
    // the last reference, the template.
    zyn::StateControl first(rig.owner, defs[0], defs.section);
    EXPECT_EQ(first.uniqueId, 1u);
    zyn::StateControlTemplate::Get()->lastUniqueId = 65535;
    zyn::StateControl second(rig.owner, defs[0], defs.section);
    EXPECT_EQ(second.uniqueId, 1u) << "65535 wraps to 1, never 0";
    EXPECT_EQ(zyn::StateControlTemplate::Get()->referenceCount, 2);
  }
  EXPECT_FALSE(zyn::StateControlTemplate::Exists());
  zyn::StateControl again(rig.owner, defs[0], defs.section);
  // A counter carried over from the old template would give 2 here.
  EXPECT_EQ(again.uniqueId, 1u);
}

TEST(StateControlCore, DeferringReachesUpTheLeaderChain) {
  test::StateControlRig rig;
  const test::PlacedDefinitions& defs = rig.Load({TwoStates(), TwoStates()});
  zyn::StateControl& leader = rig.Make(defs, 0);
  zyn::StateControl& follower = rig.Make(defs, 1);
  follower.SetLeader(&leader);
  leader.SetFollower(&follower);
  leader.SetDeferEvents(false);
  follower.SetDeferEvents(false);
  // Switched on at the leader and seen by the follower, then off at the follower and seen by the
  // leader: the linked pair acts as one switch.
  leader.SetDeferEvents(true);
  EXPECT_TRUE(follower.IsDeferringEvents());
  follower.SetDeferEvents(false);
  EXPECT_FALSE(leader.IsDeferringEvents()) << "a follower's change reaches its leader";
}

}  // namespace state_control_core_test
