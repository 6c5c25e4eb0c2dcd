// Player action nodes: a swing body tilted frame by frame, the ghost slot two nodes compete
// for, the head-track target and the death options with their variables.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace player_action_nodes {

using zyn::AGValue;
using zyn::Player;

// Tests nodes that read or change a player's records, working on a local hero and a remote rival
// in a small world of instances. Most tests build a node from a byte record, write its inputs and
// drain, then compare the outputs with the player's graph records or instance variables. Derived
// fixtures add what a group of nodes needs: a rigid body for the swing, state controls for the
// seize and a stream record for the unit checks. Values go in before the signal, since the signal
// is what makes a node act.
constexpr uint32_t kHeroId = 401;
constexpr uint32_t kRivalId = 402;
constexpr uint32_t kRopeId = 403;
constexpr uint32_t kGhostId = 404;
constexpr uint32_t kOtherGhostId = 405;

class PlayerActionNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The player list is shared by the process, so players left by an earlier test are cleared
  // before these two join. The control kinds matter to the death options, which apply to the local
  // hero and not to the remote rival.
  PlayerActionNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = AddPlayer(kHeroId, Player::kControlLocal);
    rival = AddPlayer(kRivalId, Player::kControlRemote);
    for (uint32_t id : {kRopeId, kGhostId, kOtherGhostId}) world.Add(id);
  }
  ~PlayerActionNodesTest() override {
    // The graph is destroyed while the players and instances its nodes refer to still exist.
    // Members go away later, after this body has run.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetPlayerList().Clear();
  }
  Player* AddPlayer(uint32_t id, uint32_t kind) {
    Player* player = test_player::MakeListedPlayer(world.Add(id), record_);
    player->controlKind = kind;
    return player;
  }
  // Dereferences the lookup directly, so the id must already have been added to the world.
  static zyn::Instance& Of(uint32_t id) { return *zyn::FindInstanceByIntroID(id); }
  static zyn::VariableRef Variable(uint32_t id, const char* name) { return zyn::VariableRef(Of(id).handle, name); }

  test::InstanceWorld world;
  Player* hero = nullptr;
  Player* rival = nullptr;

 private:
  test_player::PlayerRecordBytes record_;
};

class SwingTest : public PlayerActionNodesTest {
 protected:
  SwingTest() {
    zyn::ConstructRigidbodyComponentArray();
    // The identity rotation stands for an upright body, from which the test measures its tilts.
    body.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    zyn::CreateRigidbodyComponent(Of(kRopeId), nullptr)->body = &body;
  }
  ~SwingTest() override {
    // The derived destructor runs before the base one, so the graph has to go here, before the
    // rigid body its node reads. Setting the pointer to null keeps the base destructor from
    // destroying it a second time.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    // The body belongs to the fixture and is merely lent to the component, so it is taken back
    // before the component is removed.
    zyn::FindRigidbodyComponent(&Of(kRopeId))->body = nullptr;
    zyn::RemoveRigidbodyComponent(Of(kRopeId));
  }
  // Tilts the body by the angle (degrees) about its x axis and runs a frame.
  void TiltAndStep(float degrees) {
    // A rotation quaternion holds the sine and cosine of half the angle, in radians. For 30
    // degrees half is about 0.262, which gives x = 0.259 and w = 0.966.
    const float half = degrees * 0.5f * 0.017453292f;
    body.orientation = {std::sin(half), 0.0f, 0.0f, std::cos(half)};
    Frame();
  }
  zyn::PhysicsBody body{};
};

