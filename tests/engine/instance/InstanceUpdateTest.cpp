// The per-frame instance pass: activation by distance, despawn, the object-update gate, the
// fall out of the level, the late lists and the transform order of roots, children and
// instances whose animation job is still running.

#include "engine/instance/InstanceUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/InstanceLateLists.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn {
namespace {

// Runs the whole per-frame pass over instances placed along the x axis and checks which were put
// to sleep, queued, updated or rebuilt. The streaming focus is moved to the origin, so an
// instance's x is also its distance. Handlers installed on the instances count their calls in
// shared globals, and the fake frame and transform parts record what the pass asked of them. The
// pass visits newer instances first, and several expected orders depend on that. Globals are
// cleared before each test, and the engine's own lists after it.
std::map<const Instance*, int> g_familyUpdates;
std::map<const Instance*, int> g_lateUpdates;
int g_lateHooks = 0;

// Incrementing creates the entry, so an instance missing from the map was never updated. Tests can
// compare the whole map to prove that nobody else was.
void CountFamilyUpdate(Instance* instance, void*) { ++g_familyUpdates[instance]; }
void CountLateUpdate(Instance* instance, void*) { ++g_lateUpdates[instance]; }
void CountLateHook(Instance*) { ++g_lateHooks; }

// The tests place instances at 5 to tell the two ranges apart: that is inside the far range of 10
// but outside the near range of 3.
constexpr float kFar = 10.0f;
constexpr float kNear = 3.0f;

class InstanceUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    g_familyUpdates.clear();
    g_lateUpdates.clear();
    g_lateHooks = 0;
    // The focus is shared by the whole process, so its old value is kept and put back at the end.
    savedFocus_ = GetStreamingFocusPoints().averagePosition;
    GetStreamingFocusPoints().averagePosition = {};
  }
  // Empties everything that still refers to instances or their records while the fixture's members
  // are alive, since those are destroyed only after this function returns.
  void TearDown() override {
    SetActivationOverride(nullptr);
    LateUpdateList().Clear();
    LateHookList().Clear();
    ClearBirthQueues();
    RemoveAllInstances();
    GetStreamingFocusPoints().averagePosition = savedFocus_;
  }

  // A framed instance with activation ranges and a family update, at x along the x axis.
  Instance& AddPlaced(uint32_t id, float x) {
    Instance& instance = world_.AddFramed(id);
    // Previous and current position are the same, so a new instance does not count as moved.
    instance.position = instance.previousPosition = {x, 0.0f, 0.0f, 0.0f};
    TransformComponent& transform = ::test::FrameWorld::Transform(instance);
    transform.nearActivation = kNear;
    transform.farActivation = kFar;
    // Range is judged by the world matrix as well as the position, so the two must agree from the
    // start.
    transform.RootMatrix()->SetTranslation(instance.position);
    GetObjectComponent(&instance)->handlers.update = &CountFamilyUpdate;
    return instance;
  }
  static void SetWorldTranslation(Instance& instance, float x) {
    TransformComponent& transform = ::test::FrameWorld::Transform(instance);
    transform.flags |= TransformComponent::kFrozen;  // keeps the scripted matrix
    transform.RootMatrix()->SetTranslation({x, 0.0f, 0.0f, 0.0f});
  }
  static bool Disabled(const Instance& instance) { return (instance.flags & Instance::kDisabled) != 0; }
  static bool Queued(const Instance& instance) { return (instance.flags & Instance::kQueuedForRemoval) != 0; }

  ::test::FrameWorld world_;
  Vector3 savedFocus_ = {};
  // Kept in the fixture because instances point at them until TearDown removes those instances.
  ObjectData objectData_[2];
  IntroRecord records_[2];  // outlives the instances, which removal reads at TearDown
};

