#include "engine/anim/graph/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "engine/anim/graph/AnimGraphLevel.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/AnimatedComponentParts.h"
#include "engine/anim/graph/BoneMatrices.h"
#include "engine/anim/graph/PoseSlot.h"
#include "engine/core/events/EventId.h"
#include "engine/core/hash/NameHash.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"

namespace test {
namespace {

constexpr uint16_t kClockOutput = 1;
constexpr uint32_t kPosedBones = 3;

// What the scripted node does, set by each test: its remaining time, which requests it takes,
// what it posts while advancing or handling a request, and what it saw.
struct ClockScript {
  float remaining = zyn::kAnimTimeUnlimited;
  uint32_t takenRequest = 0;         // requests with this id answer 1
  uint32_t postWhileAdvancing = 0;   // posted on each advance (0: none)
  uint32_t postsPerAdvance = 1;
  uint32_t chainFrom = 0;            // handling this id posts chainTo
  uint32_t chainTo = 0;
  std::vector<float> steps;
  std::vector<uint8_t> advanceFlags;
  std::vector<uint32_t> handled;
};

ClockScript& TheClockScript() {
  static ClockScript script;
  return script;
}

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
    for (uint32_t i = 0; script.postWhileAdvancing != 0 && i < script.postsPerAdvance; ++i) {
      ctx->component->PostRequest(script.postWhileAdvancing);
    }
  }
  uint8_t HandleRequest(zyn::AnimInstanceContext* ctx, uint32_t request, uint32_t, void*) override {
    ClockScript& script = TheClockScript();
    script.handled.push_back(request);
    if (request == script.chainFrom) ctx->component->PostRequest(script.chainTo);
    return request == script.takenRequest ? 1 : 0;
  }
};

void CreateScripted(zyn::AnimGraphAllocator* memory, zyn::AnimNodeLinks* links, zyn::AnimGraph* graph, const char*,
                    const uint32_t*) {
  zyn::AddNodeLinks(memory, links, new (memory->Alloc(sizeof(ScriptedNode))) ScriptedNode(graph));
}

const zyn::AnimNodeRegistrar kScripted("TestScriptedClock", &CreateScripted);

packer::AnimNodeSource ScriptedRecord() {
  packer::AnimNodeSource node;
  node.name = "clock";
  node.typeName = "TestScriptedClock";
  return node;
}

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
  zyn::AnimLevelInputs inputs = {true, true, 0.0f};
};

struct AnimatedComponentFixture : ::testing::Test {
  AnimatedComponentFixture() {
    TheClockScript() = {};
    for (uint32_t b = 0; b < kPosedBones; ++b) {
      bones[b] = {};
      bones[b].parent = static_cast<int32_t>(b) - 1;
      bones[b].pivot[1] = 1.0f;
    }
  }
  ~AnimatedComponentFixture() override { TheClockScript() = {}; }
  // A component over a one-state graph whose only node is `node`.
  zyn::AnimatedComponent& Make(const packer::AnimNodeSource& node = ScriptedRecord(),
                               const packer::AnimNodeSource* levelOne = nullptr) {
    const packer::AnimStateGraphSource simpler = OneStateGraph(levelOne != nullptr ? *levelOne : node, kClockOutput);
    object = std::make_unique<GraphObject>(std::vector<packer::AnimStateGraphSource>{OneStateGraph(node, kClockOutput)},
                                           levelOne != nullptr ? &simpler : nullptr);
    component = std::make_unique<zyn::AnimatedComponent>(nullptr, zyn::Skeleton(bones, kPosedBones), &object->set);
    component->StartGraph(false);
    return *component;
  }

  ClockParts parts;
  zyn::ScopedService<zyn::AnimatedComponentParts> use{zyn::AnimatedComponentPartsSlot(), parts};
  alignas(16) zyn::SkeletonSegment bones[kPosedBones];
  std::unique_ptr<GraphObject> object;
  std::unique_ptr<zyn::AnimatedComponent> component;  // destroyed before the graph's object
};

