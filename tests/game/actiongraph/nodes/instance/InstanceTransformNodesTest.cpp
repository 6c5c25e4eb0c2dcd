// Instance transform nodes on small worlds of instances: teleports, positions read and
// watched, offsets, axes and headings in an instance's frame, coordinate conversions, and
// detaching.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/core/statics/Service.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace nodetest {
namespace {

using zyn::AGValue;

// Equals pi / 2 radians, that is 90 degrees: a turn by it about z carries the x axis onto the y
// axis. The worked positions below rest on this.
constexpr float kHalfTurn = 1.5707964f;

// The tests place instances at known positions and headings, run one node on them and compare
// either the vectors it sends or the instance itself after the node has moved it. Angles in an
// instance's rotation are in radians, with the heading about z.
class InstanceTransformNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  InstanceTransformNodesTest() { zyn::InitEventSystem(); }
  zyn::Instance& Place(uint32_t id, float x, float y, float z, float heading = 0.0f) {
    zyn::Instance& instance = world.Add(id);
    instance.position = instance.previousPosition = {x, y, z, 0.0f};
    instance.rotation = {0.0f, 0.0f, heading, zyn::kEulerOrderDefault};
    return instance;
  }
  // Compares three components within 1e-4, because rotations by a rounded pi / 2 leave small
  // remainders. The kind of the value is not checked here.
  static void ExpectVector(const AGValue& value, float x, float y, float z) {
    EXPECT_NEAR(value.AsFloat(0), x, 1e-4f);
    EXPECT_NEAR(value.AsFloat(1), y, 1e-4f);
    EXPECT_NEAR(value.AsFloat(2), z, 1e-4f);
  }
  test::InstanceWorld world;
};

