// The per-frame trigger pass: plane crossings and their sides, volume events for players,
// activators, members and groups, reasons (forced, teleported), dropped events, team
// occupancy and the listeners' memo.
#include "engine/world/triggers/TriggerPass.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/world/triggers/TriggerFrameSets.h"
#include "engine/world/triggers/TriggerGroups.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "engine/world/triggers/TriggerWorld.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

Vector3 Spot(float x, float y, float z) { return {x, y, z, 0.0f}; }

struct PlayerEntry {
  Instance* instance;
  bool outOfPlay;
  int32_t team;
};

// A world of players, script handles and types that records the events it is handed.
class RecordingTriggerWorld final : public TriggerWorld {
 public:
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  Instance* PlayerInstance(uint32_t i) override { return players[i].instance; }
  bool PlayerOutOfPlay(uint32_t i) override { return players[i].outOfPlay; }
  bool PlayerHidden(uint32_t) override { return false; }
  int32_t PlayerTeam(uint32_t i) override { return players[i].team; }
  bool IsNetworkGame() override { return false; }
  bool IsOwnedHere(Instance&) override { return true; }
  bool IsReplicaCopy(Instance&) override { return false; }
  bool IsPlayerClass(Instance& instance) override { return playerClass.count(&instance) != 0; }
  uint32_t ScriptHandle(Instance& instance) override { return 1000 + instance.uniqueId; }
  bool HasScriptComponent(Instance& instance) override { return types.count(&instance) != 0; }
  bool ScriptTypeMatches(Instance& instance, uint32_t key) override {
    return types.count(&instance) != 0 && types[&instance] == key;
  }
  bool IsHandleLive(uint32_t handle) override { return dead.count(handle) == 0; }
  void RaisePlaneEvent(TriggerPlane&, uint32_t event, Instance& other) override {
    log.push_back("plane " + std::to_string(event) + " " + std::to_string(other.uniqueId));
  }
  void RaiseVolumeEvent(uint32_t volume, uint32_t event, uint32_t first, uint32_t second) override {
    if (event == kTeamOccupancyEvent) {
      if (second != 0) log.push_back("team " + std::to_string(first) + " all inside");
      return;
    }
    log.push_back("volume " + std::to_string(volume) + " " + std::to_string(event) + " " + std::to_string(first) + " " +
                  std::to_string(second));
  }
  void SendListenerEvent(void*, const char* name, uint32_t id) override {
    log.push_back(std::string(name) + " " + std::to_string(id));
  }

  std::vector<PlayerEntry> players;
  std::set<Instance*> playerClass;
  std::map<Instance*, uint32_t> types;
  std::set<uint32_t> dead;
  std::vector<std::string> log;
};

// A listener list entry that logs the memo's kinds beside the world's events.
class RecordingGroupListener final : public TriggerGroupListener {
 public:
  explicit RecordingGroupListener(std::vector<std::string>& log) : log_(log) {}
  void OnGroupEvent(uint32_t instanceId, uint32_t kind) override {
    log_.push_back("memo " + std::to_string(kind) + " " + std::to_string(instanceId));
  }

 private:
  std::vector<std::string>& log_;
};

class TriggerPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTriggerLinkPool();
    ClearTriggerRegistries();
    ClearTriggerGroups();
    UpdateWorldInstances();  // settles the pass's refresh flag and empties its queues
    ResetTriggerPassCounts();
  }
  void TearDown() override {
    for (Instance* instance : made_) RemoveTriggerComponent(*instance);
    ClearTriggerRegistries();
    ClearTriggerGroups();
    ClearTriggerFrameSets();
    ResetTriggerLinkPool();
  }
  Instance& Make(uint32_t id, const Vector3& at) {
    Instance& instance = world_.Add(id);
    instance.position = instance.previousPosition = at;
    made_.push_back(&instance);
    return instance;
  }
  static void Move(Instance& instance, const Vector3& from, const Vector3& to) {
    instance.previousPosition = from;
    instance.position = to;
  }
  std::vector<std::string> Pass() {
    events_.log.clear();
    UpdateWorldInstances();
    return events_.log;
  }

  ::test::InstanceWorld world_;
  RecordingTriggerWorld events_;
  ScopedService<TriggerWorld> useWorld_{TriggerWorldSlot(), events_};
  std::vector<Instance*> made_;
};

