// The state graph's run-time: transitions chosen in run order with the fallback last,
// trigger events, chains through transient states (and a cycle of them), same-state
// refusal, the direct and blend paths, and two instances of one graph in different states;
// the event listeners of the transitions; then the transition test and its conditions.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <cstring>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/states/AnimStateGraphListeners.h"
#include "engine/anim/graph/states/AnimTransitionConditions.h"
#include "engine/anim/graph/states/AnimTransitionTimeStack.h"
#include "engine/anim/nodes/values/AnimInterpTimeNode.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {
namespace {

constexpr uint16_t kStatePose = 111;  // symbol id of the state groups' output pin
constexpr uint16_t kSpeedName = 112;  // symbol id of a named value
// The tests use this id plus one as a second event, one that must not match a transition waiting
// for this id.
constexpr uint32_t kJumpEvent = 0x4A4D50;

// Takes the single state OneStateGraph builds around one recorder and renames it. State and
// recorder share the name, so StateGraphRun::OutputName can be compared directly with a state
// name.
packer::AnimStateSource GroupState(const std::string& name) {
  packer::AnimStateSource state = OneStateGraph(RecorderRecord(name, 1, 0), kStatePose).states[0];
  state.name = name;
  return state;
}

// Has no node group and so no pose to output. A chain that enters such a state has to leave it
// again within the same step.
packer::AnimStateSource TransientState(const std::string& name) {
  packer::AnimStateSource state;
  state.name = name;
  state.kind = zyn::AnimStateData::kTransient;
  return state;
}

// `from` and `to` are indexes into the graph's state list, and `duration` is in frames, where 0
// takes the direct path without a blend. Trigger event, flags and condition groups stay at their
// defaults, which makes a transition that an event-less query can take. Tests add what they need
// afterwards.
packer::AnimTransitionSource Transition(uint8_t from, uint8_t to, float duration = 0.0f) {
  packer::AnimTransitionSource t;
  t.fromState = from;
  t.toState = to;
  t.duration = duration;
  return t;
}

/// A condition group of one state-time condition: state time op frames.
packer::AnimConditionGroupSource StateTimeAtLeast(float frames) {
  packer::AnimConditionSource condition;
  condition.type = zyn::AnimTransitionCondition::kStateTime;
  // The threshold fills operand bytes 0 to 3 and the comparison code sits in byte 4. Code 3 is >=,
  // so 2.5 frames hold from state time 250 on, at 100 units per frame.
  condition.Put<float>(0, frames).Put<uint8_t>(4, 3);
  return {{condition}};
}

/// A built graph with one recording component and instances made on demand.
class StateGraphRun {
 public:
  // The list behind RecordedCalls is shared by all runs, so it is emptied before the graph is
  // used. The cast to a state graph is unchecked, so `source` has to give a graph whose root is
  // one.
  explicit StateGraphRun(const packer::AnimStateGraphSource& source) : object({source}) {
    RecordedCalls().clear();
    graph = object.set.GetGraph(0);
    root = static_cast<zyn::AnimStateGraph*>(graph->Root());
  }
  // Each context is deactivated and then destroyed here, in the destructor body, while the graph
  // and the component it refers to still exist as members. A test may already have deactivated its
  // instance, so Deactivate has to accept a second call.
  ~StateGraphRun() {
    for (zyn::AnimInstanceContext* ctx : contexts) {
      root->Deactivate(ctx);
      zyn::AnimInstanceContext::Destroy(ctx);
    }
    RecordedCalls().clear();
  }
  // The run owns the context returned, so a test must not destroy it. All instances share the one
  // component, and with it the notifications, requests and named values. Activation happens here,
  // so anything that is read on activation, such as the listener mode, must be set on the
  // component first.
  zyn::AnimInstanceContext* NewInstance() {
    contexts.push_back(graph->CreateContext(nullptr, &component));
    root->Activate(contexts.back());
    return contexts.back();
  }
  // Takes frames and passes graph units: 2.5 frames become a step of 250. The serial rises with
  // each call because a graph that sees the same serial twice counts the time once.
  void Advance(zyn::AnimInstanceContext* ctx, float frames) {
    zyn::AnimAdvanceRecord record{};
    record.step = frames * zyn::kAnimGraphUnitsPerFrame;
    record.updateSerial = ++serial;
    root->Advance(ctx, record);
  }
  /// Runs the event-less transition evaluation the per-frame time query does.
  void Query(zyn::AnimInstanceContext* ctx) { root->GetTimeRemaining(ctx, {0, 0, -1, 0}); }
  // Follows input link 0, the node this instance currently outputs through. A blender or a capture
  // node is not a RecorderNode, so the cast yields null and the placeholder text is returned.
  const char* OutputName(zyn::AnimInstanceContext* ctx) {
    auto* node = dynamic_cast<RecorderNode*>(root->GetInputLink(ctx, 0)->node);
    return node != nullptr ? node->Name() : "(not a state)";
  }

  GraphObject object;
  // Points into the set held by `object`, as `root` does, and is not released separately.
  zyn::AnimGraph* graph;
  zyn::AnimStateGraph* root;
  FakeComponent component;
  // Owned here and released by the destructor. It holds only contexts made through NewInstance.
  std::vector<zyn::AnimInstanceContext*> contexts;
  // Incremented before use, so the first advance carries 1. It is shared by all instances of the
  // run.
  uint32_t serial = 0;
};

// Both queries pass no event. At time 0 idle stays, since neither 200 nor 100 units have been
// reached. After 2.5 frames the state time is 250 and both conditions hold, so the order of the
// list decides.
TEST(AnimStateGraph, TheFirstPassingTransitionOfTheRunIsTakenAndTheFallbackOnlyWhenNonePasses) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("idle"), GroupState("walk"), GroupState("run"), GroupState("fall")};
  packer::AnimTransitionSource toWalk = Transition(0, 1);
  toWalk.groups = {StateTimeAtLeast(2.0f)};
  packer::AnimTransitionSource toRun = Transition(0, 2);
  toRun.groups = {StateTimeAtLeast(1.0f)};
  packer::AnimTransitionSource fallback = Transition(1, 3);
  fallback.flags = zyn::AnimTransitionData::kFallback;
  fallback.enabled = 0;  // the fallback fires without its test
  // Needs 100000 units of state time, which this test does not reach. It gives walk an ordinary
  // transition that is tried and fails before the fallback may be used.
  packer::AnimTransitionSource never = Transition(1, 2);
  never.groups = {StateTimeAtLeast(1000.0f)};
  // The fallback stands ahead of `never`, the other transition out of walk, so its being taken
  // last cannot come from list order. toWalk precedes toRun for the opposite reason: there, the
  // order is what is being checked.
  source.transitions = {fallback, toWalk, toRun, never};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();

  run.Query(ctx);
  EXPECT_STREQ(run.OutputName(ctx), "idle");
  run.Advance(ctx, 2.5f);  // both idle transitions pass: walk is first in data order
  run.Query(ctx);
  EXPECT_STREQ(run.OutputName(ctx), "walk");
  EXPECT_EQ(run.root->CurrentStateIndex(ctx), 1u);
  run.Query(ctx);  // walk's only run transition fails: its fallback is taken
  EXPECT_STREQ(run.OutputName(ctx), "fall");
  // Three states are entered, because activating idle counts as well as walk and fall, but only
  // two transitions are taken.
  const std::vector<uint32_t>& seen = run.component.notifications;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), zyn::kAnimNotifyStateEntered), 3);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), zyn::kAnimNotifyChainTaken), 2);
}

