// The game's answers to the menu manager: the pause state it freezes, cinematics, script
// variables of the player, the save storage's mode, the game modes' names, and an offline
// match's network questions.
#include "game/shell/loop/GameUiServices.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/UiLoadoutLists.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "game/ui/menus/loadouts/CatalogueLoadoutLists.h"
#include "game/ui/menus/members/UiTextEntry.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/window/TypedText.h"
#include "online/OLAPI.h"
#include "online/UserManagerPC.h"
#include "platform/store/RemoteStorage.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

TEST(GameUiServicesTest, ThePauseStateIsTheWorldStateAndTheStorageModeIsSet) {
  UiGameServices& game = GetGameUiServices();
  GameFlowState& flow = GetGameFlowState();
  // The flow state is shared by the whole process, so its world state is kept here and put back
  // below; otherwise later tests would start with a held world.
  const uint8_t before = flow.worldState;
  game.SetPauseState(kWorldHeldByMenu);
  EXPECT_EQ(flow.worldState, kWorldHeldByMenu);
  EXPECT_EQ(game.PauseState(), kWorldHeldByMenu);
  game.SetPauseState(kWorldPlay);
  EXPECT_EQ(game.PauseState(), kWorldPlay);
  flow.worldState = before;

  // Compared with the handler itself rather than a fixed answer, so the check holds whether or not
  // an earlier test left a cinematic running.
  EXPECT_EQ(game.IsCinematicActive(), flow.cinematicHandler != nullptr);
  // A mode number below the first is answered with null instead of a name, so callers must be
  // ready for null.
  EXPECT_EQ(game.GameModeName(-1), nullptr);

  SaveStorageManager storage;
  SaveStorageManager* previous = GetSaveStorage();
  // The storage in force is a plain pointer to this local object, so the previous one has to go
  // back before the test returns or the pointer would dangle.
  SetSaveStorage(&storage);
  game.SetSaveStorageState(3);
  EXPECT_EQ(storage.GetMode(), 3u);
  SetSaveStorage(previous);
  game.SetSaveStorageState(3);  // no storage: nothing

  // The script variable is reached from the player through its instance to a script object. Each
  // missing link answers false, so the menus can ask before the player is fully set up.
  Player player;
  EXPECT_FALSE(game.ScriptVariable(player, "intutorialmode")) << "no instance";
  Instance instance;
  player.instance = &instance;
  EXPECT_FALSE(game.ScriptVariable(player, "intutorialmode")) << "no script object";
}

// The callback below captures nothing, so what it hears has to land in variables that outlive the
// call.
int32_t gLastSaveEvent = 0, gLastSaveFlag = 0;

TEST(GameUiServicesTest, TheSaveActivityCallbackGoesToTheSaveStorage) {
  ::test::TempFolder temp;
  // Locals are destroyed in reverse order: the storage goes first, then the remote store it was
  // initialised with, and the folder under both goes last.
  platform::RemoteStorage remote(temp.Path() + "/saves");
  SaveStorageManager storage;
  storage.Init(&remote);
  GetGameUiServices().InstallSaveActivityCallback([](int32_t event, int32_t flag) {
    gLastSaveEvent = event;
    gLastSaveFlag = flag;
  });
  // The start is reported from within the delete call itself, with the deleting state as the flag,
  // which is why both values are checked before the transfer is waited for.
  storage.DeleteSlot(5);
  EXPECT_EQ(gLastSaveEvent, kSaveStorageEventStarted);
  EXPECT_EQ(gLastSaveFlag, static_cast<int32_t>(kSaveStateDeleting));
  // The delete's transfer has to end before the callback is removed and before the storage and its
  // folder go away.
  storage.GetBackEnd()->WaitForTransfer();
  GetGameUiServices().InstallSaveActivityCallback(nullptr);
}

TEST(GameUiServicesTest, OfflineThereIsNoNetworkGameAndRemotePlayersAreTheNetworks) {
  UiMatchServices& match = GetGameUiMatchServices();
  EXPECT_FALSE(match.IsNetworkGame());
  EXPECT_EQ(match.GameMode(), UiMatchServices::kNoGameMode);
  EXPECT_FALSE(match.AreAlliancesRivals()) << "offline the alliances' relations hold";
  Player player;
  EXPECT_FALSE(match.IsNetworkControlled(player));
  // The control kind alone makes the player the network's: there is still no network game and the
  // player has no instance.
  player.controlKind = Player::kControlRemote;
  EXPECT_TRUE(match.IsNetworkControlled(player));
  EXPECT_EQ(match.NetPlayerHandle(player), UiMatchServices::kNoNetPlayer) << "no instance";
  Instance instance;
  // The handle is passed through unchanged from the instance, so any distinctive value serves
  // here.
  instance.netHandle = 0x00C00012;
  player.instance = &instance;
  EXPECT_EQ(match.NetPlayerHandle(player), 0x00C00012u);
  // Valid indexes run from 0 to the count less one, so the count itself is the first index past
  // the end, however many players there are.
  EXPECT_EQ(match.PlayerAt(match.PlayerCount()), nullptr) << "past the match's players";
  PlayerInfo info;
  EXPECT_EQ(match.TeamOf(info), UiMatchServices::kNoTeam);
}

