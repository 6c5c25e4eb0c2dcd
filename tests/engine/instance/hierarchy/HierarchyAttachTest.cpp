// What attaching changes beyond the links (scale, unit, FixedUnit, rebuild marks, collide
// links), the keep-offset and bone attaches, the named attaches, and the rotation, position
// and cloth operations.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/instance/hierarchy/AttachmentCorrection.h"
#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn {
namespace {

// Stands in for the services that attaching calls on, recording what was asked. MoveInstance
// really moves the instance, because the tests read positions back afterwards.
class RecordingAttachParts final : public HierarchyAttachParts {
 public:
  void ClearCollideAttachLinks(Instance& instance) override { clearedLinks.push_back(&instance); }
  void MoveInstance(Instance& instance, const Vector3& position, bool recordPrevious) override {
    // The old position has to be saved before the next line overwrites it.
    if (recordPrevious) instance.previousPosition = instance.position;
    instance.position = position;
  }
  int16_t AddDynamicSegment(Instance&, int32_t bone, const Vector3& offset, const Euler& rotation) override {
    segmentBone = bone;
    segmentOffset = offset;
    segmentRotation = rotation;
    // The test chooses the answer: a negative index says that no segment could be added.
    return nextSegment;
  }
  bool HasCollisionTable(Instance&) override { return false; }
  void UpdateCloth(Instance& instance, float timeStep) override { cloth.push_back({&instance, timeStep}); }

  struct ClothStep {
    Instance* instance;
    float timeStep;
  };
  std::vector<Instance*> clearedLinks;
  int32_t segmentBone = -1;
  Vector3 segmentOffset = {};
  Euler segmentRotation = {};
  int16_t nextSegment = -1;
  std::vector<ClothStep> cloth;
};

constexpr float kAttachQuarterTurn = std::numbers::pi_v<float> / 2.0f;

class HierarchyAttachTest : public testing::Test {
 protected:
  Instance& AddWithUnit(uint32_t id, uint16_t unit, uint16_t streamFlags = 0) {
    return AddWithUnitTo(world_, id, unit, streamFlags);
  }
  // Takes the world as an argument because some tests build a fresh one for each case, which frees
  // the instance ids for reuse.
  static Instance& AddWithUnitTo(::test::FrameWorld& world, uint32_t id, uint16_t unit, uint16_t streamFlags) {
    Instance& instance = world.AddFramed(id);
    StreamComponent* stream = CreateStreamComponent(instance);
    stream->currentUnitId = unit;
    stream->streamFlags = streamFlags;
    return instance;
  }
  // Dereferences without a check, so the instance must already have its hierarchy component;
  // StreamFlags likewise needs a stream component.
  static HierarchyComponent& Links(Instance& instance) { return *HierarchyComponent::Of(&instance); }
  static uint16_t StreamFlags(Instance& instance) { return GetStreamComponent(&instance)->streamFlags; }

