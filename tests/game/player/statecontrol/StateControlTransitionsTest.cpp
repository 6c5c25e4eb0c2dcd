// Choosing transitions: search order, waits and their release, chains, events and their
// listeners, deferral, and the transition-time records.

#include <gtest/gtest.h>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tests/support/TempFolder.h"

namespace state_control_transitions_test {

using packer::BoolValue;
using packer::Condition;
using packer::FloatValue;
using packer::StateControlDefinitionSource;
using packer::StateSource;
using test::Log;

// Drives a small four-state graph through the ways a state control changes state: conditions
// searched on Start and Update, events sent by key or broadcast to the owner, and transitions
// taken directly. Definitions come from Graph(), Events() or PingPong() and are altered before the
// rig loads them; StateIndex() turns the outcome into a number. Scripted conditions act as
// switches: with their handlers loaded, a condition on entry kGo + i holds while Go()[i] is true.
constexpr int16_t kGo = test::kScripted;

bool (&Go())[5] { return test::ScriptedConditions(); }

// Three roots 0, 1, 2 and state 3, a child of 0. Transition i targets state i.
StateControlDefinitionSource Graph() {
  // No state lists a transition yet, so nothing moves until a test adds indices to a state's list.
  // A transition without conditions holds as soon as it is searched.
  StateControlDefinitionSource d;
  d.states = {StateSource{.entries = {5}}, StateSource{.entries = {6}}, StateSource{.entries = {7}},
              StateSource{.parent = 0, .entries = {8}}};
  for (int16_t i = 0; i < 4; ++i) d.transitions.push_back({.target = i});
  return d;
}

int32_t StateIndex(const zyn::StateControl& sc) {
  for (int32_t i = 0; i < 8; ++i) {
    if (sc.Data().State(i) == sc.currentState) return i;
  }
  return -1;
}

// Transitions 1 and 2 open on the same switch. State 3 lists 2 and its parent lists 1, so ending
// in state 2 shows that the current state's own list is searched first, whatever the order in the
// transition table.
TEST(StateControlTransitions, TheFirstHoldingTransitionOfTheStateBeatsEarlierOnesOfItsParent) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Graph();
  d.defaultState = 3;
  d.states[0].transitions = {1};
  d.states[3].transitions = {0, 2};  // 0 returns to state 0: it never holds
  d.transitions[0].conditions = {Condition(kGo + 1, 0)};
  d.transitions[1].conditions = {Condition(kGo, 0)};
  d.transitions[2].conditions = {Condition(kGo, 0)};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  Go()[0] = true;
  sc.Update();
  EXPECT_EQ(StateIndex(sc), 2);
}

// Transition 0 has no conditions and comes first, but it leads to the state the control is already
// in, and flag 9 takes it out. Transition 1 stands before 2 and would be taken if a missing
// handler counted as holding.
TEST(StateControlTransitions, Flag9KeepsTheSearchFromTheCurrentStateAndAMissingHandlerNeverHolds) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Graph();
  d.states[0].transitions = {0, 1, 2};
  d.transitions[0].flags = {9};
  d.transitions[1].conditions = {Condition(600, 1)};  // entry 600 has no condition handler here
  d.transitions[2].conditions = {Condition(kGo, 0)};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0, nullptr, nullptr, test::ScriptedConditionList());
  sc.OwnHandlers(600).condition = nullptr;
  sc.Start();
  EXPECT_EQ(StateIndex(sc), 0);
  Go()[0] = true;
  sc.Update();
  EXPECT_EQ(StateIndex(sc), 2);
}

// Entry 3 carries the time to wait, here 2. Flag 3 lets the transition be chosen at once but keeps
// it in pendingTransition until the time in the state gets there: 1 after the first Update, 2
// after the second.
TEST(StateControlTransitions, ATimedTransitionWaitsForEntry3AndIsTakenOnceThePassIsOver) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Graph();
  d.states[0].values = {FloatValue(3, 2.0f)};
  d.states[0].transitions = {1};
  d.transitions[1].flags = {3};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_EQ(sc.pendingTransition, sc.Data().Transition(1)) << "found at once, waiting";
  sc.Update();
  EXPECT_EQ(StateIndex(sc), 0) << "time in state 1 is below 2";
  sc.Update();
  EXPECT_EQ(StateIndex(sc), 1) << "at 2 it no longer waits";
  EXPECT_EQ(sc.pendingTransition, nullptr);
}