TEST_F(AnimatedComponentFixture, SubStepsFollowTheRootsRemainingTimeUpToTheFramesLimit) {
  zyn::AnimatedComponent& animated = Make();
  const uint32_t serial = animated.UpdateSerial();
  animated.Advance(0.0f);
  EXPECT_TRUE(TheClockScript().steps.empty()) << "a frame time of 0 advances nothing";
  EXPECT_EQ(animated.UpdateSerial(), serial);

  animated.Advance(1.0f);
  ASSERT_EQ(TheClockScript().steps.size(), 1u) << "an unlimited root takes the frame in one sub-step";
  EXPECT_EQ(TheClockScript().steps[0], 100.0f);
  EXPECT_NE(TheClockScript().advanceFlags[0] & zyn::AnimAdvanceRecord::kLastSubStep, 0);
  EXPECT_EQ(parts.transformsMarked, 1u) << "a started graph marks the transforms once";

  TheClockScript() = {};
  TheClockScript().remaining = 1.0f;
  const float total = animated.TotalTime();
  animated.Advance(2.0f);
  EXPECT_EQ(animated.LastSubSteps(), 14u) << "2 x 2 + 10 sub-steps at f = 2";
  EXPECT_EQ(TheClockScript().steps.size(), 14u);
  EXPECT_EQ(animated.TotalTime() - total, 14.0f);
  EXPECT_EQ(animated.UpdateSerial(), serial + 15u);

  TheClockScript().steps.clear();
  TheClockScript().remaining = 0.0f;
  animated.Advance(1.0f);
  EXPECT_TRUE(TheClockScript().steps.empty()) << "a root with no time left stops the advance";
  EXPECT_EQ(parts.transformsMarked, 1u);
}

TEST_F(AnimatedComponentFixture, RequestsTakenKeepTheAdvanceGoingOnlyAQueuesWorthMore) {
  zyn::AnimatedComponent& animated = Make();
  TheClockScript().postWhileAdvancing = 7;
  TheClockScript().takenRequest = 7;
  animated.Advance(1.0f);
  EXPECT_EQ(animated.LastSubSteps(), 2u * 1u + 10u + zyn::AnimatedComponent::kExtraRequestSubSteps)
      << "a graph taking a request every sub-step would never stop";
  EXPECT_EQ(TheClockScript().handled.size(), animated.LastSubSteps());
  EXPECT_EQ(animated.Flags() & zyn::AnimatedComponent::kAdvancing, 0);
}

TEST_F(AnimatedComponentFixture, AFullQueueDropsCountsAndKeepsTheFirstThirtyTwo) {
  zyn::AnimatedComponent& animated = Make();
  TheClockScript().postWhileAdvancing = 9;
  TheClockScript().postsPerAdvance = 40;
  animated.Advance(1.0f);
  EXPECT_EQ(TheClockScript().handled.size(), zyn::AnimRequestQueue::kCapacity);
  EXPECT_EQ(animated.DroppedRequests(), 8u);
}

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
  animated.SendCinematicStarted(true);
  animated.SendCinematicEnded(false);
  EXPECT_EQ(TheClockScript().handled, (std::vector<uint32_t>{zyn::MakeEventId("Instance_OnCinematicStarted_Blend"),
                                                             zyn::MakeEventId("Instance_OnCinematicEnded")}));
}

TEST_F(AnimatedComponentFixture, BoneBoundsAreTakenInTheFrameOfBoneZero) {
  zyn::AnimatedComponent& animated = Make();
  zyn::Vector4 min = {9.0f, 9.0f, 9.0f, 9.0f};
  zyn::Vector4 max = min;
  animated.GetBoneBounds(&min, &max);
  EXPECT_EQ(min.x, 9.0f) << "no bones built yet: left as they are";
  // Without a started graph the rest pose: bones a pivot (0, 1, 0) apart, bone 0 at the root.
  zyn::AnimatedComponent still(nullptr, zyn::Skeleton(bones, kPosedBones), nullptr);
  std::vector<zyn::Matrix> matrices(kPosedBones + 1);
  matrices[0].BuildTranslation({5.0f, 0.0f, 0.0f, 0.0f});
  still.BuildPose(matrices.data());
  still.GetBoneBounds(&min, &max);
  EXPECT_EQ(min.x, 0.0f);
  EXPECT_EQ(min.y, 0.0f);
  EXPECT_EQ(max.y, 2.0f) << "two pivots above bone 0, whatever the world slot";
  EXPECT_EQ(max.w, 0.0f);
}