TEST_F(InstanceUpdateTest, LeavesRangeOnlyWhenOriginAndWorldMatrixAreBothOutAndComesBackWhenEitherIsIn) {
  // With a far range of 10, 5 is in and 20 is out. An origin of 20 with a matrix at 5 therefore
  // stays awake, or wakes up if it was disabled; only 20 for both gives a sleeping instance.
  const struct {
    float origin;
    float matrix;
    bool startDisabled;
    bool disabled;
  } cases[] = {
      {5.0f, 5.0f, false, false},  {20.0f, 5.0f, false, false}, {5.0f, 20.0f, false, false},
      {20.0f, 20.0f, false, true}, {20.0f, 5.0f, true, false},  {5.0f, 20.0f, true, false},
      {20.0f, 20.0f, true, true},
  };
  for (const auto& c : cases) {
    ::test::FrameWorld world;
    Instance& instance = world.AddFramed(1);
    instance.position = instance.previousPosition = {c.origin, 0.0f, 0.0f, 0.0f};
    ::test::FrameWorld::Transform(instance).farActivation = kFar;
    SetWorldTranslation(instance, c.matrix);
    if (c.startDisabled) instance.Disable(false);
    UpdateInstances();
    EXPECT_EQ(Disabled(instance), c.disabled) << c.origin << " / " << c.matrix << " started disabled " << c.startDisabled;
  }
}

TEST_F(InstanceUpdateTest, CinematicDirtyHeldAndNearOnlyInstancesTakeTheirOwnRules) {
  // The first three instances are all at 20, beyond the far range, where an ordinary instance
  // would be put to sleep.
  Instance& cinematic = AddPlaced(1, 20.0f);
  cinematic.flags |= Instance::kInCinematic;
  Instance& dirty = AddPlaced(2, 20.0f);
  ::test::FrameWorld::Transform(dirty).flags |= TransformComponent::kDirty;
  Instance& held = AddPlaced(3, 20.0f);
  GetObjectComponent(&held)->stateFlags |= ObjectComponent::kHeld;
  held.Disable(false);
  // The last three share a distance of 5, between the two ranges. The plain one stays awake, which
  // shows that the other two sleep because of how they are marked and not because of where they
  // are.
  Instance& nearOnly = AddPlaced(4, 5.0f);
  world_.frame.nearOnly.insert(&nearOnly);
  Instance& uberDriven = AddPlaced(5, 5.0f);
  uberDriven.flags |= Instance::kUberDriven;
  Instance& farDrawn = AddPlaced(6, 5.0f);

  UpdateInstances();
  EXPECT_FALSE(Disabled(cinematic));
  EXPECT_FALSE(Disabled(dirty));
  EXPECT_FALSE(Disabled(held)) << "a held instance is woken whatever its distance";
  EXPECT_TRUE(Disabled(nearOnly)) << "drawn near only: the near range applies";
  EXPECT_TRUE(Disabled(uberDriven));
  EXPECT_FALSE(Disabled(farDrawn));
}

// The answer says whether the instance should be disabled: true puts it to sleep, false keeps it
// awake or wakes it.
bool g_overrideAnswer = false;
bool AnswerOverride(Instance&) { return g_overrideAnswer; }

TEST_F(InstanceUpdateTest, TheOverrideDecidesOutOfRangeInstancesBothWays) {
  Instance& asleep = AddPlaced(1, 20.0f);
  asleep.Disable(false);
  Instance& awake = AddPlaced(2, 20.0f);
  Instance& inRange = AddPlaced(3, 1.0f);
  SetActivationOverride(&AnswerOverride);
  // Of the two instances at 20 one starts asleep and one awake. After this pass both are awake,
  // and after the next both are asleep, so the override works in each direction.
  g_overrideAnswer = false;
  UpdateInstances();
  EXPECT_FALSE(Disabled(asleep));
  EXPECT_FALSE(Disabled(awake));
  g_overrideAnswer = true;
  UpdateInstances();
  EXPECT_TRUE(Disabled(asleep));
  EXPECT_TRUE(Disabled(awake));
  EXPECT_FALSE(Disabled(inRange)) << "the override is asked only out of range";
}