// Flag 1 waits for the animation's end and flag 2 for holdFlag to drop to zero. holdFlag stays 1
// throughout the first case, so it does not block flag 1.
TEST(StateControlTransitions, WaitsForTheAnimationEndAndTheHoldFlag) {
  for (const uint16_t flag : {1, 2}) {
    test::StateControlRig rig;
    StateControlDefinitionSource d = Graph();
    d.states[0].transitions = {1};
    d.transitions[1].flags = {flag};
    zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
    sc.holdFlag = 1;
    sc.Start();
    sc.Update();
    EXPECT_EQ(StateIndex(sc), 0) << flag;
    if (flag == 1) {
      // The call takes the waiting transition itself, with no Update after it.
      sc.OnAnimationEnd();
    } else {
      sc.holdFlag = 0;
      sc.Update();
    }
    EXPECT_EQ(StateIndex(sc), 1) << flag;
  }
}

// A true value for entry 1 lets the same check go on to search the state just entered, so the
// whole lap runs inside Start.
TEST(StateControlTransitions, Entry1ChainsTransitionsInOneCheckUntilTheStartComesBack) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Graph();
  for (StateSource& s : d.states) s.values = {BoolValue(1, true)};
  d.states[0].transitions = {1};
  d.states[1].transitions = {2};
  d.states[2].transitions = {0};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_EQ(StateIndex(sc), 0) << "0 -> 1 -> 2 -> 0 stops at the start";
  // State 0 alone would also fit a control that never moved; transition 0 as the last one taken
  // proves the full lap.
  EXPECT_EQ(sc.lastTransition, sc.Data().Transition(0));
}

// The loop 1, 2, 1, 2 never meets the starting state 0, so only a limit on the steps ends it.
// Either state is accepted, because the one it stops in depends on that limit.
TEST(StateControlTransitions, ALoopAwayFromTheStartEndsAtTheChainBound) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Graph();
  for (StateSource& s : d.states) s.values = {BoolValue(1, true)};
  d.states[0].transitions = {1};
  d.states[1].transitions = {2};
  d.states[2].transitions = {1};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_TRUE(StateIndex(sc) == 1 || StateIndex(sc) == 2);
  EXPECT_TRUE(sc.IsReady());
}

// Event transitions: key 100 in state 0 with candidates {1, 2}; state 0 listens for evDoor.
StateControlDefinitionSource Events() {
  StateControlDefinitionSource d = Graph();
  d.transitions[1].conditions = {Condition(kGo, 0)};
  d.transitions[2].conditions = {Condition(kGo + 1, 0)};
  // Result 0 makes SendEvent return false for this key. The leading candidate -1 names no
  // transition and is passed over; then 1 opens with Go()[0] and 2 with Go()[1].
  d.eventTransitions = {{.key = 100, .listenerEvent = zyn::MakeEventId("evDoor"), .result = 0, .recordTime = true,
                         .candidates = {-1, 1, 2}}};
  d.states[0].eventTransitions = {0};
  return d;
}

// The return value is the event transition's result byte, or true for an unknown key; it does not
// tell whether the state changed, as the second and third sends show.
TEST(StateControlTransitions, SendEventTakesTheFirstHoldingCandidateAndRecordsItsTime) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({Events()}), 0);
  sc.Start();
  EXPECT_TRUE(sc.SendEvent(555)) << "an id no event transition knows";
  EXPECT_EQ(StateIndex(sc), 0);
  EXPECT_FALSE(sc.SendEvent(100)) << "its result byte, with no candidate holding";
  EXPECT_EQ(StateIndex(sc), 0);
  // Times count thirtieths of a second: 20000 * 30 / 1000 = 600, and 30000 gives 900 below. The
  // time is recorded although no candidate held.
  EXPECT_EQ(sc.GetTransitionTime(100), 600) << "20000 ms of the real clock";
  Go()[1] = true;
  rig.clock.realMs = 30000;
  EXPECT_FALSE(sc.SendEvent(100));
  EXPECT_EQ(StateIndex(sc), 2);
  EXPECT_EQ(sc.eventTransitionsThisFrame, 1);
  EXPECT_EQ(sc.GetTransitionTime(100), 900);
  EXPECT_EQ(sc.GetTransitionTime(101), 0);
}

