/*
 * Drives an animated component frame by frame through a scripted graph node and checks sub-steps,
 * requests, goals, poses, level switches, hosted graphs, source instances and event forwarding.
 * The graph creates that node itself from a registered type name, so a test talks to it through
 * one static script: it sets fields there, calls the component, then reads back what the node
 * recorded. The fixture clears the script around a test, installs fake engine services and owns
 * the bones, graph object and component. Plain tests cover the level rules, the graph set
 * registry, and the listeners and hooks that work without a graph.
 */
#include "engine/anim/graph/components/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "engine/anim/graph/AnimGraphLevel.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/components/AnimatedComponentParts.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/graph/clips/AnimClipEvents.h"
#include "engine/anim/graph/states/AnimStateGraphListeners.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/EventTracks.h"
#include "engine/instance/Instance.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

constexpr uint16_t kClockOutput = 1;
// Pose buffers hold one matrix more than this: slot 0 is the world matrix and bone b lands in slot
// b + 1, so bone 2 is read from matrices[3].
constexpr uint32_t kPosedBones = 3;

// What the scripted node does, set by each test: its remaining time, which requests it takes,
// what it posts while advancing or handling a request, and what it saw.
struct ClockScript {
  // An unlimited root lets a frame pass in one sub-step, so tests that expect many sub-steps
  // either lower this or have requests taken.
  float remaining = zyn::kAnimTimeUnlimited;
  // The default 0 matches a request with id 0, so a test that wants its requests refused must post
  // a non-zero id.
  uint32_t takenRequest = 0;         // requests with this id answer 1
  uint32_t postWhileAdvancing = 0;   // posted on each advance (0: none)
  // Has no effect while postWhileAdvancing is 0. Set to 40, it overfills the 32-entry request
  // queue within one sub-step.
  uint32_t postsPerAdvance = 1;
  uint32_t chainFrom = 0;            // handling this id posts chainTo
  uint32_t chainTo = 0;
  // Gains one entry per Advance call on the node, so its size is the number of sub-steps that
  // reached the graph; advanceFlags grows with it, index for index.
  std::vector<float> steps;
  std::vector<uint8_t> advanceFlags;
  std::vector<uint32_t> handled;
};

// One script serves the whole process, so whatever a test leaves in it would reach the next one if
// the fixture did not reset it.
ClockScript& TheClockScript() {
  static ClockScript script;
  return script;
}

// Keeps no state of its own: a test never holds a pointer to the node, because the graph builds
// it. Both the orders to it and its records therefore live in TheClockScript().
class ScriptedNode final : public zyn::AnimPipelineNode {
 public:
  explicit ScriptedNode(zyn::AnimGraph* graph) : AnimPipelineNode(graph, 1, 0, 0) {}
  float GetTimeRemaining(zyn::AnimInstanceContext*, const zyn::AnimQueryRecord&) override {
    return TheClockScript().remaining;
  }
  void Advance(zyn::AnimInstanceContext* ctx, const zyn::AnimAdvanceRecord& record) override {
    ClockScript& script = TheClockScript();
    script.steps.push_back(record.step);
    script.advanceFlags.push_back(record.flags);
    // Posts go through the component while it is advancing, so they are queued rather than handled
    // inside this call. That is what lets a test fill the queue.
    for (uint32_t i = 0; script.postWhileAdvancing != 0 && i < script.postsPerAdvance; ++i) {
      ctx->component->PostRequest(script.postWhileAdvancing);
    }
  }
  // Logs the id before deciding the answer, so refused requests show up in `handled` as well as
  // taken ones.
  uint8_t HandleRequest(zyn::AnimInstanceContext* ctx, uint32_t request, uint32_t, void*) override {
    ClockScript& script = TheClockScript();
    script.handled.push_back(request);
    // The follow-up is posted from inside a handler, so the component has to accept new entries
    // while it is still working through its queue.
    if (request == script.chainFrom) ctx->component->PostRequest(script.chainTo);
    return request == script.takenRequest ? 1 : 0;
  }
};

// Factory the registry calls for the scripted type name. The node is linked into the graph through
// `links`; nothing is returned to the caller.
void CreateScripted(zyn::AnimGraphAllocator* memory, zyn::AnimNodeLinks* links, zyn::AnimGraph* graph, const char*,
                    const uint32_t*) {
  // Placement new puts the node in the graph allocator's memory, so it must not be deleted on its
  // own.
  zyn::AddNodeLinks(memory, links, new (memory->Alloc(sizeof(ScriptedNode))) ScriptedNode(graph));
}

// A namespace-scope object, so the type is registered during static initialisation, before a test
// builds its graph. The name must match the typeName in ScriptedRecord exactly.
const zyn::AnimNodeRegistrar kScripted("TestScriptedClock", &CreateScripted);

packer::AnimNodeSource ScriptedRecord() {
  packer::AnimNodeSource node;
  node.name = "clock";
  node.typeName = "TestScriptedClock";
  return node;
}

// Fixed answers for the services the component asks of the engine. Tests change `now`, `inputs`
// and `sources` between calls and read the two logs, so time, distance and instance lookups depend
// on nothing outside the test.
struct ClockParts final : zyn::AnimatedComponentParts {
  uint32_t now = 0;
  uint32_t transformsMarked = 0;
  uint32_t Milliseconds() override { return now; }
  float FrameTime() override { return 1.0f; }
  const zyn::AnimClip* GetClip(zyn::Instance*, uint16_t) override { return nullptr; }
  zyn::EventTrack GetClipEvents(zyn::Instance*, uint16_t) override { return {}; }
  void ApplyExtraTracks(zyn::Instance*, const zyn::AnimExtraTrackArea&, uint32_t, bool) override {}
  void MarkTransformsChanged(zyn::Instance*) override { ++transformsMarked; }
  bool TestCondition(zyn::Instance*, int32_t id) override { return id == 2; }
  zyn::AnimLevelInputs LevelInputs(zyn::Instance*) override { return inputs; }
  // The kind is used as an index: with sources {nullptr, nullptr, &holder}, kind 2 gives the
  // holder. Kinds past the end give null, so clearing the vector makes the source disappear.
  zyn::Instance* FindSourceInstance(zyn::Instance*, uint32_t kind) override {
    return kind < sources.size() ? sources[kind] : nullptr;
  }
  void RunAnimationEventScript(zyn::Instance* target, int32_t number) override {
    scriptCalls.emplace_back(target, number);
  }
  // A drawn master copy at squared distance 0, which ChooseGraphLevel answers with level 0. Tests
  // move the instance away by raising the distance.
  zyn::AnimLevelInputs inputs = {true, true, 0.0f};
  std::vector<zyn::Instance*> sources;
  // Kept in call order with the target instance, so a test can tell a call on the owner from one
  // on its parent.
  std::vector<std::pair<zyn::Instance*, int32_t>> scriptCalls;
};

