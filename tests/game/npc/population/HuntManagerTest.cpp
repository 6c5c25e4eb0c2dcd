// The hunt manager: its species entries, the initial population and respawns, progress and
// tiers, the frame-rate and memory limits, the player cursor, and animals taken over, taken
// away and forgotten.
#include "game/npc/population/HuntManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/HuntFamily.h"
#include "game/npc/population/HuntPlacement.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

constexpr uint16_t kDeer = 65;
constexpr uint16_t kBoar = 64;
constexpr uint16_t kUnloadedHare = 67;
// Offsets into the one test record: the placement at 0, the region at 56 and the species at 80.
// The region's six floats take 24 bytes, so it ends exactly where the species begin.
constexpr size_t kRegionAt = 56;
constexpr size_t kSpeciesAt = 80;
// Room is left for three species before the spawner references, although the tests here fill in
// two at most.
constexpr size_t kSpawnersAt = kSpeciesAt + 3 * sizeof(HuntSpecies);
constexpr SpawnProximity kHuntWindow = {0.0f, 5000.0f, 0.0f, 5000.0f, 0.0f, 5000.0f};

class HuntManagerTest : public ::testing::Test {
 protected:
  HuntManagerTest() {
    unit.Load(3);
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
    // The manager finds species by these names in CountAlive and Take, so the resident object
    // records need them before any animal is born.
    zyn::FindObjectRecord(kDeer)->name = "deer";
    zyn::FindObjectRecord(kBoar)->name = "boar";
    *record.At<SpawnProximity>(kRegionAt) = kHuntWindow;
    Placement().initiallyActive = 1;
    Placement().minFrameRate = 20.0f;
    Placement().region = record.At<SpawnProximity>(kRegionAt);
    Placement().speciesCount = 2;
    Placement().species = record.At<HuntSpecies>(kSpeciesAt);
    // In order after the value: initial population 2, tier 0 maximum 3, low-rate maximum 1, tier 1
    // maximum 4, tier 2 maximum 5, and ten seconds between respawns. Most expected counts below
    // follow from this line and the next.
    Species(0) = {kDeer, {}, 2.5f, 2, 3, 1, 4, 5, 10.0f, {}, 0, {}, {}};
    Species(1) = {kBoar, {}, 0.0f, 1, 2, 2, 2, 2, 10.0f, {}, 0, {}, {}};
    zyn::GetPlayerList().CreatePlayer(playerBody);
  }
  // The player list is global and outlives the fixture, so a player left in it would carry over
  // into the next test with a body from a destroyed world.
  ~HuntManagerTest() override { zyn::GetPlayerList().Clear(); }
  HuntPlacement& Placement() { return *record.At<HuntPlacement>(0); }
  HuntSpecies& Species(int i) { return record.At<HuntSpecies>(kSpeciesAt)[i]; }
  // Builds a manager from the record as it stands now, so a test changes Placement() or Species()
  // before calling this. A second call builds the new manager before the old one is destroyed, and
  // any reference to the old one is then dangling.
  HuntManager& Make() {
    hunt = std::make_unique<HuntManager>(owner);
    const char* why = nullptr;
    const HuntPlacement* checked = AsCheckedHuntPlacement(record.data(), record.data(), record.size(), &why);
    EXPECT_NE(checked, nullptr) << why;
    hunt->ReadPlacement(checked);
    return *hunt;
  }
  // Runs n updates without moving the clock. The result is the number of births since the fixture
  // was made, not the number in these frames, and it carries on across a second Make().
  size_t Frames(int n) {
    for (int i = 0; i < n; ++i) hunt->Update();
    return births.births.size();
  }

  // The world is declared first because the birth recorder and both instances are built from it.
  test::NpcWorld world{std::string(test::kSentryLines) + "npc battle-class 201\n"};
  test::WorldSpawnBirths births{world};
  test::ScriptedSpawnViews views;
  test::ScriptedPopulationShell shell;
  ::test::AiUnit unit{12, "use-record 1000 0 0 0 0\nuse-record 1500 0 0 0 0\n"};
  ::test::ResidentObject boar{::test::ObjectOf(kBoar)};
  ::test::ResidentObject deer{::test::ObjectOf(kDeer)};
  test::HeapRecord record{kSpawnersAt + 16};
  zyn::Instance& owner = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::Instance& playerBody = world.AddInstance(80, {0.0f, 0.0f, 0.0f, 0.0f});
  // Declared last, so it is destroyed first, while its owner, the record and the world still
  // exist.
  std::unique_ptr<HuntManager> hunt;
};

