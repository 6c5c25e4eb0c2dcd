/*
 * Follows participant records as they move between the pool and the local, remote and restored
 * lists, and checks the stat map and action lists each record carries. A record belongs to one
 * list at a time, so the list counts show where it went. Each test builds its own PlayerInfoList
 * or PlayerInfo; what reaches beyond a test is the network and station services, which are
 * installed for a scope and decide whether a participant counts as local, remote or not joined at
 * all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/PlayerInfoServices.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/StationFields.h"

namespace player_info_list_test {

using zyn::PlayerInfo;
using zyn::PlayerInfoList;

// A client in a session: neither offline nor host, the state in which Remove must leave the lists
// alone.
class Session final : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return false; }
};

TEST(PlayerInfoListTest, ARestoredRecordOfTheSlotIsPreferredOverThePool) {
  PlayerInfoList infos;
  ASSERT_EQ(infos.Pool().Count(), 8u);
  PlayerInfo* restored = infos.Pool()[3];
  // Taken out of the pool before it is added as restored; otherwise the record would sit in two
  // lists and could be handed out twice.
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
  // Of the eight records, one was moved to the restored list and one went to slot 1, leaving 6.
  // Slot 2 was served from the restored list and cost the pool nothing.
  EXPECT_EQ(infos.Pool().Count(), 6u);
  EXPECT_TRUE(second->local);
}

TEST(PlayerInfoListTest, AnEmptyPoolIsRefilledWithEight) {
  PlayerInfoList infos;
  // Eight joins empty the pool; the ninth refills it with eight and takes one, leaving 7. A null
  // out pointer is accepted when the caller does not need the record.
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
    zyn::ScopedService<zyn::PlayerNetwork> online(zyn::PlayerNetworkSlot(), session);
    // Remove returns 0 here and also when it does release, so only the list counts tell the two
    // outcomes apart.
    EXPECT_EQ(infos.Remove(record, 3), 0u);
    EXPECT_EQ(infos.Local().Count(), 1u) << "a client removes nothing";
  }
  EXPECT_EQ(infos.Remove(record, 3), 0u);
  EXPECT_EQ(infos.Local().Count(), 0u);
  EXPECT_EQ(infos.Pool().Count(), 8u);
  // Releasing twice must not push the record into the pool again, or the count would be 9 and two
  // later joins could share one record.
  infos.Release(record);  // in no list now: nothing
  infos.Release(nullptr);
  EXPECT_EQ(infos.Pool().Count(), 8u);
}

TEST(PlayerInfoListTest, StatsRestoreUpToTheFirstZeroKeyOrAllSixtyFour) {
  PlayerInfo info;
  zyn::SavedPlayerStats saved{};
  // Set beforehand to show that a restore empties the map first, even when the saved area brings
  // no entries.
  info.SetStat(99, 1);
  info.RestoreStats(saved);
  EXPECT_EQ(info.StatCount(), 0u) << "a zero first key leaves the map empty";

  // Fills every entry, so no zero key ends the list and the restore has to stop at the array's
  // end. Keys run from 100 to 163 with values 0 to -63.
  for (uint32_t i = 0; i < zyn::SavedPlayerStats::kMaxStats; ++i) saved.stats[i] = {100 + i, -static_cast<int32_t>(i), 0, {}};
  info.RestoreStats(saved);
  EXPECT_EQ(info.StatCount(), 64u);
  EXPECT_EQ(info.GetStat(163), -63);
  EXPECT_EQ(info.GetStatFlag(163), 0);

  // The zero key at index 2 ends the list after two entries. Both of those now have key 100, with
  // values 0 and then -1, so one entry is left and the later value wins.
  saved.stats[2] = {0, 0, 0, {}};
  saved.stats[1].key = 100;  // a repeated key updates its entry
  info.RestoreStats(saved);
  EXPECT_EQ(info.StatCount(), 1u);
  EXPECT_EQ(info.GetStat(100), -1);
}

TEST(PlayerInfoListTest, AbsentStatsReadZeroWithFlagOneAndNewEntriesStartSo) {
  PlayerInfo info;
  // Reading must not create an entry: after the reads of key 7, the count below is 2, for keys 8
  // and 9 only.
  EXPECT_EQ(info.GetStat(7), 0);
  EXPECT_EQ(info.GetStatFlag(7), 1);
  info.SetStatFlag(8, 0);
  EXPECT_EQ(info.GetStat(8), 0) << "made by the flag, the value starts at 0";
  info.SetStat(9, 5);
  EXPECT_EQ(info.GetStatFlag(9), 1) << "made by the value, the flag starts at 1";
  info.ResetStats(true, false, false);
  EXPECT_EQ(info.StatCount(), 2u) << "only a match reset clears";
  info.ResetStats(false, true, false);
  EXPECT_EQ(info.StatCount(), 0u);
}

// Copying writes every entry and zeroes the rest, so a restore gives the same map back; a
// map too big for the area is written as an empty one whatever the area held before.
TEST(PlayerInfoListTest, CopiedStatsRestoreToTheSameMapAndSixtyFourCopyNone) {
  struct Case {
    uint32_t entries;
    uint32_t restored;
  };
  // 63 is the largest map that is copied. 64 comes back empty, although a saved area with all 64
  // entries filled does restore in full.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{63, 63}, Case{64, 0}, Case{70, 0}}) {
    PlayerInfo info;
    for (uint32_t i = 0; i < c.entries; ++i) {
      // Keys start at 1 because a zero key would end the list on restore. The values start at -5
      // and the flags alternate, so a lost sign or a flag taken from a neighbour shows up.
      info.SetStat(1 + i * 17, static_cast<int32_t>(i) - 5);  // one bucket: chains kept
      info.SetStatFlag(1 + i * 17, static_cast<uint8_t>(i & 1));
    }
    zyn::SavedPlayerStats area;
    // Any key the copy left unwritten would be nonzero garbage and be restored as a real entry.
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
  // The entry for a moves behind b and its count becomes 2. The stale handle then gets an entry of
  // its own, since the whole handle is compared and not just the slot, and the last call moves a
  // to the end again with count 3 and value 12.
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
  // A valid type without actions gives an empty list, while a type out of range gives null, so
  // callers have to tell the two apart.
  EXPECT_EQ(info.GetNoticeableActions(4)->Count(), 0u);
  EXPECT_EQ(info.GetNoticeableActions(17), nullptr);

  // The count stands at 3, and 253 more make 256, which wraps to 0. A count of 0 therefore does
  // not mean that nothing happened.
  for (int i = 0; i < 253; ++i) info.AddNoticeableAction(3, a, 0);
  EXPECT_EQ((*info.GetNoticeableActions(3))[2].count, 0) << "the count is 8 bits wide";
  info.Reset();
  EXPECT_EQ(info.GetNoticeableActions(3)->Count(), 0u);
}

// A session whose local station is 7.
class StationSeven final : public zyn::PlayerInfoServices {
 public:
  // Left empty so that joining a local record here makes no profile in the global manager.
  void CreateProfile(PlayerInfo&) override {}
  void SendProfileData(PlayerInfo&, zyn::NetPlayerInfoFields&) override {}
  bool LocalStationId(uint32_t* id) override {
    *id = 7;
    return true;
  }
};

// A network that gives out one replicated player-info, or none, and keeps what it was handed.
class NetRecords final : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return !online; }
  bool online = false;
  // Copies the two words, since the caller's array need not outlive the call. A null result is how
  // a case makes the join fail.
  zyn::NetPlayerInfoFields* CreateNetPlayerInfo(PlayerInfo& record, const uint32_t words[2]) override {
    asked = &record;
    handed[0] = words[0];
    handed[1] = words[1];
    return made;
  }
  zyn::NetPlayerInfoFields* made = nullptr;
  PlayerInfo* asked = nullptr;
  uint32_t handed[2] = {};
};

// The station id decides the list and the replicated record decides whether the join stands. Each
// case starts from a fresh pool of eight, so the first pool record is the one that should be
// taken.
TEST(PlayerInfoListTest, ANetworkParticipantJoinsItsListOrGoesBackToTheEndOfThePool) {
  enum class Where { kLocal, kRemote, kPool };
  struct Case {
    const char* what;
    bool session;
    uint32_t networkId;
    bool made;
    uint32_t result;
    Where where;
  };
  const Case cases[] = {
      {"offline: local whatever the id, no replicated record", false, 5, false, PlayerInfoList::kAcquired, Where::kLocal},
      {"the local station's id", true, 7, true, PlayerInfoList::kAcquired, Where::kLocal},
      {"another station's id", true, 5, true, PlayerInfoList::kAcquired, Where::kRemote},
      {"no replicated record made", true, 7, false, PlayerInfoList::kNoNetRecord, Where::kPool},
  };
  const char16_t name[] = u"Vess";
  const char16_t second[] = u"of the Reach";
  const uint32_t defaults[2] = {11, 12};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerInfoList infos;
    StationSeven station;
    ::test::StationFields replicated(c.networkId);
    NetRecords network;
    network.made = c.made ? &replicated : nullptr;
    network.online = c.session;
    // Installed only for session cases and removed at the end of each pass, so the offline case
    // runs without a station id from this test.
    std::optional<zyn::ScopedService<zyn::PlayerInfoServices>> stations;
    if (c.session) {
      stations.emplace(zyn::PlayerInfoServicesSlot(), station);
    }
    zyn::ScopedService<zyn::PlayerNetwork> records(zyn::PlayerNetworkSlot(), network);
    // Remembered before the join, because a failed join leaves out null and the record has to be
    // recognised at the far end of the pool.
    PlayerInfo* const first = infos.Pool()[0];

    PlayerInfo* out = nullptr;
    zyn::NetworkParticipantRequest request;
    request.slot = 3;
    request.networkId = c.networkId;
    request.defaultWords = defaults;
    request.netRecordWords[0] = 21;
    request.netRecordWords[1] = 22;
    request.name = name;
    request.secondName = second;
    request.out = &out;
    EXPECT_EQ(infos.AcquireFromNetwork(request), c.result);

    // Offline, the network must not be asked for a replicated record at all.
    EXPECT_EQ(network.asked, c.session ? first : nullptr);
    if (c.session) {
      EXPECT_EQ(network.handed[0], 21u);
      EXPECT_EQ(network.handed[1], 22u);
    }
    EXPECT_EQ(infos.Local().Count(), c.where == Where::kLocal ? 1u : 0u);
    EXPECT_EQ(infos.Remote().Count(), c.where == Where::kRemote ? 1u : 0u);
    if (c.where == Where::kPool) {
      EXPECT_EQ(out, nullptr);
      // Taking index 0 leaves seven records, and pushing it back puts it at index 7. It has to be
      // reset on the way, or the next participant would inherit this one's slot and name.
      ASSERT_EQ(infos.Pool().Count(), 8u);
      EXPECT_EQ(infos.Pool()[7], first) << "back at the end";
      EXPECT_EQ(first->slot, -1) << "reset";
      EXPECT_EQ(first->name[0], 0);
      EXPECT_EQ(first->netInfo, nullptr);
      continue;
    }
    ASSERT_EQ(out, first);
    EXPECT_EQ(infos.Pool().Count(), 7u);
    EXPECT_EQ(out->slot, 3);
    EXPECT_EQ(out->networkId, c.networkId);
    EXPECT_EQ(out->local, c.where == Where::kLocal);
    EXPECT_EQ(out->defaultWords[0], 11u);
    EXPECT_EQ(out->defaultWords[1], 12u);
    EXPECT_EQ(std::u16string(out->name), u"Vess");
    EXPECT_EQ(std::u16string(out->secondName), u"of the Reach");
    EXPECT_EQ(out->netInfo, network.made);
  }
}

TEST(PlayerInfoListTest, AReplicatedPlayerInfoBindsItsKnownRecordAgainOrAPoolRecord) {
  PlayerInfoList infos;
  StationSeven station;
  zyn::ScopedService<zyn::PlayerInfoServices> stations(zyn::PlayerInfoServicesSlot(), station);
  ::test::StationFields other(5, 2);
  ::test::StationFields mine(7, 0);

  // Station 5 is not the local 7, so the record joins the remote list; its slot comes from the
  // replicated fields.
  PlayerInfo* remote = infos.AcquireForNetPlayerInfo(other);
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->netInfo, &other);
  EXPECT_EQ(remote->slot, 2);
  EXPECT_FALSE(remote->local);
  EXPECT_EQ(infos.Remote().Count(), 1u);

  ::test::StationFields otherAgain(5, 4);
  // A new replicated object for a known station replaces the old pointer and slot on the existing
  // record. Taking another record would leave station 5 listed twice.
  EXPECT_EQ(infos.AcquireForNetPlayerInfo(otherAgain), remote) << "the same network id";
  EXPECT_EQ(remote->netInfo, &otherAgain);
  EXPECT_EQ(remote->slot, 4);
  EXPECT_EQ(infos.Remote().Count(), 1u);
  EXPECT_EQ(infos.Pool().Count(), 7u);

  // Station 7 is the local one, so this takes a second pool record and puts it in the local list.
  PlayerInfo* local = infos.AcquireForNetPlayerInfo(mine);
  ASSERT_NE(local, nullptr);
  EXPECT_NE(local, remote);
  EXPECT_TRUE(local->local);
  EXPECT_EQ(infos.Local().Count(), 1u);
  EXPECT_EQ(infos.Pool().Count(), 6u);
}

}  // namespace player_info_list_test
