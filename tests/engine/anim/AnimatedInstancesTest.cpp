// Instances animated by their object's graph: started at birth, advanced each frame, posed by
// their transform's rebuild.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/anim/nodes/poses/AnimEmptyFragmentNode.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn::test {
namespace {

// Each id belongs to one kind of object: the doe has a graph and bones, the stone bones alone, the
// barren one a graph alone. They must differ, since NamedResident finds its record again by id.
constexpr uint32_t kDoeId = 231;
constexpr uint32_t kStoneId = 232;
constexpr uint32_t kBarrenId = 233;
constexpr uint16_t kDoeGraphOutput = 101;  // a pin symbol id

packer::AnimNodeSource EmptyClipNode() {
  packer::AnimNodeSource node;
  node.name = "clip";
  node.typeName = AnimEmptyFragmentNode::kTypeName;
  return node;
}

// An object with the graph and model 0's skeleton as asked.
packer::ObjectContents AnimatedObject(uint32_t id, bool withGraph, bool withBones) {
  packer::ObjectContents object = ::test::ObjectOf(id);
  if (withGraph) object.graphs = {::test::OneStateGraph(EmptyClipNode(), kDoeGraphOutput)};
  // Both models exist even when no bones are asked for, so an object without bones differs from
  // the others in its skeletons and not in its model count.
  object.models.resize(2);
  if (withBones) {
    // Each entry is a pivot and a parent index, with -1 for the root. Model 0 gets two bones and
    // model 1 three, so a bone count alone tells which model's skeleton a component holds.
    object.models[0].bones = {{{0, 0, 1, 0}, -1}, {{0, 0.5f, 0, 0}, 0}};
    object.models[1].bones = {{{0, 0, 1, 0}, -1}, {{0, 0.5f, 0, 0}, 0}, {{0, 0.5f, 0, 0}, 1}};
  }
  return object;
}

// A resident object named for the graph-set registry, its set registered when it has graphs.
struct NamedResident {
  NamedResident(uint32_t id, const char* name, bool withGraph, bool withBones)
      : contents(AnimatedObject(id, withGraph, withBones)), resident(contents) {
    // The lookup's result is dereferenced unchecked, so the id has to be on record by the time the
    // resident member is constructed. Size and name are then filled in before the record is handed
    // on for the graph-set registration.
    ObjectRecord& record = *FindObjectRecord(id);
    record.dataSize = static_cast<uint32_t>(packer::ObjectSection(contents).data.size());
    record.name = name;
    if (withGraph) AnimGraphSets().Register(name, 0, AnimGraphSourceOf(record));
  }
  // The set is removed by the address of the object's data. A destructor's body runs before its
  // members are destroyed, so that address is still valid here. The call is made for objects
  // without a graph too.
  ~NamedResident() { AnimGraphSets().RemoveObject(reinterpret_cast<const uint8_t*>(&resident.data())); }
  // Must stay declared before resident: members are constructed in declaration order, and resident
  // is built from these contents.
  packer::ObjectContents contents;
  ::test::ResidentObject resident;
};

// Each test places instances of the three objects below and runs the birth, frame and pose steps
// on them by hand. The destructor's body takes the components off while the world and the objects
// are still alive, as both are members and go after it.
class AnimatedInstancesTest : public ::testing::Test {
 protected:
  // The game constructs the array at start-up; a fresh one for each test.
  AnimatedInstancesTest() { AnimatedComponents().Construct("AnimatedComponentArray"); }
  // The removal's steps: the frame components' tables outlive the instance world.
  ~AnimatedInstancesTest() override {
    // Some instances arrive here with no animated component, such as a stone or a doe whose test
    // already destroyed its own, so the first call has to accept that.
    for (Instance* instance : placed_) {
      DestroyAnimatedComponent(*instance);
      RemoveNamedValueComponent(*instance);
      DestroyFrameComponents(*instance);
    }
  }

  // A placed instance of the object with its frame components on model 0.
  Instance& Place(uint32_t uniqueId, NamedResident& object) {
    // The object is attached before the frame components are created, because that call is given
    // the instance and no object. Joining placed_ is what gets the components destroyed at the end
    // of the test.
    Instance& instance = world_.Add(uniqueId);
    instance.objectData = &object.resident.facts();
    CreateFrameComponents(instance, {});
    placed_.push_back(&instance);
    return instance;
  }

