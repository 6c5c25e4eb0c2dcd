// Player control nodes: what the reticle rests on, the physical double against its anchor,
// the instinct mode, the respawn request waited for, and the scripted look-at with the state
// that tells when it begins and ends.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/respawn/RespawnManager.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace player_control_nodes {

using zyn::AGValue;
using zyn::Player;

// The tests write these ids into node records and compare them with the words sent back, so the
// ids must differ from one another for a wrong instance to show.
constexpr uint32_t kHeroId = 411;
constexpr uint32_t kRivalId = 412;
constexpr uint32_t kCrateId = 413;
constexpr uint32_t kStatueId = 414;
// The words of a vector value.
constexpr uint32_t kX = 0, kY = 1, kZ = 2;

// Gives each test a world with one local player, one remote player and two plain instances. A test
// then builds one node, writes to its inputs, drains the queue and compares the outputs sent, in
// order, with what it expects.
class PlayerControlNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The player list is global, so it is emptied before the hero and the rival join it; players
  // left by another test would otherwise come first.
  PlayerControlNodesTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = AddPlayer(kHeroId, Player::kControlLocal);
    rival = AddPlayer(kRivalId, Player::kControlRemote);
    for (uint32_t id : {kCrateId, kStatueId}) world.Add(id);
  }
  // The harness base is destroyed only after this class's members, so a graph left to it would
  // outlive the world and the players its node refers to. The graph therefore goes first and the
  // pointer is cleared.
  ~PlayerControlNodesTest() override {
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

  test::InstanceWorld world;
  Player* hero = nullptr;
  Player* rival = nullptr;

 private:
  test_player::PlayerRecordBytes record_;
};

// Output 0 carries the target's id, 1 its part number, 3 the aim point, and 2 fires in place of 0
// and 1 when there is no target. The group is 4 and the part index 2, so the number sent tells
// which of the two sources the node used.
TEST_F(PlayerControlNodesTest, TheReticleTargetFallsBackToTheAimedPartsOwner) {
  zyn::AimTarget& aim = hero->combat->aimTarget;
  aim.aimPoint = {1.0f, 2.0f, 3.0f, 0.0f};
  struct Case {
    const char* what;
    zyn::InstanceHandle aimed;
    zyn::InstanceHandle part;
    std::vector<uint32_t> outputs;
    uint32_t target;
    int32_t partNumber;
  };
  // The slot is the crate's but the unique id is not, so the handle is set and yet matches no
  // instance. That is a different path from the empty handle of the last case.
  const zyn::InstanceHandle stale = {Of(kCrateId).handle.slotIndex, Of(kCrateId).handle.uniqueId + 1000};
  const Case cases[] = {
      {"the aimed instance and its group", Of(kCrateId).handle, Of(kStatueId).handle, {0, 1, 3}, kCrateId, 4},
      {"a stale aimed instance: the part's owner", stale, Of(kStatueId).handle, {0, 1, 3}, kStatueId, 2},
      {"nothing aimed at", {0, 0}, {0, 0}, {2, 3}, 0, 0},
  };
  Build(72, Record().U32(0, kHeroId), 2, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aim.aimedInstance = c.aimed;
    aim.aimedGroup = 4;
    aim.aimedPart = c.part;
    aim.aimedPartIndex = 2;
    Clear();
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    // Without a target outputs 0 and 1 sent nothing, and indexing their first value would read
    // past an empty list.
    if (c.target != 0) {
      EXPECT_EQ(On(0)[0].words[0], c.target);
      EXPECT_EQ(static_cast<int32_t>(On(1)[0].words[0]), c.partNumber);
    }
    EXPECT_FLOAT_EQ(On(3)[0].AsFloat(kZ), 3.0f);
  }
}

// The component array is global and is constructed afresh on both sides of a test. This destructor
// runs before the base one, so a double that points at the hero's instance is dropped while that
// instance still exists.
class ProxyInfoTest : public PlayerControlNodesTest {
 protected:
  ProxyInfoTest() { zyn::ConstructProxyComponentArray(); }
  ~ProxyInfoTest() override { zyn::ConstructProxyComponentArray(); }
};

