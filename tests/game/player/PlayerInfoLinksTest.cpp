/*
 * Checks the pointers that tie a character to her participant record and that record to its
 * profile, from first lookup to release. Player finds her record through the global
 * PlayerInfoList, by slot, by station id or by the record bound to her, and the record makes its
 * profile through the installed services. The list, the profile manager and the slot allocator are
 * shared by the whole process, so the fixture empties them around each case. Expectations within a
 * case build on the state left by the previous step, so their order matters.
 */
#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfilePlayerInfoServices.h"
#include "game/player/progression/LocalSlotAllocator.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/PlayerInfoServices.h"
#include "tests/game/player/StationFields.h"

namespace player_info_links_test {

using zyn::Player;
using zyn::PlayerInfo;
using zyn::PlayerProfile;
using zyn::PlayerProfileManager;

// Each case starts and ends with no participants and no profiles.
class PlayerInfoLinksTest : public testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // Records are released while their profiles still exist, because releasing a record also
    // clears the profile's pointer back to it.
    zyn::GetPlayerInfoList().ReleaseAll();
    PlayerProfileManager::Destroy();
  }
  // Builds a remote participant by hand instead of through a network join. The pool must not be
  // empty. The record leaves the pool before it enters the remote list, so it is never in both,
  // and its player and netInfo are left for the caller to set.
  static PlayerInfo* TakeRemote(uint32_t station) {
    zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
    PlayerInfo* record = infos.Pool()[0];
    infos.Pool().EraseAt(0);
    record->Reset();
    record->local = false;
    record->networkId = station;
    infos.Remote().PushBack(record);
    return record;
  }
};

// A session whose local station has an id: the profiles as by default.
class Online final : public zyn::PlayerInfoServices {
 public:
  void CreateProfile(PlayerInfo& info) override { profiles.CreateProfile(info); }
  void SendProfileData(PlayerInfo&, zyn::NetPlayerInfoFields&) override {}
  // With an id reported, the local player is looked up by that network id instead of by slot 0.
  bool LocalStationId(uint32_t* id) override {
    *id = 7;
    return true;
  }
  zyn::ProfilePlayerInfoServices profiles;
};

TEST_F(PlayerInfoLinksTest, ALocalPlayerReachesHerRecordTraitsAndAProfileThatPointsBack) {
  PlayerInfo* record = nullptr;
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &record), 0u);
  Player player;
  EXPECT_EQ(player.GetPlayerInfo(), record);
  EXPECT_EQ(player.GetTraitSet(), &record->traits);
  EXPECT_EQ(record->profile, nullptr) << "made on first need";

  PlayerProfile* profile = player.GetProfile();
  ASSERT_NE(profile, nullptr);
  // Looking the profile up through the player, the manager and the record must lead to one object,
  // and the count of 1 further down shows that no lookup made another.
  EXPECT_EQ(profile, &PlayerProfileManager::GetCurrentProfile());
  EXPECT_EQ(profile->GetPlayerInfo(), record);
  EXPECT_EQ(record->profile, profile);
  EXPECT_EQ(player.GetProfile(), profile) << "kept, not made again";
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 1u);

  // The record goes back to the pool: the profile no longer shows it.
  zyn::GetPlayerInfoList().Release(record);
  EXPECT_EQ(profile->GetPlayerInfo(), nullptr);
  EXPECT_EQ(record->profile, nullptr);
  EXPECT_EQ(player.GetPlayerInfo(), nullptr);
  EXPECT_EQ(player.GetTraitSet(), nullptr);
  EXPECT_EQ(player.GetProfile(), nullptr);
}

TEST_F(PlayerInfoLinksTest, ClearingTheProfilesUnlinksTheirRecords) {
  PlayerInfo* record = nullptr;
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &record), 0u);
  // The first GetProfile makes the profile, so the clearing below has a link to undo.
  ASSERT_NE(record->GetProfile(), nullptr);
  PlayerProfileManager::ClearProfiles();
  EXPECT_EQ(record->profile, nullptr);
  // A second record of the same user takes the profile over from the first.
  PlayerInfo* second = nullptr;
  // Slot 1 still belongs to the same user, so both records ask for one profile. It can point back
  // to one record only; the first must lose its pointer, or two records would claim the same
  // profile.
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(1, &second), 0u);
  PlayerProfile* profile = record->GetProfile();
  ASSERT_EQ(second->GetProfile(), profile);
  EXPECT_EQ(record->profile, nullptr);
  EXPECT_EQ(profile->GetPlayerInfo(), second);
}

