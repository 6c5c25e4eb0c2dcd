// A player's preferences from her profile's loadout block and the loadout catalogue: the
// side's selected slot (2 for a survivor, 7 for an invader), upgrades by their bytes (255 and
// bytes past the list choose none), items the catalogue lacks, selections past a side's five
// loadouts, the refresh mark of a loadout changed in game, and the info's link.

#include "game/net/player/NetPlayerPreferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/wire/DataSetStatistics.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "net/kit/statistics/RateCounter.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/player/RoleManager.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tools/packer/objects/ObjectSources.h"

namespace preferences_test {

using zyn::NetPlayerPreferences;

constexpr uint32_t kInfoRootId = 39;
constexpr uint32_t kPlayerInfoId = 38;
constexpr uint32_t kPreferencesId = 36;

// Item 1 has upgrades 50 and 51; boosters 30 and 31, relic 40.
constexpr const char* kCatalogueSource =
    "id 63\nrecord mp-items\n"
    "category 4\n"
    "mp-item 1 0 none free none\nupgrades 50 51\n"
    "mp-item 2 0 none free none\n"
    "mp-item 10 1 none free none\nupgrades 51\n"
    "mp-item 20 2 none free none\n"
    "mp-item 30 3 none free none\nmp-item 31 3 none free none\n"
    "mp-item 40 4 none free none\n"
    "mp-item 50 5 none free none\nmp-item 51 5 none free none\n";

// Turns the text form of a catalogue into the object the packer would work on. A parse error fails
// the test with the parser's message but does not stop it, since this function has to return an
// object.
packer::ObjectContents Parse(const char* source) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(source, "globalmultiplayerloadout.object.txt", &object, &error)) << error;
  return object;
}

/// The profile manager and the catalogue, made before the world and gone after it.
struct ProfileWorld {
  // The members are set up before this body runs, so the fakes already answer in their slots when
  // the manager is created, and the earlier catalogue has been saved before it is replaced.
  ProfileWorld() {
    zyn::PlayerProfileManager::Create();
    zyn::MultiplayerItemData::SetCurrent(zyn::MultiplayerItemData(record.Bytes(), record.Size()));
  }
  ~ProfileWorld() {
    // The earlier catalogue comes back while the record is still alive, so the current one is at
    // no time left on bytes that are gone.
    zyn::MultiplayerItemData::SetCurrent(before);
    zyn::PlayerProfileManager::Destroy();
  }
  profile_test::FakeGame game;
  profile_test::FakeStore store;
  profile_test::FakeOnline online;
  // Declared after the fakes, the scoped services are destroyed before them, and no slot keeps a
  // fake that no longer exists.
  zyn::ScopedService<zyn::ProfileServices> useGame{zyn::ProfileServicesSlot(), game};
  zyn::ScopedService<zyn::ProfileStore> useStore{zyn::ProfileStoreSlot(), store};
  zyn::ScopedService<zyn::ProfileOnlineClient> useOnline{zyn::ProfileOnlineClientSlot(), online};
  // Must be initialised from the current catalogue before the constructor body sets the test's
  // own; the destructor puts this one back.
  zyn::MultiplayerItemData before = zyn::MultiplayerItemData::Current();
  ::test::PackedRecord record{Parse(kCatalogueSource)};
};

// The order of the bases matters: ProfileWorld is built before the class world and destroyed after
// it, so the profile and the catalogue outlast the objects that read them.
class NetPlayerPreferencesTest : public ::testing::Test, public ProfileWorld, public test::GeneratedClassWorld {
 protected:
  NetPlayerPreferencesTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    InitFileAt(Corvane::GetNetPlayerPreferences_DDLDeclarations(), kPreferencesId - 1);
    info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 3);
    // The info names itself as its owner, as InitFromPlayerInfo would do from a record; no record
    // is used here.
    info->m_dsOwner.m_netPlayerInfoHandle = info->PeekHandle();
    // A copy is changed and then stored whole, before a test binds preferences, because binding
    // reads the loadout from the profile.
    zyn::LoadoutBlock block = *Profile().GetLoadoutData();
    // One selection for each side, counted within its own five loadouts. Both are 2, which gives
    // slot 2 for the survivor and 5 + 2 = 7 for the invader.
    block.selectedLoadout[0] = 2;
    block.selectedLoadout[1] = 2;
    block.primary[2] = 1;
    // The byte is a position in the item's upgrade list and not an id: item 1 lists 50 and 51, so
    // 1 means 51.
    block.primaryUpgrades[2][0] = 1;    // grip: upgrade 51
    block.primaryUpgrades[2][1] = 255;  // barrel: none
    block.secondary[2] = 10;
    // Item 10 lists only upgrade 51, at position 0.
    block.secondaryUpgrades[2][0] = 1;  // past its one upgrade: none
    // Traits are positions too: the boosters are 30 and 31, so 1 means 31.
    block.boosters[2] = 1;
    block.relics[2] = 5;                // past the one relic: none
    block.primary[7] = 2;
    block.secondary[7] = 99;            // in no group
    block.thrown[7] = 20;
    Profile().SetLoadoutBlock(block, false);
  }
  zyn::PlayerProfile& Profile() { return zyn::PlayerProfileManager::GetCurrentProfile(); }
  // Makes preferences tied to the fixture's info for one side: the tests use 4 for the survivor
  // and 5 for the invader. The team has to be set first, since binding picks the loadout slot by
  // it.
  NetPlayerPreferences* Bound(uint8_t alliance) {
    info->m_dsData.m_netTeamID = static_cast<int8_t>(alliance);
    auto* preferences = Master<NetPlayerPreferences>(kPreferencesId, 1);
    preferences->BindToPlayerInfo(*info);
    return preferences;
  }

  test::RoleManager manager;
  zyn::NetPlayerInfo* info = nullptr;
};