TEST_F(AnimatedComponentFixture, GoalsChangeOnlyToNewValuesAndAliasesNameTheirSlots) {
  zyn::AnimatedComponent& animated = Make();
  const uint32_t climb = zyn::AnimGoalStateId("Climb");
  parts.now = 1234;
  EXPECT_FALSE(animated.SetAnimGoal(zyn::kAnimGoalState, zyn::AnimGoalStateId("None")))
      << "setting the current goal changes nothing";
  EXPECT_TRUE(animated.SetAnimGoal(20, climb)) << "type 20 writes slot 2";
  EXPECT_EQ(animated.Goals().Get(zyn::kAnimGoalState), climb);
  EXPECT_EQ(animated.Goals().Get(zyn::kAnimGoalState + zyn::kAnimGoalPreviousOffset), zyn::AnimGoalStateId("None"));
  EXPECT_EQ(animated.Goals().ChangeTime(2), 1234u);
  EXPECT_TRUE(animated.SetAnimGoal(19, zyn::AnimGoalClusterId("Crouch")));
  EXPECT_TRUE(animated.SetAnimGoal(1, zyn::AnimGoalClusterId("Stand")));
  EXPECT_EQ(animated.Goals().Get(22), zyn::AnimGoalClusterId("Crouch")) << "type 22 reads slot 1's previous goal";
  EXPECT_EQ(animated.Goals().Get(6), zyn::NameHash("animgoalinteract", "Default").Value());
  EXPECT_EQ(zyn::AnimGoals::SlotOf(40), 0u) << "other types name slot 0";
  animated.Goals().Reset();
  EXPECT_EQ(animated.Goals().Get(zyn::kAnimGoalState), zyn::AnimGoalStateId("None"));
  EXPECT_EQ(animated.Goals().ChangeTime(2), 0u);
}

TEST_F(AnimatedComponentFixture, StateRootModesKeepTurnOffOrTurnOnTheRootMotion) {
  zyn::AnimatedComponent& animated = Make();
  using Flags = zyn::AnimatedComponent;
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

TEST_F(AnimatedComponentFixture, SyncGroupsAreFoundReplacedAndRemovedByKey) {
  zyn::AnimatedComponent& animated = Make();
  for (int32_t key : {30, 10, 20}) animated.SetSyncGroup(key, {static_cast<float>(key), 1.0f, 0.5f, 0});
  animated.SetSyncGroup(20, {99.0f, 1.0f, 0.5f, zyn::SyncGroupEntry::kLooping});
  ASSERT_NE(animated.FindSyncGroup(20), nullptr);
  EXPECT_EQ(animated.FindSyncGroup(20)->position, 99.0f);
  EXPECT_EQ(animated.FindSyncGroup(10)->position, 10.0f);
  animated.RemoveSyncGroup(10);
  animated.RemoveSyncGroup(11);
  EXPECT_EQ(animated.FindSyncGroup(10), nullptr);
  EXPECT_EQ(animated.FindSyncGroup(30)->position, 30.0f);
  EXPECT_TRUE(animated.TestCondition(2));
  EXPECT_FALSE(animated.TestCondition(3));
}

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
  component.reset();
  EXPECT_EQ(freed, 2) << "teardown frees what is still deferred";
}

int32_t HeardPose(void* data, uint32_t kind, void*, int32_t) {
  if (kind == zyn::kAnimNotifyPoseBuilt) ++*static_cast<int*>(data);
  return 0;
}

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
  still.BuildPose(matrices.data());
  EXPECT_EQ(matrices[3].m[3][1], 2.0f) << "two pivots above the root";
}

