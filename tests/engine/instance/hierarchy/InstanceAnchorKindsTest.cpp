// The bone, model-marker and placement anchors, and what the anchors' attach operations
// refuse.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

constexpr uint32_t kTargetId = 41;
constexpr uint32_t kChildId = 42;

class InstanceAnchorKindsTest : public testing::Test {
 protected:
  // A target with three bone matrices, bone 2 moved to (4, 5, 6) and turned about z.
  Instance& AddTarget() {
    // Three matrices make bone indices 0 to 2 valid, so 3 is the first one outside.
    Instance& target = world_.AddFramed(kTargetId, 3);
    Matrix& bone = ::test::FrameWorld::Transform(target).current[2];
    // The rotation is written first and the translation after it, so the position holds whatever
    // the rotation builder puts in that row.
    MatrixFromEulerZYX(&bone, {0.0f, 0.0f, 0.5f, kEulerOrderDefault});
    bone.SetTranslation({4.0f, 5.0f, 6.0f, 0.0f});
    CreateStreamComponent(target)->currentUnitId = 12;
    return target;
  }
  // Both steps read the instance, so the id is erased while the slot is still held and the slot is
  // given up last.
  static void Remove(Instance& instance) {
    EraseUniqueId(instance);
    FreeInstanceSlot(instance.handle.slotIndex);
  }

  ::test::FrameWorld world_;
};

TEST_F(InstanceAnchorKindsTest, TheBoneAnchorReadsItsBoneAndZeroWhereThereIsNone) {
  Instance& target = AddTarget();
  BaseInstanceBoneAnchor anchor(kTargetId, 2);
  Vector3 at;
  Euler turned;
  anchor.GetPosition(&at);
  anchor.GetRotation(&turned);
  EXPECT_EQ(at.x, 4.0f);
  EXPECT_EQ(at.z, 6.0f);
  // The angle went into a matrix and is extracted from it again, so it is compared with a
  // tolerance, unlike the position, which is read back as stored.
  EXPECT_NEAR(turned.z, 0.5f, 1e-4f);
  EXPECT_EQ(anchor.GetStreamUnitID(), 12u);

  // The temporary anchor is gone after this statement, so the clone has to answer from its own
  // copy of id and bone index. The caller owns the clone. The vector still holds 4, 5, 6 here, so
  // a zero proves that the call wrote it.
  const std::unique_ptr<IAnchor> outside(BaseInstanceBoneAnchor(kTargetId, 3).Clone());
  outside->GetPosition(&at);
  outside->GetRotation(&turned);
  EXPECT_EQ(at.x, 0.0f) << "a bone outside the matrix count";
  EXPECT_EQ(turned.z, 0.0f);

  Instance& bare = world_.Add(kTargetId + 1);  // no transform component
  (void)bare;
  BaseInstanceBoneAnchor(kTargetId + 1, 0).GetPosition(&at);
  EXPECT_EQ(at.x, 0.0f) << "a target without matrices";

  // The flag hides the instance from the lookup by id. The bone anchor therefore reports zeros at
  // once, although the instance still occupies its slot.
  target.flags |= Instance::kQueuedForRemoval;  // the bone anchor always looks up
  anchor.GetPosition(&at);
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(anchor.GetStreamUnitID(), 0u);
  target.flags = 0;
}

TEST_F(InstanceAnchorKindsTest, TheModelMarkerReportsItsSegmentOrTheIdentity) {
  AddTarget();
  Matrix segment;
  segment.BuildTranslation({7.0f, 8.0f, 9.0f, 0.0f});
  // The fake answers for segment 4 from this entry; segment 5 has none, which gives the
  // missing-segment case below.
  world_.transforms.modelSegments[4] = segment;
  ModelMarkerAnchor anchor(kTargetId, 4);
  Vector3 at;
  anchor.GetPosition(&at);
  EXPECT_EQ(at.y, 8.0f);
  ModelMarkerAnchor(kTargetId, 5).GetPosition(&at);
  EXPECT_EQ(at.x, 0.0f);
  // The fallback differs from the bone anchor's: an identity matrix has w = 1 in its translation
  // row, where the bone anchor reports a zero vector.
  EXPECT_EQ(at.w, 1.0f) << "the identity's translation row";
  ModelMarkerAnchor(kTargetId + 7, 4).GetPosition(&at);
  EXPECT_EQ(at.w, 1.0f);
}