// Only the first transition has a trigger event. The two leaving the transient states have none,
// and yet they are followed within the same request, so one call moves the instance from state 0
// to state 3.
TEST(AnimStateGraph, AnEventTransitionFiresOnlyForItsEventAndAChainThroughTransientStatesIsOneStep) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("stand"), TransientState("decide"), TransientState("again"), GroupState("jump")};
  packer::AnimTransitionSource onEvent = Transition(0, 1);
  onEvent.triggerEvent = kJumpEvent;
  source.transitions = {onEvent, Transition(1, 2), Transition(2, 3)};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();

  run.Query(ctx);
  // A result of 0 means that no transition was taken, 1 that one was. The query before it also
  // leaves "stand" in place, because a transition with a trigger event is not taken without that
  // event.
  EXPECT_EQ(run.root->HandleRequest(ctx, kJumpEvent + 1, 0, nullptr), 0);
  EXPECT_STREQ(run.OutputName(ctx), "stand");
  EXPECT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  EXPECT_STREQ(run.OutputName(ctx), "jump");
  EXPECT_EQ(run.root->CurrentStateIndex(ctx), 3u);
  // Index 0 is the transition from stand to decide. Its finalNode is the pose node of the state
  // where the chain ends, here jump, and not anything belonging to decide.
  const zyn::AnimStateTransition& first = run.root->Transition(0);
  EXPECT_EQ(first.finalNode, run.root->GetInputLink(ctx, 0)->node);
}

// A chain must be followed to its end before anything is changed, since only then is it known
// whether it reaches a state with a pose. Both requests return 0 and leave output and state index
// as they were.
TEST(AnimStateGraph, AChainEndingOnATransientStateOrCyclingChangesNothing) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("stand"), TransientState("a"), TransientState("b"), TransientState("dead end")};
  // From state 1 the chain goes to 2 and back to 1, so following it without a limit would not end.
  source.transitions = {Transition(0, 1), Transition(1, 2), Transition(2, 1)};
  source.transitions[0].triggerEvent = kJumpEvent;
  // State 3 is transient and no transition leaves it, so this chain stops where there is no pose
  // to output.
  packer::AnimTransitionSource toDeadEnd = Transition(0, 3);
  toDeadEnd.triggerEvent = kJumpEvent + 1;
  source.transitions.push_back(toDeadEnd);
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();

  EXPECT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 0);  // a -> b -> a ... forever
  EXPECT_STREQ(run.OutputName(ctx), "stand");
  EXPECT_EQ(run.root->HandleRequest(ctx, kJumpEvent + 1, 0, nullptr), 0);
  EXPECT_STREQ(run.OutputName(ctx), "stand");
  EXPECT_EQ(run.root->CurrentStateIndex(ctx), 0u);
}

TEST(AnimStateGraph, ATransitionBackIntoTheStateWithABlendAndNoFreezeIsRefused) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("loop")};
  // A blend from a state into itself would need its one pose node as both the old and the new
  // side. With freeze left unset there is no captured pose to take the old side.
  packer::AnimTransitionSource restart = Transition(0, 0, 4.0f);
  restart.triggerEvent = kJumpEvent;
  source.transitions = {restart};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  EXPECT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 0);
  EXPECT_STREQ(run.OutputName(ctx), "loop");
  // A zero-duration override restarts it at once.
  const zyn::AnimBlendParams immediate{0, 0, 0.5f, 0.0f, nullptr, 0};
  // The override replaces the transition's own duration of 4 frames with 0, so no blend is needed
  // and the restart is accepted. HandleRequest takes a non-const pointer, hence the cast.
  EXPECT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, const_cast<zyn::AnimBlendParams*>(&immediate)), 1);
  // The override's start of 0.5 frames less its duration of 0 gives 0.5 frames, which is 50 units.
  // The same formula gives -200 in the blend test below.
  EXPECT_FLOAT_EQ(run.root->StateTime(ctx), 50.0f);
}

// The current state and the blend belong to the context, not to the shared graph. Only one of the
// two instances gets the request, and the other must show no trace of it.
TEST(AnimStateGraph, ABlendRunsThroughTheBlenderUntilItEndsAndTwoInstancesKeepTheirOwnStates) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("walk"), GroupState("run")};
  packer::AnimTransitionSource toRun = Transition(0, 1, 3.0f);
  toRun.startTime = 1.0f;
  toRun.triggerEvent = kJumpEvent;
  source.transitions = {toRun};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* blending = run.NewInstance();
  zyn::AnimInstanceContext* walking = run.NewInstance();

  ASSERT_EQ(run.root->HandleRequest(blending, kJumpEvent, 0, nullptr), 1);
  EXPECT_STREQ(run.OutputName(blending), "(not a state)");  // the blender
  EXPECT_FLOAT_EQ(run.root->StateTime(blending), -200.0f);  // (start 1 - duration 3) frames
  EXPECT_STREQ(run.OutputName(walking), "walk");
  EXPECT_EQ(run.root->CurrentStateIndex(walking), 0u);

  // State time goes from -200 to 200 in four steps of 100. The blend lasts 3 frames, so the fourth
  // step lies past its end.
  for (int frame = 0; frame < 4; ++frame) run.Advance(blending, 1.0f);
  run.Query(blending);  // the blend is over: the new state is the output
  EXPECT_STREQ(run.OutputName(blending), "run");
  // Both instances record into the same list, so a count of exactly 1 also shows that the walk
  // state of the other instance was not stopped.
  EXPECT_EQ(std::count(RecordedCalls().begin(), RecordedCalls().end(), "walk:Deactivate"), 1);
  EXPECT_STREQ(run.OutputName(walking), "walk");
}

TEST(AnimStateGraph, ATakenTransitionSetsClearsAndTogglesTruthValuesAndSkipsThemWithoutATable) {
  constexpr uint16_t kOn = 121, kOff = 122, kFlip = 123;
  packer::AnimStateGraphSource source;
  source.states = {GroupState("a"), GroupState("b")};
  packer::AnimTransitionSource there = Transition(0, 1);
  there.triggerEvent = kJumpEvent;
  // Each pair is a value name and an operation: 0 sets, 1 clears and 2 toggles.
  there.actions = {{kOn, 0}, {kOff, 1}, {kFlip, 2}};
  packer::AnimTransitionSource back = Transition(1, 0);
  back.triggerEvent = kJumpEvent;
  // Operation 7 is outside the 0 to 2 used above. On a value that is true it is expected to give
  // false, as a toggle does.
  back.actions = {{kFlip, 7}};
  source.transitions = {there, back};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  // kOff starts as true so that clearing it shows. kOn and kFlip are left out on purpose, so
  // setting and toggling must cope with a name that has no value yet.
  run.component.values = {{kOff, zyn::TypedValue::Bool(1)}};

  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  EXPECT_TRUE(run.component.GetNamedValue(kOn, zyn::TypedValue::kBool).ToBool());
  EXPECT_FALSE(run.component.GetNamedValue(kOff, zyn::TypedValue::kBool).ToBool());
  EXPECT_TRUE(run.component.GetNamedValue(kFlip, zyn::TypedValue::kBool).ToBool());  // missing reads 0
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  EXPECT_FALSE(run.component.GetNamedValue(kFlip, zyn::TypedValue::kBool).ToBool());

  run.component.hasTable = false;  // the transition is still taken; nothing is stored
  // The second request led back to state a, so this one takes `there` again. Had its toggle been
  // stored, kFlip would have gone from false to true.
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  EXPECT_FALSE(run.component.GetNamedValue(kFlip, zyn::TypedValue::kBool).ToBool());
}