  ::test::FrameWorld world_;
  RecordingAttachParts parts_;
  // Must follow parts_, so that the service is withdrawn before the object it refers to is
  // destroyed.
  ScopedService<HierarchyAttachParts> use_{HierarchyAttachPartsSlot(), parts_};
  // Declared after world_ and so destroyed before it. Tests that point an instance of world_ at
  // this data therefore set the pointer back to null before they end.
  ObjectData objectData_;
};

TEST_F(HierarchyAttachTest, AttachingTakesTheParentsUnitRelativeScaleAndMarksBothForARebuild) {
  // The child starts with kFixedUnit in both cases and keeps it only when the parent has it too.
  const struct {
    uint16_t parentFlags;
    bool childKeepsFixed;
  } cases[] = {{0, false}, {StreamComponent::kFixedUnit, true}};
  for (const auto& c : cases) {
    ::test::FrameWorld world;
    Instance& parent = world.AddFramed(1);
    CreateStreamComponent(parent)->streamFlags = c.parentFlags;
    GetStreamComponent(&parent)->currentUnitId = 6;
    Instance& child = world.AddFramed(2);
    CreateStreamComponent(child)->streamFlags = StreamComponent::kFixedUnit;
    ::test::FrameWorld::Transform(child).scale = {2.0f, 4.0f, 1.0f, 2.0f};
    // Cleared after the set-up, so a dirty flag found later must come from the attach.
    for (Instance* i : {&parent, &child}) ::test::FrameWorld::Transform(*i).flags = 0;
    // The recorder belongs to the fixture while the world is new for each case, so entries from
    // the last round would point at destroyed instances.
    parts_.clearedLinks.clear();

    Links(child).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
    EXPECT_EQ(GetStreamComponent(&child)->currentUnitId, 6);
    EXPECT_EQ((StreamFlags(child) & StreamComponent::kFixedUnit) != 0, c.childKeepsFixed);
    // All three checked lanes are halved by the attach: 2, 4 and 2 become 1, 2 and 1.
    const Vector4& scale = ::test::FrameWorld::Transform(child).scale;
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 2.0f);
    EXPECT_EQ(scale.w, 1.0f);
    EXPECT_EQ(parts_.clearedLinks, std::vector<Instance*>{&child});
    for (Instance* i : {&parent, &child}) EXPECT_NE(::test::FrameWorld::Transform(*i).flags & TransformComponent::kDirty, 0u);
  }
}

TEST_F(HierarchyAttachTest, DetachSetsFixedUnitAgainAsAtCreation) {
  // The object header decides, not the flag the child had before: the header bit sets kFixedUnit,
  // kFollowsMainUnit overrules the header, and without the header bit an earlier kFixedUnit is
  // lost.
  const struct {
    uint32_t headerFlags;
    uint16_t streamFlags;
    bool fixed;
  } cases[] = {
      {kHeaderFixedUnit, 0, true},
      {kHeaderFixedUnit, StreamComponent::kFollowsMainUnit, false},
      {0, StreamComponent::kFixedUnit, false},
  };
  for (const auto& c : cases) {
    ::test::FrameWorld world;
    // The parent is not fixed, so attaching clears the child's kFixedUnit and whatever is found
    // after Detach was decided there.
    Instance& parent = AddWithUnitTo(world, 1, 1, 0);
    Instance& child = AddWithUnitTo(world, 2, 1, c.streamFlags);
    objectData_.headerFlags = c.headerFlags;
    child.objectData = &objectData_;
    Links(child).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
    Links(child).Detach();
    EXPECT_EQ((StreamFlags(child) & StreamComponent::kFixedUnit) != 0, c.fixed) << c.headerFlags << " " << c.streamFlags;
    Links(child).Detach();  // without a parent: the rule alone
    EXPECT_EQ((StreamFlags(child) & StreamComponent::kFixedUnit) != 0, c.fixed);
    child.objectData = nullptr;
  }
}