TEST_F(PlayerInfoLinksTest, ARemotePlayerIsFoundByHerStationAndGetsNoProfile) {
  Player remote;
  remote.controlKind = Player::kControlRemote;
  EXPECT_EQ(remote.GetPlayerInfo(), nullptr) << "no record bound to her";

  // The conditions are added one at a time: a bound record alone is not enough, and the lookup
  // succeeds only once netInfo is set as well.
  PlayerInfo* record = TakeRemote(5);
  record->player = &remote;
  EXPECT_EQ(remote.GetPlayerInfo(), nullptr) << "no replicated player-info yet";
  ::test::StationFields station(5, 1);
  record->netInfo = &station;
  EXPECT_EQ(remote.GetPlayerInfo(), record);
  EXPECT_EQ(remote.GetTraitSet(), &record->traits);
  EXPECT_EQ(remote.GetProfile(), nullptr);
  EXPECT_EQ(record->profile, nullptr);
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 0u);
}

TEST_F(PlayerInfoLinksTest, InASessionTheLocalRecordIsTheLocalStations) {
  Online online;
  zyn::ScopedService<zyn::PlayerInfoServices> use(zyn::PlayerInfoServicesSlot(), online);
  PlayerInfo* slot0 = nullptr;
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &slot0), 0u);
  // Station 3 is not the session's 7, so being in slot 0 no longer makes this record the player's.
  slot0->networkId = 3;
  Player player;
  EXPECT_EQ(player.GetPlayerInfo(), nullptr) << "slot 0 is not the station's";
  PlayerInfo* mine = TakeRemote(7);
  EXPECT_EQ(player.GetPlayerInfo(), mine) << "found in the remote list after the local one";
  // Both lists now hold a record with id 7, so the result shows which one is searched first.
  slot0->networkId = 7;
  EXPECT_EQ(player.GetPlayerInfo(), slot0) << "the local list is searched first";
}

TEST_F(PlayerInfoLinksTest, ThisMachinesPlayerJoinsOnceInItsOneSlotAndGetsItBackOnRelease) {
  zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
  zyn::LocalSlotAllocator& slots = zyn::LocalSlotAllocator::Get();
  infos.OnSessionChange();
  ASSERT_EQ(infos.Local().Count(), 1u);
  PlayerInfo* record = infos.Local()[0];
  EXPECT_EQ(record->slot, 0);
  EXPECT_EQ(slots.Used().Count(), 1u);
  // A second session change must not join the same player again.
  infos.OnSessionChange();
  // The argument is a start index, not a slot: after the release below, the same call succeeds and
  // startIndex reads 2.
  infos.JoinLocal(2);  // no slot left
  EXPECT_EQ(infos.Local().Count(), 1u);

  infos.Release(record);
  EXPECT_EQ(slots.Free().Count(), 1u) << "the slot is free again";
  infos.JoinLocal(2);
  ASSERT_EQ(infos.Local().Count(), 1u);
  EXPECT_EQ(infos.Local()[0]->startIndex, 2);
  infos.ReleaseAll();
  EXPECT_EQ(slots.Used().Count(), 0u);
}

TEST_F(PlayerInfoLinksTest, ACharacterOfThisMachineIsBoundToTheSlot0RecordAndItsProfile) {
  Player remote;
  remote.controlKind = Player::kControlRemote;
  zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
  infos.BindLocalPlayer(remote);
  EXPECT_EQ(infos.Local().Count(), 0u) << "a remote character joins nobody";

  Player player;
  infos.BindLocalPlayer(player);
  ASSERT_EQ(infos.Local().Count(), 1u);
  PlayerInfo* record = infos.Local()[0];
  EXPECT_EQ(record->player, &player);
  EXPECT_TRUE(player.hasPlayerInfo);
  EXPECT_EQ(player.GetPlayerInfo(), record);
  ASSERT_NE(record->profile, nullptr) << "binding a local record makes its profile";
  EXPECT_EQ(record->profile->GetPlayerInfo(), record);

  Player second;
  // Binding the same character again changes nothing, and the second character cannot push her out
  // of the record.
  infos.BindLocalPlayer(player);
  infos.BindLocalPlayer(second);
  EXPECT_EQ(infos.Local().Count(), 1u) << "one local slot: the second character gets no record";
  EXPECT_EQ(record->player, &player);
}

}  // namespace player_info_links_test