TEST_F(InstanceUpdateTest, DespawnComesBeforeTheDisabledTestAndPutsThePlacementBack) {
  IntroRecord& moved = records_[0];
  IntroRecord& unmoved = records_[1];
  std::memset(&moved, 0, sizeof(moved));
  std::memset(&unmoved, 0, sizeof(unmoved));
  moved.uniqueId = 900;
  unmoved.uniqueId = 901;
  // Equal to the x where the second instance stands, so that one counts as never having left its
  // placement. The other record keeps position 0 while its instance is at 50.
  unmoved.position[0] = 60.0f;
  // Set beforehand on the unmoved record and left clear on the moved one, so the pass has to
  // change the bit in both: clear it here and set it there.
  unmoved.sceneFlags = 0x40;
  moved.birthFlags = unmoved.birthFlags = 0x40;
  Instance& wandered = AddPlaced(1, 50.0f);
  wandered.Disable(false);
  Instance& stayed = AddPlaced(2, 60.0f);
  Instance& attached = AddPlaced(3, 70.0f);
  attached.flags |= Instance::kAttached;
  Instance* const despawning[] = {&wandered, &stayed, &attached};
  IntroRecord* const records[] = {&moved, &unmoved, nullptr};
  for (int i = 0; i < 3; ++i) {
    ::test::FrameWorld::Transform(*despawning[i]).despawnDistance = 40.0f;
    CreateIntroComponent(*despawning[i])->placementRecord = records[i];
    StreamComponent* stream = CreateStreamComponent(*despawning[i]);
    // The two unit ids differ so that the saves checked below show which one is used: the current
    // unit, 4.
    stream->placementUnitId = 3;
    stream->currentUnitId = 4;
  }

  UpdateInstances();
  EXPECT_TRUE(Queued(wandered)) << "disabled, yet despawned";
  EXPECT_TRUE(Queued(stayed));
  EXPECT_FALSE(Queued(attached)) << "attached instances never despawn";
  // The newer instance is saved first, following the order of the pass, and the attached one does
  // not appear at all.
  EXPECT_EQ(world_.frame.saved, (std::vector<::test::FakeFrameParts::Saved>{{&stayed, 4}, {&wandered, 4}}));
  EXPECT_EQ(g_familyUpdates.count(&stayed), 0u) << "a despawned instance gets no update";
  // The place it had wandered to is stored in its record, so a later birth can put it back there.
  EXPECT_FLOAT_EQ(moved.alternativePosition[0], 50.0f);
  EXPECT_EQ(moved.sceneFlags & 0x40, 0x40);
  EXPECT_EQ(unmoved.sceneFlags & 0x40, 0) << "at its placement: no alternative position";
  EXPECT_EQ(moved.birthFlags & 0x40, 0);
  EXPECT_EQ(unmoved.birthFlags & 0x40, 0);
  // One for each despawned instance, so both wait to be born again by distance.
  EXPECT_EQ(GetDistanceBirthCount(), 2u);
}

TEST_F(InstanceUpdateTest, RestrictedModeAndFreezeGateTheObjectUpdate) {
  ObjectData& asksForUpdates = objectData_[0];
  // In the restricted mode an instance is updated only if its object data asks for it; the flag to
  // keep updating does not help there.
  asksForUpdates.headerFlags = kHeaderUpdatesInRestrictedMode;
  AddPlaced(1, 0.0f);  // asks for nothing: no update in either case
  Instance& asking = AddPlaced(2, 0.0f);
  asking.objectData = &asksForUpdates;
  Instance& keepsUpdating = AddPlaced(3, 0.0f);
  keepsUpdating.flags |= Instance::kKeepsUpdating;

  world_.frame.gameMode = InstanceFrameParts::kRestrictedGameMode;
  UpdateInstances();
  EXPECT_EQ(g_familyUpdates, (std::map<const Instance*, int>{{&asking, 1}}));

  g_familyUpdates.clear();
  world_.frame.gameMode = 0;
  // In a frozen world it is the other way round: the flag on the instance counts, and the request
  // in the object data does not.
  world_.frame.frozen = true;
  UpdateInstances();
  EXPECT_EQ(g_familyUpdates, (std::map<const Instance*, int>{{&keepsUpdating, 1}}));
}

TEST_F(InstanceUpdateTest, InstancesBelowTheLevelAreQueuedUnlessPlayersOrCarriedByOne) {
  ObjectData& playerObject = objectData_[0];
  playerObject.flagWord = ObjectData::kPlayerObject;
  ObjectData& staysBelow = objectData_[1];
  // The object's own flag can exempt it from the fall test, apart from the player and cinematic
  // cases.
  staysBelow.flagWord = kObjectStaysBelowLevel;
  world_.frame.minimumHeight = -50.0f;
  Instance& falling = AddPlaced(1, 0.0f);
  Instance& player = AddPlaced(2, 0.0f);
  player.objectData = &playerObject;
  Instance& sunk = AddPlaced(3, 0.0f);
  sunk.objectData = &staysBelow;
  Instance& carried = AddPlaced(4, 0.0f);
  // The carried instance has no flag of its own; it is spared because its parent is a player.
  carried.parent = &player;
  Instance& cinematic = AddPlaced(5, 0.0f);
  cinematic.flags |= Instance::kInCinematic;
  // Ten units below the minimum height of -50. The previous position moves along, so the drop does
  // not count as motion.
  for (Instance* i : {&falling, &player, &sunk, &carried, &cinematic}) i->position.z = i->previousPosition.z = -60.0f;
  world_.frame.minimumHeight = -50.0f;
  ::test::FrameWorld::Transform(falling).farActivation = 100.0f;
  // At a depth of 60 the usual far range of 10 would put them all to sleep, so the range is
  // widened to leave the height as the only reason to act.
  for (Instance* i : {&player, &sunk, &carried, &cinematic}) ::test::FrameWorld::Transform(*i).farActivation = 100.0f;

  UpdateInstances();
  EXPECT_TRUE(Queued(falling));
  EXPECT_FALSE(Queued(player));
  EXPECT_FALSE(Queued(sunk));
  EXPECT_FALSE(Queued(carried));
  EXPECT_FALSE(Queued(cinematic));
}