// The follower's candidate holds, yet while its leader has deferEvents set the choice is only
// stored: no state change, and nothing added to the frame's count.
TEST(StateControlTransitions, SendEventWhileALeaderDefersLeavesTheCandidatePending) {
  test::StateControlRig rig;
  const test::PlacedDefinitions& defs = rig.Load({Graph(), Events()});
  zyn::StateControl& leader = rig.Make(defs, 0);
  zyn::StateControl& sc = rig.Make(defs, 1);
  sc.SetLeader(&leader);
  leader.Start();
  sc.Start();
  leader.deferEvents = 1;
  Go()[0] = true;
  EXPECT_FALSE(sc.SendEvent(100));
  EXPECT_EQ(StateIndex(sc), 0);
  EXPECT_EQ(sc.pendingTransition, sc.Data().Transition(1));
  EXPECT_EQ(sc.eventTransitionsThisFrame, 0);
}

// Entry 6's Enter sends event 100 from inside the entering passes.
void SendDoorEvent(zyn::StateControl* sc) { sc->SendEvent(100); }

// State 1's entry 6 sends event 100 while the entering passes still run. Candidate 2 holds then,
// but it is taken only when those passes end, still within the one TakeTransition call.
TEST(StateControlTransitions, AnEventSentInsideThePassesIsTakenWhenTheyAreOver) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Events();
  d.states[1].eventTransitions = {0};
  d.states[0].eventTransitions.clear();
  const zyn::StateHandlerRecord states[] = {test::Recording<7>::States(),
                                            {6, &SendDoorEvent, nullptr, nullptr, nullptr, nullptr, nullptr},
                                            {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0, states);
  sc.Start();
  Go()[1] = true;
  rig.log.clear();
  sc.TakeTransition(sc.Data().Transition(1));
  EXPECT_EQ(StateIndex(sc), 2);
  EXPECT_EQ(rig.log, (Log{"preenter 7", "enter 7"}));
  EXPECT_EQ(sc.lastTransition, sc.Data().Transition(2));
}

// State 3's event transition has only candidate 1, whose switch is off. As it falls through,
// parent state 0 gets the same key, takes candidate 2 and supplies the result 1; the child's own
// result is 0.
TEST(StateControlTransitions, AFallThroughEventTransitionLetsTheParentHandleIt) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Events();
  d.defaultState = 3;
  d.eventTransitions[0].fallThrough = true;
  d.eventTransitions[0].candidates = {1};
  d.eventTransitions.push_back({.key = 100, .result = 1, .candidates = {2}});
  d.states[3].eventTransitions = {0};
  d.states[0].eventTransitions = {1};
  d.transitions[2].conditions.clear();
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  EXPECT_TRUE(sc.SendEvent(100));
  EXPECT_EQ(StateIndex(sc), 2);
}