TEST_F(HuntManagerTest, TheInitialPopulationComesOneAFrameThenEachSpeciesAfterItsRespawnInterval) {
  HuntManager& h = Make();
  ASSERT_EQ(h.speciesCount, 2);
  EXPECT_TRUE(h.Active());
  EXPECT_STREQ(h.entries[0].name, "<unknown>");
  // Ten seconds in the species record become 10000 milliseconds, the unit of the world clock that
  // the tests move.
  EXPECT_EQ(h.entries[0].respawnInterval, 10000u);
  EXPECT_EQ(Frames(1), 1u);
  EXPECT_EQ(Frames(2), 3u) << "two deer, then the boar";
  EXPECT_EQ(Frames(3), 3u) << "nothing until a respawn interval has passed";
  EXPECT_EQ(h.entries[0].pendingSpawns, 0);
  EXPECT_EQ(h.liveCount, 3);
  EXPECT_EQ(h.SumAlive(), 3);
  EXPECT_EQ(GetInstanceNpcComponent(zyn::GetInstance(h.animals[0].handle))->huntValue, 2.5f);
  // Moving the clock by one full interval makes both species due, yet one frame still gives one
  // birth. The deer stand at 2 of 3 and come first; once they are full, the next interval goes to
  // the boar.
  world.clock.now += 10000;
  EXPECT_EQ(Frames(1), 4u) << "the third deer of tier 0";
  world.clock.now += 10000;
  EXPECT_EQ(Frames(1), 5u) << "no fourth deer: the boar's second";
  world.clock.now += 10000;
  EXPECT_EQ(Frames(2), 5u) << "both species at their maximum";
}

TEST_F(HuntManagerTest, ProgressStretchesRespawnsAndOnceCompleteStopsEvenThePendingPopulation) {
  shell.counters[HuntManager::kProgressCounter].fraction = 0.5f;
  HuntManager& h = Make();
  // At half progress the scale is 1 + 60 x 0.25 = 16.
  EXPECT_FLOAT_EQ(h.respawnScale, 1.0f + 60.0f * 0.25f);
  EXPECT_EQ(h.tier, 0);
  shell.counters[HuntManager::kProgressCounter].complete = true;
  h.UpdateTier();
  EXPECT_EQ(h.tier, 1);
  EXPECT_FLOAT_EQ(h.respawnScale, 3600.0f);
  EXPECT_EQ(h.entries[0].maxAlive, 4) << "the tier-1 maximum";
  // The initial population of three was still pending when the counter became complete, so these
  // frames would otherwise have produced three births.
  EXPECT_EQ(Frames(3), 0u);
  shell.counters[HuntManager::kSecondTierCounter].complete = true;
  h.UpdateTier();
  EXPECT_EQ(h.tier, 2);
  EXPECT_EQ(h.entries[0].maxAlive, 5);
}

TEST_F(HuntManagerTest, LowFrameRateLowersTheLimitAndTooLittleFreeMemorySpawnsNothing) {
  // With a minimum of 20 frames a second, 50000 microseconds is exactly 20 and still passes, while
  // 100000 is 10 and fails. A length of 0 counts as met.
  const struct {
    uint32_t frameLength;
    bool met;
  } rates[] = {{0, true}, {50000, true}, {100000, false}};
  HuntManager& h = Make();
  for (const auto& rate : rates) {
    shell.frameLength = rate.frameLength;
    EXPECT_EQ(h.FrameRateMet(), rate.met) << rate.frameLength << " microseconds a frame";
  }
  // Without an initial population, births come from the respawn path alone. The loop left the
  // frame length at 100000, so the next manager runs at the low rate from its start.
  Species(0).initialPopulation = 0;
  Species(1).initialPopulation = 0;
  HuntManager& slow = Make();
  world.clock.now += 10000;
  EXPECT_EQ(Frames(3), 2u) << "one deer (the low-rate maximum) and one boar";
  // The deer already stand at their low-rate maximum of 1. The boar's is 2, so the one birth of
  // this interval is a boar and the total becomes 3.
  world.clock.now += 10000;
  EXPECT_EQ(Frames(1), 3u) << "the boar's low-rate maximum is its own";
  EXPECT_EQ(slow.entries[0].alive, 1);

  shell.frameLength = 0;
  Placement().memoryReserveK = 64;
  // One byte less than 64 x 1000. The frame rate is met again, so memory is what holds spawning
  // back, and the total stays at the 3 births of the previous manager.
  shell.freeBytes = 63999;
  Make();
  world.clock.now += 10000;
  EXPECT_EQ(Frames(3), 3u) << "below the reserve nothing is spawned";
}