TEST_F(SwingTest, TheAngleSideAndSpeedFollowTheSwingBackAndForth) {
  // The length of (0, 3, 4) is 5, which is where the expected speeds of 5 and -5 come from. It
  // stays the same for all steps, so just the sign can change.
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
  // The first tilt fixes which sign the node gives to a positive lean. The later checks multiply
  // by it, so they don't depend on the choice of axis direction.
  const float side = On(2)[0].AsFloat() < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(On(2)[0].AsFloat(), side * 30.0f, 0.01f);
  // The steps follow a tilt of 30: 20 is on the way back, 25 on the way out again, -10 has crossed
  // the centre and -5 is on the way back. Going from 25 to -10 makes the angle smaller in size,
  // yet it counts as moving away because the side has changed.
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
    // Traced for a positive side: 20 on the way back gives -5, 25 on the way out 5, -10 on the way
    // out -5 and -5 on the way back 5.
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
  // The component itself stays, so this covers an instance that has one but no body behind it.
  zyn::FindRigidbodyComponent(&Of(kRopeId))->body = nullptr;
  Build(365, Record().U32(0, kRopeId).U32(4, kHeroId).Size(20), 5, 4);
  Write(0, AGValue::Signal());
  Drain();
  Frames(2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerActionNodesTest, AGhostSlotHeldByAnotherGhostIsLeftAlone) {
  Build(195, Record().U32(0, kHeroId).U32(4, kGhostId), 4, 0);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(hero->graphRecords.ghost, Of(kGhostId).handle);
  EXPECT_TRUE(Variable(kHeroId, "player_has_ghost").GetBool());

  // Another node's ghost cannot take the slot.
  Rebuild(195, Record().U32(0, kHeroId).U32(4, kOtherGhostId), 4, 0);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(hero->graphRecords.ghost, Of(kGhostId).handle);

  // Clearing through a node of another ghost only lowers the flag.
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_FALSE(Variable(kHeroId, "player_has_ghost").GetBool());
  EXPECT_EQ(hero->graphRecords.ghost, Of(kGhostId).handle);

  // The flag is already down from the other node, yet the slot still held the first ghost.
  // Clearing through a node that names this ghost is what empties it.
  Rebuild(195, Record().U32(0, kHeroId).U32(4, kGhostId), 4, 0);
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_FALSE(hero->graphRecords.ghost.IsSet());
}

TEST_F(PlayerActionNodesTest, TheHeadTrackTargetIsSetAndEndedForItsTargetOnly) {
  Build(372, Record().U32(0, kHeroId).U32(4, kGhostId).F32(12, 0.5f).F32(16, 2.0f).U32(20, 9), 5, 0);
  Write(2, AGValue::Signal());
  Drain();
  const zyn::PlayerHeadTrack& track = hero->graphRecords.headTrack;
  EXPECT_TRUE(track.active);
  EXPECT_EQ(track.target, Of(kGhostId).handle);
  EXPECT_FLOAT_EQ(track.settings[0], 0.5f);
  EXPECT_FLOAT_EQ(track.settings[1], 2.0f);
  EXPECT_EQ(track.value, 9u);

  // Input 3 ends the tracking if the named target is the tracked one, so naming the other ghost
  // leaves it active. Input 4 ends it whatever target is named, as the other ghost is still
  // written on input 1.
  Write(1, AGValue::Unsigned(kOtherGhostId));
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_TRUE(track.active) << "it tracks another target";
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
  // The same options are tried on the local hero, on the remote rival, and on the hero in mode 2,
  // where they don't apply even though she is local.
  const Case cases[] = {{0, kHeroId, 7, true}, {0, kRivalId, 7, false}, {2, kHeroId, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.id);
    // Cleared for each case, so options set by the first can't pass for the result of a later one.
    hero->graphRecords.deathOptions = {};
    Rebuild(362, Record().I32(0, c.mode).U32(8, c.id).U8(12, 1).F32(16, 1.5f).F32(20, 2.5f).U8(24, 1).U8(25, 1), c.inputs, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.applies ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    const zyn::PlayerDeathOptions& options = hero->graphRecords.deathOptions;
    EXPECT_EQ(options.custom, c.applies ? 1 : 0);
    EXPECT_FLOAT_EQ(options.values[1], c.applies ? 2.5f : 0.0f);
  }
  // Both flags were raised by the first case and are still up, as the two cases that don't apply
  // leave the hero's variables alone.
  EXPECT_TRUE(Variable(kHeroId, "ragdoll_activation_disabled").GetBool());
  EXPECT_TRUE(Variable(kHeroId, "player_death_physics_disabled").GetBool());

  // Starts from options that are set, so the zero expected afterwards can come from nothing but
  // the reset.
  hero->graphRecords.deathOptions = {1, {1.0f, 1.0f}};
  Rebuild(362, Record().I32(0, 1).U32(8, kHeroId).Size(26), 2, 1);
  EXPECT_EQ(Node().inputCount, 2u) << "the reset takes only the signal and the player";
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(hero->graphRecords.deathOptions.custom, 0);
  EXPECT_FALSE(Variable(kHeroId, "ragdoll_activation_disabled").GetBool());
  EXPECT_FALSE(Variable(kHeroId, "player_death_physics_disabled").GetBool());
}

// The hero seizes her rival: both carry the seize records of a state control, the session
// (the hero's) runs a timed move.
class SeizeNodeTest : public PlayerActionNodesTest {
 protected:
  SeizeNodeTest() {
    // Both players need a state control before Seize can be called for them, because it follows
    // the pointer to the activity data without a check.
    for (Player* p : {hero, rival}) p->stateControl = new zyn::PlayerStateControl(*p->instance);
    move.timed = 1;
    move.duration = 2.5f;
    move.standDistance = 1.25f;
  }
  zyn::SeizeRecord& Seize(Player* p) { return p->stateControl->activityData->seize; }
  // Sets up both sides of the seize. The partners point at each other, but the attacker mark and
  // the session are set on the hero alone, so a node asked about the rival has to go through her
  // partner to find the session.
  void Begin() {
    Seize(hero).participant.attacker = 1;
    Seize(hero).participant.partner = Of(kRivalId).handle;
    Seize(rival).participant.partner = Of(kHeroId).handle;
    Seize(hero).session.state = zyn::SeizeState::kStruggle;
    Seize(hero).session.move = &move;
    Seize(hero).session.meter = 40.0f;
  }
  /// Fires the node of `mode` for the character; the outputs that fired, in order.
  std::vector<uint32_t> Fire(uint16_t mode, uint32_t character, uint32_t outputs) {
    Rebuild(352, Record().U16(0, mode).U32(8, character).Size(20), 2, outputs);
    Write(0, AGValue::Signal());
    Drain();
    return Outputs();
  }
  zyn::SeizeMove move{};
};

TEST_F(SeizeNodeTest, WhoSeizesWhomByRoleAndWhetherASeizeRuns) {
  EXPECT_EQ(Fire(0, kHeroId, 4), (std::vector<uint32_t>{3, 0})) << "no seize: out3, then out0";
  EXPECT_EQ(Fire(1, kHeroId, 3), (std::vector<uint32_t>{2, 0}));
  Begin();
  for (uint32_t who : {kHeroId, kRivalId}) {
    SCOPED_TRACE(who);
    // Mode 0 answers by role and gives the same two ids whichever of the pair is asked. Mode 1
    // gives the partner of the one asked, so its answer changes with the character.
    EXPECT_EQ(Fire(0, who, 4), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(On(1)[0].words[0], kHeroId) << "the seizer";
    EXPECT_EQ(On(2)[0].words[0], kRivalId) << "the seized";
    EXPECT_EQ(Fire(1, who, 3), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(On(1)[0].words[0], who == kHeroId ? kRivalId : kHeroId);
  }
  struct Case {
    uint16_t mode;
    uint32_t who;
    bool yes;
  };
  // Mode 2 is true for both players in a running seize, mode 3 for the seizer and mode 4 for the
  // seized.
  for (const Case& c : {Case{2, kHeroId, true}, Case{2, kRivalId, true}, Case{3, kHeroId, true},
                        Case{3, kRivalId, false}, Case{4, kHeroId, false}, Case{4, kRivalId, true}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " of " << c.who);
    EXPECT_EQ(Fire(c.mode, c.who, 3), (std::vector<uint32_t>{0, c.yes ? 1u : 2u}));
    // Compares the low byte of the word, which holds the yes or no.
    EXPECT_EQ(On(0)[0].words[0] & 0xFF, c.yes ? 1u : 0u);
  }
  // The partners are still set at this point, so the answer has to come from the session's state
  // and not from the links.
  Seize(hero).session.state = zyn::SeizeState::kDetached;
  EXPECT_EQ(Fire(2, kRivalId, 3), (std::vector<uint32_t>{0, 2})) << "a detached seize runs no more";
}

TEST_F(SeizeNodeTest, ThePendingAmountAddsUpAndTheSessionIsRead) {
  // The node names the rival, while the amount is expected in the hero's session. The record asks
  // for an amount of 2 with pending mode 2.
  const Record add = Record().U16(0, 5).U32(8, kRivalId).F32(12, 2.0f).I32(16, 2).Size(20);
  Build(352, add, 3, 3);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "no seize runs";
  Begin();
  // Uses the node that has just stayed silent, so the seize is looked up at each firing and not
  // once when the node is built.
  Write(0, AGValue::Signal());
  Drain();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 1, 0, 2, 1, 0}));
  EXPECT_FLOAT_EQ(On(2)[1].AsFloat(), 2.0f) << "the second firing sees the first's amount";
  EXPECT_FLOAT_EQ(On(1)[1].AsFloat(), 2.0f);
  // Two firings of 2 add up to 4 and the second doesn't replace the first. The meter itself isn't
  // changed: it still reads 40 below.
  EXPECT_FLOAT_EQ(Seize(hero).session.pendingMeter, 4.0f);
  EXPECT_EQ(Seize(hero).session.pendingMode, 2);

  struct Read {
    uint16_t mode;
    float value;
  };
  for (const Read& r : {Read{6, 40.0f}, Read{7, 2.5f}, Read{8, 1.25f}}) {
    EXPECT_EQ(Fire(r.mode, kRivalId, 1), std::vector<uint32_t>{0});
    EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), r.value) << r.mode;
  }
  EXPECT_EQ(Fire(10, kHeroId, 3), (std::vector<uint32_t>{0, 1})) << "a timed move";
  // The variable is created on the hero before the node of mode 9 reads it.
  zyn::VariableRef::MakeInstanceVariable(Of(kHeroId), "seize_attack_active_id").SetInt(7);
  EXPECT_EQ(Fire(9, kHeroId, 1), std::vector<uint32_t>{0});
  EXPECT_EQ(static_cast<int32_t>(On(0)[0].words[0]), 7);
}

