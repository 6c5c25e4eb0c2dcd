// Player action nodes: a swing body tilted frame by frame, the ghost slot two nodes compete
// for, the head-track target and the death options with their variables.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace player_action_nodes {

using zyn::AGValue;
using zyn::Player;

constexpr uint32_t kHeroId = 401;
constexpr uint32_t kRivalId = 402;
constexpr uint32_t kRopeId = 403;
constexpr uint32_t kGhostId = 404;
constexpr uint32_t kOtherGhostId = 405;

// A local hero, a remote rival and three plain instances, on top of the harness. The tests read a
// node's effect from its outputs, the player's graph records or the hero's variables.
class PlayerActionNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  PlayerActionNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = AddPlayer(kHeroId, Player::kControlLocal);
    rival = AddPlayer(kRivalId, Player::kControlRemote);
    for (uint32_t id : {kRopeId, kGhostId, kOtherGhostId}) world.Add(id);
  }
  ~PlayerActionNodesTest() override {
    // `world` and `record_` are destroyed before the harness base, so the graph must go here,
    // while its instances still exist. Setting it to null keeps the base from destroying it again.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetPlayerList().Clear();
  }
  Player* AddPlayer(uint32_t id, uint32_t kind) {
    zyn::Instance& instance = world.Add(id);
    // The flag and the record are put on the instance before the player is created from it. Both
    // players share the one record.
    instance.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(instance);
    Player* player = zyn::GetPlayerList().CreatePlayer(instance);
    player->controlKind = kind;
    return player;
  }
  static zyn::Instance& Of(uint32_t id) { return *zyn::FindInstanceByIntroID(id); }
  static zyn::VariableRef Variable(uint32_t id, const char* name) { return zyn::VariableRef(Of(id).handle, name); }

  test::InstanceWorld world;
  Player* hero = nullptr;
  Player* rival = nullptr;

 private:
  test_player::PlayerRecordBytes record_;
};

// Gives the rope a rigid body component whose body belongs to the fixture, so that a test can set
// orientation and velocity directly.
class SwingTest : public PlayerActionNodesTest {
 protected:
  SwingTest() {
    zyn::ConstructRigidbodyComponentArray();
    body.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    zyn::CreateRigidbodyComponent(Of(kRopeId), nullptr)->body = &body;
  }
  ~SwingTest() override {
    // The graph goes before the body it reads. The component then lets go of `body`, which is a
    // member here, before it is removed.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::FindRigidbodyComponent(&Of(kRopeId))->body = nullptr;
    zyn::RemoveRigidbodyComponent(Of(kRopeId));
  }
  // Tilts the body by the angle (degrees) about its x axis and runs a frame.
  void TiltAndStep(float degrees) {
    // A quaternion holds half the angle, and 0.017453292 turns degrees into radians. For 30
    // degrees, half is about 0.2618, giving x = 0.2588 and w = 0.9659.
    const float half = degrees * 0.5f * 0.017453292f;
    body.orientation = {std::sin(half), 0.0f, 0.0f, std::cos(half)};
    Frame();
  }
  zyn::PhysicsBody body{};
};

TEST_F(SwingTest, TheAngleSideAndSpeedFollowTheSwingBackAndForth) {
  // The length of (0, 3, 4) is 5, which is where the expected speeds of 5 and -5 come from.
  body.linearVelocity = {0.0f, 3.0f, 4.0f, 0.0f};
  Build(365, Record().U32(0, kRopeId).U32(4, kHeroId).Size(20), 5, 4);
  TiltAndStep(0.0f);
  EXPECT_TRUE(sent.empty()) << "not started";

  Write(0, AGValue::Signal());
  Drain();
  TiltAndStep(0.0f);
  ASSERT_EQ(On(2).size(), 1u);
  EXPECT_FLOAT_EQ(On(2)[0].AsFloat(), 0.0f) << "upright";

  struct Step {
    float tilt;
    bool towardCentre;
  };
  // The angle's sign is the side the body leans to: tilts about x the other way flip it.
  Clear();
  TiltAndStep(30.0f);
  // The test does not fix which way is positive. It takes the sign from this first tilt and
  // expects later angles to keep to it.
  const float side = On(2)[0].AsFloat() < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(On(2)[0].AsFloat(), side * 30.0f, 0.01f);
  // Each step is judged against the tilt before it: 30 to 20 nears the centre and 20 to 25 leaves
  // it. From 25 to -10 the body crosses over, which counts as leaving although the angle is
  // smaller, and -10 to -5 nears it again.
  for (const Step& s : {Step{20.0f, true}, Step{25.0f, false}, Step{-10.0f, false}, Step{-5.0f, true}}) {
    SCOPED_TRACE(s.tilt);
    Clear();
    TiltAndStep(s.tilt);
    ASSERT_EQ(On(2).size(), 1u);
    const float angle = On(2)[0].AsFloat();
    EXPECT_NEAR(angle, side * s.tilt, 0.01f);
    EXPECT_EQ(On(3)[0].words[0], s.towardCentre ? 1u : 0u);
    // The speed is the body's, negated on the way back from the positive side and on the
    // way out on the negative side.
    const bool negated = (angle > 0.0f && s.towardCentre) || (angle < 0.0f && !s.towardCentre);
    // The sign follows the change of the angle. With a positive side, 20 after 30 falls and gives
    // -5, 25 rises and gives 5, -10 falls and gives -5, and -5 rises and gives 5.
    EXPECT_FLOAT_EQ(Variable(kHeroId, "swing_speed").GetFloat(), negated ? -5.0f : 5.0f);
    EXPECT_NEAR(Variable(kHeroId, "swing_angle").GetFloat(), angle, 0.0001f);
    EXPECT_EQ(Variable(kHeroId, "swing_toward_center").GetBool(), s.towardCentre);
  }

  Write(1, AGValue::Signal());
  Drain();
  Clear();
  TiltAndStep(10.0f);
  EXPECT_TRUE(sent.empty()) << "stopped";
}

