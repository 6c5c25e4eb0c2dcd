// The spawn manager: its maximum and full bit, the rhythm of spawns and cooldowns, culling
// and waiting until empty, script spawns within the room left, its record's check and the
// family's messages and query.
#include "game/npc/population/SpawnManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/SpawnManagerFamily.h"
#include "game/npc/population/SpawnManagerPlacement.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

// The fixture makes an object resident for kSentry only, so an entry naming kMissing stands for
// one whose object is not loaded.
constexpr uint16_t kSentry = 64;
constexpr uint16_t kMissing = 66;
constexpr uint16_t kSpawnerId = 91;
// The placement starts at offset 0 of the record and its spawn list at this offset, so the list
// must begin beyond the placement's last field.
constexpr size_t kListAt = 80;
// All three windows reach 5000, so the markups at 1000 and 1500 qualify whether they are seen,
// hidden or offscreen.
constexpr SpawnProximity kManagerWindow = {0.0f, 5000.0f, 0.0f, 5000.0f, 0.0f, 5000.0f};

class SpawnManagerTest : public ::testing::Test {
 protected:
  SpawnManagerTest() {
    unit.Load(3);
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
    record.ListAt(kListAt, {{kSentry, 1, 0, 0, {}}});
    Placement().maximum = 3;
    Placement().cooldown = 2.0f;
    Placement().cullInterval = 1.0f;
    Placement().region = kManagerWindow;
    Placement().spawnerIntroId = kSpawnerId;
    Placement().spawnList = record.At<SpawnList>(kListAt);
  }
  SpawnManagerPlacement& Placement() { return *record.At<SpawnManagerPlacement>(0); }
  // Builds a new manager from the record as it stands, so a test changes Placement() or the list
  // first. The previous manager is destroyed by the assignment, and references from an earlier
  // call must not be used afterwards.
  SpawnManager& Make() {
    manager = std::make_unique<SpawnManager>(owner);
    const char* why = nullptr;
    const SpawnManagerPlacement* checked = AsCheckedSpawnManagerPlacement(record.data(), record.data(), record.size(), &why);
    EXPECT_NE(checked, nullptr) << why;
    manager->ReadPlacement(checked);
    return *manager;
  }
  // Takes an absolute time, not a step, and runs one Update however far the clock jumps. Since an
  // update makes at most one timed spawn, a long jump does not catch up on missed ones.
  void StepTo(uint32_t at) {
    world.clock.now = at;
    manager->Update();
  }
  // The index is a position in the manager's current list. It may name another instance once
  // culling has dropped one.
  zyn::Instance& HeldInstance(uint32_t i) { return *zyn::GetInstance(manager->spawned[i]); }

  // Declared before births, which keeps a reference to it, and before owner and spawner, which are
  // instances of it.
  test::NpcWorld world;
  test::WorldSpawnBirths births{world};
  test::ScriptedSpawnViews views;
  test::ScriptedPopulationShell shell;
  ::test::AiUnit unit{12, "use-record 1000 0 0 0 0\nuse-record 1500 0 0 0 0\n"};
  ::test::ResidentObject sentry{::test::ObjectOf(kSentry)};
  test::HeapRecord record{kListAt + 64};
  zyn::Instance& owner = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  // Its id matches the placement's spawnerIntroId, which is how the manager finds the instance to
  // spawn around.
  zyn::Instance& spawner = world.AddInstance(kSpawnerId, {0.0f, 0.0f, 0.0f, 0.0f});
  std::unique_ptr<SpawnManager> manager;
};