TEST(AnimStateGraph, TheCurrentStateSettingsFollowTheStateAndAreNullBeforeAny) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("a"), GroupState("b")};
  // Only state b has 2 in this byte, so reading it tells which state's settings were returned.
  source.states[1].settings[14] = 2;
  packer::AnimTransitionSource there = Transition(0, 1);
  there.triggerEvent = kJumpEvent;
  source.transitions = {there};
  StateGraphRun run(source);
  // NewInstance would activate the context, so this one is created directly. The run does not know
  // of it, and the test has to destroy it itself.
  zyn::AnimInstanceContext* idle = run.graph->CreateContext(nullptr, &run.component);
  EXPECT_EQ(run.root->GetCurrentStateSettings(idle), nullptr);  // never activated
  zyn::AnimInstanceContext::Destroy(idle);

  zyn::AnimInstanceContext* ctx = run.NewInstance();
  // An assertion and not an expectation, because the next line indexes the returned pointer.
  ASSERT_NE(run.root->GetCurrentStateSettings(ctx), nullptr);
  EXPECT_EQ(run.root->GetCurrentStateSettings(ctx)[14], 0);
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  EXPECT_EQ(run.root->GetCurrentStateSettings(ctx)[14], 2);
}

// The stack belongs to the component, so nested graphs share it and each Advance must leave it as
// found. A missing pop would leave a count of 2, and one pop too many would lose the enclosing
// entry.
TEST(AnimStateGraph, WhileBlendingTheTransitionTimeIsPushedAroundAdvanceAndPoppedAfter) {
  packer::AnimStateGraphSource source;
  source.states = {GroupState("walk"), GroupState("run")};
  packer::AnimTransitionSource toRun = Transition(0, 1, 6.0f);
  toRun.triggerEvent = kJumpEvent;
  source.transitions = {toRun};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  run.component.transitionTimes.Push(2.0f);  // an enclosing blend's entry stays below
  // One frame of a six-frame blend, so the blend is still running and its duration is pushed and
  // popped inside this call.
  run.Advance(ctx, 1.0f);
  float top = 0.0f;
  ASSERT_TRUE(run.component.transitionTimes.Top(&top));
  EXPECT_EQ(top, 2.0f);
  EXPECT_EQ(run.component.transitionTimes.Count(), 1u);
  // Removes the entry the test itself pushed, so the stack is empty again when the run is taken
  // down.
  run.component.transitionTimes.Pop();
}

// The last duration seen is kept for each instance and not in the node: after `ctx` has seen 4,
// `other` still reads 0.
TEST(AnimInterpTimeNode, AnswersTheInnermostBlendDurationAndKeepsTheLastOne) {
  zyn::AnimGraph graph(nullptr, 0, false);
  zyn::AnimInterpTimeNode node(&graph);
  FakeComponent component;
  zyn::AnimInstanceContext* ctx = graph.CreateContext(nullptr, &component);
  zyn::AnimInstanceContext* other = graph.CreateContext(nullptr, nullptr);
  zyn::TypedValue value;
  EXPECT_FLOAT_EQ(node.EvaluateValue(&value, 0, ctx)->ToFloat(), 0.0f);  // nothing blending yet
  // 6 stands for an outer blend and 4 for one nested in it. The top entry is the answer, not the
  // sum or the first one pushed.
  component.transitionTimes.Push(6.0f);
  component.transitionTimes.Push(4.0f);
  EXPECT_FLOAT_EQ(node.EvaluateValue(&value, 0, ctx)->ToFloat(), 4.0f);
  component.transitionTimes.Pop();
  component.transitionTimes.Pop();
  EXPECT_FLOAT_EQ(node.EvaluateValue(&value, 0, ctx)->ToFloat(), 4.0f);  // the last one seen
  // The duration is answered on output 0 only. Output 1 reads 0 even though 4 is remembered.
  EXPECT_FLOAT_EQ(node.EvaluateValue(&value, 1, ctx)->ToFloat(), 0.0f);
  EXPECT_FLOAT_EQ(node.EvaluateValue(&value, 0, other)->ToFloat(), 0.0f);  // its own block, no component
  // These contexts were made without StateGraphRun, so the test releases them, while the graph and
  // the component still exist.
  zyn::AnimInstanceContext::Destroy(other);
  zyn::AnimInstanceContext::Destroy(ctx);
}

TEST(AnimTransitionTimeStack, TopIsTheInnermostAndPushingPastTheCapacityIsFatal) {
  zyn::AnimTransitionTimeStack stack;
  float top = -1.0f;
  // An empty stack reports false, and callers must check that before they use the value.
  EXPECT_FALSE(stack.Top(&top));
  stack.Push(3.0f);
  stack.Push(5.0f);
  ASSERT_TRUE(stack.Top(&top));
  EXPECT_EQ(top, 5.0f);
  stack.Pop();
  ASSERT_TRUE(stack.Top(&top));
  EXPECT_EQ(top, 3.0f);
  stack.Pop();
  stack.Pop();  // nothing left: stays empty
  EXPECT_EQ(stack.Count(), 0u);
  // The stack is empty at this point and the loop runs from 0 through kCapacity, which is one push
  // more than fits. The death test runs its statement in a child process, so `stack` is unchanged
  // here afterwards. The last argument must match the error output.
  EXPECT_DEATH(
      {
        for (uint32_t i = 0; i <= zyn::AnimTransitionTimeStack::kCapacity; ++i) stack.Push(1.0f);
      },
      "AnimTransitionTimeStack");
}