TEST_F(InstanceUpdateTest, LateListsHold128AndTheLatePassesSkipGoneInstances) {
  std::vector<Instance*> instances;
  // Two more than fit, to see what happens to those that find the lists full.
  for (uint32_t i = 0; i < kLateListCapacity + 2; ++i) {
    Instance& instance = AddPlaced(100 + i, 0.0f);
    ObjectComponent* object = GetObjectComponent(&instance);
    object->handlers.lateUpdate = &CountLateUpdate;
    object->lateHook = &CountLateHook;
    object->stateFlags |= 0x10000;
    instances.push_back(&instance);
  }
  UpdateInstances();
  ASSERT_EQ(LateUpdateList().count, kLateListCapacity);
  ASSERT_EQ(LateHookList().count, kLateListCapacity);

  // The first entry comes from the newest instance, as the pass begins there. Freeing its slot
  // makes the stored handle stale, and both late passes must notice that and skip it.
  Instance* gone = GetInstance(LateUpdateList().handles[0]);
  FreeInstanceSlot(gone->handle.slotIndex);
  RunLateInstanceUpdates();
  RunLateInstanceHooks();
  // A full list less the one that was freed. The count of hooks below follows the same sum.
  EXPECT_EQ(g_lateUpdates.size(), kLateListCapacity - 1);
  EXPECT_EQ(g_lateUpdates.count(gone), 0u);
  // The pass goes newest first: the two oldest found the list full.
  EXPECT_EQ(g_lateUpdates.count(instances[0]), 0u);
  EXPECT_EQ(g_lateUpdates.count(instances[1]), 0u);
  EXPECT_EQ(g_lateUpdates.count(instances[2]), 1u);
  EXPECT_EQ(g_lateHooks, static_cast<int>(kLateListCapacity) - 1);
  // Running the late passes also empties the lists, which would otherwise still be full in the
  // next frame.
  EXPECT_EQ(LateUpdateList().count, 0u);
  EXPECT_EQ(LateHookList().count, 0u);
}

TEST_F(InstanceUpdateTest, AChildFollowsItsParentAfterThePassAndRunningJobsFinishAfterTheFlush) {
  Instance& parent = AddPlaced(1, 2.0f);
  // Newer than its parent, so the pass meets it first. It has to wait for the parent, or it would
  // be placed from last frame's position.
  Instance& child = AddPlaced(2, 0.0f);
  HierarchyComponent::Of(&child)->AttachTo(&parent, kSegmentBone, kNoSegment, kSegmentBone, 0);
  Instance& animated = AddPlaced(3, 1.0f);
  // Marks the animation job as still running, so this instance cannot be rebuilt during the pass
  // itself.
  world_.frame.jobsInFlight.insert(&animated);

  parent.position.y = 4.0f;  // moved this frame
  ResetInstanceUpdateCounts();
  UpdateInstances();
  const InstanceUpdateCounts& counts = GetInstanceUpdateCounts();
  EXPECT_EQ(counts.passes, 1u);
  EXPECT_EQ(counts.objectUpdates, 3u);
  // One rebuild for each of the three instances: an instance that is put off must not be counted
  // both when it is met and when it is finished.
  EXPECT_EQ(counts.transformRebuilds, 3u) << "the child and the deferred instance count once each";
  EXPECT_FLOAT_EQ(child.position.x, 2.0f);
  // The child began at the origin and was not moved by the test, so (2, 4) can only come from the
  // parent's new place.
  EXPECT_FLOAT_EQ(child.position.y, 4.0f) << "the child was rebuilt after its parent moved";
  const auto& finished = world_.transforms.finished;
  ASSERT_EQ(finished.size(), 3u);
  // Compares places in the finished list: the parent has to come before the child that is built
  // upon it.
  EXPECT_LT(std::find(finished.begin(), finished.end(), &parent) - finished.begin(),
            std::find(finished.begin(), finished.end(), &child) - finished.begin());
  EXPECT_NE(std::find(finished.begin(), finished.end(), &animated), finished.end());
  EXPECT_EQ(world_.frame.log, (std::vector<std::string>{"flush"})) << "finishing waits for the flush";
  EXPECT_NE(animated.flags & Instance::kTransformRebuilt, 0) << "deferred, then rebuilt at the pass's end";
  EXPECT_FALSE(IsInstanceUpdateRunning());
}

