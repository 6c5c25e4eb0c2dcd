// Network nodes: offline every instance is its own master; online the master asks the other
// stations to run the node, a mirror does nothing, the hand-over's completion reaches its node
// only while that node still exists, and the platform attachment and the event reach the
// replicated objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceNetObjects.h"
#include "game/net/instances/DuplicatedObjects.h"
#include "game/net/instances/InstanceNetCalls.h"
#include "game/sound/BarkComponent.h"
#include "net/objects/builtin/Session.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace network_nodes {

using zyn::AGValue;

// Checks what network-aware nodes send and which outputs they fire as the replication state of
// their target changes. A typical case sets door->netHandle, builds the node, signals it, drains
// it, and then compares the fired outputs and the log in calls with what it expects. The handle
// decides the branch: Replicas answers whether it resolves and whether this station masters it,
// while Station says whether the network is up and which role this station has. The nodes reach
// these fakes through service slots that the fixture holds for the length of a test.
constexpr uint32_t kOwnerId = 70;
constexpr uint32_t kDoorId = 71;
constexpr uint32_t kPlayerId = 72;
constexpr uint32_t kMastered = 0x401;
constexpr uint32_t kMirrored = 0x402;

// Handle kMastered is mastered here, kMirrored elsewhere; nothing else resolves.
class Replicas final : public zyn::InstanceNetObjects {
 public:
  // Both known handles give the same non-null pointer to a plain int. It is a token only: nothing
  // may read through it as a NetInstance, and RecordingCalls accordingly ignores that parameter.
  zyn::NetInstance* Find(uint32_t handle) override {
    return handle == kMastered || handle == kMirrored ? reinterpret_cast<zyn::NetInstance*>(&object_) : nullptr;
  }
  bool IsMasterCopy(uint32_t handle) override { return handle == kMastered; }
  void LetGo(uint32_t, zyn::Instance&) override {}
  bool FindPlayerNetActive(zyn::Instance&, uint32_t, bool&) override { return false; }
  bool FindNpcNetActive(zyn::Instance&, bool&) override { return false; }
  bool IsBodyActive(zyn::Instance&) override { return false; }

 private:
  int object_ = 0;
};

// Records each call; keeps the migration's completion for the test to call.
class RecordingCalls final : public zyn::InstanceNetCalls {
 public:
  void RequestNodeSync(zyn::NetInstance&, uint64_t nodeKey, zyn::Instance& owner) override {
    calls.push_back("sync " + std::to_string(owner.uniqueId));
    key = nodeKey;
  }
  void BroadcastWarp(zyn::NetInstance&) override { calls.push_back("warp"); }
  // The request is logged and the callback kept even when the answer is a refusal, so done holds
  // the callback of the latest request whatever acceptMigration says.
  bool Migrate(zyn::NetInstance&, zyn::Instance& player, zyn::MigrationDone callback) override {
    calls.push_back("migrate to " + std::to_string(player.uniqueId));
    done = std::move(callback);
    return acceptMigration;
  }
  void SendPlatformAttach(zyn::NetInstance&, zyn::Instance&, int32_t segment, const zyn::Vector3&) override {
    calls.push_back("attach " + std::to_string(segment));
  }
  void SendNetEvent(zyn::NetInstance&, zyn::EventId event, uint32_t flags, const AGValue& value) override {
    // The event id is logged as 1 or 0 for whether it is evGateOpen, which keeps the expected text
    // free of the id's numeric value.
    calls.push_back("event " + std::to_string(event == zyn::MakeEventId("evGateOpen")) + " " + std::to_string(flags) +
                    " " + std::to_string(value.AsInt()));
  }
  void PlayVocalOnPeers(zyn::NetInstance&, const zyn::VocalReference& vocal) override {
    calls.push_back("vocal to peers " + std::to_string(vocal.index));
  }
  void PlayVocalOnMaster(zyn::NetInstance&, const zyn::VocalReference& vocal) override {
    calls.push_back("vocal to master " + std::to_string(vocal.index));
  }

  std::vector<std::string> calls;
  uint64_t key = 0;
  bool acceptMigration = true;
  zyn::MigrationDone done;
};

class Station final : public test::QuietNetManager {
 public:
  bool online = false;
  bool host = true;

 protected:
  bool IsComLayerActive() const override { return online; }
  uint32_t GetLocalRole() const override {
    return host ? Corvane::Session::kRoleMaster : Corvane::Session::kRoleDuplica;
  }
};

class NetworkNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  NetworkNodesTest()
      : useReplicas_(zyn::InstanceNetObjectsSlot(), replicas_),
        useCalls_(zyn::InstanceNetCallsSlot(), calls),
        useStation_(station) {
    ownerId = kOwnerId;
    // These pointers are kept while later Add calls bring in more instances, so the fixture relies
    // on the world not moving the ones it has.
    owner = &world.Add(kOwnerId);
    door = &world.Add(kDoorId);
    world.Add(kPlayerId);
  }

  test::InstanceWorld world;
  RecordingCalls calls;
  Station station;
  zyn::Instance* owner = nullptr;
  zyn::Instance* door = nullptr;

 private:
  // Declared ahead of the scoped services below, which are therefore destroyed first, while
  // replicas_ still exists.
  Replicas replicas_;
  zyn::ScopedService<zyn::InstanceNetObjects> useReplicas_;
  zyn::ScopedService<zyn::InstanceNetCalls> useCalls_;
  test::ScopedNetManager useStation_;
};

// Only the object of kMastered is mastered here, and settled.
class Duplicates final : public zyn::DuplicatedObjects {
 public:
  bool IsSettledMaster(uint32_t handle) override { return handle == kMastered; }
};

TEST_F(NetworkNodesTest, AVocalGoesToThePeersOrToItsMasterByItsNetworkMode) {
  zyn::InitEventSystem();
  zyn::BarkComponentArray().Construct("BarkComponentArray");
  Duplicates duplicates;
  zyn::ScopedService<zyn::DuplicatedObjects> useDuplicates(zyn::DuplicatedObjectsSlot(), duplicates);
  // Mode 1 on the master tells the peers and also plays here. Mode 2 on a mirror hands the line to
  // the master and does not play here, so only output 3 fires. Mode 2 on the master, mode 1
  // without a handle and mode 0 send nothing and only play here.
  struct Case {
    uint32_t mode;
    uint32_t handle;
    std::vector<std::string> calls;
    std::vector<uint32_t> outputs;
  };
  // The door has no vocal component: a line it plays here is refused (outputs 0 and 3).
  for (const Case& c : {Case{1, kMastered, {"vocal to peers 3"}, {0, 3}}, Case{2, kMirrored, {"vocal to master 3"}, {3}},
                        Case{2, kMastered, {}, {0, 3}}, Case{1, 0, {}, {0, 3}}, Case{0, kMirrored, {}, {0, 3}}}) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.handle);
    door->netHandle = c.handle;
    calls.calls.clear();
    Rebuild(394, Record().U32(0, kDoorId).U32(8, 1).U32(12, 3).U32(24, c.mode), 3, 7);
    Write(1, AGValue::Signal());
    Drain();
    EXPECT_EQ(calls.calls, c.calls);
    EXPECT_EQ(Outputs(), c.outputs);
  }
}

TEST_F(NetworkNodesTest, AuthorityIsHeldWithoutAReplicaOrAsItsMaster) {
  struct Case {
    uint32_t handle;
    uint32_t output;
  };
  // Handle 0 means the door is not replicated, so authority is held. 0x999 is a handle that
  // Replicas does not resolve, and this counts as not held rather than as unreplicated.
  for (const Case& c : {Case{0, 0}, Case{kMastered, 0}, Case{kMirrored, 1}, Case{0x999, 1}}) {
    SCOPED_TRACE(c.handle);
    door->netHandle = c.handle;
    Rebuild(183, Record().U32(0, kDoorId), 2, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{c.output});
  }
}

TEST_F(NetworkNodesTest, SyncingOfflineFiresEveryStationsOutputsThenTheId) {
  ASSERT_NE(Build(157, Record().U32(0, kDoorId), 2, 4), nullptr);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3, 0}));
  EXPECT_EQ(On(0)[0].words[0], kDoorId);
  EXPECT_TRUE(calls.calls.empty());
}

TEST_F(NetworkNodesTest, SyncingOnlineAsksTheOthersOnlyFromTheMaster) {
  station.online = true;
  station.host = false;
  owner->netHandle = kMastered;
  struct Case {
    uint32_t handle;
    std::vector<uint32_t> outputs;
    size_t calls;
  };
  // One request goes out when the door is mastered here. A mirror stays silent altogether, and an
  // unreplicated door still runs locally, firing 0 and 1 without a request.
  for (const Case& c : {Case{kMastered, {1, 2, 0}, 1}, Case{kMirrored, {}, 0}, Case{0, {0, 1}, 0}}) {
    SCOPED_TRACE(c.handle);
    calls.calls.clear();
    door->netHandle = c.handle;
    Rebuild(157, Record().U32(0, kDoorId), 2, 4);
    Write(1, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_EQ(calls.calls.size(), c.calls);
  }
  // The other station's request arrives by the node's key with the instance's id.
  station.host = true;
  door->netHandle = kMastered;
  Rebuild(157, Record().U32(0, kDoorId), 2, 4);
  // The receiving side is driven directly: Activate gets the address of this local as an integer,
  // so the argument has to live until the call returns. Outputs 0, 1 and 3 fire here, without the
  // 2 that the requesting master fired.
  zyn::AGNetSyncArgument argument = {graph, kDoorId};
  Node().Activate(zyn::kActivateNetSync, reinterpret_cast<uintptr_t>(&argument));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 3}));
}