// The draw happens on passing through, although "pick" is not the state the chain ends in and
// outputs no pose.
TEST(AnimStateGraph, ATransientStateDrawsItsRandomAssignmentsAsTheChainPassesThrough) {
  constexpr uint16_t kFloatName = 131, kWholeName = 132, kReversedName = 133;
  packer::AnimStateGraphSource source;
  packer::AnimStateSource pick = TransientState("pick");
  // The fields are low bound, high bound, value name and a flag for whole numbers. In the second
  // entry the bounds lose their fractions before they are compared, so 3.9 and 3.2 become 3 and 3
  // and the result is 3. In the third they stay reversed, 7 and 2, and the low bound 7 is used
  // without a draw.
  pick.assignments = {{1.0f, 2.0f, kFloatName, 0}, {3.9f, 3.2f, kWholeName, 1}, {7.0f, 2.0f, kReversedName, 1}};
  source.states = {GroupState("a"), pick, GroupState("b")};
  packer::AnimTransitionSource toPick = Transition(0, 1);
  toPick.triggerEvent = kJumpEvent;
  source.transitions = {toPick, Transition(1, 2)};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  const float drawn = run.component.GetNamedValue(kFloatName, zyn::TypedValue::kFloat).ToFloat();
  // The draw is random, so only its range can be checked, with both bounds allowed.
  EXPECT_GE(drawn, 1.0f);
  EXPECT_LE(drawn, 2.0f);
  EXPECT_EQ(run.component.GetNamedValue(kWholeName, zyn::TypedValue::kFloat).ToFloat(), 3.0f);  // [3, 3]
  EXPECT_EQ(run.component.GetNamedValue(kReversedName, zyn::TypedValue::kFloat).ToFloat(), 7.0f);  // hi < lo
}

TEST(AnimStateGraph, AdvancingTwiceWithOneSerialCountsTheTimeOnce) {
  StateGraphRun run(OneStateGraph(RecorderRecord("only", 1, 0), kStatePose));
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  // Built by hand because StateGraphRun::Advance raises the serial on each call. The step is in
  // graph units here, not in frames.
  zyn::AnimAdvanceRecord record{};
  record.step = 30.0f;
  record.updateSerial = 7;
  run.root->Advance(ctx, record);
  run.root->Advance(ctx, record);
  // The second call carries the same serial and adds nothing; otherwise the state time would be
  // 60.
  EXPECT_FLOAT_EQ(run.root->StateTime(ctx), 30.0f);
}

// --- the transition test and its conditions ---

zyn::AnimTransitionCondition Condition(uint8_t type, float threshold, uint8_t op, uint8_t negate = 0) {
  // Zeroed first, so operand bytes that are not written read as 0. The threshold takes bytes 0 to
  // 3 and the operator byte 4, the layout of the conditions with a fixed threshold.
  zyn::AnimTransitionCondition c{};
  c.type = type;
  c.negate = negate;
  std::memcpy(c.operands, &threshold, sizeof(threshold));
  c.operands[4] = op;
  return c;
}

TEST(AnimTransitionConditions, TimeAndPositionConditionsScaleFramesAndTheRatioGuardsAZeroLength) {
  struct Case {
    const char* what;
    // 0 compares the state time, 1 the position and 2 the position as a percentage of the length.
    uint8_t type;
    float threshold;
    // 0 is <, 1 is <=, 2 is ==, 3 is >= and 4 is >. Other codes make the condition false.
    uint8_t op;
    // State time, position and length in graph units, then the component that named values are
    // read from.
    zyn::AnimConditionInputs in;
    bool expected;
  };
  // Time and position thresholds are scaled by 100, so 2.5 frames become 250: a state time of 250
  // passes >= and 249 does not. The ratio of 150 to 300 is 50 percent. A length of 0, or one as
  // small as 0.001, counts as 100 percent and is not divided by.
  const Case cases[] = {
      {"state time 250 >= 2.5 frames", 0, 2.5f, 3, {250.0f, 0, 0, nullptr}, true},
      {"state time 249 >= 2.5 frames", 0, 2.5f, 3, {249.0f, 0, 0, nullptr}, false},
      {"position 100 < 1 frame", 1, 1.0f, 0, {0, 100.0f, 300.0f, nullptr}, false},
      {"position 100 <= 1 frame", 1, 1.0f, 1, {0, 100.0f, 300.0f, nullptr}, true},
      {"ratio 50 == 50", 2, 50.0f, 2, {0, 150.0f, 300.0f, nullptr}, true},
      {"ratio of length 0 is 100", 2, 100.0f, 2, {0, 5.0f, 0.0f, nullptr}, true},
      {"ratio of length 0.001 is 100", 2, 99.0f, 4, {0, 5.0f, 0.001f, nullptr}, true},
      {"operator 5 is false", 0, 0.0f, 5, {1.0f, 0, 0, nullptr}, false},
  };
  for (const Case& c : cases) {
    // The last argument is the per-instance block that holds a drawn threshold. These conditions
    // have fixed thresholds, so null is allowed.
    EXPECT_EQ(zyn::TestAnimCondition(Condition(c.type, c.threshold, c.op), c.in, nullptr), c.expected) << c.what;
  }
}

// Each of the three types has its own operand layout. A named float has the name in bytes 0 and 1,
// the threshold from byte 4 and the operator in byte 8. A truth needs the name only, and a symbol
// has the expected id right behind the name, in bytes 2 and 3.
TEST(AnimTransitionConditions, NamedValueConditionsReadTheComponent) {
  FakeComponent component;
  // The fraction of 205.9 tells truncation from rounding: truncated it matches 205, rounded it
  // would be 206.
  component.values = {{kSpeedName, zyn::TypedValue::Float(3.0f)}, {kSpeedName + 1, zyn::TypedValue::Float(205.9f)}};
  const zyn::AnimConditionInputs in{0, 0, 0, &component};
  zyn::AnimTransitionCondition above{};
  above.type = zyn::AnimTransitionCondition::kNamedFloat;
  const float two = 2.0f;
  std::memcpy(above.operands, &kSpeedName, 2);
  std::memcpy(above.operands + 4, &two, 4);
  above.operands[8] = 4;
  EXPECT_TRUE(zyn::TestAnimCondition(above, in, nullptr));
  zyn::AnimTransitionCondition truth{};
  truth.type = zyn::AnimTransitionCondition::kNamedTruth;
  std::memcpy(truth.operands, &kSpeedName, 2);
  // The stored value is the float 3, and a nonzero float counts as true.
  EXPECT_TRUE(zyn::TestAnimCondition(truth, in, nullptr));
  zyn::AnimTransitionCondition symbol{};
  symbol.type = zyn::AnimTransitionCondition::kNamedSymbol;
  const uint16_t named = kSpeedName + 1;
  const uint16_t expected = 205;  // truncated toward zero
  std::memcpy(symbol.operands, &named, 2);
  std::memcpy(symbol.operands + 2, &expected, 2);
  EXPECT_TRUE(zyn::TestAnimCondition(symbol, in, nullptr));
  EXPECT_FALSE(zyn::TestAnimCondition(symbol, {0, 0, 0, nullptr}, nullptr));  // no component: float 0
}

// Two bounds come before the operator, so it sits in byte 8 and not in byte 4 as with a fixed
// threshold. Both bounds are in the unit of the type: frames for state time, percent for the
// ratio.
zyn::AnimTransitionCondition RandomCondition(uint8_t type, float minimum, float maximum, uint8_t op) {
  zyn::AnimTransitionCondition c{};
  c.type = type;
  std::memcpy(c.operands, &minimum, 4);
  std::memcpy(c.operands + 4, &maximum, 4);
  c.operands[8] = op;
  return c;
}