TEST_F(InstanceUpdateTest, PartsAreAskedOnlyTheGroupsOfQuestionsTheySayTheyCanAnswer) {
  Instance& nearOnly = AddPlaced(1, 5.0f);
  world_.frame.nearOnly.insert(&nearOnly);
  Instance& animated = AddPlaced(2, 1.0f);
  world_.frame.jobsInFlight.insert(&animated);
  world_.transforms.animated.insert(&animated);
  // The fakes are set up to answer yes, but say that they cannot answer. Results that match a
  // plain instance show that the questions were never asked.
  world_.frame.features = 0;
  // Only animation and attached bodies are switched off here; the other transform questions are
  // still allowed.
  world_.transforms.features = InstanceTransformParts::kAllFeatures & ~(InstanceTransformParts::kAnimationFeature |
                                                                         InstanceTransformParts::kAttachedBodyFeature);
  animated.position.y = 2.0f;
  UpdateInstances();
  EXPECT_FALSE(Disabled(nearOnly)) << "not asked whether it draws near only: the far range applies";
  EXPECT_TRUE(world_.transforms.evaluated.empty()) << "not asked to pose: the rest pose stands";
  EXPECT_TRUE(world_.transforms.finished.empty()) << "no attached body to move";
  // The job is marked as running, but the pass does not know that and rebuilds at once. The
  // position survives because the rest pose was built from it.
  EXPECT_FLOAT_EQ(animated.position.y, 2.0f) << "rebuilt in the pass, its job not asked about, and written back";
  EXPECT_NE(animated.flags & Instance::kTransformRebuilt, 0);

  world_.frame.features = InstanceFrameParts::kAllFeatures;
  world_.transforms.features = InstanceTransformParts::kAllFeatures;
  // With the features back on, the same setup must now give the other result, which shows that the
  // masks made the difference.
  world_.frame.jobsInFlight.insert(&animated);
  animated.position.y = 3.0f;
  UpdateInstances();
  EXPECT_TRUE(Disabled(nearOnly)) << "asked again: drawn near only, out of the near range";
  EXPECT_EQ(world_.transforms.evaluated, std::vector<Instance*>{&animated});
  // Only the animated instance appears: the other one is now asleep, and the first pass finished
  // nobody.
  EXPECT_EQ(world_.transforms.finished, std::vector<Instance*>{&animated});
}

TEST_F(InstanceUpdateTest, RootTransformsRebuildEveryTreeFromTheGivenInstanceOn) {
  Instance& older = AddPlaced(1, 0.0f);
  Instance& parent = AddPlaced(2, 0.0f);
  Instance& child = AddPlaced(3, 0.0f);
  HierarchyComponent::Of(&child)->AttachTo(&parent, kSegmentBone, kNoSegment, kSegmentBone, 0);
  // An invalid previous pose is itself a reason to rebuild. With that cleared, what is left is the
  // movement made below.
  for (Instance* i : {&older, &parent, &child}) ::test::FrameWorld::Transform(*i).flags &= ~TransformComponent::kPreviousInvalid;
  older.position.x = parent.position.x = 5.0f;
  UpdateRootTransforms(&parent);
  // The walk starts at the given instance and goes on to older ones. The child is newer than the
  // starting point, yet it is reached, right after its parent, because it belongs to that tree.
  EXPECT_EQ(world_.transforms.finished, (std::vector<Instance*>{&parent, &child, &older}));
  // Only the parent and the older instance were moved, so the child's new x was taken over from
  // its parent.
  EXPECT_FLOAT_EQ(child.position.x, 5.0f);
}

}  // namespace
}  // namespace zyn