// Both event transitions name evDoor. The first takes the listener; the second shares it only when
// the first falls through, else its slot stays unused. Candidate 1's switch is off, so state 2 can
// only come from the second.
TEST(StateControlTransitions, ListenersHearTheOwnersEventsAndShareOnlyWithFallThrough) {
  for (const bool fallThrough : {false, true}) {
    test::StateControlRig rig;
    StateControlDefinitionSource d = Events();
    const zyn::EventId door = zyn::MakeEventId("evDoor");
    d.eventTransitions[0].fallThrough = fallThrough;
    d.eventTransitions[0].candidates = {1};
    d.eventTransitions.push_back({.key = 101, .listenerEvent = door, .candidates = {2}});
    d.states[0].eventTransitions = {0, 1};
    d.transitions[2].conditions.clear();
    zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
    sc.Start();
    EXPECT_EQ(sc.listeners[0].mode, zyn::StateControlEventListener::kListening);
    EXPECT_EQ(sc.listeners[1].mode, fallThrough ? zyn::StateControlEventListener::kShared
                                                : zyn::StateControlEventListener::kUnused);
    zyn::GetEventManager()->Broadcast(door, rig.owner, 0, nullptr, 0);
    EXPECT_EQ(StateIndex(sc), fallThrough ? 2 : 0) << "the second is offered the event only when it shares";
    EXPECT_EQ(sc.work.lastEvent, 0u) << "the event is the check's only while the check runs";
    EXPECT_EQ(sc.work.lastEventMessage, nullptr);
    EXPECT_EQ(sc.listeners[0].mode, zyn::StateControlEventListener::kListening)
        << "the default state's event transitions listen in every state";
  }
}

// What a condition of an event transition saw of the event that started its check.
zyn::EventId g_seenEvent = 0;
uint32_t g_seenPayload = 0;
// Copies what it sees into the globals, because lastEvent and lastEventMessage are cleared once
// the check ends. A message without payload gives 0; a payload is read as one 32-bit word, so the
// sender must supply at least four bytes.
bool RecordTriggeringEvent(zyn::StateControl* ctx, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) {
  g_seenEvent = ctx->work.lastEvent;
  const zyn::Msg* message = ctx->work.lastEventMessage;
  const void* payload = message != nullptr ? message->GetPayload() : nullptr;
  g_seenPayload = payload != nullptr ? *static_cast<const uint32_t*>(payload) : 0;
  return true;
}

TEST(StateControlTransitions, AConditionOfAnEventTransitionReadsTheEventAndItsPayload) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Events();
  const zyn::EventId door = zyn::MakeEventId("evDoor");
  d.eventTransitions[0].candidates = {1};
  d.transitions[1].conditions = {Condition(kGo + 4, 0)};
  const zyn::ConditionHandlerRecord conditions[] = {{kGo + 4, 0, &RecordTriggeringEvent},
                                                       {0, 0, &zyn::StateControl::DefaultCondition}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0, nullptr, nullptr, conditions);
  sc.Start();
  g_seenEvent = 0;
  const uint32_t word = 0x5310;
  zyn::GetEventManager()->Broadcast(door, rig.owner, sizeof word, &word, 0);
  EXPECT_EQ(StateIndex(sc), 1);
  EXPECT_EQ(g_seenEvent, door);
  EXPECT_EQ(g_seenPayload, word);
  EXPECT_EQ(sc.work.lastEvent, 0u);
  EXPECT_EQ(sc.work.lastEventMessage, nullptr);
}

// State 1 both sends evDoor on entry and listens for it, so its listeners must be set up before
// its events go out. State 0's list is cleared so that the default state, which listens
// everywhere, cannot answer instead.
TEST(StateControlTransitions, StateEventsReachTheListenersOfTheStateBeingEntered) {
  test::StateControlRig rig;
  StateControlDefinitionSource d = Events();
  const zyn::EventId door = zyn::MakeEventId("evDoor");
  d.eventTransitions[0].candidates = {2};
  d.transitions[2].conditions.clear();
  d.states[1].eventTransitions = {0};
  d.states[1].stateEvents = {door};
  d.states[0].eventTransitions.clear();
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  sc.Start();
  sc.TakeTransition(sc.Data().Transition(1));
  EXPECT_EQ(StateIndex(sc), 2) << "the state's own event moved it on before the entering code returned";
}