TEST_F(SpawnManagerTest, AMaximumOfZeroSpawnsNothingUntilOneIsSetAndTheFullBitFollowsIt) {
  SpawnManager fresh(owner);
  EXPECT_EQ(fresh.flags, SpawnManager::kSuspended | SpawnManager::kNeverCull | SpawnManager::kFull);
  EXPECT_EQ(fresh.nextSpawnAt, world.clock.now + SpawnManager::kFirstSpawnMs);
  Placement().maximum = -1;
  SpawnManager& m = Make();
  EXPECT_EQ(m.maxSpawned, 0) << "a negative maximum keeps the one of construction";
  EXPECT_EQ(m.Spawn(3, false), nullptr);
  EXPECT_TRUE(births.births.empty());
  m.SetMaximum(2);
  EXPECT_EQ(m.flags & SpawnManager::kFull, 0);
  // Five are asked for with a maximum of 2, so the request is cut to two and the full bit is set.
  // Raising the maximum to 3 below clears the bit again without any loss.
  EXPECT_NE(m.Spawn(5, false), nullptr);
  EXPECT_EQ(m.Held(), 2u) << "no more than the maximum";
  EXPECT_NE(m.flags & SpawnManager::kFull, 0);
  EXPECT_EQ(m.nextSpawnAt, world.clock.now + 2000) << "each spawn starts the cooldown";
  EXPECT_EQ(shell.heardSpawned.size(), 2u) << "scripts hear of each";
  m.SetMaximum(3);
  EXPECT_EQ(m.flags & SpawnManager::kFull, 0);
}

TEST_F(SpawnManagerTest, ItSpawnsOneAtATimeAfterEachCooldownAtAMarkupAroundItsSpawner) {
  SpawnManager& m = Make();
  EXPECT_EQ(m.flags & SpawnManager::kSuspended, 0);
  StepTo(m.nextSpawnAt);
  ASSERT_EQ(births.births.size(), 1u);
  EXPECT_GE(births.births[0].position.x, 1000.0f) << "at one of the markups";
  // The cooldown of 2.0 seconds is 2000 ms. At 1999 nothing is born, at exactly 2000 the second
  // is, 2000 later the third, and the last step finds the manager at its maximum of 3.
  StepTo(world.clock.now + 1999);
  EXPECT_EQ(births.births.size(), 1u);
  StepTo(world.clock.now + 1);
  StepTo(world.clock.now + 2000);
  StepTo(world.clock.now + 2000);
  EXPECT_EQ(births.births.size(), 3u) << "up to its maximum";

  m.SetSuspended(true);
  // Raising the maximum to 5 leaves room for two more, so only the suspension can be what holds
  // back a spawn in the next step.
  m.SetMaximum(5);
  StepTo(world.clock.now + 5000);
  EXPECT_EQ(births.births.size(), 3u) << "nothing while suspended";
}

TEST_F(SpawnManagerTest, WithoutASpawnerOrPlayerOrALoadedEntryNothingSpawns) {
  Placement().spawnerIntroId = 0;
  SpawnManager& m = Make();
  EXPECT_EQ(m.Spawn(1, false), nullptr) << "no spawner instance and no player";
  Placement().spawnerIntroId = kSpawnerId;
  record.ListAt(kListAt, {{kMissing, 3, 0, 0, {}}});
  SpawnManager& again = Make();
  EXPECT_EQ(again.Spawn(1, false), nullptr) << "the only entry's object is not loaded";
  // The unloaded entry comes first and with the larger number, and the spawn is repeated three
  // times, so a draw that could land on it would be likely to show. Three also just fills the
  // maximum.
  record.ListAt(kListAt, {{kMissing, 3, 0, 0, {}}, {kSentry, 1, 0, 0, {}}});
  SpawnManager& mixed = Make();
  for (int i = 0; i < 3; ++i) EXPECT_NE(mixed.Spawn(1, false), nullptr) << "the loaded entry is drawn";
  EXPECT_EQ(births.births.size(), 3u);
}

// Both runs lose one of two instances. Without the flag the free place is refilled in the same
// update; with it the manager stays at one, still marked full, until the second is gone too.
TEST_F(SpawnManagerTest, WaitingUntilEmptyItRefillsOnlyAfterItsLastInstanceIsGone) {
  for (const bool wait : {false, true}) {
    Placement().maximum = 2;
    Placement().flags = wait ? SpawnManagerPlacement::kWaitUntilEmpty : 0;
    births.births.clear();
    SpawnManager& m = Make();
    m.Spawn(2, false);
    ASSERT_EQ(m.Held(), 2u);
    HeldInstance(0).flags |= zyn::Instance::kQueuedForRemoval;
    // 3000 ms exceeds both the cull interval of 1000 and the cooldown of 2000, so this one update
    // can drop the dead instance and then spawn.
    StepTo(world.clock.now + 3000);
    EXPECT_EQ(m.Held(), wait ? 1u : 2u) << (wait ? "waiting" : "refilling") << ": the dead one was dropped";
    EXPECT_NE(m.flags & SpawnManager::kFull, 0) << "culling clears the full bit only when the list becomes empty";
    if (!wait) continue;
    // The earlier cull closed the gap, so index 0 is now the survivor. With it gone the list is
    // empty, the full bit is cleared and the same update makes one spawn, not two.
    HeldInstance(0).flags |= zyn::Instance::kQueuedForRemoval;
    StepTo(world.clock.now + 3000);
    EXPECT_EQ(m.Held(), 1u) << "empty, it spawns again";
  }
}