TEST_F(HierarchyAttachTest, AUnitMoveTakesTheChildrenTheAttachedParentAndTheSceneEntities) {
  ::test::RecordingScene scene;
  ScopedService<DrawableScene> useScene(DrawableSceneSlot(), scene);
  // The unit table is shared between tests, so the slot borrowed here has to be given back at the
  // end.
  StreamUnit& yard = GetStreamUnits()[0];
  yard.unitId = 7;
  yard.state = StreamUnit::kLoaded;
  // Only the address matters: it marks the cell group that moved entities must be given.
  int cellGroup = 0;
  yard.cellGroup = &cellGroup;
  Instance& carrier = AddWithUnit(1, 1);
  Instance& child = AddWithUnit(2, 1);
  Instance& grandchild = AddWithUnit(3, 1);
  // Two kinds of link are in play. The child hangs on its carrier through Instance::parent and
  // kAttached, while the grandchild hangs on the child through the hierarchy component. A unit
  // move must follow the first upwards and the second downwards.
  child.flags |= Instance::kAttached;  // the spawn link to the instance that carries it
  child.parent = &carrier;
  Links(grandchild).AttachTo(&child, kSegmentBone, 0, kSegmentBone, 0);
  carrier.spatialEntry = scene.Entity(0);
  child.spatialEntry = scene.Entity(1);
  objectData_.flagWord = kObjectFollowsMainUnit;  // such objects live in the global cell group
  grandchild.objectData = &objectData_;

  // Moving the middle instance changes all three units, but the grandchild has no spatial entry
  // yet, so the scene sees two moves.
  SetInstanceStreamUnit(child, 7);
  for (Instance* i : {&carrier, &child, &grandchild}) EXPECT_EQ(GetStreamComponent(i)->currentUnitId, 7);
  EXPECT_EQ(GetStreamComponent(&child)->previousUnitId, 1);
  ASSERT_EQ(scene.moves.size(), 2u);
  EXPECT_EQ(scene.moves[0].entity, scene.Entity(0)) << "the carrier's entity first";
  EXPECT_EQ(scene.moves[0].cellGroup, &cellGroup);
  EXPECT_EQ(scene.moves[1].entity, scene.Entity(1));

  scene.moves.clear();
  grandchild.spatialEntry = scene.Entity(2);
  // The move is recorded even though no such unit is loaded; the entity goes to the global group,
  // given as null.
  SetInstanceStreamUnit(grandchild, 8);  // a unit not loaded, and no carrier: its own entity only
  ASSERT_EQ(scene.moves.size(), 1u);
  EXPECT_EQ(scene.moves[0].cellGroup, nullptr) << "the global cell group";
  EXPECT_EQ(GetStreamComponent(&grandchild)->currentUnitId, 8);
  EXPECT_EQ(GetStreamComponent(&child)->currentUnitId, 7) << "a move reaches down the hierarchy only";
  grandchild.objectData = nullptr;
  // Undoes the hand-made link, which no Detach would know about, before the world is torn down.
  child.parent = nullptr;
  // Without this the shared unit would keep a cell group pointing at a local variable of this
  // test.
  ResetStreamUnits();
}

TEST_F(HierarchyAttachTest, CreationRulesFollowTheHeaderButNeverForPlayers) {
  // `first` goes into the header flags and `second` into the object's own flag word. Either can
  // ask to follow the main unit, and that request beats kHeaderFixedUnit when both are present.
  // For a player the request is ignored, so the fixed bit takes effect again: the same two header
  // bits give kFixedUnit for a player and kFollowsMainUnit otherwise.
  const struct {
    uint32_t first;
    uint32_t second;
    uint16_t flags;
  } cases[] = {
      {kHeaderFollowsMainUnit, 0, StreamComponent::kFollowsMainUnit},
      {0, kObjectFollowsMainUnit, StreamComponent::kFollowsMainUnit},
      {kHeaderFollowsMainUnit | kHeaderFixedUnit, ObjectData::kPlayerObject, StreamComponent::kFixedUnit},
      {kHeaderFollowsMainUnit, ObjectData::kPlayerObject, 0},
      {kHeaderFixedUnit | kHeaderFollowsMainUnit, 0, StreamComponent::kFollowsMainUnit},
  };
  for (const auto& c : cases) {
    ObjectData data;
    data.headerFlags = c.first;
    data.flagWord = c.second;
    StreamComponent stream;
    // Both flags start set, so the rules must clear what does not apply as well as set what does;
    // the fourth case expects 0.
    stream.streamFlags = StreamComponent::kFixedUnit | StreamComponent::kFollowsMainUnit;
    ApplyStreamCreationRules(stream, &data);
    EXPECT_EQ(stream.streamFlags, c.flags) << c.first << " " << c.second;
  }
}

