/*
 * Drives the per-frame squad component pass, a few squad-related NPC methods and the exit-area
 * sweep against scripted services, then checks what those services were asked. Each fixture puts
 * its fakes into the service slots through ScopedService members, so the NPC code reaches them
 * without being passed any. A test scripts the answers, runs a pass, and reads back the joins,
 * spawns, hits or remaining nodes. Time moves only where a test changes world.clock.now, which
 * counts milliseconds, so a timer can be checked one tick before it is due and again when it is
 * due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/actions/NpcExitAreaCache.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/NpcSquads.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace {

constexpr float kSquadFrame = 1.0f / 30.0f;

zyn::Vector3 Place(float x, float y) { return {x, y, 0.0f, 0.0f}; }

// Squads and squad components as scripted: the component of a slot is its NPC's; squads
// listed as accepting take any NPC; joining is recorded and sets the NPC's squad.
class ScriptedSquads final : public NpcSquads {
 public:
  struct Component {
    zyn::InstanceHandle owner;
    NpcSquadJoinData data;
    uint32_t next = 0;
  };
  // An unlisted slot falls back to the first component, so components must hold at least one entry
  // before any call; the fixture adds it in SetUp.
  Component& Of(uint16_t slot) {
    for (Component& component : components)
      if (component.owner.slotIndex == slot) return component;
    return components.front();
  }
  struct Spawn {
    zyn::Vector3 position;
    float heading;
    int32_t group;
  };
  zyn::Instance* SquadComponentInstance(uint16_t slot) override { return zyn::GetInstance(Of(slot).owner); }
  uint32_t NextJoinTime(uint16_t slot) override { return Of(slot).next; }
  void SetNextJoinTime(uint16_t slot, uint32_t time) override { Of(slot).next = time; }
  NpcSquadJoinData JoinData(uint16_t slot) override { return Of(slot).data; }
  // The request is recorded before the answer is looked up, so a test sees the attempt whatever
  // comes back. Nothing is created here: spawnResult has to name an instance the test already
  // added.
  zyn::Instance* SpawnSquadObject(uint16_t, const zyn::Vector3& position, float heading, int32_t group) override {
    spawns.push_back({position, heading, group});
    return zyn::GetInstance(spawnResult);
  }
  bool CarriesSquad(const zyn::Instance& instance) override { return Listed(squadObjects, instance.handle); }
  bool Accepts(zyn::Instance& squad, NpcComponent&) override { return Listed(accepting, squad.handle); }
  // Setting squadHandle is what makes the NPC count as a member in later passes. A test that wants
  // a second attempt has to put the handle back to {0, 0} first.
  void Join(NpcComponent& npc, zyn::Instance& squad) override {
    joins.push_back({npc.instance->handle, squad.handle});
    npc.squadHandle = squad.handle;
  }
  zyn::Instance* Target(zyn::Instance&) override { return zyn::GetInstance(target); }
  void NoteMemberHit(zyn::Instance& squad, NpcComponent&, float ratio) override { hits.push_back({squad.handle, ratio}); }
  uint32_t Flags(zyn::Instance&) override { return flags; }
  // Compared by address, so a null leader means that nobody leads.
  bool IsLeader(zyn::Instance&, const NpcComponent& npc) override { return &npc == leader; }
  float LeaderPathPenalty(zyn::Instance&) override { return leaderPenalty; }
  bool AllowsEngagingMember(zyn::Instance&) override { return true; }
  NpcSquadAttackSettings AttackSettings(zyn::Instance&) override { return {}; }
  bool TryEngage(zyn::Instance&, zyn::Instance*) override { return false; }
  void Alert(zyn::Instance&, zyn::Instance&, uint32_t) override {}
  bool AcceptsFollow(zyn::Instance& squad, NpcComponent&, bool) override { return Listed(accepting, squad.handle); }
  void RemoveMember(zyn::Instance&, NpcComponent&) override {}
  bool IsValidTarget(NpcComponent&, zyn::Instance&) override { return true; }
  // Both outputs are written even when the answer is false. A negative unitId means that the squad
  // walks no set, and the waypoint test relies on a default reference being negative.
  bool Waypoints(zyn::Instance&, zyn::UnitMarkerRef* set, int32_t* index) override {
    *set = squadSet;
    *index = squadIndex;
    return squadSet.unitId >= 0;
  }
  uint32_t flags = 0;
  const NpcComponent* leader = nullptr;
  float leaderPenalty = -1.0f;
  zyn::UnitMarkerRef squadSet;
  int32_t squadIndex = -1;

  std::vector<Component> components;
  std::vector<zyn::InstanceHandle> squadObjects, accepting;
  std::vector<std::pair<zyn::InstanceHandle, zyn::InstanceHandle>> joins;
  std::vector<Spawn> spawns;
  zyn::InstanceHandle spawnResult = {0, 0};
  zyn::InstanceHandle target = {0, 0};
  std::vector<std::pair<zyn::InstanceHandle, float>> hits;

 private:
  static bool Listed(const std::vector<zyn::InstanceHandle>& list, zyn::InstanceHandle handle) {
    return std::find(list.begin(), list.end(), handle) != list.end();
  }
};

// The array the frame's squad pass runs: one record per squadless NPC that carries one.
struct TestSquadComponent final : zyn::ISavableComponent {};
using TestSquadArray = zyn::SparseArray<TestSquadComponent, 100>;

// Overrides the suppression answer and leaves the time scale calls empty. It is installed for part
// of one test, after the passes that need normal AI have run.
class AiSuppressedShell final : public NpcShell {
 public:
  bool AiSuppressed() override { return true; }
  void AddToTimeScaleList(zyn::Instance&) override {}
  void RemoveFromTimeScaleList(zyn::Instance&) override {}
};

class NpcSquadPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    npc = world.Spawn(10, Place(0, 0));
    ASSERT_NE(npc, nullptr);
    // The spawn place differs from the (0, 0) where the NPC stands, so a squad founded at the
    // wrong one of the two shows up in the recorded position.
    npc->spawnPosition = Place(5, 6);
    npc->spawnHeading = 1.25f;
    // In order: it may join squads, it may not found one, it joins within 1000 units, and it names
    // no group of its own. The next join time stays 0, so the first pass is already due.
    squads.components.push_back({npc->instance->handle, {true, false, 1000.0f, -1}});
    array.Construct("SquadComponentArray");
    array.updater = &SquadComponentFrameUpdater();
    // The record sits under the NPC's slot index, the same number by which ScriptedSquads::Of
    // finds the scripted component.
    array.Add(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId);
  }
  // Runs before the fixture's members are destroyed, so the records go while the world and the
  // scripted services still exist.
  void TearDown() override { array.RemoveAll(); }
  void Pass() { UpdateAllSquadComponents(kSquadFrame, &array); }
  // A squad object at (x, y), listed with the battle conductor, taking NPCs when `accepts`,
  // reached by a path of `cost` (negative: none).
  zyn::Instance& AddSquad(uint32_t id, float x, float y, bool accepts, float cost) {
    zyn::Instance& squad = world.AddInstance(id, Place(x, y));
    BattleConductor::Get().AddSquad(&squad);
    squads.squadObjects.push_back(squad.handle);
    if (accepts) squads.accepting.push_back(squad.handle);
    // PathCost finds this entry by exact x and y, so squads that need different costs must stand
    // at different points.
    if (cost >= 0.0f) movement.pathCosts.push_back({squad.position, cost});
    return squad;
  }
  std::vector<zyn::InstanceHandle> Joined() const {
    std::vector<zyn::InstanceHandle> squadsJoined;
    for (const auto& join : squads.joins) squadsJoined.push_back(join.second);
    return squadsJoined;
  }

  // The order of these members matters. The log comes before the movement that refers to it, and
  // both services are installed before the world, so on destruction the world goes first while its
  // services are still in their slots.
  test::StepLog log;
  test::RecordingMovement movement{log};
  zyn::ScopedService<NpcMovementSteps> useMovement{NpcMovementStepsSlot(), movement};
  ScriptedSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  test::NpcWorld world;
  TestSquadArray array;
  NpcComponent* npc = nullptr;
};

// Every squad ahead of number 24 fails exactly one condition, so a join with 24 shows that each
// condition was checked. The pass takes the first match in list order: squad 25 has a far cheaper
// path and is still not chosen.
TEST_F(NpcSquadPassTest, ASquadlessNpcJoinsTheFirstNearSquadThatTakesItAndCanBeReachedCheaply) {
  AddSquad(20, 100, 0, false, 10.0f);     // takes nobody
  AddSquad(21, 1000, 0, true, 10.0f);     // at the join radius: not nearer
  AddSquad(22, 200, 0, true, -1.0f);      // no path to it
  AddSquad(23, 300, 0, true, 62500.0f);   // the path costs too much
  // One unit below the refused cost of squad 23, which pins the limit between 62499 and 62500.
  zyn::Instance& joinable = AddSquad(24, 400, 0, true, 62499.0f);
  AddSquad(25, 500, 0, true, 1.0f);       // as good, but later in the list
  // The fixture does not reset these counts, so the test compares against the value read before
  // the pass.
  const uint32_t joinedBefore = GetNpcSquadPassCounts().joined;
  Pass();
  EXPECT_EQ(Joined(), std::vector<zyn::InstanceHandle>{joinable.handle});
  EXPECT_EQ(npc->GetSquadInstance(), &joinable);
  EXPECT_EQ(GetNpcSquadPassCounts().joined, joinedBefore + 1);
  EXPECT_EQ(squads.components[0].next, world.clock.now + 3000);
  EXPECT_TRUE(squads.spawns.empty()) << "its data does not found squads";

  // Without leaving the squad, the NPC would be skipped as a member and the timer could not be
  // seen at work.
  npc->squadHandle = {0, 0};
  world.clock.now += 2999;
  Pass();
  EXPECT_EQ(squads.joins.size(), 1u) << "it tries again only after 3 s";
  // The clock now equals the stored time exactly, and the NPC joins again: a time that has been
  // reached is due, not just one that has passed.
  world.clock.now += 1;
  Pass();
  EXPECT_EQ(squads.joins.size(), 2u);
}

// This test lists no squad with the conductor, so even the case that may join has to fall through
// to founding. A data group of -1 gives way to the NPC's own group, 4, while a data group of 9 is
// used as it is.
TEST_F(NpcSquadPassTest, WithNoSquadToJoinItFoundsOneAtItsSpawnPlaceInItsDataOrOwnGroup) {
  struct Case {
    bool joins;
    int32_t dataGroup;
    bool spawnCarriesSquad;
    int32_t groupSpawned;
    bool joinsFounded;
  };
  const Case cases[] = {
      {false, -1, true, 4, true},   // the NPC's own spawn group
      {true, 9, true, 9, true},     // none takes it: the data's group
      {false, -1, false, 4, false}, // the spawned object carries no squad
  };
  // This instance is never put in the accepting list, yet two cases expect the NPC to join it: a
  // squad the NPC has just founded is joined whatever Accepts would answer.
  zyn::Instance& founded = world.AddInstance(30, Place(5, 6));
  squads.spawnResult = founded.handle;
  for (const Case& c : cases) {
    squads.spawns.clear();
    squads.joins.clear();
    // Assigning zero or one copies of the handle decides whether the spawned object counts as
    // carrying a squad.
    squads.squadObjects.assign(c.spawnCarriesSquad ? 1 : 0, founded.handle);
    npc->squadHandle = {0, 0};
    // Rebuilding the component also puts its next join time back to 0, so each case is due without
    // moving the clock.
    squads.components[0] = {npc->instance->handle, {c.joins, true, 1000.0f, c.dataGroup}, 0};
    Pass();
    ASSERT_EQ(squads.spawns.size(), 1u) << c.dataGroup;
    EXPECT_EQ(squads.spawns[0].position.x, 5.0f);
    EXPECT_EQ(squads.spawns[0].position.y, 6.0f);
    EXPECT_EQ(squads.spawns[0].heading, 1.25f);
    EXPECT_EQ(squads.spawns[0].group, c.groupSpawned);
    EXPECT_EQ(Joined(), c.joinsFounded ? std::vector<zyn::InstanceHandle>{founded.handle}
                                       : std::vector<zyn::InstanceHandle>{});
  }
}

TEST_F(NpcSquadPassTest, DeadNpcsNpcsInASquadAndSuppressedAiTryNothing) {
  AddSquad(20, 100, 0, true, 1.0f);
  zyn::Instance& other = world.AddInstance(21, Place(0, 0));
  npc->squadHandle = other.handle;
  Pass();
  EXPECT_TRUE(squads.joins.empty()) << "already in a squad";
  EXPECT_EQ(squads.components[0].next, world.clock.now + 3000) << "the timer runs on all the same";

  npc->squadHandle = {0, 0};
  npc->dead = true;
  // Exactly the 3000 ms the previous pass added, so the NPC is due again and only its death can
  // explain the missing join.
  world.clock.now += 3000;
  Pass();
  EXPECT_TRUE(squads.joins.empty()) << "dead";

  npc->dead = false;
  world.clock.now += 3000;
  AiSuppressedShell suppressed;
  zyn::ScopedService<NpcShell> useShell{NpcShellSlot(), suppressed};
  Pass();
  EXPECT_TRUE(squads.joins.empty()) << "AI suppressed";
  // With T as the starting time, the first pass stores T + 3000 and the dead NPC's pass at T +
  // 3000 stores T + 6000. The clock now reads T + 6000, so equality means this pass left the timer
  // alone; had it run, the value would be T + 9000.
  EXPECT_EQ(squads.components[0].next, world.clock.now) << "nothing at all runs";
}

TEST_F(NpcSquadPassTest, AMemberTakesItsSquadsTargetWhenItSensesNoneAndTellsTheSquadOfItsHits) {
  zyn::Instance& squad = AddSquad(20, 100, 0, true, 1.0f);
  zyn::Instance& quarry = world.AddInstance(40, Place(900, 0));
  squads.target = quarry.handle;
  // The squad service already has a target here, so the null result shows that it is reached only
  // through membership.
  EXPECT_EQ(npc->SelectTarget(false), nullptr) << "in no squad";
  npc->squadHandle = squad.handle;
  EXPECT_EQ(npc->SelectTarget(false), &quarry);

  // The hit is noted first and then reacted to at the current time; the squad must have heard of
  // it exactly once after both calls.
  npc->NoteDamage(&quarry, 10.0f, 0, false);
  npc->ReactToDamage(world.clock.now);
  ASSERT_EQ(squads.hits.size(), 1u);
  EXPECT_EQ(squads.hits[0].first, squad.handle);
  EXPECT_EQ(squads.hits[0].second, 0.0f) << "without a health component the ratio is 0";
}

// An exit-area cache of scripted nodes, recording what the sweep erased.
class ScriptedExitAreas final : public NpcExitAreaCache {
 public:
  uint32_t NextSweepTime() override { return next; }
  void SetNextSweepTime(uint32_t time) override { next = time; }
  uint32_t ExitPointCount(const zyn::StreamUnit&) override { return exitPoints; }
  // The caller's predicate decides what is stale, and the fake only applies it. A sweep is counted
  // even when it erases nothing, and the surviving nodes keep their order.
  void EraseNodes(bool (*stale)(const NpcExitAreaKey& key)) override {
    ++sweeps;
    std::erase_if(nodes, [&](const NpcExitAreaKey& key) { return stale(key); });
  }
  uint32_t next = 0;
  uint32_t exitPoints = 3;
  int sweeps = 0;
  std::vector<NpcExitAreaKey> nodes;
};

TEST_F(NpcSquadPassTest, AnNpcWithoutAWaypointSetRunsByItsSquadsUnlessAskedForItsOwn) {
  ::test::AiUnit unit{12, "waypoints 2 0 0 0 100 0 0\n"};
  unit.Load(3);
  zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
  zyn::WaypointSet& set = unit.Ai().waypointSets.elements.Get()[0];
  // Gives the set's two points different modes, so the answer shows which point was consulted:
  // point 0 follows the set, point 1 its own override.
  set.points.Get()[1].modeOverride = 1;
  zyn::Instance& squad = AddSquad(20, 100, 0, true, 1.0f);
  EXPECT_FALSE(npc->WaypointAllowsRun(false, false)) << "no squad";
  npc->squadHandle = squad.handle;
  EXPECT_FALSE(npc->WaypointAllowsRun(false, false)) << "a squad that walks no set";
  squads.squadSet = {12, 0};
  squads.squadIndex = 0;
  EXPECT_TRUE(npc->WaypointAllowsRun(false, false)) << "the squad's set";
  EXPECT_FALSE(npc->WaypointAllowsRun(false, true)) << "its own set only";
  EXPECT_FALSE(npc->WaypointAllowsRun(true, false)) << "the squad's point 0 takes the set's mode 2";
  squads.squadIndex = 1;
  EXPECT_TRUE(npc->WaypointAllowsRun(true, false)) << "the squad's point 1 runs";
  // The registration was given the address of data owned by the local unit, so loaded AI data is
  // cleared before that unit goes out of scope. A failed EXPECT does not return, so this line is
  // still reached.
  zyn::ClearLoadedAiData();
}

TEST_F(NpcSquadPassTest, ASquadsPathPenaltyIsTheNpcsOwnUnlessItLeadsAndTheSquadGivesOne) {
  npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  zyn::NavMoverSettings& settings = *npc->locomotion.settings;
  // The expectations are built from the NPC's data instead of fixed numbers. The sum own + 7 must
  // stay non-negative, because a negative leader penalty stands for none.
  const float own = npc->npcData->squadPathPenalty;
  zyn::Instance& squad = AddSquad(20, 100, 0, true, 1.0f);
  npc->squadHandle = squad.handle;
  squads.leaderPenalty = own + 7.0f;
  struct Case {
    bool asLeader;
    bool leads;
    float leaderPenalty;
    float expected;
    const char* why;
  };
  const Case cases[] = {
      {false, true, own + 7.0f, own, "not asked as leader: its own"},
      {true, true, own + 7.0f, own + 7.0f, "the leader: the squad's"},
      {true, true, -1.0f, own, "the squad gives none: its own"},
      {true, false, own + 7.0f, own, "a member that does not lead: its own"},
  };
  for (const Case& c : cases) {
    // Overwrites the result of the previous case, so a call that wrote nothing would be noticed.
    settings.pathSharingPenalty = -50.0f;
    squads.leader = c.leads ? npc : nullptr;
    squads.leaderPenalty = c.leaderPenalty;
    npc->ApplySquadPathPenalty(c.asLeader);
    EXPECT_FLOAT_EQ(settings.pathSharingPenalty, c.expected) << c.why;
  }
}

class NpcExitAreaSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream units are a global table, which is why TearDown resets it. Both the id and the
    // state are set, since a node's unit is looked up by id and has to be loaded.
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kLoaded;
    unit.state = zyn::StreamUnit::kLoaded;
  }
  void TearDown() override { zyn::ResetStreamUnits(); }
  // A unit id, not to be confused with the state zyn::StreamUnit::kLoaded that SetUp assigns.
  static constexpr int16_t kLoaded = 7;
  ScriptedExitAreas cache;
  zyn::ScopedService<NpcExitAreaCache> useCache{NpcExitAreaCacheSlot(), cache};
  test::NpcWorld world;
};

TEST_F(NpcExitAreaSweepTest, EveryTwoSecondsTheNodesOfExitPointsThatAreGoneAreErased) {
  // Indices 0 and 2 lie within the three exit points and stay. Index 3 is one past the end, -1 is
  // below the range, and unit 8 is not loaded, so those three go.
  cache.nodes = {{kLoaded, 0}, {kLoaded, 2}, {kLoaded, 3}, {kLoaded, -1}, {8, 0}};
  UpdateAllNpcs(kSquadFrame);
  ASSERT_EQ(cache.nodes.size(), 2u) << "index 3 is past the unit's 3 exit points; unit 8 is not loaded";
  EXPECT_EQ(cache.nodes[0].exitPoint, 0);
  EXPECT_EQ(cache.nodes[1].exitPoint, 2);
  EXPECT_EQ(cache.next, world.clock.now + 2000);

  // With one exit point left, only index 0 is valid, so the next sweep has to drop the node with
  // index 2.
  cache.exitPoints = 1;
  world.clock.now += 2000;
  UpdateAllNpcs(kSquadFrame);
  EXPECT_EQ(cache.sweeps, 1) << "not yet past the next sweep time";
  // The sweep runs only once the clock is past the stored time, so equality is not enough here,
  // unlike the squad join timer.
  world.clock.now += 1;
  UpdateAllNpcs(kSquadFrame);
  EXPECT_EQ(cache.sweeps, 2);
  ASSERT_EQ(cache.nodes.size(), 1u);
  EXPECT_EQ(cache.nodes[0].exitPoint, 0);
}

}  // namespace
