// Births at a parent's marker and children attached to its segments and markers.
#include "game/ui/utilities/InstanceAttachment.h"

#include <gtest/gtest.h>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/objects/ObjectTable.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kParentId = 61, kChildId = 62, kOtherChildId = 63;
constexpr uint32_t kTorchObject = 940;

class InstanceAttachmentTest : public ::testing::Test {
 protected:
  InstanceAttachmentTest() {
    // Three segments stand at x 1, 10 and 4, while the parent itself is at x 100, so an x
    // coordinate alone tells which place a child was given.
    Instance& parent = world_.AddFramed(kParentId, 3);
    parent.position = Vector3{100.0f, 0.0f, 0.0f, 0.0f};
    Bone(parent, 0).SetTranslation({1.0f, 1.0f, 1.0f, 0.0f});
    Bone(parent, 1).SetTranslation({10.0f, 0.0f, 0.0f, 0.0f});
    Bone(parent, 2).SetTranslation({4.0f, 5.0f, 6.0f, 0.0f});
    parent_ = &parent;
  }
  // Runs after every case, though only the birth case creates the record, so no later test finds
  // the torch object already resident.
  ~InstanceAttachmentTest() override { EraseObjectRecord(kTorchObject); }
  static Matrix& Bone(Instance& instance, uint32_t index) { return ::test::FrameWorld::Transform(instance).current[index]; }
  // Gives null both for a child without a hierarchy component and for one whose component has no
  // parent.
  static Instance* ParentOf(Instance& child) {
    const HierarchyComponent* links = HierarchyComponent::Of(&child);
    return links != nullptr ? links->parent : nullptr;
  }

  ::test::FrameWorld world_;
  Instance* parent_ = nullptr;
};

TEST_F(InstanceAttachmentTest, ABirthAtAMarkerStandsThereAndHangsOnTheParent) {
  // With kMarkerSegmentIndex the second number is a segment index, so this names segment 2 at (4,
  // 5, 6).
  const MarkerReference hand{kMarkerSegmentIndex, 2};
  EXPECT_EQ(BirthInstanceAtMarker(*parent_, hand, kTorchObject, nullptr, nullptr, 0, 0), nullptr) << "not loaded";
  ObjectRecord* record = CreateObjectRecord(kTorchObject);
  // The record is marked resident by hand in place of a real load. The same birth returned null a
  // moment ago, when no record existed.
  record->state = kObjectResident;
  record->facts.objectId = kTorchObject;
  Instance* torch = BirthInstanceAtMarker(*parent_, hand, kTorchObject, nullptr, nullptr, 0, 0);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->position.x, 4.0f);
  EXPECT_EQ(torch->position.z, 6.0f);
  EXPECT_EQ(ParentOf(*torch), parent_);
  const HierarchyComponent* links = HierarchyComponent::Of(torch);
  EXPECT_EQ(links->parentSegment, 2);
  EXPECT_EQ(links->parentSegmentKind, kSegmentBone);

  // A marker the parent lacks: the parent's own position.
  Instance* lost = BirthInstanceAtMarkerIndex(*parent_, -7, kTorchObject, nullptr, 0, 0, 0);
  ASSERT_NE(lost, nullptr);
  // 100 is the parent's position; falling back to its first segment would have given 1.
  EXPECT_EQ(lost->position.x, 100.0f);
}

TEST_F(InstanceAttachmentTest, ChildrenAttachToSegmentsMarkersAndTheNearestSegment) {
  Instance& child = world_.AddFramed(kChildId);
  // With -1 for both segments the function chooses them itself; the parent's turns out to be
  // segment 1, at x 10.
  AttachInstanceToSegment(child, *parent_, -1, -1);
  EXPECT_EQ(ParentOf(child), parent_);
  EXPECT_EQ(child.position.x, 10.0f) << "moved onto segment 1";
  EXPECT_EQ(HierarchyComponent::Of(&child)->parentSegmentKind, kSegmentBone);

  Instance& other = world_.AddFramed(kOtherChildId);
  // A refused attachment must leave the child without a parent, which the next line checks.
  EXPECT_FALSE(AttachInstanceToMarker(other, *parent_, {kMarkerSegmentIndex, 2}, 0)) << "kind 0 only at index 0";
  EXPECT_EQ(ParentOf(other), nullptr);
  // Index 0 is accepted with a last argument of 1. The link is then recorded as a model segment,
  // and the child hangs by its own segment 1.
  EXPECT_TRUE(AttachInstanceToMarker(other, *parent_, {kMarkerSegmentIndex, 0}, 1));
  EXPECT_EQ(HierarchyComponent::Of(&other)->parentSegmentKind, kSegmentModel);
  EXPECT_EQ(HierarchyComponent::Of(&other)->ownSegment, 1);

  child.position = Vector3{3.5f, 5.0f, 6.0f, 0.0f};
  // The child is already attached to segment 1 and is attached anew here. The point lies 0.1 from
  // segment 2 at (4, 5, 6) and about 7 or more from the others. The child stays at x 3.5 instead
  // of moving to the segment's 4.
  EXPECT_TRUE(AttachInstanceKeepingOffset(child, *parent_, Vector3{3.9f, 5.0f, 6.0f, 0.0f}));
  EXPECT_EQ(HierarchyComponent::Of(&child)->parentSegment, 2) << "the segment nearest the point";
  EXPECT_EQ(child.position.x, 3.5f) << "kept where it was";
}

TEST_F(InstanceAttachmentTest, ATreeTakesOneMatrixDownToItsGrandchildren) {
  Instance& child = world_.AddFramed(kChildId, 2);
  Instance& grandchild = world_.AddFramed(kOtherChildId);
  AttachInstanceToSegment(child, *parent_, -1, -1);
  // Hung on the child, not on the parent, so the matrix reaches it only if the fill goes down more
  // than one level.
  AttachInstanceToSegment(grandchild, child, -1, -1);
  Matrix matrix;
  matrix.SetIdentity();
  matrix.SetTranslation({7.0f, 7.0f, 7.0f, 0.0f});
  FillInstanceTreeSegmentMatrices(*parent_, matrix);
  for (Instance* instance : {parent_, &child, &grandchild}) EXPECT_EQ(Bone(*instance, 0).m[3][0], 7.0f);
  // The child has two segments; checking the second shows that the fill is not limited to the
  // first.
  EXPECT_EQ(Bone(child, 1).m[3][1], 7.0f);
}

}  // namespace
}  // namespace zyn::test