TEST_F(HierarchyAttachTest, KeepingTheOffsetLeavesTheChildWhereItIsThenItFollowsTheParent) {
  Instance& parent = AddWithUnit(1, 1);
  Instance& child = AddWithUnit(2, 1);
  parent.position = {3.0f, 0.0f, 0.0f, 0.0f};
  parent.rotation = {0.0f, 0.0f, kAttachQuarterTurn, kEulerOrderDefault};
  child.position = {5.0f, 1.0f, 2.0f, 0.0f};
  // The matrices must match the positions and rotations just assigned before the attach, as
  // keeping the offset depends on where both instances stand.
  for (Instance* i : {&parent, &child}) UpdateTransformTree(*i, false);

  Links(child).AttachKeepingOffset(&parent, kSegmentBone, 0, kSegmentBone, 0);
  EXPECT_EQ(Links(child).attachFlags, kAttachApplyOffset);
  // The first update must reproduce the child's place: the world offset (2, 1, 2) has to survive
  // the parent's quarter turn, which it would not if it were stored without undoing that rotation.
  UpdateTransformTree(parent, true);
  EXPECT_NEAR(child.position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(child.position.y, 1.0f, 1e-4f);
  EXPECT_NEAR(child.position.z, 2.0f, 1e-4f);

  // Only the parent is touched; the child's z goes from 2 to 12 through the update.
  parent.position.z += 10.0f;
  UpdateTransformTree(parent, true);
  EXPECT_NEAR(child.position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(child.position.z, 12.0f, 1e-4f) << "the child rides along";
}

TEST_F(HierarchyAttachTest, APlayerAttachedKeepingItsOffsetKeepsItsUnit) {
  Instance& parent = AddWithUnit(1, 8);
  Instance& player = AddWithUnit(2, 3);
  objectData_.flagWord = ObjectData::kPlayerObject;
  player.objectData = &objectData_;
  Links(player).AttachKeepingOffset(&parent, kSegmentBone, 0, kSegmentBone, 0);
  // A plain attach would have taken the parent's unit 8 and cleared the collide links; for a
  // player keeping its offset neither happens.
  EXPECT_EQ(GetStreamComponent(&player)->currentUnitId, 3);
  EXPECT_TRUE(parts_.clearedLinks.empty());
  Links(player).Detach();
  player.objectData = nullptr;
}

TEST_F(HierarchyAttachTest, TheBoneAttachAddsASegmentWhereTheChildIsAndSnapsToIt) {
  Instance& parent = AddWithUnit(1, 1);
  Instance& child = AddWithUnit(2, 1);
  // The bone matrix is written directly, so the expected offset is known: the child at (1, 2, 0)
  // less the bone at (1, 0, 0) gives (0, 2, 0) in world axes.
  Matrix& bone = ::test::FrameWorld::Transform(parent).current[0];
  MatrixFromEulerZYX(&bone, {0.0f, 0.0f, kAttachQuarterTurn, kEulerOrderDefault});
  bone.SetTranslation({1.0f, 0.0f, 0.0f, 0.0f});
  child.position = {1.0f, 2.0f, 0.0f, 0.0f};

  // The failed segment must be noticed before linking, or the child would hang on segment -1.
  parts_.nextSegment = -1;
  Links(child).AttachAtBoneKeepingOffset(&parent, 0, kSegmentBone, 0);
  EXPECT_EQ(Links(child).parent, nullptr) << "no room for the segment: no attach";

  parts_.nextSegment = 7;
  Links(child).AttachAtBoneKeepingOffset(&parent, 0, kSegmentBone, 0);
  EXPECT_EQ(parts_.segmentBone, 0);
  // Turns the local offset back into world axes without adding the bone's translation; with it, x
  // would come out as 1 and not 0.
  const Vector3 back = TransformVector(parts_.segmentOffset, bone);
  EXPECT_NEAR(back.x, 0.0f, 1e-5f);
  EXPECT_NEAR(back.y, 2.0f, 1e-5f) << "the local offset turned by the bone is the world offset";
  // The link goes to the new segment 7 and not to bone 0 itself. That segment already holds the
  // offset, so kAttachApplyOffset stays clear; setting it would ask for an offset a second time.
  EXPECT_EQ(Links(child).parentSegmentKind, kSegmentModel);
  EXPECT_EQ(Links(child).parentSegment, 7);
  EXPECT_EQ(Links(child).attachFlags, 0);

  // Detaching first makes a null parent below proof of a refusal. The recorder would still grant
  // segment 7, so the refusal comes from bone 5 and not from a lack of room.
  Links(child).Detach();
  Links(child).AttachAtBoneKeepingOffset(&parent, 5, kSegmentBone, 0);
  EXPECT_EQ(Links(child).parent, nullptr) << "a bone outside the parent's matrices";
}

TEST_F(HierarchyAttachTest, NamedAttachesResolveTheirMarkersAndDefaultToBoneZero) {
  Instance& parent = AddWithUnit(1, 1);
  Instance& child = AddWithUnit(2, 1);
  // No own marker is given at first, so the child's side falls back to bone 0.
  NamedAttachRequest request;
  request.parent = &parent;
  request.parentMarker = {kMarkerReferenceKey, 12};
  Links(child).AttachToNamed(request);
  EXPECT_EQ(Links(child).parentSegmentKind, kSegmentKey);
  EXPECT_EQ(Links(child).parentSegment, 12);
  EXPECT_EQ(Links(child).ownSegmentKind, kSegmentBone);
  EXPECT_EQ(Links(child).ownSegment, 0);

  request.hasOwnMarker = true;
  // With key 0 and bones allowed, the negative number -3 comes out as model segment 3.
  request.ownMarker = {0, -3};
  request.boneAllowed = true;
  // Attaches again to the same parent without a Detach between, and the new segments and flags
  // must replace the old ones.
  Links(child).AttachKeepingOffsetNamed(request);
  EXPECT_EQ(Links(child).ownSegmentKind, kSegmentModel);
  EXPECT_EQ(Links(child).ownSegment, 3);
  EXPECT_EQ(Links(child).attachFlags, kAttachApplyOffset);
}

TEST_F(HierarchyAttachTest, RotationsAreStoredInOrder21AndPositionsGoThroughTheMove) {
  Instance& crate = world_.AddFramed(1);
  // A full turn plus 0.5 is stored as 0.5, so the stored angles stay in range however far the
  // input has wound.
  SetInstanceRotationFromEuler(crate, {0.0f, 0.0f, 2.0f * std::numbers::pi_v<float> + 0.5f, kEulerOrderDefault});
  EXPECT_NEAR(crate.rotation.z, 0.5f, 1e-5f) << "normalised";
  Quaternion q;
  q.FromEuler({0.0f, 0.0f, -0.25f, kEulerOrderDefault});
  SetInstanceRotationFromQuaternion(crate, q);
  EXPECT_NEAR(crate.rotation.z, -0.25f, 1e-5f);
  EXPECT_NEAR(GetInstanceHeadingAngles(crate).z, -0.25f, 1e-5f);

  crate.position = {1.0f, 1.0f, 1.0f, 0.0f};
  SetInstancePosition(crate, {2.0f, 0.0f, 0.0f, 0.0f});
  // Setting a position saves the old one, 1. The move below leaves that 1 in place even though the
  // crate was at 2 just before, so previousPosition does not always hold the last place.
  EXPECT_EQ(crate.previousPosition.x, 1.0f);
  MoveInstancePosition(crate, {3.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(crate.previousPosition.x, 1.0f) << "a move records nothing";
  EXPECT_EQ(crate.position.x, 3.0f);
}

TEST_F(HierarchyAttachTest, ClothRunsForEveryInstanceUnlessTheWorldIsFrozen) {
  Instance& a = world_.AddFramed(1);
  Instance& b = world_.AddFramed(2);
  // The frozen case comes first, so the two entries counted later must all stem from the unfrozen
  // update.
  world_.frame.frozen = true;
  UpdateAllInstanceCloth();
  EXPECT_TRUE(parts_.cloth.empty());
  world_.frame.frozen = false;
  UpdateAllInstanceCloth();
  ASSERT_EQ(parts_.cloth.size(), 2u);
  EXPECT_EQ(parts_.cloth[0].instance, &b) << "newest first";
  EXPECT_EQ(parts_.cloth[1].instance, &a);
  // The step is that of the fixture's frame, one thirtieth of a second, and each instance is
  // stepped once per update.
  EXPECT_NEAR(parts_.cloth[0].timeStep, 1.0f / 30.0f, 1e-7f);
}

}  // namespace
}  // namespace zyn