TEST(AnimTransitionConditions, ARandomThresholdIsDrawnOnceAndKeptUntilCleared) {
  // A zeroed block means that no threshold has been drawn yet. The draw is kept here, per
  // instance, because the condition record itself is shared and constant.
  zyn::AnimTransitionInstance block{};
  const zyn::AnimTransitionCondition late = RandomCondition(zyn::AnimTransitionCondition::kRandomStateTime, 2.0f, 4.0f, 3);
  // A state time of 100 is 1 frame, below the lowest possible threshold of 2 frames, so the result
  // is false whatever is drawn.
  EXPECT_FALSE(zyn::TestAnimCondition(late, {100.0f, 0, 0, nullptr}, &block));
  ASSERT_EQ(block.thresholdDrawn, 1);
  const float drawn = block.randomThreshold;
  EXPECT_GE(drawn, 2.0f);
  EXPECT_LE(drawn, 4.0f);
  // The state time is set exactly at the drawn threshold, where >= just holds. If a new value were
  // drawn on each test, `randomThreshold` would change and a higher one would fail.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(zyn::TestAnimCondition(late, {drawn * 100.0f, 0, 0, nullptr}, &block), true);
    EXPECT_EQ(block.randomThreshold, drawn);
  }
  // The ratio form on no length compares 100, like the fixed ratio.
  const zyn::AnimTransitionCondition ratio =
      RandomCondition(zyn::AnimTransitionCondition::kRandomPositionRatio, 50.0f, 99.0f, 4);
  // A fresh block, since `block` already holds a threshold drawn in frames and would not draw
  // again for this condition.
  zyn::AnimTransitionInstance other{};
  // The threshold is at most 99, so 100 is greater than any draw and the result does not depend on
  // chance.
  EXPECT_TRUE(zyn::TestAnimCondition(ratio, {0, 10.0f, 0.0f, nullptr}, &other));
}

TEST(AnimTransitionConditions, GroupsStopAtTheFirstFailingConditionAndSkippedGroupsPass) {
  const zyn::AnimTransitionCondition holds = Condition(0, 1.0f, 3);         // state time >= 100
  const zyn::AnimTransitionCondition fails = Condition(0, 5.0f, 3);         // state time >= 500
  const zyn::AnimTransitionCondition negated = Condition(0, 5.0f, 3, 1);    // not (>= 500)
  const zyn::AnimTransitionCondition bad = Condition(0, 0.0f, 9);           // never holds
  // Record words are 32-bit addresses: the records live in the game heap's low memory.
  struct Records {
    zyn::AnimTransitionCondition first[3];
    zyn::AnimTransitionCondition second[2];
    zyn::AnimConditionGroup groups[2];
    zyn::AnimTransitionData transition;
  };
  // The braces zero all records, so the transition starts with trigger event 0. The memory comes
  // from the game heap and is given back to it at the end of the test.
  auto* records = new (zyn::GameHeap().Alloc(sizeof(Records), zyn::kMemMisc)) Records{};
  records->first[0] = holds;
  records->first[1] = fails;
  records->first[2] = bad;
  records->second[0] = holds;
  records->second[1] = negated;
  zyn::AnimConditionGroup* groups = records->groups;
  // With a state time of 200, `holds` passes (200 >= 100) and `fails` does not (200 < 500), so
  // this group fails at its second condition. All conditions in a group must hold, but one passing
  // group is enough for the transition.
  groups[0] = {records->first, 3, 1, {}};
  groups[1] = {records->second, 2, 1, {}};
  zyn::AnimTransitionData& t = records->transition;
  t.blend.enabled = 1;
  t.conditionGroups = groups;
  t.conditionGroupCount = 2;
  zyn::AnimTransitionInstance block{};
  // Pretends that an earlier test had drawn a threshold, so that its clearing can be seen.
  block.randomThreshold = 7.0f;
  block.thresholdDrawn = 1;
  const zyn::AnimConditionInputs in{200.0f, 0, 0, nullptr};
  EXPECT_TRUE(zyn::TestTransition(t, 0, in, &block));  // the second group holds
  // A passing group drops the drawn threshold, so the next time round draws a new one.
  EXPECT_EQ(block.thresholdDrawn, 0);
  // The trigger event must match exactly, also in this direction: a transition without one does
  // not pass when an event is given, even though its conditions hold.
  EXPECT_FALSE(zyn::TestTransition(t, kJumpEvent, in, &block));  // not its event

  groups[1].enabled = 0;
  EXPECT_FALSE(zyn::TestTransition(t, 0, in, &block));  // tried one group, none passed
  // A group without conditions is skipped just like a disabled one. With both skipped no group was
  // tried, and the transition passes as if it had none.
  groups[0].count = 0;
  block.thresholdDrawn = 1;
  EXPECT_TRUE(zyn::TestTransition(t, 0, in, &block));  // every group skipped
  // Passing without a tried group leaves the drawn threshold alone, unlike the pass through a
  // group above.
  EXPECT_EQ(block.thresholdDrawn, 1);
  // No group stands in the way any more, so only the enabled flag can make this fail.
  t.blend.enabled = 0;
  EXPECT_FALSE(zyn::TestTransition(t, 0, in, &block));
  zyn::GameHeap().Free(records);
}

// A state that has a length, unlike GroupState, so it can end and can be synced by phase.
// ClockRecord takes the length in graph units, hence the factor of 100.
packer::AnimStateSource ClockState(const std::string& name, float lengthFrames, uint8_t holdPose = 0) {
  packer::AnimStateSource state = OneStateGraph(ClockRecord(name, lengthFrames * 100.0f), kStatePose).states[0];
  state.name = name;
  state.holdPose = holdPose;
  return state;
}

/// The node on input `i` of the blender the instance outputs through.
const zyn::IAnimGraphNode* BlendInput(StateGraphRun& run, zyn::AnimInstanceContext* ctx, uint32_t i) {
  // Two hops: the node the instance outputs through, then that node's own input. This gives a
  // blend side only while a blend is running. Input 0 is the old side.
  return run.root->GetInputLink(ctx, 0)->node->GetInputLink(ctx, i)->node;
}

// Compares whole strings, so a start call has to include its time, as in "run:Start@-300". The
// list also holds earlier calls, and a test that wants those of one step must clear it first.
bool Called(const std::string& call) {
  return std::find(RecordedCalls().begin(), RecordedCalls().end(), call) != RecordedCalls().end();
}