TEST_F(SpawnManagerTest, CullingRemovesWhatIsTooFarFromEveryCameraUnlessItNeverCulls) {
  shell.cullDistance = 800.0f;
  views.cameras = {{0.0f, 0.0f, 0.0f, 0.0f}};
  Placement().maximum = 2;
  Placement().flags = SpawnManagerPlacement::kCooldownAfterLosses;
  SpawnManager& m = Make();
  m.Spawn(2, false);
  // Both references are taken before culling, because afterwards index 0 no longer names the
  // instance that was dropped.
  zyn::Instance& far = HeldInstance(0);
  zyn::Instance& near = HeldInstance(1);
  // With a cull distance of 800 and the only camera at the origin, 900 is beyond it and 700 is
  // within.
  far.position = {900.0f, 0.0f, 0.0f, 0.0f};
  near.position = {700.0f, 0.0f, 0.0f, 0.0f};
  // The counter is not owned by this manager and may already hold culls from other tests, so only
  // the difference is checked.
  const uint32_t culledBefore = GetPopulationCounts().managerCulled;
  // Spawning already set the next time to its own moment plus 2000. Moving the clock by 100 makes
  // a cooldown restarted by the loss 100 later, and so distinguishable from the old one.
  world.clock.now += 100;
  m.Cull();
  EXPECT_TRUE(far.IsDying());
  EXPECT_FALSE(near.IsDying());
  EXPECT_EQ(m.Held(), 1u);
  EXPECT_EQ(GetPopulationCounts().managerCulled, culledBefore + 1);
  EXPECT_EQ(shell.heardDropped, 1u);
  EXPECT_EQ(m.nextSpawnAt, world.clock.now + 2000) << "a loss from full starts the cooldown";

  Placement().flags = SpawnManagerPlacement::kNeverCull;
  SpawnManager& never = Make();
  never.Spawn(1, false);
  // Five times the cull distance from the camera, so only the flag keeps it.
  HeldInstance(0).position = {4000.0f, 0.0f, 0.0f, 0.0f};
  never.Cull();
  EXPECT_EQ(never.Held(), 1u);
}

TEST_F(SpawnManagerTest, ScriptSpawnsMakeTheWholeListOnceWithinTheRoomLeft) {
  // The entry asks for two and the maximum is 3: the first call makes 2, the second has room for 1
  // and the third for none.
  record.ListAt(kListAt, {{kSentry, 2, 0, 0, {}}});
  SpawnManager& m = Make();
  SpawnMarkup& markup = *zyn::GetUnitUseRecord(0, 12);
  EXPECT_EQ(m.SpawnListAt(markup, *m.spawnList, 0), 2u) << "the list once, not again and again";
  EXPECT_EQ(m.SpawnListAt(markup, *m.spawnList, 0), 1u) << "cut to the room left";
  EXPECT_EQ(m.SpawnListAt(markup, *m.spawnList, 0), 0u);
  EXPECT_EQ(m.Held(), 3u);
  EXPECT_NE(m.flags & SpawnManager::kFull, 0);

  SpawnManager bare(owner);
  // A maximum of 4 gives this manager room, so the 0 below comes from its never having read a
  // placement.
  bare.SetMaximum(4);
  EXPECT_EQ(bare.SpawnListInRegion({0.0f, 0.0f, 0.0f, 0.0f}, *m.spawnList, 0), 0u) << "only with a record";
}

