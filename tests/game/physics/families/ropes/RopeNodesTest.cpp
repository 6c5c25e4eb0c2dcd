// The grapple rope's wrap nodes, its player's end and its length clamp, its tuning and the
// wrap maintenance.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/families/ropes/GrappleHook.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeBodies.h"
#include "game/physics/families/ropes/RopeNodes.h"
#include "game/physics/families/ropes/RopeTuning.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace rope_nodes_test {

using namespace zyn;

// A hooked rope in the game's physics world: the anchor at (0, 0, 100), the player below it.
struct RopeScene {
  // Sets up what the rope functions expect: the event system, three instances, the owner handles,
  // an anchor body on the hooked instance and a pool of three wrap nodes. The player records the
  // messages sent to her, and the tests then move her or add bodies and nodes by hand.
  RopeScene() {
    InitEventSystem();
    // The message list is shared between tests, so it is emptied on the way in and again on the
    // way out; otherwise a count could include another scene's messages.
    test::ThrownMessages().clear();
    player = &bodies.instances.Add(200, &test::RecordThrownMessage);
    shot = &bodies.instances.Add(201);
    hooked = &bodies.instances.Add(202);
    rope.holder = player->handle;
    rope.shot = shot->handle;
    // The holder and shot are set first because the rope is all this call is given.
    SetRopeOwnerRecords(rope);
    // The anchor body sits 1.5 units off the contact point along the surface normal, so 98.5 with
    // an upward normal puts it at z 100. A constructor can't use the ASSERT macros, which return
    // from the function, hence EXPECT.
    EXPECT_TRUE(CreateRopeAnchorBody(rope, hooked, {0, 0, 98.5f, 0}, {0, 0, 1, 0}));
    InitRopeNodes(rope, 3);
  }
  ~RopeScene() {
    FreeRopeNodes(rope);
    test::ThrownMessages().clear();
    // The rope is destroyed before the physics world, so the anchor's shapes outlive it. Their
    // user pointers are cleared first so that nothing in the world refers back to the rope's data.
    for (PhysicsShape* shape = bodies.World().ActiveShapes(); shape != nullptr; shape = shape->nextActive) {
      if (shape->body == rope.anchorBody) shape->user = nullptr;
    }
  }
  uint32_t MaxLengthMessages() const {
    uint32_t count = 0;
    for (const auto& message : test::ThrownMessages()) count += message.id == kGrappleMaxLengthEvent ? 1 : 0;
    return count;
  }

  // Declared first because the scoped service refers to its client and the rope's bodies live in
  // its world; both must be gone before it is destroyed.
  test::MultibodyScene bodies;
  ScopedService<MultibodySystem> useClient{MultibodyClientSlot(), bodies.client};
  GrappleRope rope;
  Instance* player = nullptr;
  Instance* shot = nullptr;
  Instance* hooked = nullptr;
};

// Lengths from 10 to 200 are allowed; the other fields keep what the struct gives them.
RopeTuning Defaults() {
  RopeTuning t;
  t.minimum = 10.0f;
  t.maximum = 200.0f;
  return t;
}

TEST(RopeLength, ARopeBeyondItsMaximumTellsThePlayerEveryUpdate) {
  RopeScene s;
  s.player->position = {0, 0, -150, 0};  // 250 below the anchor: beyond 200
  for (int frame = 0; frame < 3; ++frame) UpdateRopeLength(s.rope, *s.player, nullptr, Defaults(), 1.0f, 0);
  // One message for each of the three updates: it is sent for as long as the rope is too long, not
  // just when the limit is crossed. Without a joint nothing holds the player back, so the measured
  // 250 stands.
  EXPECT_EQ(s.MaxLengthMessages(), 3u);
  EXPECT_FLOAT_EQ(s.rope.totalLength, 250.0f);
  // Now 100 below the anchor, inside the range, so the count must stay at 3.
  s.player->position = {0, 0, 0, 0};
  UpdateRopeLength(s.rope, *s.player, nullptr, Defaults(), 1.0f, 0);
  EXPECT_EQ(s.MaxLengthMessages(), 3u);
}

TEST(RopeLength, AJointedRopeIsClampedToItsMaximum) {
  RopeScene s;
  s.player->position = {0, 0, -150, 0};
  ASSERT_NE(CreateRopeUserBody(s.rope, s.player->position, {0, -1, 0, 0}, {80.0f, 0.1f, 0.1f}), nullptr);
  ASSERT_NE(CreateRappelBody(s.rope, s.rope.anchorBody->position), nullptr);
  // This joint is what makes the difference from the test above: with it the length can be
  // enforced, so the same 250 is cut to 200 both in the joint and in the rope's total.
  ASSERT_TRUE(JoinRappelToUser(s.rope, s.rope.anchorBody->position));
  UpdateRopeLength(s.rope, *s.player, nullptr, Defaults(), 1.0f, 0);
  EXPECT_EQ(s.MaxLengthMessages(), 1u);
  // This joint parameter carries the length limit.
  EXPECT_FLOAT_EQ(s.rope.ropeJoint->jointParams[4], 200.0f);
  EXPECT_FLOAT_EQ(s.rope.totalLength, 200.0f);
}