TEST(GameUiServicesTest, TheEndOfANetworkRoundIsTheTrackersState) {
  UiGameServices& game = GetGameUiServices();
  MainTracker& tracker = GetMainTracker();
  const int32_t before = tracker.currentState;
  // The state is written directly, so the answer is tested without running a real state change;
  // the old value is put back at the end.
  tracker.currentState = MainTracker::kPlayGame;
  EXPECT_FALSE(game.IsEndingNetRound());
  tracker.currentState = MainTracker::kEndNetRound;
  EXPECT_TRUE(game.IsEndingNetRound());
  tracker.currentState = before;
}

TEST(GameUiServicesTest, TheProfilesProgressAndAPlayersLevelComeFromTheProfileAndTheLevelTable) {
  // This has to come before the profile manager is created below, since it checks the answer when
  // no profile exists.
  EXPECT_EQ(GetGameUiServices().ProfileProgress(), 0u) << "no profile";
  profile_test::FakeGame profileGame;
  // The fake services go in before the manager is created, so the profile is made against them and
  // not the game's own.
  ScopedService<ProfileServices> useProfileGame(ProfileServicesSlot(), profileGame);
  PlayerProfileManager::Create();
  PlayerProfileManager::GetCurrentProfile().GetLocalData()->scriptCounter = 7;
  EXPECT_EQ(GetGameUiServices().ProfileProgress(), 7u);
  PlayerProfileManager::Destroy();

  // A player's level is the number of rows whose threshold the experience has reached. With
  // thresholds 0, 100 and 250, 99 reaches one row and gives level 1, exactly 100 gives level 2,
  // and 1000 stays at level 3 because the table ends there.
  profileGame.levels = {{0, 0, 0}, {0, 100, 1}, {0, 250, 1}};  // {reserved, threshold, skill points}
  Player player;
  PlayerInfo* info = nullptr;
  PlayerInfoList& infos = GetPlayerInfoList();
  // The list is shared by the process, so the local entry taken here is released once the cases
  // are done.
  ASSERT_EQ(infos.AcquireLocal(0, &info), PlayerInfoList::kAcquired);
  UiMatchServices::PlayerDetails details;
  const struct {
    uint32_t experience;
    int32_t level;
  } cases[] = {{0, 1}, {99, 1}, {100, 2}, {1000, 3}};
  for (const auto& c : cases) {
    player.progression.experience = c.experience;
    ASSERT_TRUE(GetGameUiMatchServices().DescribePlayer(player, &details));
    EXPECT_EQ(details.level, c.level) << c.experience;
  }
  infos.Release(info);
}

TEST(GameUiServicesTest, InstallingPutsBothInForceAndTheMenusOnlineAnswersComeFromTheOnlineLayer) {
  // Installing replaces services for the whole process. Each of these holds what was in force and
  // puts it back when the test ends, so they must be made before the install call.
  ScopedService<UiGameServices> keepGame(UiGameServicesSlot(), GetUiGameServices());
  ScopedService<UiMatchServices> keepMatch(UiMatchServicesSlot(), GetUiMatchServices());
  ScopedService<UiOnlineServices> keepOnline(UiOnlineServicesSlot(), GetUiOnlineServices());
  ScopedService<UiLoadoutLists> keepLists(UiLoadoutListsSlot(), GetUiLoadoutLists());
  InstallGameUiServices();
  EXPECT_EQ(&GetUiGameServices(), &GetGameUiServices());
  EXPECT_EQ(&GetUiMatchServices(), &GetGameUiMatchServices());
  UiOnlineServices& online = GetUiOnlineServices();
  // The expected values are asked of the online layer at the same moment, so the test does not
  // depend on which user is active or how large the party is.
  EXPECT_EQ(online.ActiveUserSlot(), UserManagerPC::GetInstance().ActiveUser());
  EXPECT_STREQ(online.UserName(0), GetOLAPI().GetUserName(0));
  EXPECT_EQ(online.PartySize(), GetOLAPI().GetPartySize());
  EXPECT_FALSE(online.CurrentTimer().exists) << "the session's timer is not kept yet";
}