TEST_F(SpawnManagerTest, DespawningAsksHeldNpcsAndCountsKeepToLiveInstances) {
  SpawnManager& m = Make();
  m.Spawn(2, false);
  // Two instances are held, at indices 0 and 1. Indices outside that range, negative ones
  // included, are ignored and do not fall back to some other instance.
  m.DespawnSpawned(5);
  m.DespawnSpawned(-1);
  EXPECT_FALSE(GetInstanceNpcComponent(&HeldInstance(1))->despawnRequested);
  m.DespawnSpawned(1);
  EXPECT_TRUE(GetInstanceNpcComponent(&HeldInstance(1))->despawnRequested);
  EXPECT_FALSE(GetInstanceNpcComponent(&HeldInstance(1))->despawnWaits) << "at once";
  m.DespawnAll();
  EXPECT_TRUE(GetInstanceNpcComponent(&HeldInstance(0))->despawnRequested);
  // The four values go to the seen and offscreen pairs, so the last becomes offscreenMax while
  // hiddenMax keeps the 5000 of the placement.
  m.SetProximity(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(m.region.hiddenMax, kManagerWindow.hiddenMax) << "the hidden pair stays";
  EXPECT_EQ(m.region.offscreenMax, 4.0f);
}

TEST_F(SpawnManagerTest, TheFamilyMakesTheManagerAndItsMessagesAndQueryReachIt) {
  zyn::Instance& object = world.AddInstance(95, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::ObjectComponent& component = *zyn::GetObjectComponent(&object);
  // The family is set by hand before the init call, as this object was not made from a spawn
  // manager's definition.
  component.familyId = kSpawnManagerFamily;
  SpawnManagerFamilyInit(&object, nullptr);
  SpawnManager* made = GetSpawnManagerOfInstance(&object);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(component.stateFlags & zyn::ObjectComponent::kHeld, 0u);
  made->SetMaximum(2);
  SpawnManagerMessageHandler(&object, {kSpawnManagerResume, 0});
  EXPECT_EQ(made->flags & SpawnManager::kSuspended, 0);
  EXPECT_EQ(component.stateFlags & zyn::ObjectComponent::kDisabled, 0u);
  SpawnManagerMessageHandler(&object, {kSpawnManagerSuspend, 0});
  EXPECT_NE(component.stateFlags & zyn::ObjectComponent::kDisabled, 0u) << "the object's flag mirrors it";
  // Track adds an existing instance to the list without a birth, which is enough for the count
  // query to answer 1.
  made->Track(spawner);
  EXPECT_EQ(SpawnManagerFamilyQuery(&object, kSpawnedCountQuery), 1u);
  // The same init function also tears down: called while the object is being removed, it takes the
  // manager away. The pointer in made is not used after this.
  component.stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  SpawnManagerFamilyInit(&object, nullptr);
  EXPECT_EQ(GetSpawnManagerOfInstance(&object), nullptr);
}

TEST(SpawnManagerPlacementTest, RecordsOutsideTheDataOrWithUnusableTimesAreRefused) {
  // The 16 bytes after the list's offset just hold a list of one entry, so taking 4 bytes off the
  // size cuts into that entry.
  test::HeapRecord record{kListAt + 16};
  auto* placement = record.At<SpawnManagerPlacement>(0);
  record.ListAt(kListAt, {{kSentry, 1, 0, 0, {}}});
  placement->spawnList = record.At<SpawnList>(kListAt);
  const char* why = nullptr;
  EXPECT_NE(AsCheckedSpawnManagerPlacement(record.data(), record.data(), record.size(), &why), nullptr);
  // Here the size ends inside the placement itself, which is refused before its list is
  // considered. Further down, 4 bytes off the whole record leave the placement intact and only the
  // list fails.
  EXPECT_EQ(AsCheckedSpawnManagerPlacement(record.data(), record.data(), sizeof(SpawnManagerPlacement) - 4, &why), nullptr);
  EXPECT_STREQ(why, "spawn manager: its record lies outside the unit's data");
  EXPECT_EQ(AsCheckedSpawnManagerPlacement(record.data(), record.data(), record.size() - 4, &why), nullptr);
  EXPECT_STREQ(why, "spawn list: its entries run past the section");
  // 1e30 seconds would be 1e33 ms, far beyond what a 32-bit millisecond clock can hold.
  placement->cooldown = 1e30f;
  EXPECT_EQ(AsCheckedSpawnManagerPlacement(record.data(), record.data(), record.size(), &why), nullptr);
  EXPECT_STREQ(why, "spawn manager: a time is not a usable number of seconds");
}

}  // namespace