TEST_F(SwingTest, WithoutARigidBodyTheSwingSendsNothing) {
  // The component stays and only its body pointer is null, so the fixture's destructor can still
  // find and remove it.
  zyn::FindRigidbodyComponent(&Of(kRopeId))->body = nullptr;
  Build(365, Record().U32(0, kRopeId).U32(4, kHeroId).Size(20), 5, 4);
  Write(0, AGValue::Signal());
  Drain();
  Frames(2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerActionNodesTest, AGhostSlotHeldByAnotherGhostIsLeftAlone) {
  // The node is built with no recorded outputs, so its effect is read from the player's ghost slot
  // and variable. Input 2 sets the ghost and input 3 clears it.
  Build(195, Record().U32(0, kHeroId).U32(4, kGhostId), 4, 0);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(hero->graphRecords.ghost, Of(kGhostId).handle);
  EXPECT_TRUE(Variable(kHeroId, "player_has_ghost").GetBool());

  // Another node's ghost cannot take the slot.
  Rebuild(195, Record().U32(0, kHeroId).U32(4, kOtherGhostId), 4, 0);
  Write(2, AGValue::Signal());
  Drain();
  // The slot lives in the player's records, so it still holds the first ghost after Rebuild
  // destroyed the node that set it.
  EXPECT_EQ(hero->graphRecords.ghost, Of(kGhostId).handle);

  // Clearing through a node of another ghost only lowers the flag.
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_FALSE(Variable(kHeroId, "player_has_ghost").GetBool());
  EXPECT_EQ(hero->graphRecords.ghost, Of(kGhostId).handle);

  // Only a node naming the ghost that holds the slot can empty it, so the first ghost's node is
  // built again.
  Rebuild(195, Record().U32(0, kHeroId).U32(4, kGhostId), 4, 0);
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_FALSE(hero->graphRecords.ghost.IsSet());
}

TEST_F(PlayerActionNodesTest, TheHeadTrackTargetIsSetAndEndedForItsTargetOnly) {
  Build(372, Record().U32(0, kHeroId).U32(4, kGhostId).F32(12, 0.5f).F32(16, 2.0f).U32(20, 9), 5, 0);
  Write(2, AGValue::Signal());
  Drain();
  // A reference, so the later checks see what each Drain changed without fetching the record
  // again.
  const zyn::PlayerHeadTrack& track = hero->graphRecords.headTrack;
  EXPECT_TRUE(track.active);
  EXPECT_EQ(track.target, Of(kGhostId).handle);
  EXPECT_FLOAT_EQ(track.settings[0], 0.5f);
  EXPECT_FLOAT_EQ(track.settings[1], 2.0f);
  EXPECT_EQ(track.value, 9u);

  // Input 1 replaces the target id from the record. Input 3 then ends tracking only if that target
  // is the one tracked, which it is not.
  Write(1, AGValue::Unsigned(kOtherGhostId));
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_TRUE(track.active) << "it tracks another target";
  // Input 4 ends tracking whatever the target: input 1 still names the other ghost here.
  Write(4, AGValue::Signal());
  Drain();
  EXPECT_FALSE(track.active);
}

TEST_F(PlayerActionNodesTest, DeathOptionsAreSetAndResetForALocalPlayerOnly) {
  struct Case {
    int32_t mode;
    uint32_t id;
    uint32_t inputs;
    bool applies;
  };
  // Only the first case applies: the rival is under remote control, and mode 2 is neither the set
  // (0) nor the reset (1).
  const Case cases[] = {{0, kHeroId, 7, true}, {0, kRivalId, 7, false}, {2, kHeroId, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.id);
    // Wipes what an earlier case set, so a case that should not apply is seen to leave the options
    // at zero.
    hero->graphRecords.deathOptions = {};
    Rebuild(362, Record().I32(0, c.mode).U32(8, c.id).U8(12, 1).F32(16, 1.5f).F32(20, 2.5f).U8(24, 1).U8(25, 1), c.inputs, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.applies ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    const zyn::PlayerDeathOptions& options = hero->graphRecords.deathOptions;
    EXPECT_EQ(options.custom, c.applies ? 1 : 0);
    // values[1] comes from the float at offset 20 of the record, 2.5 here.
    EXPECT_FLOAT_EQ(options.values[1], c.applies ? 2.5f : 0.0f);
  }
  // Set by the first case. The two that do not apply must leave them standing.
  EXPECT_TRUE(Variable(kHeroId, "ragdoll_activation_disabled").GetBool());
  EXPECT_TRUE(Variable(kHeroId, "player_death_physics_disabled").GetBool());

  // Starts from custom options, so that the reset has something to undo.
  hero->graphRecords.deathOptions = {1, {1.0f, 1.0f}};
  Rebuild(362, Record().I32(0, 1).U32(8, kHeroId).Size(26), 2, 1);
  // The input count depends on the mode: 2 for the reset, while the cases above wire 7.
  EXPECT_EQ(Node().inputCount, 2u) << "the reset takes only the signal and the player";
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(hero->graphRecords.deathOptions.custom, 0);
  EXPECT_FALSE(Variable(kHeroId, "ragdoll_activation_disabled").GetBool());
  EXPECT_FALSE(Variable(kHeroId, "player_death_physics_disabled").GetBool());
}

}  // namespace player_action_nodes
}  // namespace nodetest