// States 0 and 1 send evPing `pings` times on entry and each takes a listener's transition to
// the other on it.
StateControlDefinitionSource PingPong(size_t pings) {
  // Neither transition has conditions, so a ping that is heard and served moves the control on.
  // Entering 1 sends pings that lead to 0, whose entry sends pings that lead back to 1.
  StateControlDefinitionSource d = Graph();
  const zyn::EventId ping = zyn::MakeEventId("evPing");
  d.eventTransitions = {{.key = 1, .listenerEvent = ping, .candidates = {1}},
                        {.key = 2, .listenerEvent = ping, .candidates = {0}}};
  d.states[0].eventTransitions = {0};
  d.states[1].eventTransitions = {1};
  d.states[0].stateEvents.assign(pings, ping);
  d.states[1].stateEvents.assign(pings, ping);
  return d;
}

TEST(StateControlTransitions, StateEventsThatLoopBackAreBounded) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({PingPong(1)}), 0);
  sc.Start();
  sc.TakeTransition(sc.Data().Transition(1));
  EXPECT_TRUE(sc.IsReady()) << "no endless recursion";
}

// Sending the event several times on entry, every entry sets off one nested transition per
// event sent: a tree that branches on at every level.
TEST(StateControlTransitions, StateEventsThatBranchBackIntoEachOtherAreRefusedPastTheCascadeBound) {
  // With 16 events per entry, an unbounded tree would hold 16, 256, then 4096 transitions on its
  // first three levels, so a limit on depth alone would not keep it small.
  constexpr size_t kPingsPerEntry = 16;
  ::test::TempFolder folder;
  ::test::ScopedEnv stateHome("XDG_STATE_HOME", folder.Path().c_str());
  // Opened only after the environment points at the temporary folder, where the log is read back
  // below.
  ASSERT_TRUE(zyn::OpenLog());
  test::StateControlRig rig;
  const zyn::EventId ping = zyn::MakeEventId("evPing");
  zyn::StateControl& sc = rig.Make(rig.Load({PingPong(kPingsPerEntry)}), 0);
  sc.Start();
  const uint32_t enteredAtStart = sc.statesEntered;
  sc.TakeTransition(sc.Data().Transition(1));
  EXPECT_TRUE(sc.IsReady());
  // The 1 is the transition taken directly; the rest is the allowance for those its events set
  // off.
  EXPECT_LE(sc.statesEntered - enteredAtStart, 1 + zyn::StateControl::kMaxCascadedTransitions)
      << "one state change and the event transitions it may set off";

  // The refusal lasts only as long as the state change: an event from outside is served again.
  const uint32_t enteredBefore = sc.statesEntered;
  zyn::GetEventManager()->Broadcast(ping, sc.owner, 0, nullptr, 0);
  EXPECT_GT(sc.statesEntered, enteredBefore);
  zyn::CloseLog();

  const std::string log = ::test::ReadFile(folder.Path() + "/vallorn/game_player_statecontrol_tests.log");
  size_t refusals = 0;
  for (size_t at = log.find("the rest are refused"); at != std::string::npos;
       at = log.find("the rest are refused", at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, 2u) << "one line for each state change whose cascade was cut";
  EXPECT_NE(log.find("controller 0 of instance"), std::string::npos) << log;
}

// Kind 58 asks entry 615 + (58 - 56) = 617, and the condition's own entryId 3 is not used.
TEST(StateControlTransitions, ConditionsOfKinds56To60AskEntries615To619) {
  test::StateControlRig rig;
  zyn::StateControl& sc = rig.Make(rig.Load({Graph()}), 0);
  // The handler is a plain function pointer, so the lambda can capture nothing and needs a static
  // counter. The reset below matters when the test runs again in one process.
  static int asked = 0;
  asked = 0;
  sc.OwnHandlers(617).condition = [](zyn::StateControl*, zyn::StateControlConditionCache*, const zyn::StateControlCondition*) {
    ++asked;
    return true;
  };
  zyn::StateControlCondition c{};
  c.operandKind = 58;
  c.entryId = 3;
  EXPECT_TRUE(sc.EvaluateCondition(&c, 0));
  EXPECT_EQ(asked, 1);
  c.operandKind = 2;
  c.entryId = 800;
  EXPECT_FALSE(sc.EvaluateCondition(&c, 0)) << "an entry outside the table has no handler";
}

}  // namespace state_control_transitions_test