TEST_F(NetPlayerPreferencesTest, ASurvivorUsesSlot2WithItsUpgradesAndTraitsByTheirBytes) {
  NetPlayerPreferences* preferences = Bound(4);
  const zyn::NetPlayerLoadout& loadout = preferences->m_dsLoadout;
  EXPECT_EQ(loadout.m_iPrimary, 1);
  // Weapons are stored by id and upgrades by position, so primary 1 stays 1 while its grip byte 1
  // becomes 51.
  EXPECT_EQ(loadout.m_iPrimaryGripUpgrade, 51);
  EXPECT_EQ(loadout.m_iPrimaryBarrelUpgrade, -1) << "255 chooses none";
  EXPECT_EQ(loadout.m_iSecondary, 10);
  EXPECT_EQ(loadout.m_iSecondaryGripUpgrade, -1) << "a byte past the list chooses none";
  EXPECT_EQ(loadout.m_iBoosterTrait, 31);
  EXPECT_EQ(loadout.m_iRelicTrait, -1);
  EXPECT_FALSE(loadout.m_bRefreshLoadout) << "chosen in the lobby";
  // Binding links both ways: the info now leads back to its preferences.
  EXPECT_EQ(info->GetPreferences(), preferences);
}

// The secondary of slot 7 is 99, which the catalogue lacks. The item becomes 0, and with no item
// there is no upgrade list, so both of its upgrades become -1.
TEST_F(NetPlayerPreferencesTest, AnInvaderUsesSlot7AndAnItemInNoGroupIsNone) {
  const zyn::NetPlayerLoadout& loadout = Bound(5)->m_dsLoadout;
  EXPECT_EQ(loadout.m_iPrimary, 2);
  EXPECT_EQ(loadout.m_iSecondary, 0);
  EXPECT_EQ(loadout.m_iSecondaryGripUpgrade, -1);
  EXPECT_EQ(loadout.m_iSecondaryBarrelUpgrade, -1);
  EXPECT_EQ(loadout.m_iThrown, 20);
}

TEST_F(NetPlayerPreferencesTest, ASelectionPastFiveChoosesNothing) {
  zyn::LoadoutBlock block = *Profile().GetLoadoutData();
  // Bound while the selection is still good, so the loadout holds real ids such as primary 1 and
  // booster 31. The checks below then prove that they were cleared and not just never set.
  NetPlayerPreferences* preferences = Bound(4);
  // A saved block may hold any byte; the profile's own check is not relied on.
  auto* stored = const_cast<zyn::LoadoutBlock*>(Profile().GetLoadoutData());
  // Written past the profile's setter, straight into the stored block. The copy taken above is put
  // back at the end of the test.
  stored->selectedLoadout[0] = 9;
  preferences->WriteLoadout();
  const zyn::NetPlayerLoadout& loadout = preferences->m_dsLoadout;
  // "None" has two forms: 0 for an item, -1 for an upgrade or a trait.
  EXPECT_EQ(loadout.m_iPrimary, 0);
  EXPECT_EQ(loadout.m_iPrimaryGripUpgrade, -1);
  EXPECT_EQ(loadout.m_iBoosterTrait, -1);
  EXPECT_EQ(loadout.m_iRelicTrait, -1);
  *stored = block;
}

