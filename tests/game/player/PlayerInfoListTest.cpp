#include <gtest/gtest.h>

#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/PlayerSessionService.h"

namespace player_info_list_test {

using zyn::PlayerInfo;
using zyn::PlayerInfoList;

class Session final : public zyn::PlayerSessionService {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return false; }
};

TEST(PlayerInfoListTest, ARestoredRecordOfTheSlotIsPreferredOverThePool) {
  PlayerInfoList infos;
  ASSERT_EQ(infos.Pool().Count(), 8u);
  PlayerInfo* restored = infos.Pool()[3];
  infos.Pool().EraseAt(3);
  restored->slot = 2;
  infos.AddRestored(restored);

  PlayerInfo* first = nullptr;
  EXPECT_EQ(infos.AcquireLocal(1, &first), PlayerInfoList::kAcquired);
  EXPECT_NE(first, restored) << "another slot takes the pool's first";
  PlayerInfo* second = nullptr;
  EXPECT_EQ(infos.AcquireLocal(2, &second), PlayerInfoList::kAcquired);
  EXPECT_EQ(second, restored);
  EXPECT_EQ(infos.Restored().Count(), 0u);
  EXPECT_EQ(infos.Local().Count(), 2u);
  EXPECT_EQ(infos.Pool().Count(), 6u);
  EXPECT_TRUE(second->local);
}

TEST(PlayerInfoListTest, AnEmptyPoolIsRefilledWithEight) {
  PlayerInfoList infos;
  for (int32_t slot = 0; slot < 9; ++slot) EXPECT_EQ(infos.AcquireLocal(slot, nullptr), PlayerInfoList::kAcquired) << slot;
  EXPECT_EQ(infos.Local().Count(), 9u);
  EXPECT_EQ(infos.Pool().Count(), 7u);
}

TEST(PlayerInfoListTest, ReleaseReturnsARecordOnceAndOnlyOfflineRemovalReleases) {
  PlayerInfoList infos;
  PlayerInfo* record = nullptr;
  infos.AcquireLocal(0, &record);
  {
    Session session;
    zyn::ScopedService<zyn::PlayerSessionService> online(zyn::PlayerSessionServiceSlot(), session);
    EXPECT_EQ(infos.Remove(record, 3), 0u);
    EXPECT_EQ(infos.Local().Count(), 1u) << "a client removes nothing";
  }
  EXPECT_EQ(infos.Remove(record, 3), 0u);
  EXPECT_EQ(infos.Local().Count(), 0u);
  EXPECT_EQ(infos.Pool().Count(), 8u);
  infos.Release(record);  // in no list now: nothing
  infos.Release(nullptr);
  EXPECT_EQ(infos.Pool().Count(), 8u);
}

TEST(PlayerInfoListTest, StatsRestoreUpToTheFirstZeroKeyOrAllSixtyFour) {
  PlayerInfo info;
  zyn::SavedPlayerStats saved{};
  info.stats.PushBack({99, 1, 0});
  info.RestoreStats(saved);
  EXPECT_EQ(info.stats.Count(), 0u) << "a zero first key leaves the map empty";

  for (uint32_t i = 0; i < zyn::SavedPlayerStats::kMaxStats; ++i) saved.stats[i] = {100 + i, -static_cast<int32_t>(i), 1, {}};
  info.RestoreStats(saved);
  EXPECT_EQ(info.stats.Count(), 64u);
  ASSERT_NE(info.FindStat(163), nullptr);
  EXPECT_EQ(info.FindStat(163)->value, -63);

  saved.stats[2] = {0, 0, 0, {}};
  saved.stats[1].key = 100;  // a repeated key updates its entry
  info.RestoreStats(saved);
  EXPECT_EQ(info.stats.Count(), 1u);
  EXPECT_EQ(info.FindStat(100)->value, -1);
}

}  // namespace player_info_list_test