// Member order matters here: destruction runs in reverse, so the component goes first, then its
// graph object, then the installed service, and `parts` last. Teardown of the component thus still
// finds the services and the graph set it points to.
struct AnimatedComponentFixture : ::testing::Test {
  AnimatedComponentFixture() {
    TheClockScript() = {};
    for (uint32_t b = 0; b < kPosedBones; ++b) {
      bones[b] = {};
      // Builds a single chain: the parents are -1, 0 and 1, where -1 marks the root. With a pivot
      // of 1 on y, the rest pose puts the bones at heights 0, 1 and 2, because the root's own
      // pivot is not applied.
      bones[b].parent = static_cast<int32_t>(b) - 1;
      bones[b].pivot[1] = 1.0f;
    }
  }
  // Components with a live owner give it a named-value table (their built-in values).
  ~AnimatedComponentFixture() override {
    // Also frees the recorded vectors, so the static script carries nothing past the test.
    TheClockScript() = {};
    zyn::ResetNamedValueComponents();
  }
  // A component over a one-state graph whose only node is `node`.
  zyn::AnimatedComponent& Make(const packer::AnimNodeSource& node = ScriptedRecord(),
                               const packer::AnimNodeSource* levelOne = nullptr) {
    // Built even when there is no second level, as the local needs some source; in that case null
    // is passed below and the object gets no level-1 graph. Call Make once per test: a second call
    // would replace the object while the earlier component still points to its set.
    const packer::AnimStateGraphSource simpler = OneStateGraph(levelOne != nullptr ? *levelOne : node, kClockOutput);
    object = std::make_unique<GraphObject>(std::vector<packer::AnimStateGraphSource>{OneStateGraph(node, kClockOutput)},
                                           levelOne != nullptr ? &simpler : nullptr);
    component = std::make_unique<zyn::AnimatedComponent>(nullptr, zyn::Skeleton(bones, kPosedBones), &object->set);
    // Leaves the graph started, so tests can call Advance or post requests straight away.
    component->StartGraph(false);
    return *component;
  }

  ClockParts parts;
  zyn::ScopedService<zyn::AnimatedComponentParts> use{zyn::AnimatedComponentPartsSlot(), parts};
  alignas(16) zyn::SkeletonSegment bones[kPosedBones];
  std::unique_ptr<GraphObject> object;
  std::unique_ptr<zyn::AnimatedComponent> component;  // destroyed before the graph's object
};

// A sub-step is as long as the root's remaining time allows, and their number is capped at 2 x f +
// 10 for a frame time f. A frame time of 1 is 100 units of graph time.
TEST_F(AnimatedComponentFixture, SubStepsFollowTheRootsRemainingTimeUpToTheFramesLimit) {
  zyn::AnimatedComponent& animated = Make();
  const uint32_t serial = animated.UpdateSerial();
  animated.Advance(0.0f);
  EXPECT_TRUE(TheClockScript().steps.empty()) << "a frame time of 0 advances nothing";
  EXPECT_EQ(animated.UpdateSerial(), serial);

  animated.Advance(1.0f);
  ASSERT_EQ(TheClockScript().steps.size(), 1u) << "an unlimited root takes the frame in one sub-step";
  EXPECT_EQ(TheClockScript().steps[0], 100.0f);
  // With a single sub-step the first is also the last, so the flag has to be on it.
  EXPECT_NE(TheClockScript().advanceFlags[0] & zyn::AnimAdvanceRecord::kLastSubStep, 0);
  EXPECT_EQ(parts.transformsMarked, 1u) << "a started graph marks the transforms once";

  // Resetting clears the recorded steps and puts `remaining` back to unlimited, so the limit is
  // set again afterwards.
  TheClockScript() = {};
  TheClockScript().remaining = 1.0f;
  const float total = animated.TotalTime();
  // The frame holds 200 units, but the root allows 1 at a time. The cap of 14 ends the advance
  // long before the frame time is used up, and the rest is not caught up in a larger step.
  animated.Advance(2.0f);
  EXPECT_EQ(animated.LastSubSteps(), 14u) << "2 x 2 + 10 sub-steps at f = 2";
  EXPECT_EQ(TheClockScript().steps.size(), 14u);
  // 14 sub-steps of 1 unit each: total time counts what was really advanced, not the 200 units of
  // the frame.
  EXPECT_EQ(animated.TotalTime() - total, 14.0f);
  // The serial rises once per sub-step: 1 from the first advance and 14 from this one. The
  // zero-time frame added nothing.
  EXPECT_EQ(animated.UpdateSerial(), serial + 15u);

  // Clears just the steps, so the other fields of the script stay as they are for the last case.
  TheClockScript().steps.clear();
  TheClockScript().remaining = 0.0f;
  animated.Advance(1.0f);
  EXPECT_TRUE(TheClockScript().steps.empty()) << "a root with no time left stops the advance";
  EXPECT_EQ(parts.transformsMarked, 1u);
}