TEST_F(InstanceTransformNodesTest, TeleportMovesAndTurnsTheInstanceAndDetachesItWhenAsked) {
  zyn::Instance& deer = Place(501, 1.0f, 2.0f, 3.0f);
  zyn::Instance& cart = Place(502, 0.0f, 0.0f, 0.0f);
  // Both ends need a hierarchy component before they can be linked. The ASSERT on the parent makes
  // sure that there is a link for the teleport to undo.
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Create(deer);
  ASSERT_NE(links, nullptr);
  ASSERT_NE(zyn::HierarchyComponent::Create(cart), nullptr);
  links->AttachTo(&cart, zyn::kSegmentBone, zyn::kNoSegment, zyn::kSegmentBone, zyn::kNoSegment);
  ASSERT_EQ(links->parent, &cart);
  // The data holds the id at 0, the destination from 4, the heading at 24 and the request to
  // detach at 29. The signal on input 1 carries the teleport out.
  Build(174, Record().U32(0, 501).F32(4, 40.0f).F32(8, -5.0f).F32(12, 2.0f).F32(24, kHalfTurn).U8(29, 1).Size(40), 6, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_FLOAT_EQ(deer.position.x, 40.0f);
  EXPECT_FLOAT_EQ(deer.position.y, -5.0f);
  EXPECT_FLOAT_EQ(deer.position.z, 2.0f);
  EXPECT_NEAR(deer.rotation.z, kHalfTurn, 1e-4f);
  EXPECT_EQ(links->parent, nullptr) << "detached first";

  // An id written to input 0 takes the place of the one in the data. The log is not cleared, so a
  // size still at 1 means that the second signal added nothing.
  Write(0, AGValue::Unsigned(999));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(sent.size(), 1u) << "no instance: nothing";
}

// A player is moved and turned through her motion source of the action graphs: the position
// node books the move and the turn there; the teleport places her at once and turns her there.
TEST_F(InstanceTransformNodesTest, PlayersMoveAndTurnThroughTheirMotionSource) {
  zyn::Instance& hunter = Place(520, 1.0f, 2.0f, 3.0f);
  hunter.flags |= zyn::Instance::kPlayerFlag;
  const test_player::PlayerRecordBytes record;
  record.Attach(hunter);
  zyn::PlayerList& players = zyn::GetPlayerList();
  // The list is shared by the whole program, so it is emptied before use and again at the end,
  // while the hunter it refers to still exists.
  players.Clear();
  zyn::Player* player = players.CreatePlayer(hunter);
  ASSERT_NE(player, nullptr);
  const uint32_t source = zyn::kSourceActionGraph;

  Build(161, Record().U32(0, 520).Size(35), 3, 3);
  Write(1, AGValue::Position(11.0f, -3.0f, 5.0f));
  Drain();
  EXPECT_FLOAT_EQ(hunter.position.x, 11.0f);
  EXPECT_FLOAT_EQ(hunter.position.y, -3.0f);
  EXPECT_FLOAT_EQ(hunter.position.z, 5.0f);
  // What is booked is the difference and not the target: from (1, 2, 3) to (11, -3, 5) makes (10,
  // -5, 2).
  const zyn::Vector3 booked = player->motion.translationBySource[source];
  EXPECT_FLOAT_EQ(booked.x, 10.0f);
  EXPECT_FLOAT_EQ(booked.y, -5.0f);
  EXPECT_FLOAT_EQ(booked.z, 2.0f);
  EXPECT_FLOAT_EQ(player->GetSourceVector(source).x, 10.0f) << "the move is this frame's vector too";
  Write(2, AGValue::Vector(0.0f, 0.0f, kHalfTurn));
  Drain();
  EXPECT_NEAR(hunter.rotation.z, kHalfTurn, 1e-4f);
  EXPECT_NEAR(player->motion.rotationBySource[source].z, kHalfTurn, 1e-4f);

  Rebuild(174, Record().U32(0, 520).F32(4, 40.0f).F32(8, 7.0f).F32(12, 1.0f).Size(40), 6, 1);
  // Input 3 gives the new rotation and has to arrive before the signal on input 1 that starts the
  // teleport.
  Write(3, AGValue::Vector(0.0f, 0.0f, 0.0f));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_FLOAT_EQ(hunter.position.x, 40.0f);
  EXPECT_FLOAT_EQ(hunter.position.y, 7.0f);
  EXPECT_FLOAT_EQ(player->motion.lastWrittenPosition.x, 40.0f) << "placed at once: her motion starts there";
  EXPECT_NEAR(hunter.rotation.z, 0.0f, 1e-4f);
  // The source adds up its turns: the quarter booked above and the quarter back leave 0.
  EXPECT_NEAR(player->motion.rotationBySource[source].z, 0.0f, 1e-4f) << "turned back through the source";
  players.Clear();
}

// The drawable's box around the instance's position, in world axes; nothing without a drawable.
TEST_F(InstanceTransformNodesTest, GetBBoxSendsTheDrawablesBoxInTheWorld) {
  // Sets up the four component tables this test needs. It is called again at the end, so that
  // later tests find fresh tables instead of components of objects that are gone.
  const auto construct = [] {
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  };
  construct();
  ::test::DrawableStage stage;
  packer::ObjectContents object = ::test::ObjectOf(541);
  // With static bounds and one model left empty, the margin alone gives the box its size: half a
  // unit to each side of the position.
  object.flags1 = zyn::kObjectStaticBounds;
  object.boxMargin = 0.5f;
  object.models.emplace_back();
  ::test::ResidentObject resident(object);
  zyn::Instance& crate = Place(530, 10.0f, 20.0f, 30.0f);
  // The object data and its flags are put in place before the frame components are created; the
  // ASSERT below confirms that a drawable came out of it.
  crate.objectData = &resident.facts();
  resident.data().flags1 = resident.data().description->flags1;  // as the loader copies it
  zyn::CreateFrameComponents(crate, {});
  ASSERT_NE(zyn::InstanceDrawable::Of(&crate), nullptr);
  Place(531, 0.0f, 0.0f, 0.0f);

  Build(119, Record().U32(0, 530).Size(4), 2, 2);
  Write(1, AGValue::Signal());
  Drain();
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  // The minimum goes to output 0 and the maximum to output 1: (10, 20, 30) less and plus 0.5 on
  // each axis.
  ExpectVector(On(0)[0], 9.5f, 19.5f, 29.5f);
  ExpectVector(On(1)[0], 10.5f, 20.5f, 30.5f);
  Clear();
  Write(0, AGValue::Unsigned(531));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "an instance without a drawable";
  // The graph goes while the instances and the resident object still exist, and before the tables
  // are set up anew. The null keeps the harness from holding a pointer to the destroyed graph.
  runtime.DestroyGraph(graph);
  graph = nullptr;
  construct();
}

TEST_F(InstanceTransformNodesTest, GetPosComputesOnlyTheConnectedOutputs) {
  zyn::Instance& rock = Place(510, 4.0f, 5.0f, 6.0f, 0.5f);
  packer::ActionGraphSource source;
  source.nodes.push_back(NodeSource(120, Record().U32(0, 510).Size(20)));
  source.nodes.push_back(NodeSource(kRecorderType, Record().U32(0, 1)));
  // Joins output 1 of the node to the recorder and leaves the other outputs unconnected. Build
  // would not do here, since the test depends on which outputs have a link.
  source.links.push_back(graphtest::Link(0, 1, 1, 0));
  ASSERT_NE(BuildSource(source, 4, 0), nullptr);
  Write(3, AGValue::Signal());
  Drain();
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "only the rotation is wanted";
  // The rotation as three angles: the heading of 0.5 given to Place comes back in z.
  ExpectVector(On(1)[0], 0.0f, 0.0f, 0.5f);
  (void)rock;

  // A segment number at or beyond the instance's matrix count gives no output.
  Rebuild(120, Record().U32(0, 510).I32(4, 5).Size(20), 4, 4);
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
}

TEST_F(InstanceTransformNodesTest, OffsetsAxesAndHeadingsFollowTheInstancesFrame) {
  // Turned a quarter: its x axis points along world y.
  Place(520, 10.0f, 0.0f, 0.0f, kHalfTurn);
  // The offset (2, 0, 0) is in the instance's own frame. The quarter turn makes it (0, 2, 0), and
  // adding the position gives (10, 2, 0).
  Build(121, Record().U32(0, 520).F32(4, 2.0f).Size(16), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  ExpectVector(On(0)[0], 10.0f, 2.0f, 0.0f);

  // Each input asks for one axis and is answered on the output of the same number. The x axis has
  // turned onto world y, while z is the axis of the turn and stays as it was.
  Rebuild(122, Record().U32(0, 520), 4, 3);
  Write(0, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  ExpectVector(On(0)[0], 0.0f, 1.0f, 0.0f);
  ExpectVector(On(2)[0], 0.0f, 0.0f, 1.0f);

  // Heading 0 faces -y; a point along +x lies a quarter turn away.
  Place(521, 0.0f, 0.0f, 0.0f);
  Rebuild(123, Record().U32(0, 1).U32(4, 521).F32(8, 5.0f).Size(33), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  // The answer is in degrees. Its sign is left open, so the test holds whichever way round the
  // angle is counted.
  EXPECT_NEAR(std::fabs(On(0)[0].AsFloat()), 90.0f, 0.01f);
}

TEST_F(InstanceTransformNodesTest, CoordinatesConvertBetweenWorldAndTheInstancesFrame) {
  Place(530, 10.0f, 0.0f, 0.0f, kHalfTurn);
  struct Case {
    uint8_t mode;
    float in[3];
    float out[3];
  };
  // A local point is turned and then moved: (1, 0, 0) becomes (0, 1, 0), plus (10, 0, 0) makes
  // (10, 1, 0). A direction is turned but not moved, so mode 4 stops at (0, 1, 0). Modes 0 and 3
  // undo modes 1 and 4.
  const Case cases[] = {
      {1, {1.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 0.0f}},   // local point to world
      {0, {10.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},   // and back
      {4, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},    // local direction to world
      {3, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},    // world direction to local
      {5, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}},    // point velocity without a body
      {2, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Rebuild(104, Record().U8(0, c.mode).U32(4, 530).F32(8, c.in[0]).F32(12, c.in[1]).F32(16, c.in[2]), 3, 1);
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(0).size(), 1u);
    ExpectVector(On(0)[0], c.out[0], c.out[1], c.out[2]);
  }
}

TEST_F(InstanceTransformNodesTest, PosNodeWatchesItsInstanceAndMovesIt) {
  zyn::Instance& crate = Place(540, 1.0f, 1.0f, 1.0f);
  Build(161, Record().U32(0, 540).U8(29, 1).Size(35), 3, 3);
  // Drops anything sent at start, so the frames below are judged on their own.
  Clear();
  Frames(3);
  EXPECT_TRUE(sent.empty()) << "an unmoving instance sends nothing";
  for (int frame = 1; frame <= 2; ++frame) {
    // Moved from outside the node, which has to notice the change by itself during the frame.
    crate.position.x += 1.0f;
    Frame();
  }
  EXPECT_EQ(On(0).size(), 2u) << "once per frame of movement";
  Clear();
  // A position written to the node moves the crate and is also reported once on output 0.
  Write(1, AGValue::Position(7.0f, 8.0f, 9.0f));
  Drain();
  EXPECT_FLOAT_EQ(crate.position.x, 7.0f);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].kind, AGValue::kPosition);
}

TEST_F(InstanceTransformNodesTest, PosNodeLogsItsWritesOnlyInNetworkPlay) {
  zyn::Instance& crate = Place(540, 1.0f, 1.0f, 1.0f);
  test::StepLog steps;
  test::StationNetwork network{steps};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  Build(161, Record().U32(0, 540).Size(35), 3, 3);
  // The counter is not reset between tests, so its value is captured here, when the lambda is
  // made, and the checks look at the growth since then.
  const auto logged = [before = GetNpcBodyStats().motionWrites] { return GetNpcBodyStats().motionWrites - before; };

  network.role = NpcNetRole::kOffline;
  Write(1, AGValue::Position(7.0f, 8.0f, 9.0f));
  Write(2, AGValue::Vector(0.0f, 0.0f, 90.0f));
  Drain();
  EXPECT_FLOAT_EQ(crate.position.x, 7.0f) << "offline the node still moves the instance";
  EXPECT_EQ(logged(), 0u) << "but logs nothing";

  network.role = NpcNetRole::kHost;
  Write(1, AGValue::Position(3.0f, 8.0f, 9.0f));
  Write(2, AGValue::Vector(0.0f, 0.0f, 45.0f));
  Drain();
  EXPECT_FLOAT_EQ(crate.position.x, 3.0f);
  // The count runs from the same starting value as above. The offline writes added nothing, so the
  // 2 are the position and the rotation written as host.
  EXPECT_EQ(logged(), 2u) << "the move and the turn go through the node's log";
}

TEST_F(InstanceTransformNodesTest, DetachFiresAlsoForAnUnattachedInstance) {
  Place(550, 0.0f, 0.0f, 0.0f);
  Build(179, Record().U32(4, 550), 2, 1);
  // Place adds no hierarchy component, so there is nothing to detach; output 0 means that the node
  // has run, not that a link was cut.
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(InstanceTransformNodesTest, AlignTurnsTheAxisOntoThePointAtOnceOrOverFrames) {
  struct Case {
    uint8_t mode;
    float budget;     // input 5: seconds (mode 1) or frames (mode 2)
    int framesToAlign;
  };
  const Case cases[] = {
      {0, 0.0f, 0},    // at once
      {2, 0.0f, 0},    // 0 frames behave as 1: aligned by the start's step
      {2, 3.0f, 2},    // three steps: the start's and two frames
      {1, 0.5f, 29},   // a duration below 1 s takes 1 s: 30 steps of 1/30 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Earlier guns stay in the world, so each case needs an id of its own: 560, 580, 582 and 599.
    zyn::Instance& gun = world.Add(static_cast<uint32_t>(560 + c.mode * 10 + c.framesToAlign));
    gun.position = {0.0f, 0.0f, 0.0f, 0.0f};
    gun.rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
    // The point to face is (5, 0, 0) and the axis to turn is the local (0, -1, 0), starting a
    // quarter turn away from it.
    Record record = Record().U8(0, c.mode).U32(4, gun.uniqueId).F32(8, 5.0f).F32(24, -1.0f).Size(56);
    // The budget sits at offset 32 in both forms, as a whole number of frames for mode 2 and as a
    // float otherwise. Writing the wrong form would give the node a quite different number.
    if (c.mode == 2) record.I32(32, static_cast<int32_t>(c.budget));
    else record.F32(32, c.budget);
    Rebuild(95, record, 2, 1);
    Write(0, AGValue::Signal());
    Drain();
    // The first step is taken at the start, inside Drain, so the frames to wait are one fewer than
    // the steps: 2 for three steps, 29 for thirty.
    Frames(c.framesToAlign);
    ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "aligned once, after the last step";
    // Turns the local axis by the gun's final rotation. A facing of (1, 0, 0) points from the
    // origin straight at the target.
    const zyn::Vector3 facing = zyn::QuaternionRotate(gun.GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
    Frames(2);
    EXPECT_EQ(sent.size(), 1u) << "off the update list";
  }
}

}  // namespace
}  // namespace nodetest
