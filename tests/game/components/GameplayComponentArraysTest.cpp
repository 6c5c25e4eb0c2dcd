/*
 * Creates, finds, filters and removes gameplay components on instances of a test world and checks
 * what the shared arrays hold afterwards. The arrays are global, so the fixture constructs them
 * anew around each of its tests, and counts can be compared with absolute numbers. Creation
 * answers null when it refuses, and the tests check that a refusal leaves the array as it was. The
 * record and name tests need no fixture, because they work on local objects.
 */
#include "game/components/GameplayComponentArrays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "tests/support/InstanceFixtures.h"

namespace gameplay_arrays_test {

using zyn::Instance;

// Every array starts empty and named, and is emptied again after the test.
class GameplayArrays : public ::testing::Test {
 protected:
  void SetUp() override { ConstructAll(); }
  // Runs before world is destroyed, so the arrays let go of their entries while the owners these
  // point at still exist.
  void TearDown() override { ConstructAll(); }
  static void ConstructAll() {
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
    zyn::SpatialAwarenessComponentArray().Construct("SpatialAwarenessComponentArray");
    zyn::StatsComponentArray().Construct("StatsComponentArray");
    zyn::TeamComponentArray().Construct("TeamComponentArray");
    zyn::NetSyncComponentArray().Construct("NetSyncComponentArray");
    zyn::ConsumableComponentArray().Construct("ConsumableComponentArray");
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
  }
  ::test::InstanceWorld world;
};

TEST_F(GameplayArrays, TwentyFirstStatsComponentIsRefusedUntilOneIsRemoved) {
  std::vector<Instance*> owners;
  // One owner more than the array has room for; the last is kept back for the refused creation.
  // The pointers are held while further instances are added, so world.Add must not move earlier
  // ones.
  for (uint32_t i = 0; i < zyn::kStatsComponentCapacity + 1; ++i) owners.push_back(&world.Add(100 + i));
  for (uint32_t i = 0; i < zyn::kStatsComponentCapacity; ++i) ASSERT_NE(zyn::CreateStatsComponent(*owners[i]), nullptr);
  Instance& last = *owners.back();
  EXPECT_EQ(zyn::CreateStatsComponent(last), nullptr);
  EXPECT_EQ(zyn::StatsComponentArray().Count(), zyn::kStatsComponentCapacity);

  // Frees a place in the middle of the array rather than at its end. One removal must be enough
  // for the owner refused above, and the lookup by owner must then find the new entry.
  zyn::RemoveStatsComponent(*owners[3]);
  EXPECT_EQ(zyn::FindStatsComponent(owners[3]), nullptr);
  zyn::StatsComponent* stats = zyn::CreateStatsComponent(last);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->owner, &last);
  EXPECT_EQ(zyn::FindStatsComponent(&last), stats);
}

// The visitor gets its context as an untyped pointer, so the user argument passed along with it
// must be a std::vector<uint32_t>.
void Collect(void* user, Instance& owner) { static_cast<std::vector<uint32_t>*>(user)->push_back(owner.uniqueId); }

TEST_F(GameplayArrays, TheOtherSensibleOwnersAreVisitedOnceNewestFirst) {
  const uint32_t definition = 1;
  Instance& deer = world.Add(31);
  Instance& player = world.Add(32);
  Instance& boar = world.Add(33);
  Instance& wolf = world.Add(34);
  world.Add(35);  // not sensible
  for (Instance* sensible : {&deer, &player, &boar, &wolf}) ASSERT_NE(zyn::CreateSensibleComponent(*sensible, &definition), nullptr);
  // Removes an entry between two that stay. Creation order was 31, 32, 33, 34, so the newest-first
  // walk is 34, 32, 31, and with the player left out 34, 31.
  zyn::RemoveSensibleComponent(boar);
  std::vector<uint32_t> seen;
  zyn::ForEachOtherSensibleOwner(&player, &Collect, &seen);
  EXPECT_EQ(seen, (std::vector<uint32_t>{34, 31})) << "the player's own instance and the removed one are left out";
  seen.clear();
  // With null as the instance to leave out, no owner is skipped and the player's 32 shows up
  // between the others.
  zyn::ForEachOtherSensibleOwner(nullptr, &Collect, &seen);
  EXPECT_EQ(seen, (std::vector<uint32_t>{34, 32, 31}));
}

TEST_F(GameplayArrays, SecondCreationForOneInstanceIsRefusedAndLeavesTheFirst) {
  Instance& npc = world.Add(7);
  const int32_t teamA = 3;
  // Differs from teamA so that a refused creation that still wrote to the existing component would
  // show in first->team.
  const int32_t teamB = 9;
  zyn::TeamComponent* first = zyn::CreateTeamComponent(npc, &teamA);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(zyn::CreateTeamComponent(npc, &teamB), nullptr);
  EXPECT_EQ(zyn::FindTeamComponent(&npc), first);
  EXPECT_EQ(first->team, teamA);
  EXPECT_EQ(zyn::TeamComponentArray().Count(), 1u);
  // The peak would be 2 if the refused creation had taken an entry and given it back, which Count
  // alone cannot show.
  EXPECT_EQ(zyn::TeamComponentArray().PeakCount(), 1u);
}

