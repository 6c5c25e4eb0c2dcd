// Matrix rebuilds: the root, the rest-pose chain, when a rebuild is due, a child placed on
// its parent's segment, skipped subtrees, and the frame components' life with the links
// removal follows.

#include "engine/instance/InstanceTransforms.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/hierarchy/HierarchyComponentLinks.h"
#include "engine/instance/hierarchy/InstanceHierarchyLinks.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn {
namespace {

// Builds small skeletons of known offsets and checks where their matrices end up after a rebuild,
// a rest pose or an attachment. Most tests get framed instances from the shared fake world, set
// positions, flags or links directly, and then run one transform function. The fake world also
// records which instances were refreshed or finished, which lets a test prove that something was
// skipped. Expected places follow from adding bone offsets along the chain, so they can be worked
// out by hand from the bone table.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

// Matrices keep their translation in the fourth row; w is set to 0 because only the place is
// compared.
Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

// Allows a small error because a quarter turn in floats does not give exact zeros.
void ExpectNear(const Vector3& actual, float x, float y, float z) {
  EXPECT_NEAR(actual.x, x, 1e-5f);
  EXPECT_NEAR(actual.y, y, 1e-5f);
  EXPECT_NEAR(actual.z, z, 1e-5f);
}

class InstanceTransformsTest : public testing::Test {
 protected:
  // A root bone one unit up and a bone one unit along y below it.
  void UseTwoBoneModel() { world_.transforms.bones = {{-1, {0.0f, 0.0f, 1.0f, 0.0f}}, {0, {0.0f, 1.0f, 0.0f, 0.0f}}}; }

