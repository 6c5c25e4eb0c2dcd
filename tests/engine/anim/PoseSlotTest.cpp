// Pose slots and the pose heap: placement, sizing, copies, resets, the heap's limit and
// the bone-in-root-space walk.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/graph/pose/PoseBufferHeap.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {
namespace {

TEST(PoseSlot, PlacedBuffersAreAlignedAndNeverTouchTheHeap) {
  // The extra byte pays for the one-byte shift below, so the slot gets exactly ExternalSize(7)
  // bytes from an address that is not a multiple of 16.
  std::vector<unsigned char> memory(zyn::PoseSlot::ExternalSize(7) + 1);
  zyn::PoseSlot slot;
  const uint32_t heapBefore = zyn::PoseBufferHeap::Get().UsedCount();
  slot.PlaceExternal(7, memory.data() + 1);  // deliberately misaligned memory
  EXPECT_EQ(reinterpret_cast<uintptr_t>(slot.Buffer()) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(slot.Transforms()) % 16, 0u);
  // Aligning moves the transforms up within the memory, so ExternalSize has to include the
  // padding. Without it the seventh transform would end past the vector.
  EXPECT_LE(reinterpret_cast<unsigned char*>(slot.Transforms() + 7), memory.data() + memory.size());
  EXPECT_TRUE(slot.IsExternal());
  slot.Release();
  EXPECT_EQ(slot.Buffer(), nullptr);
  EXPECT_FALSE(slot.IsExternal());
  // The heap is one shared object, so its count is compared with the one taken at the start and
  // not with zero.
  EXPECT_EQ(zyn::PoseBufferHeap::Get().UsedCount(), heapBefore);
}

TEST(PoseSlot, EnsureSizeKeepsAMatchingBufferAndReplacesAnotherCount) {
  zyn::PoseBufferHeap& heap = zyn::PoseBufferHeap::Get();
  const uint32_t before = heap.UsedCount();
  zyn::PoseSlot slot;
  slot.EnsureSize(10, nullptr);
  zyn::PoseBuffer* first = slot.Buffer();
  slot.EnsureSize(10, nullptr);
  EXPECT_EQ(slot.Buffer(), first);
  slot.EnsureSize(12, nullptr);
  EXPECT_EQ(slot.BoneCount(), 12u);
  // Going from 10 to 12 bones must give the old buffer back as well as take a new one. If the old
  // one were kept, the count would be before + 2.
  EXPECT_EQ(heap.UsedCount(), before + 1);
  std::vector<unsigned char> memory(zyn::PoseSlot::ExternalSize(12));
  slot.EnsureSize(12, memory.data());  // memory given: the heap buffer goes back first
  EXPECT_TRUE(slot.IsExternal());
  EXPECT_EQ(heap.UsedCount(), before);
  // The vector is declared after the slot and is therefore destroyed first. Releasing here keeps
  // the slot from still pointing into freed memory.
  slot.Release();
}

TEST(PoseSlot, CopySizesTheDestinationAndCopiesEverything) {
  PlacedPose source(9);
  source.Fill(4.0f);
  source.slot.SetHoldsPose(true);
  zyn::PoseSlot copy;
  copy.Copy(source.slot, nullptr);
  EXPECT_TRUE(SameBits(copy, source.slot));
  // SameBits compares the bone count, the transforms and the root motion, but not this flag, so
  // the flag needs its own check.
  EXPECT_TRUE(copy.HoldsPose());
  copy.Copy(copy, nullptr);  // itself: nothing
  EXPECT_TRUE(SameBits(copy, source.slot));
  zyn::PoseSlot empty;
  copy.Copy(empty, nullptr);  // a source without buffer releases the destination's
  EXPECT_EQ(copy.Buffer(), nullptr);
}

TEST(PoseSlot, ResetMakesEveryBoneNeutralWithTheWeight) {
  PlacedPose pose(5);
  pose.Fill(3.0f);
  pose.slot.SetHoldsPose(true);
  // The fill leaves stale values in the pose, for example 3.0 - 3.1 = -0.1 in the first
  // rotation.x, so a field the reset skipped would show. The weight goes into the scale, w
  // included, while rotation and translation become zero.
  pose.slot.Reset(0.5f);
  EXPECT_FALSE(pose.slot.HoldsPose());
  for (uint32_t i = 0; i < 5; ++i) {
    const zyn::AnimBoneTransform& bone = pose.slot.Transforms()[i];
    EXPECT_EQ(bone.rotation.x, 0.0f);
    EXPECT_EQ(bone.translation.w, 0.0f);
    EXPECT_EQ(bone.scale.x, 0.5f);
    EXPECT_EQ(bone.scale.w, 0.5f);
  }
  EXPECT_EQ(pose.slot.Buffer()->rootRotation.x, 0.0f);
  EXPECT_EQ(pose.slot.Buffer()->rootTranslation.y, 0.0f);
}

TEST(PoseBufferHeap, LargeRequestsFallBackToTheGameHeapAndGoBackByAddress) {
  zyn::PoseBufferHeap& heap = zyn::PoseBufferHeap::Get();
  // Integer division plus one gives the smallest bone count whose transforms no longer fit in one
  // block.
  const uint32_t bones = zyn::PoseBufferHeap::kBlockBytes / sizeof(zyn::AnimBoneTransform) + 1;
  zyn::PoseBuffer* large = heap.Take(bones);
  ASSERT_NE(large->transforms, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large->transforms) % 16, 0u);
  // Writing to the last bone touches the far end of the allocation, which would expose a request
  // that was sized too small.
  large->transforms[bones - 1].scale.x = 1.0f;
  heap.Give(large);
}