// The root is unlimited here, so one sub-step would normally end the frame. Each sub-step posts a
// request that is then taken, which asks for another one, until the usual cap of 12 plus the extra
// allowance for requests stops it.
TEST_F(AnimatedComponentFixture, RequestsTakenKeepTheAdvanceGoingOnlyAQueuesWorthMore) {
  zyn::AnimatedComponent& animated = Make();
  TheClockScript().postWhileAdvancing = 7;
  TheClockScript().takenRequest = 7;
  animated.Advance(1.0f);
  EXPECT_EQ(animated.LastSubSteps(), 2u * 1u + 10u + zyn::AnimatedComponent::kExtraRequestSubSteps)
      << "a graph taking a request every sub-step would never stop";
  // One request is posted and handled per sub-step, including the last, so none is left waiting in
  // the queue.
  EXPECT_EQ(TheClockScript().handled.size(), animated.LastSubSteps());
  // Stopping at the cap must still clear the advancing mark, as a normal end does.
  EXPECT_EQ(animated.Flags() & zyn::AnimatedComponent::kAdvancing, 0);
}

// 40 posts meet a capacity of 32, so 32 are handled and 8 counted as dropped. Nothing takes
// request 9, so the advance ends after one sub-step and the counts come from a single fill.
TEST_F(AnimatedComponentFixture, AFullQueueDropsCountsAndKeepsTheFirstThirtyTwo) {
  zyn::AnimatedComponent& animated = Make();
  TheClockScript().postWhileAdvancing = 9;
  TheClockScript().postsPerAdvance = 40;
  animated.Advance(1.0f);
  EXPECT_EQ(TheClockScript().handled.size(), zyn::AnimRequestQueue::kCapacity);
  EXPECT_EQ(animated.DroppedRequests(), 8u);
}

