#include <gtest/gtest.h>

#include <cstring>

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
  info.SetStat(99, 1);
  info.RestoreStats(saved);
  EXPECT_EQ(info.StatCount(), 0u) << "a zero first key leaves the map empty";

  for (uint32_t i = 0; i < zyn::SavedPlayerStats::kMaxStats; ++i) saved.stats[i] = {100 + i, -static_cast<int32_t>(i), 0, {}};
  info.RestoreStats(saved);
  EXPECT_EQ(info.StatCount(), 64u);
  EXPECT_EQ(info.GetStat(163), -63);
  EXPECT_EQ(info.GetStatFlag(163), 0);

  saved.stats[2] = {0, 0, 0, {}};
  saved.stats[1].key = 100;  // a repeated key updates its entry
  info.RestoreStats(saved);
  EXPECT_EQ(info.StatCount(), 1u);
  EXPECT_EQ(info.GetStat(100), -1);
}

TEST(PlayerInfoListTest, AbsentStatsReadZeroWithFlagOneAndNewEntriesStartSo) {
  PlayerInfo info;
  EXPECT_EQ(info.GetStat(7), 0);
  EXPECT_EQ(info.GetStatFlag(7), 1);
  info.SetStatFlag(8, 0);
  EXPECT_EQ(info.GetStat(8), 0) << "made by the flag, the value starts at 0";
  info.SetStat(9, 5);
  EXPECT_EQ(info.GetStatFlag(9), 1) << "made by the value, the flag starts at 1";
  info.ResetStats(false);
  EXPECT_EQ(info.StatCount(), 2u) << "only the clear-all flag clears";
  info.ResetStats(true);
  EXPECT_EQ(info.StatCount(), 0u);
}

// Copying writes every entry and zeroes the rest, so a restore gives the same map back; a
// map too big for the area is written as an empty one whatever the area held before.
TEST(PlayerInfoListTest, CopiedStatsRestoreToTheSameMapAndSixtyFourCopyNone) {
  struct Case {
    uint32_t entries;
    uint32_t restored;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{63, 63}, Case{64, 0}, Case{70, 0}}) {
    PlayerInfo info;
    for (uint32_t i = 0; i < c.entries; ++i) {
      info.SetStat(1 + i * 17, static_cast<int32_t>(i) - 5);  // one bucket: chains kept
      info.SetStatFlag(1 + i * 17, static_cast<uint8_t>(i & 1));
    }
    zyn::SavedPlayerStats area;
    std::memset(&area, 0x5a, sizeof(area));  // what the record held before
    info.CopyStats(&area);
    PlayerInfo back;
    back.RestoreStats(area);
    ASSERT_EQ(back.StatCount(), c.restored) << c.entries;
    for (uint32_t i = 0; i < c.restored; ++i) {
      EXPECT_EQ(back.GetStat(1 + i * 17), static_cast<int32_t>(i) - 5);
      EXPECT_EQ(back.GetStatFlag(1 + i * 17), i & 1);
    }
  }
}

TEST(PlayerInfoListTest, RepeatedActionsOnOneInstanceKeepOneEntryPlacedLast) {
  PlayerInfo info;
  const zyn::InstanceHandle a{5, 77};
  const zyn::InstanceHandle b{6, 78};
  const zyn::InstanceHandle staleA{5, 76};  // the slot of a, used before by another instance
  info.AddNoticeableAction(3, a, 10);
  info.AddNoticeableAction(3, b, 20);
  info.AddNoticeableAction(3, a, 11);
  info.AddNoticeableAction(3, staleA, 30);
  info.AddNoticeableAction(3, a, 12);
  info.AddNoticeableAction(3, zyn::InstanceHandle{0, 0}, 1);   // no instance: nothing
  info.AddNoticeableAction(17, a, 1);                          // no such type: nothing
  const zyn::Array<zyn::NoticeableAction>* list = info.GetNoticeableActions(3);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 3u);
  EXPECT_EQ((*list)[0].instance, b);
  EXPECT_EQ((*list)[1].instance, staleA);
  EXPECT_EQ((*list)[1].count, 1);
  EXPECT_EQ((*list)[2].instance, a);
  EXPECT_EQ((*list)[2].count, 3);
  EXPECT_EQ((*list)[2].value, 12);
  EXPECT_EQ(info.GetNoticeableActions(4)->Count(), 0u);
  EXPECT_EQ(info.GetNoticeableActions(17), nullptr);

  for (int i = 0; i < 253; ++i) info.AddNoticeableAction(3, a, 0);
  EXPECT_EQ((*info.GetNoticeableActions(3))[2].count, 0) << "the count is 8 bits wide";
  info.Reset();
  EXPECT_EQ(info.GetNoticeableActions(3)->Count(), 0u);
}

}  // namespace player_info_list_test