// Output 4 answers when there is no usable double, and both a missing component and one without
// its flag count as that. Outputs 0 to 3 carry the double's point, the anchor, the distance
// between them and the offset.
TEST_F(ProxyInfoTest, TheDoublesPointAnchorAndOffsetOrNoActiveDouble) {
  Build(359, Record().U32(4, kHeroId), 2, 5);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{4}) << "no double";

  zyn::Instance& heroInstance = Of(kHeroId);
  heroInstance.position = {10.0f, 20.0f, 30.0f, 0.0f};
  zyn::ProxyComponent* proxy = zyn::ProxyComponentArray().Add(heroInstance.handle.slotIndex, heroInstance.handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  proxy->owner = &heroInstance;
  proxy->target = {13.0f, 24.0f, 30.0f, 0.0f};
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{4}) << "a double without its active bit";

  proxy->flags |= zyn::ProxyComponent::kCollisionOn;
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(On(0)[0].AsFloat(kY), 24.0f);
  EXPECT_FLOAT_EQ(On(1)[0].AsFloat(kY), 20.0f) << "anchored where she stands without segments";
  // The offset is 13 - 10 = 3 and 24 - 20 = 4 with equal heights, so the distance is the root of 9
  // + 16, which is 5.
  EXPECT_FLOAT_EQ(On(2)[0].AsFloat(), 5.0f);
  EXPECT_FLOAT_EQ(On(3)[0].AsFloat(kX), 3.0f);
}

TEST_F(PlayerControlNodesTest, OnlyALocalPlayersInstinctModeIsSwitched) {
  // Both start switched off, so a 1 seen later can come only from the node.
  for (Player* p : {hero, rival}) p->padShock.enabled = 0;
  Build(361, Record().U32(0, kHeroId), 3, 0);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(hero->padShock.enabled, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(hero->padShock.enabled, 0);

  // Input 2 replaces the record's player for the signal that follows. The rival is remote, so the
  // signal that switched the hero's mode on leaves hers at 0.
  Write(2, AGValue::Unsigned(kRivalId));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(rival->padShock.enabled, 0);
}

// Notes every request it is given, answers with the one id 7, and calls that id pending until the
// test clears the flag.
class FakeRespawns final : public zyn::RespawnManager {
 public:
  struct Request {
    uint32_t introId;
    zyn::Vector3 position;
    float value;
    uint32_t parameter;
    int32_t option;
  };
  uint32_t SubmitRequest(zyn::Instance& player, const zyn::Vector3& position, const zyn::Euler&, float value,
                         uint32_t parameter, int32_t option) override {
    requests.push_back({player.uniqueId, position, value, parameter, option});
    return kId;
  }
  // Another id is reported as not pending, so a node that asked with the wrong id would signal too
  // early and fail the test.
  bool IsPending(uint32_t id) override { return id == kId && pending; }
  static constexpr uint32_t kId = 7;
  std::vector<Request> requests;
  bool pending = true;
};

TEST_F(PlayerControlNodesTest, ARespawnIsRequestedOnceAndSignalledWhenItHappened) {
  FakeRespawns respawns;
  zyn::ScopedService<zyn::RespawnManager> use(zyn::RespawnManagerSlot(), respawns);
  Of(kHeroId).position = {5.0f, 6.0f, 7.0f, 0.0f};
  Build(355, Record().U32(8, kHeroId).U32(12, 3).I32(20, 2), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  // The first request is still pending here, so this signal must not submit a second one.
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(respawns.requests.size(), 1u) << "one request at a time";
  const FakeRespawns::Request& r = respawns.requests[0];
  EXPECT_EQ(r.introId, kHeroId);
  EXPECT_FLOAT_EQ(r.position.z, 7.0f);
  EXPECT_FLOAT_EQ(r.value, 0.0f);
  EXPECT_EQ(r.parameter, 3u);
  EXPECT_EQ(r.option, 2);

  Frames(2);
  EXPECT_TRUE(sent.empty()) << "still pending";
  respawns.pending = false;
  // Two frames are run although the first is enough for the signal; the second shows that the node
  // stops asking once it has answered.
  Frames(2);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0}) << "once";

  // A remote player is not respawned from here.
  Write(1, AGValue::Unsigned(kRivalId));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(respawns.requests.size(), 1u);
}