// Outside an advance PostRequest works through the queue before it returns. Request 5 is refused
// but posts 6, which is taken, so the call for 5 answers 1.
TEST_F(AnimatedComponentFixture, ARequestPostedByAHandlerIsHandledInTheSamePass) {
  zyn::AnimatedComponent& animated = Make();
  TheClockScript().chainFrom = 5;
  TheClockScript().chainTo = 6;
  TheClockScript().takenRequest = 6;
  EXPECT_EQ(animated.PostRequest(5, 0, nullptr), 1) << "the chained request's answer counts";
  EXPECT_EQ(TheClockScript().handled, (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(animated.PostRequest(6, 0, nullptr), 1);
}

TEST_F(AnimatedComponentFixture, CinematicStartsAndEndsArePostedAsRequests) {
  zyn::AnimatedComponent& animated = Make();
  // The bool picks the event name: true adds the "_Blend" suffix, false leaves it off. One call is
  // made with each value to cover both forms.
  animated.SendCinematicStarted(true);
  animated.SendCinematicEnded(false);
  EXPECT_EQ(TheClockScript().handled, (std::vector<uint32_t>{zyn::MakeEventId("Instance_OnCinematicStarted_Blend"),
                                                             zyn::MakeEventId("Instance_OnCinematicEnded")}));
}

TEST_F(AnimatedComponentFixture, BoneBoundsAreTakenInTheFrameOfBoneZero) {
  zyn::AnimatedComponent& animated = Make();
  // Start values no bone can produce, so it shows whether the call wrote to the vectors at all.
  zyn::Vector4 min = {9.0f, 9.0f, 9.0f, 9.0f};
  zyn::Vector4 max = min;
  animated.GetBoneBounds(&min, &max);
  EXPECT_EQ(min.x, 9.0f) << "no bones built yet: left as they are";
  // Without a started graph the rest pose: bones a pivot (0, 1, 0) apart, bone 0 at the root.
  zyn::AnimatedComponent still(nullptr, zyn::Skeleton(bones, kPosedBones), nullptr);
  std::vector<zyn::Matrix> matrices(kPosedBones + 1);
  // Moves the whole pose 5 units along x. Bounds measured in world space would give min.x = 5,
  // while those relative to bone 0 give 0.
  matrices[0].BuildTranslation({5.0f, 0.0f, 0.0f, 0.0f});
  still.BuildPose(matrices.data());
  still.GetBoneBounds(&min, &max);
  EXPECT_EQ(min.x, 0.0f);
  EXPECT_EQ(min.y, 0.0f);
  EXPECT_EQ(max.y, 2.0f) << "two pivots above bone 0, whatever the world slot";
  // The w of 9 set at the start has been overwritten, so the call fills all four components.
  EXPECT_EQ(max.w, 0.0f);
}

// A goal type is either a slot number or an alias for one. A slot keeps its current goal, the
// previous one and the time of the change, which comes from the services' clock.
TEST_F(AnimatedComponentFixture, GoalsChangeOnlyToNewValuesAndAliasesNameTheirSlots) {
  zyn::AnimatedComponent& animated = Make();
  const uint32_t climb = zyn::AnimGoalStateId("Climb");
  parts.now = 1234;
  EXPECT_FALSE(animated.SetAnimGoal(zyn::kAnimGoalState, zyn::AnimGoalStateId("None")))
      << "setting the current goal changes nothing";
  EXPECT_TRUE(animated.SetAnimGoal(20, climb)) << "type 20 writes slot 2";
  EXPECT_EQ(animated.Goals().Get(zyn::kAnimGoalState), climb);
  // The write moved the old value into the previous slot, which is read through the same type plus
  // a fixed offset.
  EXPECT_EQ(animated.Goals().Get(zyn::kAnimGoalState + zyn::kAnimGoalPreviousOffset), zyn::AnimGoalStateId("None"));
  EXPECT_EQ(animated.Goals().ChangeTime(2), 1234u);
  // Type 19 writes slot 1, just as type 1 does on the next line, so the second write pushes
  // "Crouch" into the previous goal that type 22 reads.
  EXPECT_TRUE(animated.SetAnimGoal(19, zyn::AnimGoalClusterId("Crouch")));
  EXPECT_TRUE(animated.SetAnimGoal(1, zyn::AnimGoalClusterId("Stand")));
  EXPECT_EQ(animated.Goals().Get(22), zyn::AnimGoalClusterId("Crouch")) << "type 22 reads slot 1's previous goal";
  EXPECT_EQ(animated.Goals().Get(6), zyn::NameHash("animgoalinteract", "Default").Value());
  EXPECT_EQ(zyn::AnimGoals::SlotOf(40), 0u) << "other types name slot 0";
  // Reset restores the default goals and the change times too, so slot 2 no longer reports 1234.
  animated.Goals().Reset();
  EXPECT_EQ(animated.Goals().Get(zyn::kAnimGoalState), zyn::AnimGoalStateId("None"));
  EXPECT_EQ(animated.Goals().ChangeTime(2), 0u);
}

// The first mode is for translation and the second for rotation. Mode 0 keeps the flag, 2 clears
// it and other values set it, so the order of these calls matters: each starts from the flags the
// last one left.
TEST_F(AnimatedComponentFixture, StateRootModesKeepTurnOffOrTurnOnTheRootMotion) {
  zyn::AnimatedComponent& animated = Make();
  using Flags = zyn::AnimatedComponent;
  // Masks out the two root flags, so other component flags cannot disturb the comparisons.
  const auto root = [&] { return animated.Flags() & (Flags::kApplyRootTranslation | Flags::kApplyRootRotation); };
  ASSERT_EQ(root(), Flags::kApplyRootTranslation | Flags::kApplyRootRotation);
  animated.ApplyRootModes(2, 0);
  EXPECT_EQ(root(), Flags::kApplyRootRotation) << "off for translation, rotation kept";
  animated.ApplyRootModes(0, 2);
  EXPECT_EQ(root(), 0);
  animated.ApplyRootModes(1, 3);
  EXPECT_EQ(root(), Flags::kApplyRootTranslation | Flags::kApplyRootRotation) << "any other mode turns it on";
  EXPECT_EQ(animated.GetAnimGoal(zyn::kAnimGoalState), animated.Goals().Get(zyn::kAnimGoalState));
  EXPECT_EQ(animated.EventInstanceId(), 0u) << "no owner, no event id";
}

// Keys are added out of order and 20 is set twice, so lookup cannot depend on insertion order and
// a second set must replace the entry rather than add one.
TEST_F(AnimatedComponentFixture, SyncGroupsAreFoundReplacedAndRemovedByKey) {
  zyn::AnimatedComponent& animated = Make();
  for (int32_t key : {30, 10, 20}) animated.SetSyncGroup(key, {static_cast<float>(key), 1.0f, 0.5f, 0});
  animated.SetSyncGroup(20, {99.0f, 1.0f, 0.5f, zyn::SyncGroupEntry::kLooping});
  ASSERT_NE(animated.FindSyncGroup(20), nullptr);
  EXPECT_EQ(animated.FindSyncGroup(20)->position, 99.0f);
  EXPECT_EQ(animated.FindSyncGroup(10)->position, 10.0f);
  animated.RemoveSyncGroup(10);
  // Key 11 was never added: removing an unknown key must leave the other groups alone.
  animated.RemoveSyncGroup(11);
  EXPECT_EQ(animated.FindSyncGroup(10), nullptr);
  EXPECT_EQ(animated.FindSyncGroup(30)->position, 30.0f);
  // The component hands condition ids to the installed services, whose fake accepts id 2 and no
  // other.
  EXPECT_TRUE(animated.TestCondition(2));
  EXPECT_FALSE(animated.TestCondition(3));
}

// Adds to the test's counter when destroyed, which makes the moment of release visible. The
// counter must outlive the probe.
struct DeferredProbe {
  explicit DeferredProbe(int* count) : count_(count) {}
  ~DeferredProbe() { ++*count_; }
  int* count_;
};

TEST_F(AnimatedComponentFixture, DeferredObjectsLiveUntilTheNextAdvance) {
  zyn::AnimatedComponent& animated = Make();
  int freed = 0;
  animated.DeferRelease(new DeferredProbe(&freed));
  EXPECT_EQ(freed, 0);
  animated.Advance(1.0f);
  EXPECT_EQ(freed, 1);
  animated.DeferRelease(new DeferredProbe(&freed));
  // Destroyed here and not by the fixture, because the probe writes to the local `freed`, which is
  // gone once the test body ends.
  component.reset();
  EXPECT_EQ(freed, 2) << "teardown frees what is still deferred";
}

// Used both as a listener and as the notify function. `data` is the test's int counter;
// notifications of other kinds are ignored, so the count is exactly the number of poses built.
int32_t HeardPose(void* data, uint32_t kind, void*, int32_t) {
  if (kind == zyn::kAnimNotifyPoseBuilt) ++*static_cast<int*>(data);
  return 0;
}

// Bone 0 lands in matrices[1], and row 3 of a matrix holds its translation. The graph's constant
// root motion of 0.5 on x is scaled by 2 to 1.0.
TEST_F(AnimatedComponentFixture, BuildPoseEvaluatesTheGraphAndScalesTheRootMotion) {
  zyn::AnimatedComponent& animated = Make(ConstantPoseRecord("still", 0.5f));
  int heard = 0;
  animated.AddListener(&HeardPose, &heard);
  animated.SetRootTranslationScale(2.0f);
  animated.Advance(1.0f);
  std::vector<zyn::Matrix> matrices(kPosedBones + 1);
  matrices[0].BuildTranslation({0.0f, 0.0f, 0.0f, 0.0f});
  animated.BuildPose(matrices.data());
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(animated.Flags() & zyn::AnimatedComponent::kPoseOutOfDate, 0);
  EXPECT_EQ(matrices[1].m[3][0], 1.0f) << "root motion 0.5 x scale 2";
  EXPECT_EQ(matrices[1].m[3][1], 0.0f) << "the root takes the root motion only";

  // Without a graph the skeleton's rest pose: each bone a pivot above its parent.
  zyn::AnimatedComponent still(nullptr, zyn::Skeleton(bones, kPosedBones), nullptr);
  matrices[0].BuildTranslation({0.0f, 0.0f, 0.0f, 0.0f});  // the build above gave it the root's matrix
  // Bone 2 sits in matrices[3]. Bones 1 and 2 each add a pivot of 1 on y and the root adds none,
  // which gives 2.0.
  still.BuildPose(matrices.data());
  EXPECT_EQ(matrices[3].m[3][1], 2.0f) << "two pivots above the root";
}

// Each row checks two separate answers: the level the settings ask for, and whether the component
// may change its graph now. They can disagree, as in the row that wants level 2 but must not
// switch while drawn.
TEST(AnimGraphLevel, DistanceVisibilityAndRemoteCopiesChooseTheLevel) {
  struct Case {
    zyn::AnimLevelSettings settings;
    zyn::AnimLevelInputs inputs;
    uint8_t level;
    bool maySwitch;
  };
  // Near 10 and far 20, while the inputs carry squared distances: the limits are therefore 100 and
  // 400, which is why the rows use 99, 101 and 401.
  const zyn::AnimLevelSettings ranged = {10.0f, 20.0f, 1, {}, 0, 0, 0, {}};
  zyn::AnimLevelSettings off = ranged;
  off.enabled = 0;
  zyn::AnimLevelSettings forced = ranged;
  forced.forcedLevel = 2;
  zyn::AnimLevelSettings forcedOther = ranged;
  // A forced level outside the known ones gives level 0. The distance is not used as a fallback:
  // the row's 401 would otherwise give level 2.
  forcedOther.forcedLevel = 7;
  zyn::AnimLevelSettings undrawnFar = ranged;
  undrawnFar.undrawnIsLevel2 = 1;
  zyn::AnimLevelSettings onlyUndrawn = ranged;
  onlyUndrawn.switchOnlyUndrawn = 1;
  zyn::AnimLevelSettings noDistances = ranged;
  // A distance of 0 means no limit, so even 1e30 stays at level 0.
  noDistances.nearDistance = noDistances.farDistance = 0.0f;
  const Case cases[] = {
      {ranged, {true, true, 99.0f}, 0, true},     // within the near distance
      {ranged, {true, true, 101.0f}, 1, true},    // beyond near
      {ranged, {true, true, 401.0f}, 2, true},    // beyond far
      {off, {true, true, 401.0f}, 0, false},      // not enabled: full detail, never switched
      {forced, {false, true, 0.0f}, 2, true},     // a remote copy takes the forced level
      {forced, {true, true, 0.0f}, 0, true},      // the master copy does not
      {forcedOther, {false, true, 401.0f}, 0, true},
      {undrawnFar, {true, false, 0.0f}, 2, true},  // undrawn means level 2
      {onlyUndrawn, {true, true, 401.0f}, 2, false},  // a drawn instance keeps its graph
      {noDistances, {true, true, 1e30f}, 0, true},
  };
  // Names the failing case in the messages, since the rows have no names of their own.
  int row = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::ChooseGraphLevel(c.settings, c.inputs), c.level) << "row " << row;
    EXPECT_EQ(zyn::MaySwitchGraphLevel(c.settings, c.inputs), c.maySwitch) << "row " << row;
    ++row;
  }
}