// The least lists answer no loadout, so the loadout screens' tables stay empty until the
// catalogue's rows are in force.
TEST(GameUiServicesTest, InstallingListsTheLoadoutsOfASideFromTheCatalogue) {
  ScopedService<UiGameServices> keepGame(UiGameServicesSlot(), GetUiGameServices());
  ScopedService<UiMatchServices> keepMatch(UiMatchServicesSlot(), GetUiMatchServices());
  ScopedService<UiOnlineServices> keepOnline(UiOnlineServicesSlot(), GetUiOnlineServices());
  ScopedService<UiTextEntry> keepText(UiTextEntrySlot(), GetUiTextEntry());
  ScopedService<UiLoadoutLists> keepLists(UiLoadoutListsSlot(), GetUiLoadoutLists());
  InstallGameUiServices();
  // The cast gives null for any other kind of lists, so this shows that the catalogue's lists
  // replaced the least ones.
  EXPECT_NE(dynamic_cast<CatalogueLoadoutLists*>(&GetUiLoadoutLists()), nullptr);
  // The names expected below are those built without a catalogue; with one loaded the rows would
  // come from elsewhere, so the test stops here.
  ASSERT_FALSE(MultiplayerItemData::Current().IsValid()) << "the case without a catalogue";

  constexpr int32_t kSideZeroTeam = 4;
  constexpr int8_t kSelected = 2;
  LoadoutBlock block{};
  // The selection is kept per side, and the team used here reads entry 0, so only row 2 should
  // come back as selected.
  block.selectedLoadout[0] = kSelected;
  UiLoadoutLists::Row rows[kLoadoutsPerSide];
  ASSERT_EQ(GetUiLoadoutLists().ListLoadouts(kSideZeroTeam, block, rows, kLoadoutsPerSide), kLoadoutsPerSide)
      << "every slot of a side without a catalogue";
  for (uint32_t i = 0; i < kLoadoutsPerSide; ++i) {
    // Rows count from 0 but their names from 1: row 0 is the team's name followed by 1, and the
    // selected row 2 ends in 3.
    EXPECT_EQ(std::string(rows[i].name), std::string(GetTeamName(kSideZeroTeam)) + " " + std::to_string(i + 1));
    EXPECT_EQ(rows[i].selected, i == static_cast<uint32_t>(kSelected)) << i;
    EXPECT_FALSE(rows[i].locked) << "no profile's requirement to apply";
  }
  // The last argument caps the rows written, and the result is the number written, not the number
  // available.
  EXPECT_EQ(GetUiLoadoutLists().ListLoadouts(kSideZeroTeam, block, rows, 2), 2u) << "the room given holds";
}

TEST(GameUiServicesTest, TheMenusTypedTextIsTheGameWindowsAndItsFieldEdit) {
  ScopedService<UiGameServices> keepGame(UiGameServicesSlot(), GetUiGameServices());
  ScopedService<UiMatchServices> keepMatch(UiMatchServicesSlot(), GetUiMatchServices());
  ScopedService<UiOnlineServices> keepOnline(UiOnlineServicesSlot(), GetUiOnlineServices());
  ScopedService<UiTextEntry> keepText(UiTextEntrySlot(), GetUiTextEntry());
  ScopedService<UiLoadoutLists> keepLists(UiLoadoutListsSlot(), GetUiLoadoutLists());
  InstallGameUiServices();
  UiTextEntry& text = GetUiTextEntry();
  // The typed characters are one shared queue, so leftovers from earlier tests are dropped before
  // the order is checked.
  ClearTypedCharacters();
  PushTypedCharacter(u'm', 1);
  PushTypedCharacter(u'e', 1);
  // Characters come out in the order they were typed, which leaves the second one for the clear
  // below to drop.
  EXPECT_EQ(text.PopTypedChar(), u'm');
  text.ClearTypedChars();
  EXPECT_EQ(text.PopTypedChar(), 0) << "forgotten";
  // The field has room for seven characters and the terminator, so it is the limit of 3 passed
  // below, not the buffer's size, that turns the fourth character away.
  char field[8] = "ab";
  text.EditTextField(u'c', field, sizeof field, 3);
  EXPECT_STREQ(field, "abc");
  text.EditTextField(u'd', field, sizeof field, 3);
  EXPECT_STREQ(field, "abc") << "the limit holds";
  // Character code 8 edits instead of adding, so it is still obeyed when the field is at its
  // limit.
  text.EditTextField(8, field, sizeof field, 3);
  EXPECT_STREQ(field, "ab") << "backspace";
  EXPECT_EQ(text.IsKeyboardPresent(), GetRawKeyboard() != nullptr);
}

}  // namespace
}  // namespace zyn
