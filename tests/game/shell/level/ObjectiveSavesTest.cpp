#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/shell/level/ObjectiveSaves.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/game/ui/map/ObjectiveRecords.h"

namespace objective_saves_test {

TEST(ObjectiveSavesTest, TheEntryCarriesTheObjectivesBehindTheEntryHead) {
  ::test::ObjectiveRecord relics(zyn::kCountedObjective, 20);
  zyn::MissionObjectiveManagerImpl manager;
  zyn::ScopedService<zyn::MissionObjectiveManager> use(zyn::MissionObjectiveManagerSlot(), manager);
  manager.AddObjective(relics.Data())->count = 2;
  zyn::SaveEntryOwner& owner = zyn::ObjectiveSaveOwner();
  const uint32_t bytes = owner.GetEntryBytes(zyn::kSaveEntryMissionObjectives);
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

  const uint32_t tooMany = 3;
  std::memcpy(entry.data() + 8, &tooMany, sizeof tooMany);
  manager.Reset();
  owner.ApplyEntry(zyn::kSaveEntryMissionObjectives, entry.data(), bytes);
  EXPECT_EQ(manager.Find(20)->count, 0) << "a broken entry changes nothing";
}

}  // namespace objective_saves_test