TEST(AnimGraphLevel, DistanceVisibilityAndRemoteCopiesChooseTheLevel) {
  struct Case {
    zyn::AnimLevelSettings settings;
    zyn::AnimLevelInputs inputs;
    uint8_t level;
    bool maySwitch;
  };
  const zyn::AnimLevelSettings ranged = {10.0f, 20.0f, 1, {}, 0, 0, 0, {}};
  zyn::AnimLevelSettings off = ranged;
  off.enabled = 0;
  zyn::AnimLevelSettings forced = ranged;
  forced.forcedLevel = 2;
  zyn::AnimLevelSettings forcedOther = ranged;
  forcedOther.forcedLevel = 7;
  zyn::AnimLevelSettings undrawnFar = ranged;
  undrawnFar.undrawnIsLevel2 = 1;
  zyn::AnimLevelSettings onlyUndrawn = ranged;
  onlyUndrawn.switchOnlyUndrawn = 1;
  zyn::AnimLevelSettings noDistances = ranged;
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
  int row = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::ChooseGraphLevel(c.settings, c.inputs), c.level) << "row " << row;
    EXPECT_EQ(zyn::MaySwitchGraphLevel(c.settings, c.inputs), c.maySwitch) << "row " << row;
    ++row;
  }
}

TEST_F(AnimatedComponentFixture, AnAdvanceSwitchesToTheGraphOfTheNewLevelAndStartsIt) {
  const packer::AnimNodeSource still = ConstantPoseRecord("still", 0.5f);
  Make(ScriptedRecord(), &still);
  auto* settings = reinterpret_cast<zyn::AnimLevelSettings*>(object->data.At(0) + zyn::kObjectLevelSettings);
  *settings = {10.0f, 0.0f, 1, {}, 0, 0, 0, {}};
  zyn::AnimatedComponent& animated = *component;
  int heard = 0;
  animated.SetNotifyFunction(&HeardPose, &heard);
  ASSERT_NE(animated.Graph(), nullptr);
  EXPECT_EQ(animated.Graph()->Index(), 0);
  animated.Advance(1.0f);
  EXPECT_EQ(TheClockScript().steps.size(), 1u);
  parts.inputs.focusDistanceSquared = 101.0f;
  animated.Advance(1.0f);
  EXPECT_EQ(animated.Graph()->Index(), 1) << "beyond the near distance";
  EXPECT_EQ(TheClockScript().steps.size(), 1u) << "the level-1 graph runs instead";
  EXPECT_NE(animated.Flags() & zyn::AnimatedComponent::kGraphStarted, 0);
  std::vector<zyn::Matrix> matrices(kPosedBones + 1);
  animated.BuildPose(matrices.data());
  EXPECT_EQ(heard, 1) << "the notify function survives the switch";
}

TEST(AnimGraphSetRegistry, SetsAreFoundByNameAndPieceEvenWhenTheirHashesCollide) {
  EXPECT_EQ(zyn::AnimGraphSetRegistry::KeyOf("Box-0"), zyn::AnimGraphSetRegistry::KeyOf("Box-0"));
  EXPECT_NE(zyn::AnimGraphSetRegistry::KeyOf("Box-0"), zyn::AnimGraphSetRegistry::KeyOf("box-0"))
      << "case-sensitive";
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
  zyn::AnimGraphSet* again = registry.Register("BB", 0, {objectB, nullptr, objectB, objectB + 300, "BB"});
  EXPECT_EQ(registry.Find("BB", 0), again) << "registering again replaces";
  EXPECT_EQ(registry.Count(), 4u);
  registry.RemoveObject(objectA);
  EXPECT_EQ(registry.Find("Box", 0), nullptr);
  EXPECT_EQ(registry.Count(), 2u) << "the other object's sets stay";
  EXPECT_EQ(registry.Find("Aa", 0), a);
}

}  // namespace
}  // namespace test