TEST(AnimStateGraphPaths, AFreezingBlendStartsFromTheCapturedOldPoseAndStopsTheOldState) {
  // The same graph runs with and without freeze, so a difference in the calls comes from that flag
  // alone.
  for (uint8_t freeze : {0, 1}) {
    packer::AnimStateGraphSource source;
    source.states = {ClockState("walk", 30.0f), ClockState("run", 20.0f)};
    packer::AnimTransitionSource toRun = Transition(0, 1, 3.0f);
    toRun.freeze = freeze;
    toRun.triggerEvent = kJumpEvent;
    source.transitions = {toRun};
    StateGraphRun run(source);
    ChainSkeleton chain(3);
    run.component.skeleton = &chain.skeleton;
    zyn::AnimInstanceContext* ctx = run.NewInstance();
    // Drops the calls from activating walk, so the list compared below holds only those of the
    // request.
    RecordedCalls().clear();
    ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
    const zyn::IAnimGraphNode* walk = run.root->StateLinks(0).outputs[0].node;
    if (freeze != 0) {
      EXPECT_EQ(BlendInput(run, ctx, 0), &run.root->CaptureNode(0));
      // The order matters: the old state is evaluated for its pose before it is deactivated, and
      // only then is the new one activated. The start time is 0 less the 3 frames of the blend, so
      // -300.
      const std::vector<std::string> expected{"walk:Evaluate", "walk:Deactivate", "run:Activate", "run:Start@-300"};
      EXPECT_EQ(RecordedCalls(), expected);
    } else {
      EXPECT_EQ(BlendInput(run, ctx, 0), walk);  // keeps playing through the blend
      EXPECT_FALSE(Called("walk:Deactivate"));
    }
  }
}

TEST(AnimStateGraphPaths, ATransitionDuringABlendCapturesTheBlendUnlessItKeepsItRunning) {
  // The cast gives both list elements the type int, without which the list's element type could
  // not be deduced.
  for (uint8_t flags : {0, static_cast<int>(zyn::AnimTransitionData::kKeepRunningBlend)}) {
    packer::AnimStateGraphSource source;
    source.states = {ClockState("walk", 30.0f), ClockState("run", 20.0f)};
    packer::AnimTransitionSource toRun = Transition(0, 1, 3.0f);
    toRun.triggerEvent = kJumpEvent;
    packer::AnimTransitionSource back = Transition(1, 0, 3.0f);
    back.triggerEvent = kJumpEvent + 1;
    back.flags = flags;
    source.transitions = {toRun, back};
    StateGraphRun run(source);
    ChainSkeleton chain(3);
    run.component.skeleton = &chain.skeleton;
    zyn::AnimInstanceContext* ctx = run.NewInstance();
    ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
    // One frame of three, so the first blend is still running when the second request arrives.
    run.Advance(ctx, 1.0f);
    ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent + 1, 0, nullptr), 1);
    // State 1 is the one being left by the second request, although its own blend-in has not
    // finished.
    const zyn::IAnimGraphNode* running = run.root->StateLinks(1).outputs[0].node;
    // The slot toggles for the new capture; kept running, the blend starts from the old state.
    EXPECT_EQ(BlendInput(run, ctx, 0), flags == 0 ? static_cast<const zyn::IAnimGraphNode*>(&run.root->CaptureNode(1))
                                                   : running);
  }
}

// A state with holdPose shows the pose captured from the old state, not its own. "pose" is
// activated and started but not evaluated, while walk is evaluated once for the capture.
TEST(AnimStateGraphPaths, AHoldPoseStateOutputsTheFrozenPoseAndNoBlendingSwitchesAtOnce) {
  packer::AnimStateGraphSource source;
  source.states = {ClockState("walk", 30.0f), ClockState("pose", 10.0f, 1), ClockState("run", 20.0f)};
  packer::AnimTransitionSource toPose = Transition(0, 1, 3.0f);
  toPose.triggerEvent = kJumpEvent;
  packer::AnimTransitionSource toRun = Transition(0, 2, 3.0f);
  toRun.triggerEvent = kJumpEvent + 1;
  source.transitions = {toPose, toRun};
  {
    StateGraphRun run(source);
    ChainSkeleton chain(3);
    run.component.skeleton = &chain.skeleton;
    zyn::AnimInstanceContext* ctx = run.NewInstance();
    RecordedCalls().clear();
    ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
    // The capture node is the output itself and not an input of a blender, even though the
    // transition has a duration of 3 frames.
    EXPECT_EQ(run.root->GetInputLink(ctx, 0)->node, &run.root->CaptureNode(0));
    const std::vector<std::string> expected{"walk:Evaluate", "walk:Deactivate", "pose:Activate", "pose:Start@-300"};
    EXPECT_EQ(RecordedCalls(), expected);
  }
  // The first run ended with its block, because building or destroying a StateGraphRun clears the
  // shared call list.
  StateGraphRun run(source);
  // The component can forbid blending, which makes the 3-frame transition take the direct path, so
  // the new state is the output straight after the request.
  run.component.noBlending = true;
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent + 1, 0, nullptr), 1);
  EXPECT_STREQ(run.OutputName(ctx), "run");
}

TEST(AnimStateGraphPaths, ASyncedTransitionStartsTheNewStateAtTheOldPhase) {
  struct Case {
    const char* what;
    float walkFrames;   // the old state's length
    float walkedFrames;  // how far it played
    float duration;
    uint8_t flags;
    const char* start;
  };
  constexpr uint8_t kSync = zyn::AnimTransitionData::kSyncPhase;
  constexpr uint8_t kWrap = zyn::AnimTransitionData::kWrapSyncedPhase;
  // Worked through for a new state of 20 frames. Direct: 15/30 is half, so frame 10. Blend: (15 +
  // 3)/30 is 0.6, so frame 12, less 3 gives 9. Past the end: 31/30 is held at 1, so 20 - 3 gives
  // 17. Wrapped: 31/30 leaves 1/30, so 0.67 - 3 gives -2.33 and -233 units. Without sync the start
  // is 0 - 3, or -300.
  const Case cases[] = {
      {"direct at half", 30.0f, 15.0f, 0.0f, kSync, "run:Start@1000"},
      {"blend: the phase after the blend, less its lead-in", 30.0f, 15.0f, 3.0f, kSync, "run:Start@900"},
      {"past the end holds at the end", 30.0f, 28.0f, 3.0f, kSync, "run:Start@1700"},
      {"past the end wraps", 30.0f, 28.0f, 3.0f, kSync | kWrap, "run:Start@-233"},
      {"an old state of length 0 does not sync", 0.0f, 15.0f, 3.0f, kSync, "run:Start@-300"},
      {"no sync flag", 30.0f, 15.0f, 3.0f, 0, "run:Start@-300"},
  };
  for (const Case& c : cases) {
    packer::AnimStateGraphSource source;
    source.states = {ClockState("walk", c.walkFrames), ClockState("run", 20.0f)};
    packer::AnimTransitionSource toRun = Transition(0, 1, c.duration);
    toRun.triggerEvent = kJumpEvent;
    toRun.flags = c.flags;
    source.transitions = {toRun};
    StateGraphRun run(source);
    zyn::AnimInstanceContext* ctx = run.NewInstance();
    run.Advance(ctx, c.walkedFrames);
    // Removes the start calls made on activation, so a match below can only come from the request.
    RecordedCalls().clear();
    ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1) << c.what;
    EXPECT_TRUE(Called(c.start)) << c.what;
  }
}