TEST(PoseBufferHeapDeathTest, A151stBufferIsFatalNamingThePoseHeap) {
  // The statement runs in a child process, so the buffers it takes and never gives back don't
  // drain this process's heap. The loop runs to kHeaderCount inclusive, which is one buffer more
  // than there are headers. The last argument is a pattern that the child's error output has to
  // match.
  EXPECT_DEATH(
      {
        for (uint32_t i = 0; i <= zyn::PoseBufferHeap::kHeaderCount; ++i) zyn::PoseBufferHeap::Get().Take(1);
      },
      "AnimBufferHeapAllocator");
}

TEST(PoseSlot, BoneInRootSpaceWalksUpToTheRootsChild) {
  ChainSkeleton chain(3);  // 0 <- 1 <- 2
  PlacedPose pose(3);
  pose.slot.Reset(1.0f);
  const float quarter = 1.5707964f;
  pose.slot.Transforms()[0].rotation = {0, 0, 1.0f, 0};  // the root's own transform is not applied
  // A pose stores a rotation as axis times angle, so pi/2 in z is a quarter turn. The walk returns
  // a quaternion instead, whose z is sin(pi/4) = 0.7071.
  pose.slot.Transforms()[1].rotation = {0, 0, quarter, 0};
  pose.slot.Transforms()[1].translation = {1, 0, 0, 0};
  pose.slot.Transforms()[2].translation = {2, 0, 0, 0};
  zyn::Vector3 position;
  zyn::Quaternion rotation;
  pose.slot.GetBoneInRootSpace(chain.skeleton, 2, &position, &rotation);
  EXPECT_NEAR(position.x, 1.0f, 1e-5f);  // (2, 0, 0) turned a quarter about z, plus (1, 0, 0)
  EXPECT_NEAR(position.y, 2.0f, 1e-5f);
  EXPECT_NEAR(rotation.z, 0.70710677f, 1e-5f);
  const zyn::Quaternion halfTurn = {0, 0, 1, 0};  // half a turn about z
  // The half turn takes the root-space position (1, 2) to (-1, -2), and adding (10, 0) gives (9,
  // -2). The quaternion product has w = 0 x 0.7071 - 1 x 0.7071, and the sign is kept as it comes
  // out.
  pose.slot.GetBoneInWorldSpace(chain.skeleton, 2, {10, 0, 0, 0}, halfTurn, &position, &rotation);
  EXPECT_NEAR(position.x, 9.0f, 1e-5f);
  EXPECT_NEAR(position.y, -2.0f, 1e-5f);
  EXPECT_NEAR(rotation.w, -0.70710677f, 1e-5f);
  // For the root itself the walk has no step to take, so the result is exactly the origin and the
  // identity, although its transform holds a rotation of 1.
  pose.slot.GetBoneInRootSpace(chain.skeleton, 0, &position, &rotation);
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(rotation.w, 1.0f);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST(PoseSlot, CaptureFromMatricesRecoversEachBonesLocalTransform) {
  ChainSkeleton chain(2);
  // The instance's matrix, then bone 0 (turned a quarter about z at (1, 2, 3)) and bone 1
  // (scaled 2 and moved 4 along its parent's x).
  zyn::Matrix matrices[3];
  matrices[0].SetIdentity();
  matrices[0].m[3][2] = 10.0f;
  const zyn::Quaternion quarter = {0, 0, 0.70710677f, 0.70710677f};
  zyn::Matrix world0;
  world0.FromQuaternionTranslation(quarter, {1, 2, 3, 0});
  zyn::MatrixMultiply(&matrices[1], matrices[0], world0);
  zyn::Matrix local1;
  local1.SetIdentity();
  local1.ScaleRows(2, 2, 2);
  local1.m[3][0] = 4.0f;
  zyn::MatrixMultiply(&matrices[2], matrices[1], local1);
  zyn::PoseSlot pose;
  // The pointer is to bone 0's matrix, and the instance's matrix lies directly before it in the
  // array. The capture has to take that one out again: otherwise the root's z would be 10 + 3 = 13
  // and not 3.
  pose.CaptureFromMatrices(chain.skeleton, &matrices[1]);
  ASSERT_EQ(pose.BoneCount(), 2u);
  const zyn::AnimBoneTransform& root = pose.Transforms()[0];
  EXPECT_NEAR(root.rotation.z, 1.5707964f, 1e-5f);
  EXPECT_NEAR(root.translation.x, 1.0f, 1e-5f);
  EXPECT_NEAR(root.translation.z, 3.0f, 1e-5f);
  const zyn::AnimBoneTransform& child = pose.Transforms()[1];
  EXPECT_NEAR(child.rotation.z, 0.0f, 1e-5f);
  EXPECT_NEAR(child.scale.y, 2.0f, 1e-5f);
  // A captured pose carries 0 in scale.w, where Reset stores its weight.
  EXPECT_EQ(child.scale.w, 0.0f);
  EXPECT_NEAR(child.translation.x, 2.0f, 1e-5f);      // row 3 divided by the row lengths
  pose.CaptureFromMatrices(chain.skeleton, nullptr);  // no target: only reset
  EXPECT_EQ(pose.Transforms()[1].scale.y, 1.0f);
  pose.Release();
}

}  // namespace
}  // namespace test