// The level-0 graph holds the scripted node and the level-1 graph a constant pose, so the step
// count tells which one ran: it stays at 1 after the switch.
TEST_F(AnimatedComponentFixture, AnAdvanceSwitchesToTheGraphOfTheNewLevelAndStartsIt) {
  const packer::AnimNodeSource still = ConstantPoseRecord("still", 0.5f);
  Make(ScriptedRecord(), &still);
  // Writes the settings into the object's own bytes after the component was made, so this works
  // because they are read from there during the advance.
  auto* settings = reinterpret_cast<zyn::AnimLevelSettings*>(object->data.At(0) + zyn::kObjectLevelSettings);
  *settings = {10.0f, 0.0f, 1, {}, 0, 0, 0, {}};
  zyn::AnimatedComponent& animated = *component;
  int heard = 0;
  animated.SetNotifyFunction(&HeardPose, &heard);
  ASSERT_NE(animated.Graph(), nullptr);
  EXPECT_EQ(animated.Graph()->Index(), 0);
  animated.Advance(1.0f);
  EXPECT_EQ(TheClockScript().steps.size(), 1u);
  // Squared distance 101 lies past the near limit of 10 x 10 = 100, and a far distance of 0 sets
  // no further limit, so level 1 is chosen.
  parts.inputs.focusDistanceSquared = 101.0f;
  animated.Advance(1.0f);
  EXPECT_EQ(animated.Graph()->Index(), 1) << "beyond the near distance";
  EXPECT_EQ(TheClockScript().steps.size(), 1u) << "the level-1 graph runs instead";
  EXPECT_NE(animated.Flags() & zyn::AnimatedComponent::kGraphStarted, 0);
  std::vector<zyn::Matrix> matrices(kPosedBones + 1);
  animated.BuildPose(matrices.data());
  EXPECT_EQ(heard, 1) << "the notify function survives the switch";
}

// Sets are registered by name and piece number, and looked up by both. A key match alone is not
// enough, so two names with the same key must still lead to their own sets.
TEST(AnimGraphSetRegistry, SetsAreFoundByNameAndPieceEvenWhenTheirHashesCollide) {
  EXPECT_EQ(zyn::AnimGraphSetRegistry::KeyOf("Box-0"), zyn::AnimGraphSetRegistry::KeyOf("Box-0"));
  EXPECT_NE(zyn::AnimGraphSetRegistry::KeyOf("Box-0"), zyn::AnimGraphSetRegistry::KeyOf("box-0"))
      << "case-sensitive";
  // An ASSERT, because the lookups below would prove nothing about collisions if these keys
  // differed.
  ASSERT_EQ(zyn::AnimGraphSetRegistry::KeyOf("Aa-0"), zyn::AnimGraphSetRegistry::KeyOf("BB-0"))
      << "two names whose keys collide";
  uint8_t objectA[300] = {};
  uint8_t objectB[300] = {};
  zyn::AnimGraphSetRegistry registry;
  zyn::AnimGraphSet* box = registry.Register("Box", 0, {objectA, nullptr, objectA, objectA + 300, "Box"});
  zyn::AnimGraphSet* piece = registry.Register("Box", 1, {objectA, nullptr, objectA, objectA + 300, "Box"});
  EXPECT_EQ(registry.Find("Box", 0), box);
  EXPECT_EQ(registry.Find("Box", 1), piece);
  EXPECT_EQ(registry.Find("Box", 2), nullptr);
  zyn::AnimGraphSet* a = registry.Register("Aa", 0, {objectB, nullptr, objectB, objectB + 300, "Aa"});
  zyn::AnimGraphSet* b = registry.Register("BB", 0, {objectB, nullptr, objectB, objectB + 300, "BB"});
  EXPECT_NE(a, b);
  EXPECT_EQ(registry.Find("Aa", 0), a) << "the text tells colliding keys apart";
  EXPECT_EQ(registry.Find("BB", 0), b);
  // From here on `b` no longer stands for the registered set, so later checks compare with
  // `again`.
  zyn::AnimGraphSet* again = registry.Register("BB", 0, {objectB, nullptr, objectB, objectB + 300, "BB"});
  EXPECT_EQ(registry.Find("BB", 0), again) << "registering again replaces";
  // Box 0, Box 1, Aa 0 and BB 0: the repeated registration adds no fifth entry.
  EXPECT_EQ(registry.Count(), 4u);
  // Drops the sets by the object they were registered with, so both Box pieces go in one call
  // while Aa and BB, which belong to objectB, remain.
  registry.RemoveObject(objectA);
  EXPECT_EQ(registry.Find("Box", 0), nullptr);
  EXPECT_EQ(registry.Count(), 2u) << "the other object's sets stay";
  EXPECT_EQ(registry.Find("Aa", 0), a);
}