/// A group state whose pose comes from a recorder of its name and whose named output `speed`
/// (bound to a named value) comes from a second recorder, or from its default when unlinked.
packer::AnimStateSource SpeedState(const std::string& name, bool linked, float speedDefault,
                                   std::array<uint8_t, 16> settings = {}) {
  // The test that uses these states repeats both ids, and the two places must agree.
  constexpr uint16_t kSpeedPin = 150, kSpeedBound = 151;
  auto group = std::make_shared<packer::AnimGroupSource>();
  group->nodes.push_back(RecorderRecord(name, 1, 0));
  group->outputs.push_back(FloatDecl(kStatePose, 0.0f));
  group->outputs.push_back(FloatDecl(kSpeedPin, speedDefault, kSpeedBound));
  // Links are by index: output 0 of node 0, the pose recorder, feeds output pin 0 of the group.
  group->links.push_back({0, 0, packer::kAnimGroupPins, 0});
  if (linked) {
    // Must be the second node pushed, because the link below refers to it as node 1. It feeds pin
    // 1, the speed output. Without this link the pin falls back to its declared default.
    group->nodes.push_back(RecorderRecord(name + "Speed", 1, 0));
    group->links.push_back({1, 0, packer::kAnimGroupPins, 1});
  }
  packer::AnimStateSource state;
  state.name = name;
  state.group = group;
  state.settings = settings;
  return state;
}

TEST(AnimStateGraphOutputs, SecondaryOutputsFollowTheStateAndPublishTheirBoundValues) {
  constexpr uint16_t kSpeedPin = 150, kSpeedBound = 151;
  // Bytes 14 and 15 are handed to the component as a pair whenever a state is entered, seen here
  // as {0, 0} for walk and {2, 1} for run.
  std::array<uint8_t, 16> runSettings{};
  runSettings[14] = 2;  // root translation off
  runSettings[15] = 1;
  packer::AnimStateGraphSource source;
  source.states = {SpeedState("walk", true, 7.0f), SpeedState("run", false, 9.0f, runSettings)};
  packer::AnimTransitionSource toRun = Transition(0, 1);
  toRun.triggerEvent = kJumpEvent;
  source.transitions = {toRun};
  StateGraphRun run(source);
  // The output count serves as "not found", since no index reaches it. The search is by name so
  // that the test does not depend on the order of the outputs.
  uint32_t speed = run.root->OutputCount();
  for (uint32_t i = 0; i < run.root->OutputCount(); ++i) {
    if (run.root->OutputName(i) == kSpeedPin) speed = i;
  }
  ASSERT_LT(speed, run.root->OutputCount());
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  EXPECT_TRUE(Called("walkSpeed:Activate"));
  EXPECT_EQ(run.component.rootModes, (std::vector<std::pair<uint8_t, uint8_t>>{{0, 0}}));

  // The walk state's speed comes from its recorder (0), not the declared default.
  zyn::TypedValue value;
  EXPECT_EQ(run.root->EvaluateValue(&value, speed, ctx)->floats[0], 0.0f);
  // Emptied so that the size check below counts only what this one advance publishes. That is a
  // single value, as the pose output is bound to no name.
  run.component.values.clear();
  run.Advance(ctx, 1.0f);
  EXPECT_TRUE(Called("walkSpeed:Advance"));
  EXPECT_EQ(run.component.GetNamedValue(kSpeedBound, zyn::TypedValue::kFloat).ToFloat(), 0.0f);
  ASSERT_EQ(run.component.values.size(), 1u);

  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  EXPECT_TRUE(Called("walkSpeed:Deactivate"));
  EXPECT_EQ(run.component.rootModes.back(), (std::pair<uint8_t, uint8_t>{2, 1}));
  // Published value and evaluated output differ from here on: the bound name gets run's default 9,
  // while EvaluateValue still answers the 0 last read from walk.
  run.Advance(ctx, 1.0f);  // unlinked: the declaration's default is published
  EXPECT_EQ(run.component.GetNamedValue(kSpeedBound, zyn::TypedValue::kFloat).ToFloat(), 9.0f);
  // Unlinked in the run state: the named output keeps its last value.
  EXPECT_EQ(run.root->EvaluateValue(&value, speed, ctx)->floats[0], 0.0f);
}

TEST(AnimStateGraphOutputs, WhileBlendingEachAdvanceMarksTheTransformsChanged) {
  packer::AnimStateGraphSource source;
  source.states = {ClockState("walk", 30.0f), ClockState("run", 20.0f)};
  packer::AnimTransitionSource toRun = Transition(0, 1, 2.0f);
  toRun.triggerEvent = kJumpEvent;
  source.transitions = {toRun};
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  run.Advance(ctx, 1.0f);
  // Read after an advance outside any blend, so the increase checked below comes from what
  // follows.
  const uint32_t before = run.component.transformsChanged;
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  run.Advance(ctx, 1.0f);
  EXPECT_GT(run.component.transformsChanged, before);
}

/// Transitions' event listeners need the event system; the test's listeners are gone by the
/// end and their registrations are stepped away.
class AnimStateGraphListeners : public testing::Test {
 protected:
  // Has to run before the first instance is activated, because activation sets up the listeners.
  void SetUp() override { zyn::InitEventSystem(); }
  void TearDown() override {
    zyn::UpdateEventSystem(1.0f / 30.0f, 0.0f);
    zyn::UpdateEventSystem(1.0f / 30.0f, 0.0f);
  }
  static void Broadcast(zyn::EventId id) { zyn::GetEventManager()->Broadcast(id, nullptr, 0, nullptr, 0); }
  // The transition is shared by all instances, and only its block index is taken from it. The
  // block found through that index in the context holds this instance's listeners and drawn
  // threshold.
  static zyn::AnimTransitionInstance* BlockOf(StateGraphRun& run, zyn::AnimInstanceContext* ctx, uint32_t i) {
    return zyn::AnimBlock<zyn::AnimTransitionInstance>(ctx, run.root->Transition(i).blockIndex);
  }
  // The tests rely on the order: transition 0 waits for the event, and transition 1 has no event
  // but a random state-time condition. The graph can therefore show a listener and a drawn
  // threshold side by side.
  static packer::AnimStateGraphSource JumpGraph() {
    packer::AnimStateGraphSource source;
    source.states = {GroupState("stand"), GroupState("jump")};
    packer::AnimTransitionSource onEvent = Transition(0, 1);
    onEvent.triggerEvent = kJumpEvent;
    packer::AnimTransitionSource back = Transition(1, 0);
    packer::AnimConditionSource random;
    random.type = zyn::AnimTransitionCondition::kRandomStateTime;
    // Passes once the state time reaches a threshold drawn between 2 and 4 frames; code 3 is >=.
    random.Put<float>(0, 2.0f).Put<float>(4, 4.0f).Put<uint8_t>(8, 3);
    back.groups = {{{random}}};
    source.transitions = {onEvent, back};
    return source;
  }
};

TEST_F(AnimStateGraphListeners, ATriggerEventOnTheInstanceBecomesARequestUntilDeactivation) {
  StateGraphRun run(JumpGraph());
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  ASSERT_NE(BlockOf(run, ctx, 0)->listener, nullptr);
  EXPECT_EQ(BlockOf(run, ctx, 0)->sourceListener, nullptr);
  EXPECT_EQ(BlockOf(run, ctx, 1)->listener, nullptr);  // no trigger event, no listener
  Broadcast(kJumpEvent);
  Broadcast(kJumpEvent + 1);
  // The listener only files a request with the component and does not move the graph itself. The
  // second broadcast has another id and leaves no request.
  EXPECT_EQ(run.component.requests, std::vector<uint32_t>{kJumpEvent});
  run.root->Deactivate(ctx);
  Broadcast(kJumpEvent);
  EXPECT_EQ(run.component.requests.size(), 1u);
}