TEST_F(NetworkNodesTest, ThePositionIsResentWhenReplicatedAndDoneEitherWay) {
  for (uint32_t handle : {0u, kMastered}) {
    door->netHandle = handle;
    Rebuild(158, Record().U32(0, kDoorId), 2, 1);
    Write(1, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  }
  // The log is not cleared between the two passes, so a single entry proves that handle 0 sent
  // nothing.
  EXPECT_EQ(calls.calls, std::vector<std::string>{"warp"});
}

TEST_F(NetworkNodesTest, TheHandOverCompletesOnlyWhileItsNodeExists) {
  door->netHandle = kMirrored;
  ASSERT_NE(Build(184, Record().U32(0, kDoorId).U32(4, kPlayerId), 3, 2), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "a station without the master copy starts nothing";
  EXPECT_TRUE(calls.calls.empty());

  door->netHandle = kMastered;
  // The same node is signalled again without a rebuild, so the outputs from here on add up: 0 when
  // the hand-over is accepted, then 1 when it completes.
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  ASSERT_TRUE(calls.done);
  calls.done(0x20001);
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0}) << "another outcome is not a completion";
  calls.done(zyn::InstanceNetCalls::kMigratedOutcome);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));

  // The call outlives its graph: the completion then finds nothing to fire.
  zyn::MigrationDone pending = calls.done;
  // The copy in pending is called after the graph it was made for is gone, so the callback must
  // not reach its node through a pointer kept from the request.
  runtime.DestroyGraph(graph);
  graph = nullptr;
  Clear();
  pending(zyn::InstanceNetCalls::kMigratedLocallyOutcome);
  EXPECT_TRUE(Outputs().empty());

  calls.acceptMigration = false;
  Rebuild(184, Record().U32(0, kDoorId).U32(4, kPlayerId), 3, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "a refused migration fires nothing";
}

TEST_F(NetworkNodesTest, APlatformTakesNoPlayerAndNoUnreplicatedRider) {
  zyn::ObjectData platformData;
  platformData.flagWord = 0x200;
  zyn::Instance& platform = world.Add(80);
  platform.objectData = &platformData;
  platform.netHandle = kMastered;
  // Each case after the first breaks one condition: the rider has no handle, the rider carries the
  // player flag, or the platform's object data lacks the 0x200 flag.
  struct Case {
    uint32_t riderHandle;
    uint16_t riderFlags;
    uint32_t platformFlags;
    bool attached;
  };
  for (const Case& c : {Case{kMastered, 0, 0x200, true}, Case{0, 0, 0x200, false},
                        Case{kMastered, zyn::Instance::kPlayerFlag, 0x200, false}, Case{kMastered, 0, 0, false}}) {
    SCOPED_TRACE(c.riderFlags);
    calls.calls.clear();
    door->netHandle = c.riderHandle;
    door->flags = c.riderFlags;
    platformData.flagWord = c.platformFlags;
    Rebuild(127, Record().U32(4, kDoorId).U32(8, 80), 3, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.attached ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(calls.calls, c.attached ? std::vector<std::string>{"attach 0"} : std::vector<std::string>{});
  }
  door->flags = 0;
}

TEST_F(NetworkNodesTest, TheEventGoesOutOnlyWhileTheNetworkIsActive) {
  door->netHandle = kMastered;
  const Record record = Record().Text(0, "evGateOpen").U8(4, 1).U32(8, kDoorId).Size(12);
  ASSERT_NE(Build(156, record, 3, 1), nullptr);
  Write(1, AGValue::Int(5));
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
  station.online = true;
  // Only the trigger is written again; the 5 from the offline attempt is still the node's value
  // and turns up in the event, whose log reads name matched (1), flags 1028, value 5.
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(calls.calls, std::vector<std::string>{"event 1 1028 5"});
}

}  // namespace network_nodes
}  // namespace nodetest