// An object whose override record holds two hosted graphs, two blend blocks, hosted-start
// entries and a source-override record of the given kind.
struct OverriddenObject {
  static constexpr uint32_t kBlendBlocks = 2;
  explicit OverriddenObject(uint32_t sourceKind, const std::vector<zyn::AnimHostedStartEntry>& starts)
      : data(Layout(sourceKind, starts, &record)), set(data.Source(0, data.At(record))) {}
  static packer::ByteLayout Layout(uint32_t sourceKind, const std::vector<zyn::AnimHostedStartEntry>& starts,
                                   uint32_t* record) {
    // Positions are kept as offsets into the growing byte layout, not as pointers, because a later
    // Append may move the bytes.
    packer::ByteLayout out;
    out.Append(packer::kAnimObjectGraphWordsEnd);
    const packer::AnimStateGraphSource graph = OneStateGraph(ScriptedRecord(), kClockOutput);
    *record = WriteOverrideRecord(out, {graph}, {graph, graph});
    const uint32_t blocks = out.Append(kBlendBlocks * sizeof(zyn::AnimBlendSettings));
    // A list is stored as a count and a reference in the record. Both have to agree with the
    // appended block, since lookups use the count to reject indices past the end.
    out.Put<uint32_t>(*record + zyn::AnimGraphSet::kOverrideBlendCount, kBlendBlocks);
    out.Point(*record + zyn::AnimGraphSet::kOverrideBlendList, blocks);
    const uint32_t entries = out.Append(sizeof(zyn::AnimHostedStartEntry) * starts.size());
    std::memcpy(out.bytes.data() + entries, starts.data(), sizeof(zyn::AnimHostedStartEntry) * starts.size());
    out.Put<uint32_t>(*record + zyn::AnimGraphSet::kOverrideHostedStartCount, static_cast<uint32_t>(starts.size()));
    out.Point(*record + zyn::AnimGraphSet::kOverrideHostedStartList, entries);
    const uint32_t overrides = out.Append(sizeof(zyn::AnimSourceOverrideData));
    // The kind is the first word of the source-override data; the rest is left as Append made it.
    out.Put<uint32_t>(overrides, sourceKind);
    out.Put<uint32_t>(*record + zyn::AnimGraphSet::kOverrideSourceCount, 1);
    out.Point(*record + zyn::AnimGraphSet::kOverrideSourceList, overrides);
    return out;
  }
  // Must stay declared before `data` and `set`. Members are initialised in this order: first the
  // 0, then Layout writes the offset through the pointer while `data` is built, then `set` reads
  // it. Declared later, its own initialiser would overwrite the offset.
  uint32_t record = 0;
  PlacedGraphData data;
  zyn::AnimGraphSet set;
};

zyn::AnimHostedStartEntry HostedStart(uint16_t objectId, int16_t key, uint8_t hosted, uint8_t start, uint8_t end) {
  zyn::AnimHostedStartEntry entry = {};
  entry.objectId = objectId;
  entry.key = key;
  entry.hostedIndex = hosted;
  entry.startBlend = start;
  entry.endBlend = end;
  return entry;
}

// An entry applies when both the instance's object id and the key match, so object 7 and 8 can
// share key 3 with different graphs and blends. Indices past the two hosted graphs or the two
// blend blocks answer as if nothing were named.
TEST_F(AnimatedComponentFixture, HostedStartEntriesAnswerByKeyAndObjectTest) {
  constexpr uint8_t kNone = zyn::AnimHostedStartEntry::kNoBlend;
  OverriddenObject object(0, {HostedStart(7, 3, 1, 0, kNone),   // object 7: hosted 1, starts with block 0
                              HostedStart(8, 3, 0, 1, 5),       // object 8: end block past the list
                              HostedStart(7, 4, 9, 0, 0)});     // a hosted index past the graphs
  zyn::AnimatedComponent animated(nullptr, zyn::Skeleton(bones, kPosedBones), &object.set);
  zyn::ObjectData seven, eight, nine;
  seven.objectId = 7;
  eight.objectId = 8;
  nine.objectId = 9;
  zyn::Instance a, b, c;
  a.objectData = &seven;
  b.objectData = &eight;
  c.objectData = &nine;

  EXPECT_TRUE(animated.HasHostedGraphFor(&a, 3));
  zyn::AnimGraph* graph = animated.GetHostedGraphFor(&a, 3);
  // This call and GetHostedGraphFor each give the caller a reference to the same graph, hence the
  // two Release calls at the end.
  zyn::AnimGraph* hostedOne = object.set.GetHostedGraph(1);
  EXPECT_EQ(graph, hostedOne);
  EXPECT_EQ(animated.GetHostedStartBlend(&a, 3), &object.set.BlendParams()[0]);
  EXPECT_EQ(animated.GetHostedEndBlend(&a, 3), nullptr) << "255 names no blend";
  // True asks for the start blend, so this must agree with GetHostedStartBlend.
  EXPECT_EQ(animated.GetHostedBlend(&a, 3, true), &object.set.BlendParams()[0]);

  EXPECT_TRUE(animated.HasHostedGraphFor(&b, 3));
  EXPECT_EQ(animated.GetHostedStartBlend(&b, 3), &object.set.BlendParams()[1]);
  EXPECT_EQ(animated.GetHostedEndBlend(&b, 3), nullptr) << "a block past the list";

  EXPECT_FALSE(animated.HasHostedGraphFor(&a, 4)) << "the entry's hosted index is past the graphs";
  EXPECT_EQ(animated.GetHostedGraphFor(&a, 4), nullptr);
  EXPECT_FALSE(animated.HasHostedGraphFor(&c, 3)) << "no entry for the object";
  EXPECT_FALSE(animated.HasHostedGraphFor(nullptr, 3));
  EXPECT_EQ(animated.GetHostedStartBlend(nullptr, 3), nullptr);
  hostedOne->Release();
  graph->Release();
}