TEST(RopeNodes, RemovingTheOnlyNodeMovesTheRappelBodyToTheAnchor) {
  RopeScene s;
  ASSERT_NE(CreateRopeUserBody(s.rope, {0, 0, 0, 0}, {0, -1, 0, 0}, {80.0f, 0.1f, 0.1f}), nullptr);
  ASSERT_NE(CreateRappelBody(s.rope, {0, 0, 100, 0}), nullptr);
  ASSERT_TRUE(AddWrapNode(s.rope, {50, 0, 50, 0}, nullptr, nullptr));
  // The rappel body goes to the new node, because the free part of the rope now hangs from there
  // instead of from the anchor.
  test::ExpectNear(s.rope.rappelBody->position, {50, 0, 50, 0}, 1e-4f);
  EXPECT_GT(s.rope.wrappedLength, 0.0f);
  RemoveRopeNode(s.rope, *s.rope.usedNodes);
  EXPECT_EQ(s.rope.usedNodes, nullptr);
  ASSERT_NE(s.rope.rappelBody, nullptr);
  test::ExpectNear(s.rope.rappelBody->position, s.rope.anchorBody->position, 1e-4f);
  EXPECT_EQ(s.rope.wrappedLength, 0.0f);
  EXPECT_NE(s.rope.ropeJoint, nullptr) << "joined to the user body again";
}

TEST(RopeNodes, AnEmptyPoolOrTheRopesOwnerAddsNoNode) {
  RopeScene s;
  // The player is the rope's holder, and a rope must not wrap around the one who carries it. A
  // null instance is accepted, as the next line shows.
  EXPECT_FALSE(AddWrapNode(s.rope, {1, 0, 0, 0}, s.player, nullptr));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(AddWrapNode(s.rope, {10.0f * i, 0, 0, 0}, nullptr, nullptr));
  // The scene's pool has three nodes, all in use now. The point is well away from the others, so
  // the empty pool is the reason for the refusal.
  EXPECT_FALSE(AddWrapNode(s.rope, {100, 0, 0, 0}, nullptr, nullptr));
}

TEST(RopeNodes, ReleasingEveryNodeRefillsThePoolAndTheOriginShiftMovesThePoints) {
  RopeScene s;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AddWrapNode(s.rope, {10.0f * i, 0, 50, 0}, nullptr, nullptr));
  s.rope.start = {1, 2, 3, 0};
  // The shift is added to every stored point: (1, 2, 3) becomes (101, 2, -7), and the nodes go
  // from z 50 to 40.
  ShiftRopeOrigin(s.rope, {100, 0, -10, 0});
  test::ExpectNear(s.rope.start, {101, 2, -7, 0}, 1e-4f);
  for (RopeNode* node = s.rope.usedNodes; node != nullptr; node = node->next) EXPECT_FLOAT_EQ(node->point.z, 40.0f);
  ReleaseAllRopeNodes(s.rope);
  EXPECT_EQ(s.rope.usedNodes, nullptr);
  EXPECT_EQ(s.rope.wrappedLength, 0.0f);
  // Three adds succeed again only if all three nodes went back to the pool.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(AddWrapNode(s.rope, {10.0f * i, 0, 0, 0}, nullptr, nullptr)) << "free again";
}

TEST(GrappleHook, TheHookHoldsItsInstanceLetsGoAndTheStopReleasesTheWholeRope) {
  RopeScene s;
  // This count already includes the anchor made by the scene. Attaching swaps that anchor and
  // leaves the count alone, while stopping removes it and ends one lower.
  const uint32_t bodiesBefore = s.bodies.World().BodyCount();
  ASSERT_TRUE(GrappleHookAttach(s.rope, *s.hooked, {0, 0, 50, 0}, {0, 0, 1, 0}));
  EXPECT_EQ(s.rope.attached, s.hooked->handle);
  EXPECT_EQ(s.rope.flags & (GrappleRope::kHooked | GrappleRope::kReleased), GrappleRope::kHooked);
  EXPECT_EQ(s.bodies.World().BodyCount(), bodiesBefore) << "the old anchor made way for the new one";
  // The same 1.5 units along the normal as in the scene: 50 becomes 51.5.
  test::ExpectNear(s.rope.anchorBody->position, {0, 0, 51.5f, 0}, 1e-4f);
  ASSERT_NE(CreateRopeUserBody(s.rope, {0, 0, 0, 0}, {0, -1, 0, 0}, {80.0f, 0.1f, 0.1f}), nullptr);
  ASSERT_NE(CreateRappelBody(s.rope, {0, 0, 51.5f, 0}), nullptr);
  ASSERT_TRUE(AddWrapNode(s.rope, {20, 0, 30, 0}, nullptr, nullptr));
  StopGrappleRope(s.rope);
  EXPECT_EQ(s.rope.anchorBody, nullptr);
  EXPECT_FALSE(s.rope.attached.IsSet());
  EXPECT_EQ(s.rope.usedNodes, nullptr);
  EXPECT_EQ(s.rope.userBody, nullptr);
  EXPECT_EQ(s.rope.rappelBody, nullptr);
  // Both bits are masked together, so this checks that the hooked bit was cleared as well as that
  // the released bit was set.
  EXPECT_EQ(s.rope.flags & (GrappleRope::kHooked | GrappleRope::kReleased), GrappleRope::kReleased);
  EXPECT_EQ(s.bodies.World().BodyCount(), bodiesBefore - 1) << "nothing of the rope is left but the pool";
}