  ::test::FrameWorld world_;
};

TEST_F(InstanceTransformsTest, TheRebuiltChainTurnsBoneOffsetsWhileTheRestPoseOnlyAddsThem) {
  UseTwoBoneModel();
  Instance& rebuilt = world_.AddFramed(1, 2);
  Instance& rested = world_.AddFramed(2, 2);
  // Both instances get the same place, turn and scale, so any difference between them comes from
  // the function used.
  for (Instance* instance : {&rebuilt, &rested}) {
    instance->position = {5.0f, 0.0f, 0.0f, 0.0f};
    instance->rotation = {0.0f, 0.0f, kQuarterTurn, kEulerOrderDefault};
    ::test::FrameWorld::Transform(*instance).scale = {2.0f, 1.0f, 1.0f, 1.0f};
  }
  RebuildMatrices(rebuilt);
  BuildRestPoseMatrices(rested);

  TransformComponent& turned = ::test::FrameWorld::Transform(rebuilt);
  const Matrix& root = *turned.RootMatrix();
  ExpectNear(Translation(root), 5.0f, 0.0f, 0.0f);
  // Rows are the axes, so the length of the first row shows the x scale of 2 whatever way the axis
  // was turned.
  const Vector3 xAxis = {root.m[0][0], root.m[0][1], root.m[0][2], 0.0f};
  EXPECT_NEAR(xAxis.Length(), 2.0f, 1e-5f) << "scale x on the root's first row";
  ExpectNear(Translation(turned.current[0]), 5.0f, 0.0f, 1.0f);
  // The offset (0, 1, 0) turned about z points along x, so the bone leaves x 5 to one side. The
  // test accepts either side and so does not depend on the direction of a positive turn.
  const Vector3 turnedOffset = Translation(turned.current[1]);
  EXPECT_NEAR(turnedOffset.z, 1.0f, 1e-5f);
  EXPECT_GT(std::abs(turnedOffset.x - 5.0f), 0.5f) << "the y offset turned by the quarter turn about z";

  TransformComponent& plain = ::test::FrameWorld::Transform(rested);
  ExpectNear(Translation(plain.current[0]), 5.0f, 0.0f, 1.0f);
  // Here the offsets are just added to the position: (5, 0, 0) + (0, 0, 1) + (0, 1, 0) = (5, 1,
  // 1). The turn and the scale have no effect on them.
  ExpectNear(Translation(plain.current[1]), 5.0f, 1.0f, 1.0f);
  EXPECT_TRUE(plain.previous[1].Equals(plain.current[1])) << "the rest pose is copied to the previous array";
  // With both arrays equal the previous pose can be used, so the flag that marks it as invalid
  // must be gone.
  EXPECT_EQ(plain.flags & TransformComponent::kPreviousInvalid, 0u);
}

TEST_F(InstanceTransformsTest, TheRestPoseIsInModelSpaceWhateverTheInstancesPlace) {
  // Root one unit up, a bone one unit along y on it, a third half a unit along x on that, and a
  // fourth naming a later parent (kept in model space).
  world_.transforms.bones = {{-1, {0.0f, 0.0f, 1.0f, 0.0f}},
                             {0, {0.0f, 1.0f, 0.0f, 0.0f}},
                             {1, {0.5f, 0.0f, 0.0f, 0.0f}},
                             {5, {0.0f, 0.0f, 2.0f, 0.0f}}};
  // Five matrices for a model of four bones leave one spare at the end. The position and turn set
  // next must not show up in the result.
  Instance& deer = world_.AddFramed(1, 5);
  deer.position = {5.0f, 0.0f, 0.0f, 0.0f};
  deer.rotation = {0.0f, 0.0f, kQuarterTurn, kEulerOrderDefault};
  TransformComponent& transform = ::test::FrameWorld::Transform(deer);
  // Marks the spare matrix with a value that would be lost if the fill ran on to the end of the
  // array.
  transform.current[4].BuildTranslation({9.0f, 9.0f, 9.0f, 0.0f});
  transform.SetRestPose();
  ExpectNear(Translation(transform.current[0]), 0.0f, 0.0f, 1.0f);
  ExpectNear(Translation(transform.current[1]), 0.0f, 1.0f, 1.0f);
  // Offsets add up along the parents: (0, 0, 1) + (0, 1, 0) + (0.5, 0, 0) = (0.5, 1, 1).
  ExpectNear(Translation(transform.current[2]), 0.5f, 1.0f, 1.0f);
  // Parent 5 has not been placed when bone 3 is reached, so nothing is added and the bone's own
  // offset stands.
  ExpectNear(Translation(transform.current[3]), 0.0f, 0.0f, 2.0f);
  ExpectNear(Translation(transform.current[4]), 9.0f, 9.0f, 9.0f);  // past the model's bones: untouched

  // The opposite case: the model has more bones than the instance has matrices, so the smaller of
  // the two counts must end the fill.
  Instance& small = world_.AddFramed(2, 2);
  ::test::FrameWorld::Transform(small).SetRestPose();  // four bones, two matrices: no write past them
  ExpectNear(Translation(::test::FrameWorld::Transform(small).current[1]), 0.0f, 1.0f, 1.0f);
}

TEST_F(InstanceTransformsTest, SetMatricesTakesTheCallersArrayAndTheFacingBoneIsThePlayersSecond) {
  Instance& deer = world_.AddFramed(1, 2);
  TransformComponent& transform = ::test::FrameWorld::Transform(deer);
  Matrix posed[3];
  // Emptied so that the refresh found below can only come from SetMatrices.
  world_.transforms.refreshed.clear();
  transform.SetMatrices(posed, 3);
  // Compares pointers: the component uses the caller's array directly and makes no copy, so that
  // array has to stay alive for as long as the component reads from it.
  EXPECT_EQ(transform.current, posed);
  EXPECT_EQ(transform.matrixCount, 3u);
  EXPECT_EQ(world_.transforms.refreshed, std::vector<Instance*>{&deer}) << "the drawable is refreshed";

  EXPECT_EQ(transform.GetFacingBone(), TransformComponent::kFacingBone);
  deer.flags |= Instance::kPlayerFlag;
  EXPECT_EQ(transform.GetFacingBone(), TransformComponent::kPlayerFacingBone);
  // Without an owner there is no player flag to read, and the ordinary facing bone is the answer.
  // The owner is put back afterwards, so the fixture gets the component back as it was.
  transform.owner = nullptr;
  EXPECT_EQ(transform.GetFacingBone(), TransformComponent::kFacingBone);
  transform.owner = &deer;
}

TEST_F(InstanceTransformsTest, BoneMatricesByIndexWithTheRootAtMinusOneAndIdentityOutside) {
  Instance& deer = world_.AddFramed(1, 2);  // a root slot before two bones
  TransformComponent& transform = ::test::FrameWorld::Transform(deer);
  transform.RootMatrix()->SetTranslation({7, 0, 0, 0});
  transform.current[0].SetTranslation({8, 0, 0, 0});
  transform.current[1].SetTranslation({9, 0, 0, 0});
  // An expected x of 0 stands for the identity, which works because each real slot was given a
  // nonzero x. The indices cover both ends: -1 is the root, while -2, 2 and 1000 are outside.
  const struct {
    int32_t index;
    float x;  // 0: the identity
  } cases[] = {{TransformComponent::kRootMatrixIndex, 7}, {0, 8}, {1, 9}, {2, 0}, {-2, 0}, {1000, 0}};
  for (const auto& c : cases) {
    const Matrix& m = transform.GetBoneMatrix(c.index);
    EXPECT_EQ(m.m[3][0], c.x) << c.index;
    if (c.x == 0) {
      EXPECT_TRUE(m.IsIdentity()) << c.index;
    }
  }
  // Without a root slot the root is bone 0.
  transform.AllocateMatrices(2, false);
  // The arrays were just allocated again, so the place is set anew. Comparing addresses then shows
  // that index -1 gives bone 0 itself, not an equal matrix.
  transform.current[0].SetTranslation({8, 0, 0, 0});
  EXPECT_EQ(&transform.GetBoneMatrix(TransformComponent::kRootMatrixIndex), &transform.current[0]);
  // A component that never had matrices must still give a usable reference, so the identity is
  // returned instead of reading a null array.
  TransformComponent bare;
  EXPECT_TRUE(bare.GetBoneMatrix(0).IsIdentity()) << "no arrays";
}

TEST_F(InstanceTransformsTest, ARebuildIsDueOnlyWhenSomethingMovedOrAsksForIt) {
  Instance& parent = world_.AddFramed(1);
  Instance& child = world_.AddFramed(2);
  // The link lets a change in the parent alone make the child due, which one of the rows relies
  // on.
  HierarchyComponent::Of(&child)->AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
  // Each row makes one change to a clean state. The last three show that frozen, disabled and a
  // frozen world each outweigh the dirty flag, which would be enough on its own.
  const struct {
    const char* name;
    void (*change)(Instance& child, Instance& parent, ::test::FrameWorld& world);
    bool due;
  } cases[] = {
      {"nothing changed", [](Instance&, Instance&, ::test::FrameWorld&) {}, false},
      {"dirty", [](Instance& c, Instance&, ::test::FrameWorld&) { ::test::FrameWorld::Transform(c).flags |= TransformComponent::kDirty; }, true},
      {"previous invalid", [](Instance& c, Instance&, ::test::FrameWorld&) { ::test::FrameWorld::Transform(c).flags |= TransformComponent::kPreviousInvalid; }, true},
      {"in a cinematic", [](Instance& c, Instance&, ::test::FrameWorld&) { c.flags |= Instance::kInCinematic; }, true},
      {"moved", [](Instance& c, Instance&, ::test::FrameWorld&) { c.position.x = 1.0f; }, true},
      {"turned", [](Instance& c, Instance&, ::test::FrameWorld&) { c.rotation.z = 1.0f; }, true},
      {"parent segment moved", [](Instance&, Instance& p, ::test::FrameWorld&) { ::test::FrameWorld::Transform(p).current[0].m[3][0] = 3.0f; }, true},
      {"dirty but frozen", [](Instance& c, Instance&, ::test::FrameWorld&) {
         ::test::FrameWorld::Transform(c).flags |= TransformComponent::kDirty | TransformComponent::kFrozen;
       }, false},
      {"dirty but disabled", [](Instance& c, Instance&, ::test::FrameWorld&) {
         ::test::FrameWorld::Transform(c).flags |= TransformComponent::kDirty;
         c.flags |= Instance::kDisabled;
       }, false},
      {"dirty in a frozen world", [](Instance& c, Instance&, ::test::FrameWorld& w) {
         ::test::FrameWorld::Transform(c).flags |= TransformComponent::kDirty;
         w.frame.frozen = true;
       }, false},
  };
  for (const auto& c : cases) {
    // Puts both instances back to a state where nothing is due: current equals previous for
    // position, rotation and bone 0, and all flags are clear. Without this a change made by one
    // row would carry over into the next.
    for (Instance* instance : {&parent, &child}) {
      instance->position = instance->previousPosition = {};
      instance->rotation = instance->previousRotation = {0.0f, 0.0f, 0.0f, kEulerOrderDefault};
      instance->flags = 0;
      TransformComponent& transform = ::test::FrameWorld::Transform(*instance);
      transform.flags = 0;
      transform.current[0].SetIdentity();
      transform.previous[0].SetIdentity();
    }
    // The frozen state belongs to the world, not to an instance, so the loop above does not reset
    // it.
    world_.frame.frozen = false;
    c.change(child, parent, world_);
    EXPECT_EQ(NeedsTransformRebuild(child), c.due) << c.name;
  }
}

TEST_F(InstanceTransformsTest, AChildsOwnSegmentLandsOnItsParentsSegmentAndItsPositionFollows) {
  UseTwoBoneModel();
  Instance& parent = world_.AddFramed(1, 2);
  Instance& child = world_.AddFramed(2, 2);
  parent.position = {10.0f, 0.0f, 0.0f, 0.0f};
  // A starting place far from the parent, none of which may remain once the attachment has placed
  // the child.
  child.position = {-4.0f, 7.0f, 0.0f, 0.0f};
  HierarchyComponent::Of(&child)->AttachTo(&parent, kSegmentBone, 1, kSegmentBone, 1);
  UpdateTransformTree(parent, true);

  const Matrix& target = ::test::FrameWorld::Transform(parent).current[1];
  TransformComponent& placed = ::test::FrameWorld::Transform(child);
  // The parent's bone 1 is at (10, 0, 0) + (0, 0, 1) + (0, 1, 0) = (10, 1, 1), and the child's
  // bone 1 must meet it. The child's bone 0 lies one unit back along y, at (10, 0, 1).
  ExpectNear(Translation(placed.current[1]), target.m[3][0], target.m[3][1], target.m[3][2]);
  ExpectNear(Translation(placed.current[0]), 10.0f, 0.0f, 1.0f);  // the whole pose moved rigidly
  ExpectNear(child.position, 10.0f, 0.0f, 1.0f);  // the root took bone 0 and wrote it back
  EXPECT_NE(child.flags & Instance::kTransformRebuilt, 0);
}

TEST_F(InstanceTransformsTest, ASuspendedInstanceIsSkippedWithItsSubtree) {
  Instance& parent = world_.AddFramed(1);
  Instance& child = world_.AddFramed(2);
  HierarchyComponent::Of(&child)->AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
  // Only the parent is suspended. The child is reached through it, so it stays unbuilt even though
  // the update was forced from the top.
  GetObjectComponent(&parent)->stateFlags |= ObjectComponent::kSuspended;
  UpdateTransformTree(parent, true);
  EXPECT_TRUE(world_.transforms.finished.empty());
  EXPECT_EQ(child.flags & Instance::kTransformRebuilt, 0);
}

TEST_F(InstanceTransformsTest, FrameComponentsLiveWithTheInstanceAndRemovalFollowsTheirLinks) {
  // Removal finds children through this service, so the real component links are put in place for
  // the length of this test.
  ScopedService<InstanceHierarchyLinks> links(InstanceHierarchyLinksSlot(), HierarchyComponentLinks());
  // Added without frame components, because creating and destroying those is what is being tested.
  Instance& parent = world_.Add(1);
  Instance& child = world_.Add(2);
  Instance& grandChild = world_.Add(3);
  MeshComponentTable().Construct("MeshComponentArray");
  for (Instance* instance : {&parent, &child, &grandChild}) CreateFrameComponents(*instance, {4.0f, 9.0f, 0, 3});
  // The second value given at creation is the far activation range. A root offset of 1 means that
  // one matrix, the root, comes before the bones.
  EXPECT_EQ(::test::FrameWorld::Transform(parent).farActivation, 9.0f);
  EXPECT_EQ(::test::FrameWorld::Transform(parent).rootOffset, 1u);
  HierarchyComponent::Of(&child)->AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
  HierarchyComponent::Of(&grandChild)->AttachTo(&child, kSegmentBone, 0, kSegmentBone, 0);

  // Called on the top instance, it has to mark the grandchild too, which it can only find by going
  // through the child.
  QueueInstanceRemovalOfChildren(parent, false);
  EXPECT_NE(grandChild.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_NE(child.flags & Instance::kQueuedForRemoval, 0);
  // Takes both out of the queue again, so that the steps below work on instances that are not
  // waiting to be removed.
  for (Instance* instance : {&child, &grandChild}) {
    UnqueueInstance(*instance);
    ForgetInstanceRemoval(*instance);
  }

  // Detaching the middle instance cuts both ways: its child loses its parent, and its parent loses
  // its first child. It comes before the components are destroyed, so that no neighbour keeps a
  // link to one that is gone.
  DetachFromHierarchy(child);
  EXPECT_EQ(HierarchyParentOf(&grandChild), nullptr);
  EXPECT_EQ(HierarchyFirstChildOf(&parent), nullptr);
  DestroyFrameComponents(child);
  EXPECT_EQ(HierarchyComponent::Of(&child), nullptr);
  EXPECT_EQ(TransformComponent::Of(&child), nullptr);
  EXPECT_EQ(MeshComponent::Of(&child), nullptr);
  MeshComponentTable().Construct("MeshComponentArray");
}

}  // namespace
}  // namespace zyn