// Counts "ResetStateTransitions" heard on one instance.
struct ResetCounter final : zyn::EventListener {
  explicit ResetCounter(uint32_t instanceId)
      : EventListener(zyn::kResetStateTransitionsEvent, instanceId, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++heard; }
  uint32_t heard = 0;
};

TEST_F(AnimatedComponentFixture, TheSourceInstanceFollowsItsKindAndAChangeResetsTheTransitions) {
  zyn::InitEventSystem();
  ::test::InstanceWorld world;
  zyn::Instance& owner = world.Add(1);
  zyn::Instance& holder = world.Add(2);
  // Held in an optional so that the listener can be destroyed at a chosen point, before the final
  // event update, instead of at the end of the test.
  std::optional<ResetCounter> resets(std::in_place, owner.uniqueId);
  constexpr uint32_t kHierarchyFirst = 2;
  // The override kind doubles as the index into parts.sources, which is why the holder is placed
  // in the third entry below.
  OverriddenObject object(kHierarchyFirst, {});
  {
    zyn::AnimatedComponent animated(&owner, zyn::Skeleton(bones, kPosedBones), &object.set);
    animated.StartGraph(false);
    ASSERT_NE(animated.SourceOverride(), nullptr);
    EXPECT_EQ(animated.GetSourceInstance(), nullptr);

    parts.sources = {nullptr, nullptr, &holder};
    // The advance looks the source up again. Over the three advances it goes from null to the
    // holder, stays, then returns to null: two changes, so two resets.
    animated.Advance(1.0f);
    EXPECT_EQ(animated.GetSourceInstance(), &holder);
    EXPECT_EQ(animated.SourceOverrideComponent(), nullptr) << "the holder has no animated component";
    animated.Advance(1.0f);
    parts.sources.clear();
    animated.Advance(1.0f);
    EXPECT_EQ(animated.GetSourceInstance(), nullptr);
    EXPECT_EQ(resets->heard, 2u) << "each change resets the transitions once; keeping it does not";

    // The key must equal the override's kind of 2; with 3 the call is ignored.
    animated.UpdateSourceInstance(&holder, kHierarchyFirst + 1);
    EXPECT_EQ(animated.GetSourceInstance(), nullptr) << "another key leaves it";
    animated.UpdateSourceInstance(&holder, kHierarchyFirst);
    EXPECT_EQ(animated.GetSourceInstance(), &holder) << "gameplay code sets it directly";
  }
  OverriddenObject stored(5, {});
  zyn::AnimatedComponent kept(&owner, zyn::Skeleton(bones, kPosedBones), &stored.set);
  kept.StartGraph(false);
  // parts.sources is empty by now, so the services cannot supply the holder. That it is still
  // found after the advance shows kind 5 reads the instance stored here.
  kept.UpdateSourceInstance(&holder, 5);
  kept.Advance(1.0f);
  EXPECT_EQ(kept.FindSourceInstance(), &holder) << "kind 5 names the stored instance";
  EXPECT_EQ(kept.GetSourceInstance(), &holder);
  resets.reset();
  zyn::UpdateEventSystem(1.0f / 30.0f, 0.0f);
}

// Event handler parts that log the animation events posted to them.
struct PostedAnimationEvents final : zyn::EventHandlerParts {
  void ApplyEffectEvent(zyn::Instance&, const zyn::EffectEvent&) override {}
  void PlayVocalLine(zyn::Instance&, const char*) override {}
  void RunSoundAction(zyn::Instance&, uint8_t) override {}
  void StartSound(zyn::Instance&, const zyn::SoundEvent&, const zyn::Vector3*, uint32_t, bool, uint32_t,
                  bool) override {}
  void RunTrackEvent(zyn::Instance&, uint32_t, const uint32_t*, uint32_t) override {}
  void PostAnimationEvent(void* node, uint32_t key, const uint32_t*, uint32_t, uint32_t, uint32_t) override {
    nodes.push_back(node);
    keys.push_back(key);
  }
  std::vector<void*> nodes;
  std::vector<uint32_t> keys;
};

// Given to an instance as its query function: it answers 1 to the question whether its animation
// events also go to the parent, and 0 to others.
uintptr_t AnswersParentEvents(zyn::Instance*, uint32_t query) { return query == zyn::kAnimEventsToParentQuery ? 1 : 0; }