TEST_F(NetPlayerPreferencesTest, ALoadoutChangedInGameWaitsForTheNextSpawn) {
  NetPlayerPreferences* preferences = Bound(4);
  EXPECT_FALSE(preferences->IsRefreshRequested());
  // Taken before the refresh and read after it, so the pointer must go on showing the live array
  // and not an old copy.
  const int32_t* previous = preferences->GetPreviousIds();
  // The state decides what a refresh means: the binding in the lobby left no mark, while the same
  // loadout written in game asks for one.
  manager.SetSessionState(NetPlayerPreferences::kInGameState);
  preferences->Refresh();
  EXPECT_TRUE(preferences->m_dsLoadout.m_bRefreshLoadout);
  EXPECT_TRUE(preferences->IsRefreshRequested());
  // The earlier ids are kept by place: the grip at 0, the booster at 4. For the loadout bound
  // above these are 51 and 31.
  EXPECT_EQ(previous[0], 51) << "the grip applied before is kept to be taken away";
  EXPECT_EQ(previous[4], 31);

  // A duplica marks itself when the loadout it receives asks for a refresh.
  auto* copy = StoredDuplica<NetPlayerPreferences>(kPreferencesId, 2);
  // Nothing travels here: the flag is set by hand and the hook is called as it would be after an
  // update from station 2 had been read.
  Corvane::UpdateDataSetOperation update(copy, objects_test::StationHandle(2), false, 2, nullptr);
  copy->m_dsLoadout.m_bRefreshLoadout = true;
  copy->DataSetOperationHook(update, Corvane::kHookAfter);
  EXPECT_TRUE(copy->IsRefreshRequested());
}

TEST_F(NetPlayerPreferencesTest, ARefreshWaitsForACharacterToApplyItTo) {
  NetPlayerPreferences* preferences = Bound(4);
  manager.SetSessionState(NetPlayerPreferences::kInGameState);
  preferences->Refresh();
  // With no character to give the items to, ApplyLoadout must leave the mark standing; if it
  // cleared the mark, the change would be lost at the spawn.
  preferences->ApplyLoadout();
  EXPECT_TRUE(preferences->IsRefreshRequested()) << "nobody spawned yet: the loadout waits";
}

TEST_F(NetPlayerPreferencesTest, TheMastersDebugViewListsItsDatasetsAndACopyListsNothing) {
  NetPlayerPreferences* preferences = Bound(4);
  preferences->DebugDumpDataSets();
  // Each line counts the updates its dataset's type sent so far (in every test of the run).
  unsigned loadout = 0, characters = 0, team = 0;
  // The result is 3 only if the names come in this order with a number behind each, so the scan
  // checks the layout while it takes the counts.
  ASSERT_EQ(std::sscanf(manager.debugger.text.chars, "\n    m_dsLoadout(%u)\n    m_dsCharacters(%u)\n    m_dsTeam(%u)",
                        &loadout, &characters, &team),
            3);
  // A type may have no counter, and that is read as 0 updates.
  const auto updates = [](const Corvane::DataSetStatistics& statistics) {
    return statistics.GetUpdates() != nullptr ? statistics.GetUpdates()->GetTotal() : 0u;
  };
  EXPECT_EQ(loadout, updates(decltype(preferences->m_dsLoadout)::Statistics()));
  EXPECT_EQ(characters, updates(decltype(preferences->m_dsCharacters)::Statistics()));
  EXPECT_EQ(team, updates(decltype(preferences->m_dsTeam)::Statistics()));
  // Emptied first, so text left by the master cannot be taken for the copy's.
  manager.debugger.text.Clear();
  StoredDuplica<NetPlayerPreferences>(kPreferencesId, 2)->DebugDumpDataSets();
  EXPECT_STREQ(manager.debugger.text.chars, "");
}

TEST_F(NetPlayerPreferencesTest, RemovalClearsTheInfosLinkOnlyWhenItPointsThere) {
  NetPlayerPreferences* first = Bound(4);
  auto* other = Master<NetPlayerPreferences>(kPreferencesId, 4);
  // Both preferences name the same info, but the info links only to the first. Removing the other
  // one must therefore leave the link alone.
  other->m_netPlayerInfoHandle.m_Handle = info->PeekHandle();
  Corvane::RemoveFromStoreOperation otherRemoval(other, true, true);
  other->OnOperationEnd(otherRemoval);
  EXPECT_EQ(info->GetPreferences(), first);
  // The same removal on the linked one does clear it, so no pointer to removed preferences stays
  // in the info.
  Corvane::RemoveFromStoreOperation removal(first, true, true);
  first->OnOperationEnd(removal);
  EXPECT_EQ(info->GetPreferences(), nullptr);

  // Deleted without a removal (outside the store), it is forgotten all the same.
  auto* loose = Duplica<NetPlayerPreferences>(kPreferencesId, 6);
  loose->m_netPlayerInfoHandle.m_Handle = info->PeekHandle();
  // Both directions are set by hand, as no binding is made. Deleting the object must then clear
  // the info's pointer, which would otherwise lead to freed memory.
  info->SetPreferences(loose);
  delete loose;
  EXPECT_EQ(info->GetPreferences(), nullptr);
}

}  // namespace preferences_test