// FakeRespawns is not installed here, so the request goes to whatever the service slot holds by
// default. A node that took the refusal for a finished request would signal within the two frames.
TEST_F(PlayerControlNodesTest, ARequestTheManagerDoesNotTakeIsNotWaitedFor) {
  Build(355, Record().U32(8, kHeroId).Size(24), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  Frames(2);
  EXPECT_TRUE(sent.empty());
}

// The hero's look-at state says when the look begins (the target's intro id) and ends (none).
class LookAtNodeTest : public PlayerControlNodesTest {
 protected:
  // An id of 0 is sent as an event without a payload, which is how the state reports that the look
  // has ended; otherwise the payload is the id widened to 64 bits.
  void StateSays(uint32_t lookedAt) {
    const uint64_t id = lookedAt;
    zyn::GetEventManager()->SendByName("PlayerLookAt_State_LookAtScriptedInstance", &Of(kHeroId),
                                       lookedAt != 0 ? sizeof id : 0, lookedAt != 0 ? &id : nullptr, 0);
    Drain();
  }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // The mode at offset 16 decides whether the target is cleared when the look ends, so the tests
  // pass 0 and 1. The other values are all different, so a field read from the wrong offset shows
  // up in the look-at record.
  static Record LookRecord(int32_t mode) {
    return Record()
        .U32(0, kHeroId)
        .U32(4, kCrateId)
        .I32(16, mode)
        .U8(25, 1)
        .F32(28, 1.0f)
        .F32(32, 2.0f)
        .F32(36, 3.0f)
        .F32(40, 45.0f)
        .U8(44, 1)
        .F32(48, 0.25f)
        .F32(52, 0.75f);
  }
  zyn::PlayerLookAtRecord& Look() { return hero->combat->lookAtRecord; }
};

// Input 3 writes the target, offset and limits into the hero's look-at record. The outputs then
// wait for the state's events: 0 when the crate is named, 1 when that look ends, and nothing for
// the statue or for an end that comes first.
TEST_F(LookAtNodeTest, TheTargetWithItsOffsetAndLimitsAndTheLookBeginningAndEnding) {
  Build(371, LookRecord(0), 6, 2);
  Fire(3);
  EXPECT_EQ(Look().target, Of(kCrateId).handle);
  EXPECT_EQ(Look().flags & (zyn::PlayerLookAtRecord::kDriveCamera | zyn::PlayerLookAtRecord::kKeepValues),
            zyn::PlayerLookAtRecord::kDriveCamera | zyn::PlayerLookAtRecord::kKeepValues);
  EXPECT_FLOAT_EQ(Look().angle, 45.0f);
  EXPECT_FLOAT_EQ(Look().point.z, 3.0f);
  // The record keeps its limits as raw words, so the bits are read back as a float; 0.75 is the
  // value LookRecord puts at offset 52.
  EXPECT_FLOAT_EQ(std::bit_cast<float>(Look().words[1]), 0.75f);

  StateSays(kStatueId);
  EXPECT_TRUE(sent.empty()) << "another instance looked at";
  StateSays(0);
  EXPECT_TRUE(sent.empty()) << "an end before the look began";
  StateSays(kCrateId);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  StateSays(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(Look().target, Of(kCrateId).handle) << "mode 0 keeps the target at the end";

  // Without the offset and the limits their flags clear.
  Rebuild(371, Record().U32(0, kHeroId).U32(4, kStatueId).Size(56), 6, 2);
  Fire(3);
  EXPECT_EQ(Look().target, Of(kStatueId).handle);
  EXPECT_EQ(Look().flags & (zyn::PlayerLookAtRecord::kDriveCamera | zyn::PlayerLookAtRecord::kKeepValues), 0u);
}

TEST_F(LookAtNodeTest, StoppingClearsTheTargetOfThisNodeOrAnyAndModeOneClearsAtTheEnd) {
  Build(371, LookRecord(1), 6, 2);
  Fire(3);
  StateSays(kCrateId);
  StateSays(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_FALSE(Look().target.IsSet()) << "mode 1 clears the target as the look ends";

  Fire(3);
  // The target is overwritten by hand after the node has set it. Input 4 must then leave it alone
  // because it no longer names the crate, while input 5 clears it whoever set it.
  Look().target = Of(kStatueId).handle;  // another node's look took over
  Fire(4);
  EXPECT_EQ(Look().target, Of(kStatueId).handle) << "not this node's target";
  Fire(5);
  EXPECT_FALSE(Look().target.IsSet());

  // Stopped while not looking, the node hears no more.
  Clear();
  StateSays(kCrateId);
  EXPECT_TRUE(sent.empty());
}

}  // namespace player_control_nodes
}  // namespace nodetest