TEST_F(HuntManagerTest, ThePlayerCursorCyclesOverThePlayers) {
  HuntManager& h = Make();
  h.Update();
  h.Update();
  EXPECT_EQ(h.playerCursor, 0) << "one player: always that one";
  zyn::Instance& second = world.AddInstance(81, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::GetPlayerList().CreatePlayer(second);
  h.Update();
  EXPECT_EQ(h.playerCursor, 1);
  // The first three updates had the initial population of three to place. Moving the clock makes a
  // respawn due for the fourth, and the cursor wraps from the second player back to the first.
  world.clock.now += 10000;
  h.Update();
  EXPECT_EQ(h.playerCursor, 0);
}

TEST_F(HuntManagerTest, AnAnimalTakenOrDeadIsNoLongerCountedSoItsSpeciesRespawns) {
  HuntManager& h = Make();
  Frames(3);
  int32_t deerAlive = 0;
  EXPECT_TRUE(h.CountAlive("deer", &deerAlive));
  EXPECT_EQ(deerAlive, 2);
  EXPECT_FALSE(h.CountAlive("wolf", &deerAlive));
  int32_t total = 0;
  EXPECT_TRUE(h.CountAlive("", &total));
  EXPECT_EQ(total, 3);

  // With true an animal already in the hunt is handed over alive: the deer count drops from 2 to 1
  // and the live count from 3 to 2.
  zyn::Instance* taken = h.Take("deer", true);
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(taken->IsDying());
  EXPECT_EQ(h.entries[0].alive, 1);
  EXPECT_EQ(h.liveCount, 2);
  // With false a new boar is born for the caller. It counts as a birth but not as one of the
  // hunt's animals, which matters for the total checked at the end.
  zyn::Instance* fresh = h.Take("boar", false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(h.entries[1].alive, 1) << "a new animal, forgotten at once";

  // The boar dies: its status report makes the manager forget it.
  zyn::Instance* boarAnimal = nullptr;
  for (const HuntAnimal& held : h.animals)
    if (held.species == 1) boarAnimal = zyn::GetInstance(held.handle);
  ASSERT_NE(boarAnimal, nullptr);
  SendNpcStatus(boarAnimal, 1, nullptr);
  EXPECT_EQ(h.entries[1].alive, 0);
  // The name is known just while animals of the species are held. With the last boar gone, the
  // entry is back to the state it had before the first birth.
  EXPECT_STREQ(h.entries[1].name, "<unknown>");
  EXPECT_EQ(h.entries[1].lastSpawnAt, world.clock.now) << "the respawn interval restarts";
  world.clock.now += 10000;
  // Three initial births and the boar made by Take are four, so this frame's single birth is the
  // fifth.
  EXPECT_EQ(Frames(1), 5u);
  EXPECT_EQ(h.entries[0].alive, 2) << "the deer taken away is replaced first";
}

TEST_F(HuntManagerTest, OnlyALiveWildlifeNpcOfATrackedSpeciesIsTakenOver) {
  HuntManager& h = Make();
  NpcComponent* stray = world.Spawn(70, {0.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_NE(stray, nullptr);
  EXPECT_FALSE(h.Register(*stray->instance)) << "no object data";
  // Borrowing the deer's object data gives the stray a tracked species, so the next refusal can
  // come from its being dead and not from a missing match.
  stray->instance->objectData = &zyn::FindObjectRecord(kDeer)->facts;
  stray->dead = true;
  EXPECT_FALSE(h.Register(*stray->instance));
  stray->dead = false;
  EXPECT_TRUE(h.Register(*stray->instance));
  EXPECT_FALSE(h.Register(*stray->instance)) << "already tracked";
  EXPECT_EQ(h.entries[0].alive, 1);
  // The index is a hint to where the animal is held. When it does not fit, the handle decides, so
  // a stale index must not leave the animal counted.
  h.Unregister(stray->instance->handle, 7);
  EXPECT_EQ(h.entries[0].alive, 0) << "a wrong index is searched for";
  h.SetActive(false);
  EXPECT_FALSE(h.Register(*stray->instance)) << "not while switched off";
}

TEST_F(HuntManagerTest, ThreateningReachesEveryAnimalAndReleasingLetsThemGo) {
  HuntManager& h = Make();
  Frames(3);
  EXPECT_EQ(h.Threaten(2.0f, true, false), 3);
  EXPECT_TRUE(GetInstanceNpcComponent(zyn::GetInstance(h.animals[0].handle))->despawnRequested);
  // Fetched before the second call, because clearing empties the hunt and animals[0] could not be
  // used to find the instance afterwards.
  zyn::Instance* first = zyn::GetInstance(h.animals[0].handle);
  EXPECT_EQ(h.Threaten(1.0f, false, true), 0);
  EXPECT_TRUE(first->IsDying()) << "clearing all removes the animals";
  EXPECT_EQ(h.speciesCount, 0);
  EXPECT_EQ(h.liveCount, 0);
}

TEST_F(HuntManagerTest, AnUnloadedSpeciesIsAskedForOnceAndSpawnsNothing) {
  Species(0).objectId = kUnloadedHare;
  HuntManager& h = Make();
  // The object is not resident, so no animal can be made. The first attempt requests it, and
  // holdsLoad remembers that, so the second attempt does not request it again and the later
  // release matches one request.
  EXPECT_EQ(h.Spawn(h.entries[0]), nullptr);
  EXPECT_EQ(h.Spawn(h.entries[0]), nullptr);
  EXPECT_EQ(shell.requested, std::vector<uint32_t>{kUnloadedHare}) << "once";
  EXPECT_EQ(h.entries[0].holdsLoad, 1);
  EXPECT_EQ(Frames(1), 1u) << "the boar comes meanwhile";
  h.SetActive(false);
  EXPECT_EQ(shell.released, std::vector<uint32_t>{kUnloadedHare}) << "switched off, it gives the request back";
}

// The one byte of the hunt's saved state.
uint8_t SavedActiveByte(zyn::Instance& object) {
  // The query returns its answer as an integer that holds the address of a state blob, so it has
  // to be cast back before it is read.
  const auto* blob = reinterpret_cast<const zyn::StateBlob*>(HuntFamilyQuery(&object, kHuntActiveQuery));
  EXPECT_EQ(blob->byteCount, 1u);
  return *static_cast<const uint8_t*>(blob->bytes);
}

TEST_F(HuntManagerTest, TheFamilyMakesTheHuntSwitchedOffAndItsMessagesAndQueriesReachIt) {
  zyn::Instance& object = world.AddInstance(95, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::ObjectComponent& component = *zyn::GetObjectComponent(&object);
  component.familyId = kHuntFamily;
  HuntFamilyInit(&object, nullptr);
  HuntManager* made = GetHuntManagerOfInstance(&object);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SavedActiveByte(object), 0) << "it starts switched off";
  EXPECT_EQ(HuntFamilyQuery(&object, kHuntObjectQuery), 1u);
  HuntMessageHandler(&object, {kHuntSwitchOn, 0});
  EXPECT_EQ(SavedActiveByte(object), 1);
  const uint8_t off = 0;
  // The message carries the address of the byte, not its value, so the variable has to stay alive
  // until the handler returns.
  HuntMessageHandler(&object, {kHuntSwitchByByte, reinterpret_cast<uintptr_t>(&off)});
  EXPECT_EQ(SavedActiveByte(object), 0);
  EXPECT_EQ(HuntFamilyQuery(&object, kHuntAliveQuery), 0u);
  // The same init function also takes the manager away: once the component is marked as being
  // removed, calling it again ends with no manager on the object.
  component.stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  HuntFamilyInit(&object, nullptr);
  EXPECT_EQ(GetHuntManagerOfInstance(&object), nullptr);
}

TEST(HuntPlacementTest, RecordsWhoseSpeciesRegionsOrSpawnersRunOutOfTheDataAreRefused) {
  test::HeapRecord record{kSpawnersAt + 8};
  auto* placement = record.At<HuntPlacement>(0);
  auto* species = record.At<HuntSpecies>(kSpeciesAt);
  placement->speciesCount = 1;
  placement->species = species;
  species->spawnerCount = 2;
  species->spawners = record.At<zyn::UnitMarkerRef>(kSpawnersAt);
  const char* why = nullptr;
  EXPECT_NE(AsCheckedHuntPlacement(record.data(), record.data(), record.size(), &why), nullptr);
  // Each size is large enough to pass the earlier checks and ends inside the next part: the
  // placement, then the one species, then the second of its two spawner references. The messages
  // show which check stopped the read.
  const struct {
    size_t size;
    const char* why;
  } shortened[] = {
      {sizeof(HuntPlacement) - 4, "hunt: its record lies outside the unit's data"},
      {kSpeciesAt + 40, "hunt: its species records lie outside the unit's data"},
      {kSpawnersAt + 4, "hunt: a species' spawner references lie outside the unit's data"},
  };
  for (const auto& c : shortened) {
    EXPECT_EQ(AsCheckedHuntPlacement(record.data(), record.data(), c.size, &why), nullptr) << c.size;
    EXPECT_STREQ(why, c.why);
  }
  species->respawnSeconds = -1.0f;
  EXPECT_EQ(AsCheckedHuntPlacement(record.data(), record.data(), record.size(), &why), nullptr);
  // The bad respawn time is still in place, but the negative count is what gets reported. It must
  // be refused before it is used to work out a size or to walk the species.
  placement->speciesCount = -3;
  EXPECT_EQ(AsCheckedHuntPlacement(record.data(), record.data(), record.size(), &why), nullptr);
  EXPECT_STREQ(why, "hunt: its species records lie outside the unit's data");
}

}  // namespace