TEST_F(InstanceAnchorKindsTest, AttachesRefuseGoneTargetsAndChildrenWithoutMatricesOrThatRefuse) {
  Instance& target = AddTarget();
  Instance& child = world_.AddFramed(kChildId);
  Instance& bare = world_.Add(kChildId + 1);
  // With the hierarchy component present, the refusal below comes from the missing matrices and
  // not from missing links.
  HierarchyComponent::Create(bare);
  Instance& refusing = world_.AddFramed(kChildId + 2);
  // The same state bit that shortens Detach makes an otherwise complete child refuse to be
  // attached.
  GetObjectComponent(&refusing)->stateFlags |= HierarchyComponent::kObjectStateKeepsSiblingLink;

  BaseInstanceAnchor instanceAnchor(kTargetId);
  BaseInstanceBoneAnchor boneAnchor(kTargetId, 2);
  ModelMarkerAnchor markerAnchor(kTargetId, 1);
  instanceAnchor.Attach(&bare);
  instanceAnchor.Attach(&refusing);
  EXPECT_EQ(HierarchyParentOf(&bare), nullptr);
  EXPECT_EQ(HierarchyParentOf(&refusing), nullptr);

  // The three attachments follow each other without a Detach, each replacing the last: bone 2 of
  // the target, then a model segment, then bone segment 0, which is where the plain instance
  // anchor attaches.
  boneAnchor.Attach(&child);
  EXPECT_EQ(HierarchyParentOf(&child), &target);
  EXPECT_EQ(HierarchyComponent::Of(&child)->parentSegment, 2);
  markerAnchor.Attach(&child);
  EXPECT_EQ(HierarchyComponent::Of(&child)->parentSegmentKind, kSegmentModel);
  instanceAnchor.Attach(&child);
  EXPECT_EQ(HierarchyComponent::Of(&child)->parentSegmentKind, kSegmentBone);
  EXPECT_EQ(HierarchyComponent::Of(&child)->parentSegment, 0);
  // Detached while the target still exists, so the child keeps no link to a removed parent and the
  // null check at the end can only pass if all five calls were refused.
  HierarchyComponent::Of(&child)->Detach();

  Remove(target);
  instanceAnchor.Attach(&child);
  boneAnchor.Attach(&child);
  markerAnchor.Attach(&child);
  instanceAnchor.AttachKeepingPosition(&child);
  boneAnchor.AttachKeepingPosition(&child);
  EXPECT_EQ(HierarchyParentOf(&child), nullptr) << "a removed target takes nothing";
}

class MarkerAnchorTest : public testing::Test {
 protected:
  void SetUp() override { ResetStreamUnits(); }
  void TearDown() override {
    // The slot only borrows the runtime. Its pointer is cleared before the reset so that the reset
    // does not see an object that runtime_ will delete later.
    GetStreamUnits()[kSlot].runtime = nullptr;  // owned here
    ResetStreamUnits();
  }
  // Fills the slot by hand in place of streaming. The unit data sits at offset 0 of the placed
  // bytes and supplies its own id, and the runtime is built over the same bytes with an empty
  // second record list.
  void Load() {
    StreamUnit& slot = GetStreamUnits()[kSlot];
    slot.state = StreamUnit::kLoaded;
    slot.unitData = placed_.As<UnitData>(0);
    slot.unitDataSize = static_cast<uint32_t>(placed_.size());
    slot.unitId = slot.unitData->unitId;
    const UnitContents* contents = slot.unitData->contents;
    const UnitRecordLists lists{contents->intros.Get(), contents->introCount, nullptr, 0, placed_.data(),
                                static_cast<uint32_t>(placed_.size())};
    char error[160] = {};
    runtime_ = UnitRuntime::Create(lists, false, error, sizeof error);
    slot.runtime = runtime_.get();
  }

  static constexpr int kSlot = 5;
  ::test::PlacedLayout placed_{packer::LayOutUnitData(::test::HarbourUnit())};
  // Declared after placed_ and so destroyed before it, while the bytes the runtime was built over
  // still exist.
  std::unique_ptr<UnitRuntime> runtime_;
};

TEST_F(MarkerAnchorTest, FindsItsRecordOnlyWhileAUnitHoldingItIsLoaded) {
  // Created before the unit is loaded and used again afterwards, which shows that the anchor
  // searches on each query instead of settling on a result at construction.
  MarkerAnchor anchor(101);
  Vector3 at;
  Euler turned;
  anchor.GetPosition(&at);
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(anchor.GetStreamUnitID(), 0u);

  Load();
  const IntroRecord& record = *runtime_->FindIntro(
      {placed_.As<UnitData>(0)->contents->intros.Get(), placed_.As<UnitData>(0)->contents->introCount, nullptr, 0,
       placed_.data(), static_cast<uint32_t>(placed_.size())},
      101);
  // Writes into the placed bytes themselves, so the values read below must come from the loaded
  // record and not from a copy made earlier.
  IntroRecord& writable = const_cast<IntroRecord&>(record);
  writable.position[0] = 31.0f;
  writable.rotation[2] = 0.25f;
  anchor.GetPosition(&at);
  anchor.GetRotation(&turned);
  EXPECT_EQ(at.x, 31.0f);
  EXPECT_EQ(turned.z, 0.25f);
  EXPECT_EQ(anchor.GetStreamUnitID(), 10u);
  MarkerAnchor(999).GetPosition(&at);
  EXPECT_EQ(at.x, 0.0f) << "an id no loaded unit holds";
}

}  // namespace
}  // namespace zyn