TEST_F(TriggerPassTest, APlaneCrossingHasASideAndATeleportNeverCrosses) {
  Instance& gate = Make(1, Spot(0, 0, 0));
  TriggerPlane plane;
  plane.owner = &gate;
  plane.halfWidth = 2.0f;
  plane.halfHeight = 2.0f;
  Instance& walker = Make(2, Spot(0, -1, 0));
  uint32_t side = 9;
  Move(walker, Spot(0, -1, 0), Spot(0, 1, 0));
  EXPECT_TRUE(TestTriggerPlaneCrossing(walker, plane, &side, Spot(0, 0, 0), 1.0f, false));
  EXPECT_EQ(side, kPlaneBlue);
  Move(walker, Spot(0, 1, 0), Spot(0, -1, 0));
  EXPECT_TRUE(TestTriggerPlaneCrossing(walker, plane, &side, Spot(0, 0, 0), 1.0f, false));
  EXPECT_EQ(side, kPlaneOrange);
  Move(walker, Spot(-1, 0.5f, 0), Spot(1, 0.5f, 0));  // along the plane: blue, and no crossing
  EXPECT_FALSE(TestTriggerPlaneCrossing(walker, plane, &side, Spot(0, 0, 0), 1.0f, false));
  EXPECT_EQ(side, kPlaneBlue);
  Move(walker, Spot(5, -1, 0), Spot(5, 1, 0));  // beside the rectangle
  EXPECT_FALSE(TestTriggerPlaneCrossing(walker, plane, &side, Spot(0, 0, 0), 10.0f, true));
  Move(walker, Spot(0, -1, 0), Spot(0, 1, 0));
  EXPECT_FALSE(TestTriggerPlaneCrossing(walker, plane, &side, Spot(50, 0, 0), 1.0f, false));  // spheres apart
  RecordTeleport(walker, Spot(0, -1, 0));
  EXPECT_FALSE(TestTriggerPlaneCrossing(walker, plane, &side, Spot(0, 0, 0), 1.0f, false));
}

TEST_F(TriggerPassTest, EnabledPlanesRaiseEventsForLinkedInstancesAndPlayers) {
  Instance& gate = Make(1, Spot(0, 0, 0));
  TriggerPlane plane;
  plane.owner = &gate;
  plane.halfWidth = plane.halfHeight = 2.0f;
  plane.extraRadius = 1.0f;
  RegisterTriggerPlane(&plane);
  Instance& cart = Make(2, Spot(0, -1, 0));
  Instance& hero = Make(3, Spot(0, 1, 0));
  AddTriggerLink(&plane.links, cart);
  events_.players.push_back({&hero, false, 1});
  Move(cart, Spot(0, -1, 0), Spot(0, 1, 0));
  Move(hero, Spot(0, 1, 0), Spot(0, -1, 0));
  EXPECT_TRUE(Pass().empty());  // not enabled
  plane.flags = TriggerPlane::kEnabled;
  EXPECT_EQ(Pass(), std::vector<std::string>{"plane 2 2"});  // players only when the plane tests them
  plane.flags |= TriggerPlane::kTestsPlayers;
  EXPECT_EQ(Pass(), (std::vector<std::string>{"plane 2 2", "plane 5 3"}));
  // Each pass ages the three switches into the previous-pass bits, enabled or not.
  EXPECT_EQ(plane.flags, TriggerPlane::kEnabled | TriggerPlane::kTestsPlayers | TriggerPlane::kWasEnabled |
                             TriggerPlane::kTestedPlayers);
  plane.flags = TriggerPlane::kAcceptsReplicas | TriggerPlane::kWasEnabled;
  Pass();
  EXPECT_EQ(plane.flags, TriggerPlane::kAcceptsReplicas | TriggerPlane::kAcceptedReplicas);
  EXPECT_EQ(GetTriggerPassCounts().crossings, 3u);
  EXPECT_EQ(GetTriggerPassCounts().passes, 4u);
  ReleaseVolumeLinks(&plane.links);  // the plane goes with this test
}

// A sphere volume of radius 3 round its owner at the origin, testing activators and players.
class VolumePassTest : public TriggerPassTest {
 protected:
  void SetUp() override {
    TriggerPassTest::SetUp();
    owner_ = &Make(1, Spot(0, 0, 0));
    volume_.owner = owner_;
    volume_.shape = TriggerVolume::kSphere;
    volume_.radius = 3.0f;
    volume_.handle = 77;
    volume_.flags = TriggerVolume::kTestsActivators | TriggerVolume::kTestedActivators;
    RegisterTriggerVolume(&volume_);
  }
  Instance* owner_ = nullptr;
  TriggerVolume volume_;
};

TEST_F(VolumePassTest, PlayersEnterStayForcedAndLeaveWithTheirTeamsOccupancy) {
  Instance& hero = Make(5, Spot(10, 0, 0));
  Instance& friendOfHero = Make(6, Spot(10, 0, 0));
  events_.players = {{&hero, false, 2}, {&friendOfHero, false, 2}};
  Move(hero, Spot(10, 0, 0), Spot(1, 0, 0));
  // Entered: kind 4 with the hero's script object and no reason; the team is not all in.
  EXPECT_EQ(Pass(), std::vector<std::string>{"volume 77 4 1005 0"});
  Move(hero, Spot(1, 0, 0), Spot(1, 0, 0));
  EXPECT_TRUE(Pass().empty());
  MarkTriggerReevaluation(hero);  // inside still, but re-reported as entering, reason 1
  EXPECT_EQ(Pass(), std::vector<std::string>{"volume 77 4 1005 1"});
  Move(friendOfHero, Spot(10, 0, 0), Spot(-1, 0, 0));
  EXPECT_EQ(Pass(), (std::vector<std::string>{"volume 77 4 1006 0", "team 2 all inside"}));
  Move(friendOfHero, Spot(-1, 0, 0), Spot(-1, 0, 0));
  RecordTeleport(hero, Spot(1, 0, 0));
  Move(hero, Spot(1, 0, 0), Spot(20, 0, 0));
  EXPECT_EQ(Pass(), std::vector<std::string>{"volume 77 5 1005 2"});  // left by teleport: reason 2
}