TEST_F(SeizeNodeTest, TheLinkedInstanceIsSetAndCleared) {
  Begin();
  Build(352, Record().U16(0, 11).U32(8, kHeroId).Size(20), 3, 1);
  // The instance is written before the signal, because the signal makes the node use what the
  // input holds at that moment.
  Write(2, AGValue::Unsigned(kRopeId));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Seize(hero).participant.linked, Of(kRopeId).handle);
  Write(2, AGValue::Unsigned(0));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_FALSE(Seize(hero).participant.linked.IsSet()) << "an unset instance ties none";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

// The hero's stream record says which unit she is in and which she came from; the players' unit
// check sends "evPlayerEnteredNewUnit" while both are set so.
class UnitChecksNodeTest : public PlayerActionNodesTest {
 protected:
  UnitChecksNodeTest() {
    // Takes the stream component the instance already has and creates one if there is none, so the
    // fixture works in both cases.
    stream = zyn::GetStreamComponent(&Of(kHeroId));
    if (stream == nullptr) stream = zyn::CreateStreamComponent(Of(kHeroId));
    stream->currentUnitId = 7;
  }
  // Both units are written before the event goes out, since the event carries no payload and the
  // node has to read them from the stream record.
  void Move(uint16_t from, uint16_t to) {
    stream->previousUnitId = from;
    stream->currentUnitId = to;
    zyn::GetEventManager()->Send(zyn::EventManager::MakeEventId("evPlayerEnteredNewUnit"), &Of(kHeroId), 0, nullptr, 0);
    Drain();
  }
  zyn::StreamComponent* stream = nullptr;
};