TEST(RopeTuning, ARecordWithAZeroMaximumFallsBackToTheOverrideOrTheDefault) {
  RopeTuningRecord record;
  record.enabled = 1;
  record.maximum = 0.0f;
  record.minimum = 20.0f;
  record.a = 3.0f;
  RopeTuning t = GetRopeTuning(Defaults(), &record);
  // Zero in the record means no value, so the default of 200 stays, while the record's non-zero
  // minimum of 20 replaces the default 10.
  EXPECT_FLOAT_EQ(t.maximum, 200.0f);
  EXPECT_FLOAT_EQ(t.minimum, 20.0f);
  EXPECT_FLOAT_EQ(t.a, 3.0f);
  // The third value is the maximum. It is non-zero, so it goes before the default where the record
  // has none.
  SetRopeTuningOverrides(0.0f, 0.0f, 300.0f, 0.0f);
  t = GetRopeTuning(Defaults(), &record);
  EXPECT_FLOAT_EQ(t.maximum, 300.0f);
  // The second value is the minimum, and its 5 wins even over the record's own 20.
  SetRopeFirstOverrides(0.0f, 5.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(GetRopeTuning(Defaults(), &record).minimum, 5.0f) << "the first override comes first";
  // The overrides are global and would outlast this test; zeros switch them off for the ones that
  // follow.
  SetRopeFirstOverrides(0.0f, 0.0f, 0.0f, 0.0f);
  SetRopeTuningOverrides(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(RopeTuning, TheReaderRefusesShortRecordsAndValuesThatAreNotNumbers) {
  std::vector<uint8_t> bytes(28, 0);
  bytes[0] = 1;
  const float maximum = 120.0f;
  // The maximum lies at byte 12 of the 28. Copying the bytes avoids reading or writing a float
  // through a byte pointer.
  std::memcpy(bytes.data() + 12, &maximum, 4);
  RopeTuningRecord record;
  const char* why = nullptr;
  ASSERT_TRUE(ReadRopeTuningRecord(std::as_bytes(std::span(bytes)), &record, &why));
  EXPECT_FLOAT_EQ(record.maximum, 120.0f);
  EXPECT_FALSE(ReadRopeTuningRecord(std::as_bytes(std::span(bytes).first(27)), &record, &why));
  const float nan = std::nanf("");
  // Spoils a different float from the maximum, which is still valid, so one bad value is enough to
  // refuse the record.
  std::memcpy(bytes.data() + 8, &nan, 4);
  EXPECT_FALSE(ReadRopeTuningRecord(std::as_bytes(std::span(bytes)), &record, &why));
}

// Wrap tests that answer a wrap at a scripted point each time.
class ScriptedWraps final : public RopeWrapTests {
 public:
  // Nodes are never released, so the number left after an update depends on the added points
  // alone.
  bool Released(const GrappleRope&, const RopeNode&, const Vector3&, const Vector3&) override { return false; }
  int32_t Wrap(const GrappleRope&, const Vector3&, const Vector3&, Vector3& point, Instance*&) override {
    // Once the script has run out the answer is no wrap, which lets the update's search come to an
    // end.
    if (next >= points.size()) return 0;
    point = points[next++];
    return 1;
  }
  bool StartHidden(Instance&, const Vector3&) override { return hidden; }
  std::vector<Vector3> points;
  size_t next = 0;
  bool hidden = false;
};

TEST(RopeWraps, AWrapWithinFiveUnitsOfANodeAddsNothing) {
  RopeScene s;
  ScriptedWraps wraps;
  ScopedService<RopeWrapTests> use(RopeWrapTestsSlot(), wraps);
  // The second point is about 4.24 from the first and is dropped. The third is about 14.1 away and
  // is kept, so a dropped point doesn't end the search. The pool of three would have had room for
  // all of them.
  wraps.points = {{50, 0, 50, 0}, {53, 0, 53, 0}, {60, 0, 60, 0}};
  UpdateRopeWraps(s.rope);
  uint32_t nodes = 0;
  for (const RopeNode* node = s.rope.usedNodes; node != nullptr; node = node->next) ++nodes;
  EXPECT_EQ(nodes, 2u) << "the second point is 4.2 units from the first";
}

TEST(RopeNodes, TheRappelBodyMovesOnlyAUnitOrMoreAndRemembersWhereItWas) {
  RopeScene s;
  ASSERT_NE(CreateRappelBody(s.rope, {0, 0, 50, 0}), nullptr);
  MoveRappelBody(s.rope, {0.5f, 0, 50, 0});
  test::ExpectNear(s.rope.rappelBody->position, {0, 0, 50, 0}, 1e-5f);
  // The distance counts from where the body still is, x 0, since the half unit before was ignored.
  // The remembered position is therefore the one from before this move.
  MoveRappelBody(s.rope, {3, 0, 50, 0});
  test::ExpectNear(s.rope.rappelBody->position, {3, 0, 50, 0}, 1e-5f);
  test::ExpectNear(s.rope.rappelLastPosition, {0, 0, 50, 0}, 1e-5f);
}

// The player's end as her grapple activities make it: the user body at her offset (turned by
// her heading) joined to the rope's end, the rappel body joined to it, and their removal.
TEST(RopePlayerEnd, TheUserBodyNeedsAnAttachedRopeAndJoinsItsEnd) {
  RopeScene s;
  s.player->position = {10, 0, 0, 0};
  s.player->rotation = {0, 0, 0, kEulerOrderDefault};
  EXPECT_FALSE(s.rope.AttachUserBody(*s.player, {0, 0, 5, 0})) << "not attached to anything";
  EXPECT_EQ(s.rope.userBody, nullptr);
  // Sets the handle directly instead of firing the hook; the anchor body already exists from the
  // scene, so the joint has something to hold.
  s.rope.attached = s.hooked->handle;
  ASSERT_TRUE(s.rope.AttachUserBody(*s.player, {0, 0, 5, 0}));
  ASSERT_NE(s.rope.userBody, nullptr);
  // The player's position plus the offset, (10, 0, 0) + (0, 0, 5); with no heading the offset
  // isn't turned.
  test::ExpectNear(s.rope.userBody->position, {10, 0, 5, 0}, 1e-4f);
  ASSERT_NE(s.rope.ropeJoint, nullptr);
  EXPECT_EQ(s.rope.ropeJoint->bodyA, s.rope.anchorBody);
  EXPECT_EQ(s.rope.ropeJoint->bodyB, s.rope.userBody);

  ASSERT_TRUE(s.rope.AttachRappelBody(*s.player, {0, 0, 20, 0}));
  test::ExpectNear(s.rope.rappelBody->position, {10, 0, 20, 0}, 1e-4f);
  EXPECT_EQ(s.rope.ropeJoint->bodyA, s.rope.rappelBody) << "the user body hangs from the rappel body now";

  s.rope.DetachSecondBody();
  EXPECT_EQ(s.rope.rappelBody, nullptr);
  EXPECT_NE(s.rope.userBody, nullptr);
  // A non-zero speed, so that the zero checked below can only come from the reset.
  s.rope.reelSpeed = 4.0f;
  s.rope.DetachAndReset();
  EXPECT_EQ(s.rope.userBody, nullptr);
  EXPECT_EQ(s.rope.ropeJoint, nullptr);
  EXPECT_EQ(s.rope.reelSpeed, 0.0f);
  s.rope.DetachUserBody();  // nothing left: nothing happens
}

TEST(RopeTuning, TheTargetLengthIsClearedOnceReached) {
  GrappleRope rope;
  rope.totalLength = 100.0f;
  EXPECT_EQ(RopeLengthToTarget(&rope, 1.0f), 0.0f) << "no target";
  SetRopeTargetLength(150.0f);
  EXPECT_FLOAT_EQ(RopeLengthToTarget(&rope, 1.0f), 50.0f);
  rope.totalLength = 149.9995f;
  // The last small remainder is still returned, and the same call clears the target. The tolerance
  // is needed because 149.9995 can't be held exactly in a float.
  EXPECT_NEAR(RopeLengthToTarget(&rope, 1.0f), 0.0005f, 1e-4f);
  EXPECT_EQ(RopeLengthToTarget(&rope, 1.0f), 0.0f) << "reached: the target is gone";
  // The target is shared by all ropes, so it is cleared for the tests that follow.
  SetRopeTargetLength(0.0f);
}

}  // namespace rope_nodes_test