TEST_F(VolumePassTest, ActivatorsMembersAndDroppedEvents) {
  // A player-class activator gets kinds 0 and 1; another activator the member test (kinds 2
  // and 3) when the volume tests members.
  Instance& mount = Make(7, Spot(10, 0, 0));
  Instance& crate = Make(8, Spot(10, 0, 0));
  events_.playerClass.insert(&mount);
  RegisterTriggerActivator(mount);
  RegisterTriggerActivator(crate);
  Move(mount, Spot(10, 0, 0), Spot(0, 0, 0));
  Move(crate, Spot(10, 0, 0), Spot(0, 0, 0));
  EXPECT_EQ(Pass(), std::vector<std::string>{"volume 77 0 1007 0"});
  Move(mount, Spot(0, 0, 0), Spot(0, 0, 0));
  volume_.flags |= TriggerVolume::kTestsMembers;
  // Members switched on this pass: the crate, inside before and outside now, leaves.
  Move(crate, Spot(0, 0, 0), Spot(10, 0, 0));
  EXPECT_EQ(Pass(), std::vector<std::string>{"volume 77 3 1008 0"});
  // A member of the volume's own list, and the activator leaving.
  Instance& barrel = Make(9, Spot(10, 0, 0));
  AddTriggerLink(&volume_.links, barrel);
  Move(barrel, Spot(10, 0, 0), Spot(0, 0, 0));
  Move(crate, Spot(10, 0, 0), Spot(10, 0, 0));
  Move(mount, Spot(0, 0, 0), Spot(10, 0, 0));
  EXPECT_EQ(Pass(), (std::vector<std::string>{"volume 77 2 1009 0", "volume 77 1 1007 0"}));
  // The volume's script object goes between the test and the delivery: dropped.
  events_.dead.insert(77);
  Move(barrel, Spot(0, 0, 0), Spot(10, 0, 0));
  EXPECT_TRUE(Pass().empty());
  // What the log reports: the delivered events, coming in and going out; the dropped one is
  // not among them.
  EXPECT_EQ(GetTriggerPassCounts().entered, 2u);
  EXPECT_EQ(GetTriggerPassCounts().left, 2u);
  EXPECT_EQ(GetTriggerPassCounts().crossings, 0u);
}

TEST_F(VolumePassTest, GroupMembersGoToTheGroupsListenersAndTheMemoToTheVolumes) {
  constexpr uint32_t kBandits = 0x55;
  Instance& bandit = Make(9, Spot(10, 0, 0));
  Instance& farmer = Make(10, Spot(10, 0, 0));
  events_.types[&bandit] = kBandits;
  events_.types[&farmer] = 0x66;
  RecordingGroupListener node(events_.log);
  volume_.listenerKey = TriggerListenerKey(1, 2);
  EXPECT_EQ(volume_.listenerKey, 0x00010002u);
  AddTriggerListener(volume_.listenerKey, &node, kBandits);
  const TriggerGroupEntry groups[] = {{kBandits, FindTriggerListenerList(volume_.listenerKey)}};
  volume_.groups = groups;
  volume_.groupCount = 1;
  volume_.flags |= TriggerVolume::kTestsMembers | TriggerVolume::kTestedMembers;
  Move(bandit, Spot(10, 0, 0), Spot(0, 0, 0));
  Move(farmer, Spot(10, 0, 0), Spot(0, 0, 0));
  // Kind 8: the listeners hear "OnInstanceIn", then the volume's event 7; the memo gives the
  // listener's trigger input the bandit's entry (kind 8).
  EXPECT_EQ(Pass(), (std::vector<std::string>{"OnInstanceIn 9", "volume 77 7 1009 0", "memo 8 9"}));
  ASSERT_NE(FindTriggerGroup(kBandits), nullptr);
  EXPECT_EQ(FindTriggerGroup(kBandits)->members.size(), 1u);
  // Nothing moved: nothing tested.
  Move(bandit, Spot(0, 0, 0), Spot(0, 0, 0));
  EXPECT_TRUE(Pass().empty());
  RemoveTriggerListener(volume_.listenerKey, &node, kBandits);
  EXPECT_EQ(FindTriggerGroup(kBandits), nullptr);
  EXPECT_EQ(FindTriggerListenerList(volume_.listenerKey), nullptr);
}

}  // namespace
}  // namespace zyn