TEST_F(AnimStateGraphListeners, TheListenerModeChoosesTheInstancesListenedOnAndTheOwnerHearsEither) {
  // kNone marks "no listener expected" in the table.
  constexpr uint32_t kOwnerId = 55, kSourceId = 77, kNone = 0xFFFFFFFFu;
  struct Case {
    // 0 listens on the owner, 1 on the source, 2 on both and 3 on neither. Without a source, mode
    // 2 keeps the owner's listener and mode 1 has none.
    uint32_t mode;
    bool withSource;
    uint32_t ownerListener;
    uint32_t sourceListener;
  };
  const Case cases[] = {{0, true, kOwnerId, kNone},   {1, true, kNone, kSourceId}, {2, true, kOwnerId, kSourceId},
                        {2, false, kOwnerId, kNone}, {1, false, kNone, kNone},     {3, true, kNone, kNone}};
  for (const Case& c : cases) {
    StateGraphRun run(JumpGraph());
    FakeComponent source;
    source.eventInstanceId = kSourceId;
    run.component.eventInstanceId = kOwnerId;
    run.component.source = c.withSource ? &source : nullptr;
    zyn::AnimSourceOverrideData record{};
    record.listenerMode = c.mode;
    // Must be in place before NewInstance, since the listeners are created while the instance is
    // activated.
    run.component.sourceOverride = record;
    zyn::AnimInstanceContext* ctx = run.NewInstance();
    const zyn::AnimTransitionInstance* block = BlockOf(run, ctx, 0);
    EXPECT_EQ(block->listener != nullptr ? block->listener->instanceId : kNone, c.ownerListener) << c.mode;
    EXPECT_EQ(block->sourceListener != nullptr ? block->sourceListener->instanceId : kNone, c.sourceListener)
        << c.mode;
  }
  // An event on the source instance is the owner's request.
  StateGraphRun run(JumpGraph());
  FakeComponent source;
  run.component.eventInstanceId = kOwnerId;
  run.component.source = &source;
  zyn::AnimSourceOverrideData record{};
  record.listenerMode = 1;
  run.component.sourceOverride = record;
  run.NewInstance();
  Broadcast(kJumpEvent);
  // Only the source is listened on in mode 1, yet the request arrives at the owner, whose graph
  // holds the transition. The source's own request list stays empty.
  EXPECT_EQ(run.component.requests, std::vector<uint32_t>{kJumpEvent});
  EXPECT_TRUE(source.requests.empty());
}

TEST_F(AnimStateGraphListeners, ResetStateTransitionsClearsTheDrawnThresholdsAndSetsUpTheListenersAgain) {
  StateGraphRun run(JumpGraph());
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  // Moves to jump first, because only there is the way back tried and its threshold drawn.
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  run.Query(ctx);  // the way back draws its threshold (2 to 4 frames), not reached yet
  ASSERT_EQ(BlockOf(run, ctx, 1)->thresholdDrawn, 1);
  // The reset arrives as an event too, so the instance must be listening for it as well as for its
  // triggers.
  Broadcast(zyn::MakeEventId(zyn::kResetStateTransitionsEvent));
  EXPECT_EQ(BlockOf(run, ctx, 1)->thresholdDrawn, 0);
  EXPECT_EQ(BlockOf(run, ctx, 1)->randomThreshold, 0.0f);
  ASSERT_NE(BlockOf(run, ctx, 0)->listener, nullptr);
  Broadcast(kJumpEvent);  // exactly one listener hears it: the old one was deleted
  EXPECT_EQ(run.component.requests, std::vector<uint32_t>{kJumpEvent});
  // The reset leaves the current state alone; only the data of the transitions starts over.
  EXPECT_STREQ(run.OutputName(ctx), "jump");
}

/// Hears one named event on no instance and keeps its text payloads.
class PayloadListener final : public zyn::EventListener {
 public:
  explicit PayloadListener(const char* name)
      : EventListener(name, uint32_t{0}, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  // A message without text is kept as an empty string, so the size of `heard` counts every event
  // received.
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    const auto* text = static_cast<const char*>(msg->GetPayload());
    heard.push_back(text != nullptr ? text : "");
  }
  std::vector<std::string> heard;
};

TEST_F(AnimStateGraphListeners, AStateReachingItsEndNotifiesAndSendsItsEndEventsOncePerVisit) {
  packer::AnimStateGraphSource source;
  packer::AnimStateSource walk = ClockState("walk", 10.0f);
  walk.sendEndEvents = 1;
  walk.endEvents = {{"WalkDone", "left foot", 0}, {"", "", 0}};
  source.states = {walk, ClockState("run", 20.0f)};
  packer::AnimTransitionSource toRun = Transition(0, 1);
  toRun.triggerEvent = kJumpEvent;
  packer::AnimTransitionSource back = Transition(1, 0);
  back.triggerEvent = kJumpEvent + 1;
  source.transitions = {toRun, back};
  // Declared before the run, so it is listening before the first advance and is destroyed after
  // the graph.
  PayloadListener walkDone("WalkDone");
  StateGraphRun run(source);
  zyn::AnimInstanceContext* ctx = run.NewInstance();
  // Counts over the whole list, so the result is a total since the instance was created and not
  // the number from the last advance.
  const auto ended = [&run] {
    return std::count(run.component.notifications.begin(), run.component.notifications.end(),
                      zyn::kAnimNotifyStateEnded);
  };
  // 999 of the state's 1000 units, just short of the end. The next step adds the missing unit, and
  // reaching the length exactly is enough.
  run.Advance(ctx, 9.99f);
  EXPECT_EQ(ended(), 0);
  run.Advance(ctx, 0.01f);  // at the length
  EXPECT_EQ(ended(), 1);
  EXPECT_EQ(walkDone.heard, std::vector<std::string>{"left foot"});
  // The state stays past its end, but the notification and the event belong to the visit and are
  // not repeated.
  run.Advance(ctx, 1.0f);
  EXPECT_EQ(ended(), 1);
  // A new visit of the state may end again.
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent, 0, nullptr), 1);
  // Goes past the 20 frames of run, which was not set to send end events. It adds no end
  // notification either, as the total of 2 below shows.
  run.Advance(ctx, 30.0f);  // run sends none
  ASSERT_EQ(run.root->HandleRequest(ctx, kJumpEvent + 1, 0, nullptr), 1);
  // Both transitions have duration 0, so walk restarts at time 0 and 10 frames bring it exactly to
  // its end again.
  run.Advance(ctx, 10.0f);
  EXPECT_EQ(ended(), 2);
  EXPECT_EQ(walkDone.heard.size(), 2u);
}

}  // namespace
}  // namespace test
