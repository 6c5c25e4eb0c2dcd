/*
 * Takes player profiles through creation, saving, loading and syncing with an online copy, while
 * the fixture's fakes stand for the game and the online service. A test changes the local data,
 * drives the profile or its manager, and then checks that data, the written bytes or the recorded
 * request. Requests stay pending until the test completes them with a result, which lets it look
 * at the state in between. Several tests read or patch the saved image at fixed byte offsets, so a
 * change to the layout of LocalPlayerProfileData has to be carried over to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/profile/PlayerProfileManager.h"
#include "platform/store/StoreClient.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace player_profile_test {

using namespace zyn;
using profile_test::FakeEntity;
using profile_test::ProfileTest;

// The image is as large as the structure itself. The check is an EXPECT because gtest's ASSERT
// macros return without a value and do not compile in a function that returns one.
std::vector<uint8_t> SavedImage(const LocalPlayerProfileData& data) {
  std::vector<uint8_t> bytes(sizeof(LocalPlayerProfileData));
  EXPECT_TRUE(data.WriteImage(bytes.data(), static_cast<uint32_t>(bytes.size())));
  return bytes;
}

TEST_F(ProfileTest, ANewProfileHasItsStoreIdVersionAndResetValues) {
  PlayerProfile& profile = Current();
  EXPECT_EQ(profile.GetStoreUserId(), 7001u);
  EXPECT_EQ(profile.GetUserIndex(), 0);
  const LocalPlayerProfileData& local = Local();
  EXPECT_EQ(local.version, LocalPlayerProfileData::kVersion);
  EXPECT_EQ(local.options.highestChapter, -1);
  EXPECT_EQ(local.options.matchMode, 6);
  EXPECT_FLOAT_EQ(local.options.brightness, 1.0f) << "a new profile's default, not the reset 0.5";
  EXPECT_EQ(local.base.loadout.boosters[3], -1);
  EXPECT_EQ(local.base.loadout.primaryUpgrades[9][1], 255);
  // The game's settings are checked too, because making a profile also applies its options to the
  // game.
  EXPECT_TRUE(game.vibration);
  EXPECT_EQ(game.subtitleLanguage, -1);
  EXPECT_TRUE(game.runFlag) << "run mode off: the input's run flag on";
}

TEST_F(ProfileTest, TheSavedImageRoundTripsWithoutAddressesAndRefusesOtherVersions) {
  Local().base.set0.values[kSpGenSeconds] = 42;
  Local().base.set0.changed = 1;
  Local().options.difficulty = 2;
  std::vector<uint8_t> bytes = SavedImage(Local());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), std::vector<uint8_t>(8, 0)) << "head written 0";
  uint32_t slot = 1;
  // Copied out with memcpy, since a byte buffer may not be read through an integer pointer.
  memcpy(&slot, bytes.data() + 2868, 4);
  EXPECT_EQ(slot, 0u) << "set 0's type slot written 0";
  memset(bytes.data() + 3304, 0xAB, 4);  // a saved type slot is not taken

  game.user = 0;
  EXPECT_TRUE(PlayerProfileManager::LoadFromSaveRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
  // Loading replaces the current profile instead of adding a second one.
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 1u);
  EXPECT_EQ(Local().base.set0.values[kSpGenSeconds], 42);
  EXPECT_EQ(Local().base.set4.typeSlot, 0u);
  EXPECT_EQ(game.difficulty, 2) << "options applied on load";
  ASSERT_EQ(online.requests.size(), 1u) << "the load fetches the online copy";
  EXPECT_EQ(online.requests[0]->kind, ProfileRequestKind::kFetch);

  uint32_t other = 61479;
  // Overwrites the version word inside the image. The load then answers false and leaves a usable
  // profile with reset values: the 42 is gone and the difficulty is back from 2 to 1.
  memcpy(bytes.data() + 3664, &other, 4);
  EXPECT_FALSE(PlayerProfileManager::LoadFromSaveRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_EQ(Local().base.set0.values[kSpGenSeconds], 0) << "another version gives a fresh profile";
  EXPECT_EQ(Local().options.difficulty, 1);
  EXPECT_FALSE(Current().IsContentUnlocked(3));
  EXPECT_FALSE(PlayerProfileManager::LoadFromSaveRecord(bytes.data(), 9015)) << "short record";
  // Refused loads still leave one local profile, so callers have a current one to work with.
  EXPECT_EQ(PlayerProfileManager::CountLocalProfiles(), 1u);
}

// The first argument picks the table: false has room for 64 keys, true for 128. When a table is
// full a new key is dropped without an error and reads as 0, while the keys already in it can
// still be changed.
TEST_F(ProfileTest, SmallTablesKeepKeysUntilFull) {
  PlayerProfile& profile = Current();
  for (int32_t key = 1; key <= 64; ++key) profile.SetSmallTableValue(false, key, key * 10, false);
  profile.SetSmallTableValue(false, 65, 1, true);
  EXPECT_EQ(profile.GetSmallTableValue(false, 65), 0) << "a full table ignores a new key";
  profile.SetSmallTableValue(false, 64, 7, false);
  EXPECT_EQ(profile.GetSmallTableValue(false, 64), 7) << "an existing key still changes";
  for (int32_t key = 1; key <= 129; ++key) profile.SetSmallTableValue(true, key, key, false);
  EXPECT_EQ(profile.GetSmallTableValue(true, 128), 128);
  EXPECT_EQ(profile.GetSmallTableValue(true, 129), 0);
}

TEST_F(ProfileTest, SyncFetchesThenCreatesThenUpdatesAndOnlyOneRequestRuns) {
  PlayerProfile& profile = Current();
  EXPECT_FALSE(profile.SyncOnline()) << "state 0 fetches";
  ASSERT_EQ(online.requests.size(), 1u);
  EXPECT_FALSE(profile.SyncOnline()) << "nothing while the fetch runs";
  EXPECT_EQ(online.requests.size(), 1u);
  // The answer that no profile exists is not treated as a failure; it moves the state on to
  // creating one.
  online.Complete(kProfileRequestNoProfile);
  EXPECT_EQ(profile.GetSyncState(), PlayerProfile::kSyncCreate);

  Local().base.set1.values[0] = 2;
  EXPECT_TRUE(profile.SyncOnline()) << "create";
  ASSERT_EQ(online.requests.size(), 2u);
  EXPECT_EQ(online.requests[1]->kind, ProfileRequestKind::kCreate);
  EXPECT_NE(online.requests[1]->stats.find("i32_MpRanked=2"), std::string::npos);
  EXPECT_NE(online.requests[1]->profile.find("i32_MpXP=0"), std::string::npos) << "create sends every value";
  // The create is still pending, so this call starts nothing. It must end before the state moves
  // to update.
  EXPECT_FALSE(profile.SyncOnline()) << "two uploads in a row: the second waits";
  online.Complete(kProfileRequestSucceeded);
  EXPECT_EQ(profile.GetSyncState(), PlayerProfile::kSyncUpdate);

  Local().base.set0.values[3] = 5;
  Local().base.set6.values[kMpXP] = 300;
  Local().base.set4.values[0] = 8;
  EXPECT_TRUE(profile.SyncOnline());
  const ProfileRequest& update = *online.requests[2];
  EXPECT_EQ(update.kind, ProfileRequestKind::kUpdate);
  // The update lists the counters that are not zero. The 2 set before the create is still in the
  // local data, so it is sent again beside the new 5.
  EXPECT_EQ(update.stats, "i32_SpCloseCalls=5,i32_MpRanked=2");
  // A reverse search limited to position 0 is a test for how the text starts; what follows the XP
  // is left open.
  EXPECT_EQ(update.profile.rfind("i32_MpXP=300", 0), 0u);
  EXPECT_EQ(update.unifiedProfile, "i64_AchvSP=8");
  online.Complete(kProfileRequestSucceeded);
  EXPECT_EQ(profile.GetOnlineData()->Data().set6.values[kMpXP], 300) << "the server copy takes the sent values";
  // The snapshot belongs to a running upload and has to be gone once that has ended.
  EXPECT_EQ(profile.GetOnlineData()->GetSnapshot(), nullptr);
}

TEST_F(ProfileTest, FetchResultsSetTheSyncState) {
  PlayerProfile& profile = Current();
  // The same answer is passed with all three results, but online data is kept just for the
  // success. The order matters: the success comes first, so the later cases also show that the
  // earlier online copy is dropped. Another failure, such as 4, leaves the state at fetch, and the
  // next sync tries again.
  struct Case {
    int32_t result;
    uint8_t state;
    bool onlineData;
  } cases[] = {{kProfileRequestSucceeded, PlayerProfile::kSyncUpdate, true},
               {kProfileRequestNoProfile, PlayerProfile::kSyncCreate, false},
               {4, PlayerProfile::kSyncFetch, false}};
  FakeEntity answer;
  answer.members["i64_AchvSP"] = {64, 3};
  for (const Case& c : cases) {
    profile.StartFetch();
    online.Complete(c.result, &answer);
    EXPECT_EQ(profile.GetSyncState(), c.state) << c.result;
    EXPECT_EQ(profile.GetOnlineData() != nullptr, c.onlineData) << c.result;
  }
  profile.StartFetch();
  online.Complete(kProfileRequestSucceeded, &answer);
  EXPECT_EQ(Local().base.set4.values[0], 3) << "fetched achievement bits are ORed into the local data";
}

TEST_F(ProfileTest, AFailedUploadPutsTheCountersBackAndResult10DoesNot) {
  PlayerProfile& profile = Current();
  // A fetch without a profile and then a successful create bring the profile into the update
  // state, which the cases below need.
  profile.SyncOnline();
  online.Complete(kProfileRequestNoProfile);
  profile.SyncOnline();
  online.Complete(kProfileRequestSucceeded);

  // After result 3 the 4 returns to the local counter and one save is requested, so that the
  // record gets it back. Result 10 leaves the counter at 0 and asks for no save.
  struct Case {
    int32_t result;
    int32_t countAfter;  // the local counter after the save took it out and the update ended
    size_t savesRequested;
  } cases[] = {{3, 4, 1}, {kProfileRequestResult10, 0, 0}};
  for (const Case& c : cases) {
    game.saves.clear();
    Local().base.set0.values[0] = 4;
    std::vector<uint8_t> record(sizeof(LocalPlayerProfileData));
    // The upload starts as part of this save and takes the counters out before the image is
    // written, so the record holds 0 as well. Counters that are on their way are thus not kept in
    // two places.
    ASSERT_TRUE(PlayerProfileManager::SaveToRecord(record.data(), static_cast<uint32_t>(record.size()), true));
    EXPECT_EQ(Local().base.set0.values[0], 0) << "a started upload takes the counters out";
    int32_t saved = -1;
    memcpy(&saved, record.data() + 2872, 4);
    EXPECT_EQ(saved, 0);
    online.Complete(c.result);
    EXPECT_EQ(Local().base.set0.values[0], c.countAfter) << c.result;
    EXPECT_EQ(game.saves.size(), c.savesRequested) << c.result;
    EXPECT_EQ(profile.GetOnlineData()->GetSnapshot(), nullptr) << "the snapshot goes either way";
  }
}

TEST_F(ProfileTest, TheLeastOnlineClientIsNotReady) {
  LeastProfileOnlineClient least;
  // Replaces the fixture's online client for the length of this test. A client that is not ready
  // must not leave the profile waiting for an answer: the state stays at fetch, so a later sync
  // can start over.
  ScopedService<ProfileOnlineClient> useLeast(ProfileOnlineClientSlot(), least);
  PlayerProfile& profile = Current();
  profile.StartFetch();
  EXPECT_FALSE(profile.SyncOnline());
  EXPECT_EQ(profile.GetSyncState(), PlayerProfile::kSyncFetch);
}

TEST_F(ProfileTest, ProfilesById) {
  PlayerProfile& current = Current();
  struct Listener final : ProfileReadyListener {
    void OnProfileReady(PlayerProfile& profile) override { ready.push_back(&profile); }
    std::vector<PlayerProfile*> ready;
  } listener;
  // The listener is told during the call itself, as the local data is there already.
  EXPECT_EQ(PlayerProfileManager::GetProfileById(7001, &listener, false), &current);
  EXPECT_TRUE(online.requests.empty()) << "the own id needs no request";
  ASSERT_EQ(listener.ready.size(), 1u);

  // The profile is handed out before its data arrives. It has no local data, and the listener
  // hears of it when the fetch completes.
  PlayerProfile* other = PlayerProfileManager::GetProfileById(55, &listener, false);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetLocalData(), nullptr);
  ASSERT_EQ(online.requests.size(), 1u);
  EXPECT_EQ(online.requests[0]->userId, 55u);
  FakeEntity answer;
  answer.members["i32_MpXP"] = {32, 900};
  online.Complete(kProfileRequestSucceeded, &answer);
  EXPECT_EQ(listener.ready.size(), 2u);
  EXPECT_EQ(other->GetMpXP(), 900) << "getters fall back to the online data";
  EXPECT_EQ(PlayerProfileManager::GetProfileById(55, nullptr, false), other);
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 2u);
  // The refresh puts a new profile in place of the old one, so the pointer in other is not used
  // from here on.
  PlayerProfileManager::GetProfileById(55, nullptr, true);
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 2u) << "a refresh replaces the old one";
  EXPECT_EQ(online.requests.size(), 2u);
  PlayerProfileManager::ClearProfiles();
  // The second request is still pending when its profile goes. Its owner has to be cleared, or
  // completing it below would call into a destroyed object.
  EXPECT_EQ(online.requests[1]->owner, nullptr) << "a released profile's request no longer calls back";
  online.Complete(kProfileRequestSucceeded, &answer);  // harmless
}

TEST_F(ProfileTest, ExtrasViewsAreCountedWithTheVisitedFlagAndGoOutWithTheSave) {
  PlayerProfile& profile = Current();
  EXPECT_FALSE(profile.HasVisitedExtras());
  constexpr uint32_t kArtGallery = 1;
  constexpr uint32_t kCredits = 4;
  profile.CountExtrasView(kArtGallery);
  profile.CountExtrasView(kArtGallery);
  profile.CountExtrasView(kCredits);
  // The count itself is the first index past the end; it changes nothing here and reads as 0
  // below.
  profile.CountExtrasView(LocalPlayerProfileData::kExtrasViewCount);  // no such view: ignored
  EXPECT_EQ(profile.ExtrasViewCount(kArtGallery), 2u);
  EXPECT_EQ(profile.ExtrasViewCount(kCredits), 1u);
  EXPECT_EQ(profile.ExtrasViewCount(0), 0u);
  EXPECT_EQ(profile.ExtrasViewCount(LocalPlayerProfileData::kExtrasViewCount), 0u);
  EXPECT_TRUE(profile.HasVisitedExtras());
  // One more step would wrap the unsigned counter to 0, and a view seen very often would look
  // unseen.
  Local().extrasViews[kCredits] = UINT32_MAX;
  profile.CountExtrasView(kCredits);
  EXPECT_EQ(profile.ExtrasViewCount(kCredits), UINT32_MAX) << "a full counter stays full";

  std::vector<uint8_t> bytes = SavedImage(Local());
  // The image is taken before this reset, so the counts found after the load can come from nowhere
  // but the image.
  Local().Reset();
  EXPECT_FALSE(profile.HasVisitedExtras());
  ASSERT_TRUE(PlayerProfileManager::LoadFromSaveRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_EQ(Current().ExtrasViewCount(kArtGallery), 2u) << "kept by the saved image";
  EXPECT_TRUE(Current().HasVisitedExtras());
}

TEST_F(ProfileTest, ANewCurrentUserClearsTheProfiles) {
  Current().UnlockContent(5);
  EXPECT_TRUE(Current().IsContentUnlocked(5));
  // 65535 reads as unlocked although nothing unlocked it, while 512 reads as locked.
  EXPECT_TRUE(Current().IsContentUnlocked(65535));
  EXPECT_FALSE(Current().IsContentUnlocked(512));
  game.user = 1;
  // The change of user takes effect when the current profile is next asked for: the old profiles
  // are cleared and one for user 1 is made.
  EXPECT_EQ(Current().GetUserIndex(), 1);
  EXPECT_FALSE(Current().IsContentUnlocked(5));
  EXPECT_EQ(PlayerProfileManager::CountProfiles(), 1u);
  // Having no user is not a change of user, so the profile of user 1 stays.
  game.user = -1;
  EXPECT_EQ(Current().GetUserIndex(), 1) << "no user: the first profile";
}

}  // namespace player_profile_test

namespace player_profile_test {

// Uses no fixture, so the fakes are not installed and the profile reaches the platform's own store
// client.
TEST(ProfileStoreTest, TheDefaultStoreIsThePlatformsClient) {
  zyn::PlayerProfile other(-1);
  EXPECT_EQ(other.GetStoreUserId(), 0u) << "no store running";
  other.ShowStoreProfile(5);
  EXPECT_STREQ(platform::StoreClient::GetLastOverlayDialog(), "steamid");
  EXPECT_EQ(platform::StoreClient::GetLastOverlayUser(), 5u);
}

}  // namespace player_profile_test

namespace player_profile_test {

// Saved images of random bytes (the version word right) load, drive and save again without
// an out-of-range read: every count and index in them is checked or clamped.
TEST_F(ProfileTest, RandomSavedImagesLoadAndRoundTrip) {
  game.levels = {{0, 0, 1}, {0, 500, 1}};
  game.chains[0] = {3, 5, 8};
  game.storeItems = {{1, 10, 40}, {1, 20, 600}};
  game.awards[1] = {{1, 2, 700, 131}, {1, 2, 3, 90}};
  game.achievements[90] = {200, nullptr};
  // A fixed seed gives the same bytes on each run, so a failing round can be repeated.
  uint64_t state = 12345;
  std::vector<uint8_t> bytes(sizeof(LocalPlayerProfileData));
  for (int round = 0; round < 50; ++round) {
    for (uint8_t& byte : bytes) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      // The top byte is taken because the low bits of such a generator repeat after short periods.
      byte = static_cast<uint8_t>(state >> 56);
    }
    const uint32_t version = LocalPlayerProfileData::kVersion;
    // A random version word would make the loader discard the image, and the random content would
    // not be exercised.
    memcpy(bytes.data() + 3664, &version, 4);
    ASSERT_TRUE(PlayerProfileManager::LoadFromSaveRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
    PlayerProfile& profile = Current();
    // Copied by value, because the pointer leads to the profile's own block and the next call sets
    // that block.
    const LoadoutBlock copy = *profile.GetLoadoutData();
    profile.SetLoadoutBlock(copy, false);
    profile.SelectLoadout(static_cast<uint32_t>(round % 5));
    profile.WriteSeenItemsToBlock();
    EXPECT_NE(profile.GetChainItem(3), 0);
    // Writing each option back as it was read sends the random values through both the getters and
    // the setters.
    for (uint32_t option = kProfileOptionDifficulty; option <= kProfileOptionPadAimSensitivity; ++option)
      profile.SetOption(option, profile.GetOption(option));
    profile.GiveAward(1, 1);
    profile.GiveAward(0, 1);
    // The stored byte can be anything up to 255, but the difficulty read from it stays at 2 or
    // below.
    EXPECT_LE(profile.GetDifficulty(), 2);
    std::vector<uint8_t> written(bytes.size());
    ASSERT_TRUE(PlayerProfileManager::SaveToRecord(written.data(), static_cast<uint32_t>(written.size()), false));
    // What was saved after all these changes must load again, so the calls above may not leave
    // data that the loader refuses.
    ASSERT_TRUE(PlayerProfileManager::LoadFromSaveRecord(written.data(), static_cast<uint32_t>(written.size())));
  }
}

}  // namespace player_profile_test