TEST_F(AnimatedComponentFixture, ScriptCallEventsReachTheOwnersScriptAndItsParentsWhenAsked) {
  ::test::InstanceWorld world;
  zyn::Instance& parent = world.Add(3);
  zyn::Instance& asks = world.Add(1, nullptr, &AnswersParentEvents);
  zyn::Instance& plain = world.Add(2);
  asks.parent = &parent;
  plain.parent = &parent;
  PostedAnimationEvents handler;
  // Installed in addition to the fixture's component services, and declared after `handler` so
  // that it is removed while the handler still exists.
  zyn::ScopedService<zyn::EventHandlerParts> use(zyn::EventHandlerPartsSlot(), handler);
  // A record {header, frame, ...} and one payload word {code, number}.
  auto event = [](uint16_t subType, uint16_t code, int16_t number) {
    std::vector<uint32_t> words(4, 0);
    zyn::EventTrackRecord head = {};
    // The low part of the header holds the sub type and the shifted 1 says that one payload word
    // follows.
    head.header = static_cast<uint16_t>(subType | (1u << zyn::EventTrackRecord::kPayloadWordsShift));
    std::memcpy(words.data(), &head, sizeof(head));
    // The code takes the low 16 bits and the number the high 16. For -7 the high half is 0xFFF9,
    // which the reader has to take as signed to get -7 back.
    words[3] = code | static_cast<uint32_t>(static_cast<uint16_t>(number)) << 16;
    return words;
  };
  struct Row {
    zyn::Instance* owner;
    uint16_t subType;
    uint16_t code;
    // Rows with a wrong sub type or code expect no script call, yet their events must still reach
    // the animation-event handler.
    std::vector<std::pair<zyn::Instance*, int32_t>> calls;
  } const rows[] = {
      {&asks, zyn::kAnimEventScriptType, zyn::kAnimEventScriptCode, {{&asks, -7}, {&parent, -7}}},
      {&plain, zyn::kAnimEventScriptType, zyn::kAnimEventScriptCode, {{&plain, -7}}},
      {&asks, 1, zyn::kAnimEventScriptCode, {}},
      {&asks, zyn::kAnimEventScriptType, 98, {}},
  };
  for (const Row& row : rows) {
    parts.scriptCalls.clear();
    handler.nodes.clear();
    handler.keys.clear();
    // Made anew for each row, because the StopGraph call below ends the forwarding for that
    // component.
    zyn::AnimatedComponent animated(row.owner, zyn::Skeleton(bones, kPosedBones), nullptr);
    const std::vector<uint32_t> words = event(row.subType, row.code, -7);
    const auto* record = reinterpret_cast<const zyn::EventTrackRecord*>(words.data());
    zyn::AnimEventNotice notice = {&animated, record, 0, 0};
    animated.Notify(zyn::kAnimNotifyEvent, &notice, 0);
    EXPECT_EQ(parts.scriptCalls, row.calls);
    ASSERT_EQ(handler.nodes.size(), 1u) << "every event also goes to the animation-event handler";
    EXPECT_EQ(handler.nodes[0], static_cast<void*>(&animated));
    EXPECT_EQ(handler.keys[0], record->Key());
    animated.StopGraph();
    animated.Notify(zyn::kAnimNotifyEvent, &notice, 0);
    EXPECT_EQ(handler.nodes.size(), 1u) << "a stopped graph's events are not handed on";
  }
}

// A condition hook answering `answer` that logs the ids it was asked.
struct HookLog {
  uint8_t answer = 0;
  std::vector<uint32_t> asked;
  static uint8_t Ask(void* data, uint32_t id, const void*) {
    auto* log = static_cast<HookLog*>(data);
    log->asked.push_back(id);
    return log->answer;
  }
};

// Both listeners use the same function and differ in their data, so removal has to match the pair.
// The first counter stops at 1 while the second goes on to 2.
TEST(AnimatedComponentListeners, ARemovedListenerHearsNoMoreAndTheOthersStay) {
  zyn::AnimatedComponent animated(nullptr, zyn::Skeleton(nullptr, 0), nullptr);
  int first = 0, second = 0;
  animated.AddListener(&HeardPose, &first);
  animated.AddListener(&HeardPose, &second);
  animated.Notify(zyn::kAnimNotifyPoseBuilt, nullptr, 0);
  animated.RemoveListener(&HeardPose, &first);
  animated.RemoveListener(&HeardPose, &first);  // gone already: nothing
  animated.Notify(zyn::kAnimNotifyPoseBuilt, nullptr, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(AnimatedComponentHooks, TheConditionHookAnswersAndTheAddedHooksAreAskedToo) {
  zyn::AnimatedComponent animated(nullptr, zyn::Skeleton(nullptr, 0), nullptr);
  HookLog main, extra;
  // The added hook says yes throughout, so the false answers below show that the result comes from
  // the main hook alone.
  extra.answer = 1;
  EXPECT_FALSE(animated.AskConditionHook(4, nullptr)) << "no hook";
  animated.AddConditionHook(&HookLog::Ask, &extra);
  EXPECT_FALSE(animated.AskConditionHook(5, nullptr)) << "an added hook's answer does not count";
  animated.SetConditionHook(&HookLog::Ask, &main);
  EXPECT_FALSE(animated.AskConditionHook(6, nullptr));
  main.answer = 1;
  EXPECT_TRUE(animated.AskConditionHook(7, nullptr));
  // The main hook was set after id 5, so it saw 6 and 7. The added hook is asked from 5 on, even
  // when the main one refuses.
  EXPECT_EQ(main.asked, (std::vector<uint32_t>{6, 7}));
  EXPECT_EQ(extra.asked, (std::vector<uint32_t>{5, 6, 7}));

  // Before a carrier is set the motion is neutral: zero velocity and the identity rotation, whose
  // w is 1.
  const zyn::AnimCarrierMotion still = animated.GetCarrierMotion();
  EXPECT_EQ(still.velocity.x, 0.0f);
  EXPECT_EQ(still.rotation.w, 1.0f);
  animated.SetCarrierMotion({1.0f, 2.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
  const zyn::AnimCarrierMotion moving = animated.GetCarrierMotion();
  EXPECT_EQ(moving.velocity.y, 2.0f);
  EXPECT_EQ(moving.rotation.z, 1.0f);
}

// The record is returned by reference, so what is written through it is still there when the
// component is asked for it again.
TEST(AnimatedComponentOwnerQuery, TheAnswerRecordStartsAtItsDefaultsAndKeepsWhatTheOwnerFills) {
  zyn::AnimatedComponent animated(nullptr, zyn::Skeleton(nullptr, 0), nullptr);
  zyn::AnimOwnerQueryAnswer& answer = animated.OwnerQueryAnswer();
  EXPECT_EQ(answer.first, 1);
  EXPECT_EQ(answer.second, 0);
  EXPECT_EQ(answer.valueA, 1.0f);
  EXPECT_EQ(answer.valueB, 1.0f);
  EXPECT_EQ(answer.pointer, nullptr);
  EXPECT_EQ(answer.word, 0u);
  answer.valueA = 0.5f;
  EXPECT_EQ(animated.OwnerQueryAnswer().valueA, 0.5f);
}

}  // namespace
}  // namespace test