TEST_F(UnitChecksNodeTest, EnteringAndLeavingTheUnitAndBeingInItAtTheStart) {
  Build(360, Record().U32(0, 0).U32(4, kHeroId).U32(8, 7), 2, 3);
  Frame();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{2}) << "she was in it when the graph started";
  Frame();
  // Outputs gathers what was sent since the last clear, so an unchanged list means the second
  // frame added nothing.
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{2}) << "once";
  Clear();
  Move(7, 8);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1});
  // Unit 7 is neither the one left nor the one entered here, so the list still holds the 1 from
  // the move before. The move from 9 to 7 then adds the 0 for entering.
  Move(8, 9);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1}) << "another unit's change says nothing";
  Move(9, 7);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));

  // Outside the unit at the start: no start signal; the rival's changes are not heard.
  stream->currentUnitId = 3;
  Rebuild(360, Record().U32(0, 0).U32(4, kHeroId).U32(8, 7), 2, 3);
  Frame();
  EXPECT_TRUE(Outputs().empty());
  // The rival is placed in the very unit the node watches, so the silence comes from the event
  // being hers and not from a different unit.
  zyn::CreateStreamComponent(Of(kRivalId))->currentUnitId = 7;
  zyn::GetEventManager()->Send(zyn::EventManager::MakeEventId("evPlayerEnteredNewUnit"), &Of(kRivalId), 0, nullptr, 0);
  Drain();
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(UnitChecksNodeTest, TheCurrentUnitIsRead) {
  Build(360, Record().U32(0, 1).U32(4, kHeroId).Size(12), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(0).size(), 1u);
  // The 7 is the unit the fixture's constructor put the hero in.
  EXPECT_EQ(On(0)[0].words[0], 7u);
}

}  // namespace player_action_nodes
}  // namespace nodetest
