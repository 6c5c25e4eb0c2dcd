/*
 * Checks that region progress survives a trip through its save entry: a counter is raised, written
 * out, lost with a fresh manager and read back, and an entry with a false count is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/regions/RegionManager.h"
#include "game/shell/level/RegionSaves.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SavedState.h"

namespace region_saves_test {

class RegionSavesTest : public testing::Test {
 protected:
  void SetUp() override {
    regions[0].key = 0x10;
    regions[1].key = 0x20;
    zyn::RegionManager::Create();
    zyn::RegionManager::GetInstance().InitFromGameFlow(regions, 2);
  }
  // Leaves a fresh manager behind, since the single instance outlives the fixture and its region
  // records.
  void TearDown() override { zyn::RegionManager::Create(); }
  zyn::RegionDataRecord regions[2] = {};
};

TEST_F(RegionSavesTest, TheEntryCarriesTheFullBlockBehindTheEntryHead) {
  zyn::RegionManager& manager = zyn::RegionManager::GetInstance();
  manager.IncrementCounter(0x20, zyn::kRegionCounterG);
  zyn::SaveEntryOwner& owner = zyn::RegionSaveOwner();
  const uint32_t bytes = owner.GetEntryBytes(zyn::kSaveEntryRegionProgress);
  ASSERT_EQ(bytes, 12u + 2 * 112u);
  std::vector<uint8_t> entry(bytes);
  const uint32_t head = zyn::MakeSaveEntryHeader(zyn::kSaveEntryRegionProgress, bytes);
  std::memcpy(entry.data(), &head, sizeof head);
  owner.WriteEntry(zyn::kSaveEntryRegionProgress, entry.data(), bytes);
  uint32_t kept = 0;
  std::memcpy(&kept, entry.data(), sizeof kept);
  EXPECT_EQ(kept, head) << "the save code's entry head stays";

  // The fresh manager is not given the regions again, so the count of 2 below comes from the
  // entry. The reference taken above stays in use, which relies on Create keeping the instance
  // where it is.
  zyn::RegionManager::Create();
  owner.ApplyEntry(zyn::kSaveEntryRegionProgress, entry.data(), bytes);
  EXPECT_EQ(manager.GetRegionCount(), 2u);
  EXPECT_EQ(manager.GetCounter(0x20, zyn::kRegionCounterG), 1u);

  const uint32_t tooMany = 40;
  std::memcpy(entry.data() + 8, &tooMany, sizeof tooMany);
  // Raises the live counter to 2 while the entry still holds 1, so applying any of it would show.
  // Forty regions would need 12 + 40 * 112 = 4492 bytes, and the entry has 236.
  manager.IncrementCounter(0x20, zyn::kRegionCounterG);
  owner.ApplyEntry(zyn::kSaveEntryRegionProgress, entry.data(), bytes);
  EXPECT_EQ(manager.GetCounter(0x20, zyn::kRegionCounterG), 2u) << "a broken entry changes nothing";
}

}  // namespace region_saves_test