TEST_F(GameplayArrays, CreationWithoutItsDefinitionAddsNothing) {
  Instance& crate = world.Add(8);
  EXPECT_EQ(zyn::CreateTeamComponent(crate, nullptr), nullptr);
  EXPECT_EQ(zyn::CreateSpatialAwarenessComponent(crate, nullptr), nullptr);
  const uint32_t definition[4] = {1, 2, 3, 4};
  // Here the definition is present and the separate data pointer is the missing part.
  EXPECT_EQ(zyn::CreateSpatialAwarenessComponentWithData(crate, definition, nullptr), nullptr);
  // A net sync component is made from a plain value, and 0 stands for having none.
  EXPECT_EQ(zyn::CreateNetSyncComponent(crate, 0), nullptr);
  EXPECT_EQ(zyn::CreateConsumableComponent(crate, nullptr), nullptr);
  EXPECT_EQ(zyn::CreateSensibleComponent(crate, nullptr), nullptr);
  EXPECT_EQ(zyn::TeamComponentArray().Count() + zyn::SpatialAwarenessComponentArray().Count() +
                zyn::NetSyncComponentArray().Count() + zyn::ConsumableComponentArray().Count() +
                zyn::SensibleComponentArray().Count(),
            0u);
}

TEST_F(GameplayArrays, SpatialAwarenessDataFollowsTheDefinitionsFirstTwoWords) {
  Instance& guard = world.Add(9);
  const uint32_t definition[4] = {1, 2, 3, 4};
  zyn::SpatialAwarenessComponent* aware = zyn::CreateSpatialAwarenessComponent(guard, definition);
  ASSERT_NE(aware, nullptr);
  EXPECT_EQ(aware->owner, &guard);
  // Pointer equality: the component refers to the caller's words and does not copy them, so a
  // definition has to outlive its component. The data pointer lies two 32-bit words, or 8 bytes,
  // into the same block.
  EXPECT_EQ(aware->definition, definition);
  EXPECT_EQ(aware->data, &definition[2]);
}

TEST(StatsComponentRecord, StoreTruncatesTheAccumulatorAndLoadWidensIt) {
  struct Case {
    float accumulator;
    uint32_t stored;
  };
  // 2.9 drops its fraction and becomes 2, -1.5 stops at 0, and 5e9 is above 4294967295 and stops
  // at UINT32_MAX. The last two need explicit limits in Store, since converting an out-of-range
  // float to an unsigned integer is undefined in C++.
  const Case cases[] = {{2.9f, 2}, {0.0f, 0}, {-1.5f, 0}, {7.0f, 7}, {5e9f, UINT32_MAX}};
  for (const Case& c : cases) {
    zyn::StatsComponent stats;
    stats.Init(nullptr);
    stats.counters[20] = 44;
    stats.accumulator = c.accumulator;
    // Zeroed first, so what is checked below was written by Store.
    zyn::StatsCounterBlock record = {};
    stats.Store(record);
    EXPECT_EQ(record.accumulated, c.stored) << c.accumulator;
    EXPECT_EQ(record.counters[20], 44u);
  }
  zyn::StatsCounterBlock record = {};
  record.accumulated = 7;
  record.counters[0] = 12;
  zyn::StatsComponent stats;
  stats.Load(record);
  EXPECT_EQ(stats.accumulator, 7.0f);
  EXPECT_EQ(stats.counters[0], 12u);
}

TEST(GameplayArrayNames, SuffixesOnlyForNamesOfAtMost112Characters) {
  // A local store, so the shared team array keeps its own names.
  zyn::TeamComponentStore array;
  const std::string shortName(112, 'a');
  array.Construct(shortName.c_str());
  // Both suffixes are 13 characters long, so the longest suffixed name has 112 + 13 = 125. From
  // 113 on, the index and the pool both carry the bare name.
  EXPECT_EQ(std::string(array.IndexName()), shortName + " Sparse Array");
  EXPECT_EQ(std::string(array.PoolName()), shortName + " Packed Array");
  const std::string longName(113, 'b');
  array.Construct(longName.c_str());
  EXPECT_EQ(std::string(array.IndexName()), longName);
  EXPECT_EQ(std::string(array.PoolName()), longName);
}

// Stands in for the network: the one host flag answers both the session and the host question, and
// queued callbacks are recorded instead of run. It reports each instance as owned here, so
// ownership is never what keeps a component out of the queue.
class CountingNetwork final : public zyn::NetworkNeighbour {
 public:
  bool InSession() override { return host; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return host; }
  void QueueInstanceCallback(Instance& owner, zyn::ISavableComponent& component) override {
    queued.push_back({&owner, &component});
  }
  bool host = false;
  std::vector<std::pair<Instance*, zyn::ISavableComponent*>> queued;
};