  ::test::InstanceWorld world_;
  std::vector<Instance*> placed_;
  // The flags are withGraph, then withBones. Stone and barren each lack just one of the two, so a
  // refused birth can be put down to that one.
  NamedResident doe_{kDoeId, "doe", true, true};
  NamedResident stone_{kStoneId, "stone", false, true};
  NamedResident barren_{kBarrenId, "barren", true, false};
};

TEST_F(AnimatedInstancesTest, OnlyAnObjectWithAGraphSetAndBonesStartsAComponent) {
  Instance& doe = Place(1, doe_);
  AnimatedComponent* animated = StartAnimatedInstance(doe);
  ASSERT_NE(animated, nullptr);
  EXPECT_NE(animated->Flags() & AnimatedComponent::kGraphStarted, 0) << "started at birth";
  EXPECT_NE(animated->Graph(), nullptr);
  EXPECT_EQ(animated->GetSkeleton()->GetBoneCount(), 2u);
  EXPECT_EQ(StartAnimatedInstance(doe), animated) << "a second birth step keeps the one it has";

  EXPECT_EQ(StartAnimatedInstance(Place(2, stone_)), nullptr) << "no graph set";
  EXPECT_EQ(StartAnimatedInstance(Place(3, barren_)), nullptr) << "no bones";
  // The count covers all three births: the doe's second one added nothing, and neither refusal
  // left an element behind.
  EXPECT_EQ(AnimatedComponents().Count(), 1u);

  DestroyAnimatedComponent(doe);
  EXPECT_EQ(FindAnimatedComponent(doe), nullptr);
}

TEST_F(AnimatedInstancesTest, EachFrameAdvancesTheGraphAndTheRebuildPosesTheBones) {
  Instance& doe = Place(1, doe_);
  AnimatedComponent* animated = StartAnimatedInstance(doe);
  ASSERT_NE(animated, nullptr);
  TransformComponent* transform = TransformComponent::Of(&doe);
  ASSERT_NE(transform, nullptr);
  ASSERT_EQ(transform->rootOffset, 1) << "a skinned model's transform has a root slot";
  // Cleared by hand so that the check after the advance proves the advance set it, not the
  // creation of the components.
  transform->flags &= ~TransformComponent::kDirty;

  AdvanceAnimatedInstances(1.0f);
  // The step passed in and the time read back differ in scale: an advance of 1.0 adds 100.0 to the
  // total.
  EXPECT_FLOAT_EQ(animated->TotalTime(), 100.0f);
  EXPECT_NE(transform->flags & TransformComponent::kDirty, 0u) << "the pose is out of date";

  Matrix* root = transform->RootMatrix();
  root->SetIdentity();
  // Row 3 of a matrix holds its translation, so this moves the root 4 along x. Both bones are
  // expected to end up there.
  root->m[3][0] = 4.0f;
  // The count is static and keeps running across components and tests, so only the difference from
  // this value means anything.
  const uint32_t before = AnimatedComponent::PosesBuilt();
  ASSERT_TRUE(PoseAnimatedInstance(doe, transform->current, transform->matrixCount));
  EXPECT_EQ(AnimatedComponent::PosesBuilt(), before + 1);
  // The rebuild's rest chain had each bone at its parent's place plus its pivot; the graph's empty
  // clip resets every bone to no rotation and no offset, so both sit on the root.
  for (uint32_t bone = 0; bone < 2; ++bone) {
    EXPECT_FLOAT_EQ(transform->current[bone].m[3][0], 4.0f) << bone;
    EXPECT_FLOAT_EQ(transform->current[bone].m[3][1], 0.0f) << bone;
    EXPECT_FLOAT_EQ(transform->current[bone].m[3][2], 0.0f) << bone;
  }
}

// An instance its family animates is advanced by its family alone (a player's frame), once.
TEST_F(AnimatedInstancesTest, TheFramesPassLeavesAnInstanceItsFamilyAnimates) {
  Instance& doe = Place(1, doe_);
  AnimatedComponent* animated = StartAnimatedInstance(doe);
  ASSERT_NE(animated, nullptr);
  // Marked twice on purpose: one destroy at the end of the test clears the mark, so it is a plain
  // state and not a count.
  SetAnimatedByFamily(doe);
  SetAnimatedByFamily(doe);
  ASSERT_TRUE(IsAnimatedByFamily(doe));
  AdvanceAnimatedInstances(1.0f);
  EXPECT_FLOAT_EQ(animated->TotalTime(), 0.0f) << "the pass leaves it";
  // The total of 100.0 after this call stands for a single step of 1.0. Had the frame's pass moved
  // the instance as well, it would read 200.0.
  AdvanceAnimatedComponent(*animated, 1.0f);
  EXPECT_FLOAT_EQ(animated->TotalTime(), 100.0f) << "its family's advance";
  EXPECT_FALSE(IsAnimatedByFamily(Place(2, stone_)));
  DestroyAnimatedComponent(doe);
  EXPECT_FALSE(IsAnimatedByFamily(doe)) << "forgotten with its animation";
}

TEST_F(AnimatedInstancesTest, AModelSwitchBringsItsSkeletonAtTheNextFrame) {
  Instance& doe = Place(1, doe_);
  AnimatedComponent* animated = StartAnimatedInstance(doe);
  ASSERT_NE(animated, nullptr);
  AdvanceAnimatedInstances(1.0f);
  EXPECT_EQ(animated->GetSkeleton()->GetBoneCount(), 2u);
  // Only the mesh component is told of the switch. The animated component takes up the new
  // skeleton during the following advance, which is why the bone count is read after it and goes
  // from 2 to 3.
  MeshComponent::Of(&doe)->SetModel(1);
  AdvanceAnimatedInstances(1.0f);
  EXPECT_EQ(animated->GetSkeleton()->GetBoneCount(), 3u);
  // Fetched after the switch, since the pose now covers three bones and a matrix count below the
  // bone count is refused.
  TransformComponent* transform = TransformComponent::Of(&doe);
  EXPECT_TRUE(PoseAnimatedInstance(doe, transform->current, transform->matrixCount));
}

TEST_F(AnimatedInstancesTest, ARestartRestsTheBonesAndStartsTheGraphOverKeepingItsListeners) {
  Instance& doe = Place(1, doe_);
  AnimatedComponent* animated = StartAnimatedInstance(doe);
  ASSERT_NE(animated, nullptr);
  int32_t heard = 0;
  // The listener adds one to the integer behind its data pointer and ignores its other arguments,
  // so heard counts the calls.
  animated->AddListener([](void* data, uint32_t, void*, int32_t) { return ++*static_cast<int32_t*>(data); }, &heard);
  AdvanceAnimatedInstances(1.0f);
  TransformComponent* transform = TransformComponent::Of(&doe);
  ASSERT_TRUE(PoseAnimatedInstance(doe, transform->current, transform->matrixCount));
  const int32_t heardBefore = heard;
  ASSERT_GT(heardBefore, 0) << "the built pose is told";
  // Both flags are cleared, and the instance is then moved, so that the checks below can only be
  // met by the restart itself.
  transform->flags &= ~(TransformComponent::kDirty | TransformComponent::kPreviousInvalid);
  doe.position = {2.0f, 0.0f, 0.0f, 0.0f};

  ASSERT_TRUE(RestartInstanceAnimation(doe));
  EXPECT_FLOAT_EQ(animated->TotalTime(), 0.0f) << "the graph starts over";
  EXPECT_NE(animated->Flags() & AnimatedComponent::kGraphStarted, 0);
  EXPECT_NE(transform->flags & TransformComponent::kDirty, 0u);
  EXPECT_NE(transform->flags & TransformComponent::kPreviousInvalid, 0u) << "nothing blends from the last pose";
  // The rest chain: bone 1 sits half a unit up its parent, both at the new position.
  EXPECT_FLOAT_EQ(transform->current[0].m[3][0], 2.0f);
  // Bone 1's pivot of 0.5 on a parent at height 0 gives 0.5. A pose from the empty clip would give
  // 0 instead, so this value shows the restart wrote the rest pose.
  EXPECT_FLOAT_EQ(transform->current[1].m[3][1], 0.5f);
  ASSERT_TRUE(PoseAnimatedInstance(doe, transform->current, transform->matrixCount));
  EXPECT_GT(heard, heardBefore) << "its listeners stay";

  EXPECT_TRUE(RestartInstanceAnimation(Place(2, stone_))) << "no graph: the rest pose alone";
  // Added straight to the world and not through Place, so it has no frame components and the
  // fixture's destructor does not visit it.
  Instance& bare = world_.Add(3);
  EXPECT_FALSE(RestartInstanceAnimation(bare)) << "neither a transform nor a graph";
}

TEST_F(AnimatedInstancesTest, ThePoseIsRefusedWhereItCannotBeWritten) {
  Instance& doe = Place(1, doe_);
  ASSERT_NE(StartAnimatedInstance(doe), nullptr);
  TransformComponent* transform = TransformComponent::Of(&doe);
  // Compared again after the three refusals: each must be decided before a pose is built, or the
  // count would have moved.
  const uint32_t before = AnimatedComponent::PosesBuilt();
  EXPECT_FALSE(PoseAnimatedInstance(doe, transform->current, 1)) << "fewer matrices than bones";
  EXPECT_FALSE(PoseAnimatedInstance(doe, transform->previous, transform->matrixCount)) << "not the current array";
  EXPECT_FALSE(PoseAnimatedInstance(Place(2, stone_), transform->current, transform->matrixCount))
      << "no component";
  EXPECT_EQ(AnimatedComponent::PosesBuilt(), before);
}

}  // namespace
}  // namespace zyn::test
