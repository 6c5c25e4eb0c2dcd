/*
 * Checks that objectives, world map discoveries and base camps survive a trip through their save
 * entries. Each test sets some live state, asks the entry's owner for the size, puts the 4-byte
 * entry head in place and lets the owner write the rest. It then wipes the live state and applies
 * the entry, so that whatever is found afterwards can only come from the bytes. The head has to go
 * in before WriteEntry, since the tests also check that the owner leaves it alone. Objectives and
 * camps live in local managers behind scoped services, while the world map is global and has to be
 * cleaned up by its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/shell/level/ObjectiveSaves.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"
#include "game/ui/map/BaseCampRegistryImpl.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "game/ui/map/WorldMap.h"
#include "tests/game/ui/map/ObjectiveRecords.h"

namespace objective_saves_test {

TEST(ObjectiveSavesTest, TheEntryCarriesTheObjectivesBehindTheEntryHead) {
  ::test::ObjectiveRecord relics(zyn::kCountedObjective, 20);
  zyn::MissionObjectiveManagerImpl manager;
  zyn::ScopedService<zyn::MissionObjectiveManager> use(zyn::MissionObjectiveManagerSlot(), manager);
  manager.AddObjective(relics.Data())->count = 2;
  zyn::SaveEntryOwner& owner = zyn::ObjectiveSaveOwner();
  const uint32_t bytes = owner.GetEntryBytes(zyn::kSaveEntryMissionObjectives);
  // A fixed part of 16 bytes and 24 for the one objective, 40 in all.
  ASSERT_EQ(bytes, 16u + 24u);
  std::vector<uint8_t> entry(bytes);
  const uint32_t head = zyn::MakeSaveEntryHeader(zyn::kSaveEntryMissionObjectives, bytes);
  std::memcpy(entry.data(), &head, sizeof head);
  owner.WriteEntry(zyn::kSaveEntryMissionObjectives, entry.data(), bytes);
  uint32_t kept = 0;
  std::memcpy(&kept, entry.data(), sizeof kept);
  EXPECT_EQ(kept, head) << "the save code's entry head stays";

  manager.Reset();
  owner.ApplyEntry(zyn::kSaveEntryMissionObjectives, entry.data(), bytes);
  EXPECT_EQ(manager.Find(20)->count, 2);

  // The word at offset 8 is the objective count. Three objectives would need 16 + 3 * 24 = 88
  // bytes, but the entry has 40, so it is refused as a whole.
  const uint32_t tooMany = 3;
  std::memcpy(entry.data() + 8, &tooMany, sizeof tooMany);
  manager.Reset();
  owner.ApplyEntry(zyn::kSaveEntryMissionObjectives, entry.data(), bytes);
  EXPECT_EQ(manager.Find(20)->count, 0) << "a broken entry changes nothing";
}

}  // namespace objective_saves_test

namespace objective_saves_test {

// Static storage keeps the rows alive beyond the test body; the test clears them first, because a
// repeated run finds the old values.
zyn::WorldMapRecord gSavedMaps[2];

TEST(ObjectiveSavesTest, TheWorldMapEntryCarriesTheDiscoveriesBehindTheEntryHead) {
  gSavedMaps[0] = {};
  gSavedMaps[0].mapId = 30;
  gSavedMaps[1] = {};
  gSavedMaps[1].mapId = 31;
  zyn::WorldMap& map = zyn::GetWorldMap();
  map.SetMapTable({gSavedMaps, 2});
  map.ResetDiscovery();
  map.MarkMapDiscovered(31);
  zyn::SaveEntryOwner& owner = zyn::WorldMapSaveOwner();
  const uint32_t bytes = owner.GetEntryBytes(zyn::kSaveEntryWorldMap);
  ASSERT_EQ(bytes, 12u + 2u * 12u);
  std::vector<uint8_t> entry(bytes);
  const uint32_t head = zyn::MakeSaveEntryHeader(zyn::kSaveEntryWorldMap, bytes);
  std::memcpy(entry.data(), &head, sizeof head);
  owner.WriteEntry(zyn::kSaveEntryWorldMap, entry.data(), bytes);
  uint32_t kept = 0;
  std::memcpy(&kept, entry.data(), sizeof kept);
  EXPECT_EQ(kept, head) << "the save code's entry head stays";

  map.ResetDiscovery();
  EXPECT_EQ(map.DiscoveredCount(), 0u);
  owner.ApplyEntry(zyn::kSaveEntryWorldMap, entry.data(), bytes);
  EXPECT_TRUE(map.Row(1).discovered);
  // Row 1 was the first map discovered after the reset, so its order is 1: the order counts
  // discoveries from 1 and is not the row index.
  EXPECT_EQ(map.Row(1).order, 1u);

  // The map is shared by the whole process. Loading 12 zero bytes, a head without rows, and then
  // setting an empty table keeps this test's discoveries from reaching later ones.
  const uint32_t cleared[3] = {};
  map.LoadDiscovery(reinterpret_cast<const uint8_t*>(cleared), sizeof cleared);
  map.SetMapTable({});
}

}  // namespace objective_saves_test

namespace objective_saves_test {

TEST(ObjectiveSavesTest, TheBaseCampEntryCarriesTheCampsBehindThePoolHead) {
  zyn::CampRecord camps[2] = {};
  camps[0].campId = 41;
  camps[1].campId = 42;
  zyn::BaseCampRegistryImpl registry;
  zyn::ScopedService<zyn::BaseCampRegistry> use(zyn::BaseCampRegistrySlot(), registry);
  registry.Build({camps, 2});
  registry.FindEntry(42)->state = zyn::kCampCharted;
  registry.SetForwardBaseCamp(42);
  zyn::SaveEntryOwner* owner = &zyn::BaseCampSaveOwner();
  const uint32_t bytes = owner->GetEntryBytes(zyn::kSaveEntryBaseCamps);
  ASSERT_EQ(bytes, 20u + 2u * 8u);
  std::vector<uint8_t> entry(bytes);
  const uint32_t head = zyn::MakeSaveEntryHeader(zyn::kSaveEntryBaseCamps, bytes);
  std::memcpy(entry.data(), &head, sizeof head);
  owner->WriteEntry(zyn::kSaveEntryBaseCamps, entry.data(), bytes);
  uint32_t kept = 0;
  std::memcpy(&kept, entry.data(), sizeof kept);
  EXPECT_EQ(kept, head) << "the save code's entry head stays";

  registry.ResetStates();
  // The forward camp is cleared by its own call, so that the 42 found below has to come from the
  // entry.
  registry.SetForwardBaseCamp(0);
  owner->ApplyEntry(zyn::kSaveEntryBaseCamps, entry.data(), bytes);
  EXPECT_EQ(registry.FindEntry(42)->state, zyn::kCampCharted);
  EXPECT_EQ(registry.ForwardBaseCamp(), 42u);
}

}  // namespace objective_saves_test