TEST_F(GameplayArrays, NetSyncIsQueuedForItsNetworkObjectOnlyOnTheHost) {
  CountingNetwork network;
  // Declared after network, so the service slot is given back before the object it points at is
  // destroyed.
  zyn::ScopedService<zyn::NetworkNeighbour> use(zyn::NetworkNeighbourSlot(), network);
  Instance& client = world.Add(10);
  zyn::NetSyncComponent* offline = zyn::CreateNetSyncComponent(client, 0x55);
  // Away from the host the component is still made and holds its value; it is just not queued.
  ASSERT_NE(offline, nullptr);
  EXPECT_EQ(offline->value, 0x55u);
  EXPECT_TRUE(network.queued.empty());

  network.host = true;
  Instance& hosted = world.Add(11);
  zyn::NetSyncComponent* queued = zyn::CreateNetSyncComponent(hosted, 0x66);
  ASSERT_EQ(network.queued.size(), 1u);
  EXPECT_EQ(network.queued[0].first, &hosted);
  // The queue holds base class pointers, so the comparison converts queued to ISavableComponent
  // first.
  EXPECT_EQ(network.queued[0].second, queued);
}

// A filter answers 0 only for the very instance that owns the component: another instance,
// or a reused slot under a new unique id, gets the caller's value back.
TEST_F(GameplayArrays, HasComponentFiltersPassTheValueUnlessThatInstanceOwnsOne) {
  using Filter = uint32_t (*)(uint32_t, uint32_t, uint32_t);
  using Create = bool (*)(Instance&);
  struct Case {
    const char* name;
    Filter filter;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    Create create;
  };
  const Case cases[] = {
      {"consumable", &zyn::HasConsumableFilter,
       [](Instance& i) {
         // Static because the component may go on pointing at its definition after the lambda has
         // returned.
         static const uint32_t block[4] = {};
         return zyn::CreateConsumableComponent(i, block) != nullptr;
       }},
      {"net sync", &zyn::HasNetSyncFilter, [](Instance& i) { return zyn::CreateNetSyncComponent(i, 1) != nullptr; }},
  };
  // Any nonzero value would do; it has to differ from the 0 that means the instance owns a
  // component.
  const uint32_t value = 0xBEEF;
  uint32_t uniqueId = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instance& owner = world.Add(uniqueId++);
    Instance& other = world.Add(uniqueId++);
    const uint32_t ownerSlot = owner.handle.slotIndex;
    const uint32_t ownerId = owner.handle.uniqueId;
    EXPECT_EQ(c.filter(ownerSlot, ownerId, value), value);
    ASSERT_TRUE(c.create(owner));
    EXPECT_EQ(c.filter(ownerSlot, ownerId, value), 0u);
    // The same slot under the next unique id is what a stale or reused handle looks like. A filter
    // that looked at the slot alone would answer 0 here.
    EXPECT_EQ(c.filter(ownerSlot, ownerId + 1, value), value);
    EXPECT_EQ(c.filter(other.handle.slotIndex, other.handle.uniqueId, value), value);
  }
  // Each filter asks only its own array.
  Instance& consuming = world.Add(uniqueId++);
  ASSERT_TRUE(cases[0].create(consuming));
  EXPECT_EQ(zyn::HasNetSyncFilter(consuming.handle.slotIndex, consuming.handle.uniqueId, value), value);
}

TEST_F(GameplayArrays, RemovingAnInstancesComponentsEmptiesEveryArray) {
  Instance& player = world.Add(12);
  const int32_t team = 1;
  const uint32_t block[4] = {};
  // Each creation is asserted, so the zero total at the end can be put down to the removal and not
  // to a component that was never made.
  ASSERT_NE(zyn::CreateStatsComponent(player), nullptr);
  ASSERT_NE(zyn::CreateTeamComponent(player, &team), nullptr);
  ASSERT_NE(zyn::CreateSensibleComponent(player, block), nullptr);
  ASSERT_NE(zyn::CreateSpatialAwarenessComponent(player, block), nullptr);
  ASSERT_NE(zyn::CreateConsumableComponent(player, block), nullptr);
  ASSERT_NE(zyn::CreateNetSyncComponent(player, 1), nullptr);
  zyn::CapabilitiesComponent* caps = zyn::CreateCapabilitiesComponent(player, block);
  ASSERT_NE(caps, nullptr);
  // Gives the capabilities list an item, so the removal is also tried on a component whose list is
  // not empty.
  caps->items.Add(5);
  zyn::RemoveGameplayComponents(player);
  EXPECT_EQ(zyn::StatsComponentArray().Count() + zyn::TeamComponentArray().Count() +
                zyn::SensibleComponentArray().Count() + zyn::SpatialAwarenessComponentArray().Count() +
                zyn::ConsumableComponentArray().Count() + zyn::NetSyncComponentArray().Count() +
                zyn::CapabilitiesComponentArray().Count(),
            0u);
  zyn::RemoveGameplayComponents(player);  // nothing left: a second removal is harmless
}

}  // namespace gameplay_arrays_test
