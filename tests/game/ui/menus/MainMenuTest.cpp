/*
 * Checks the main menu, difficulty, chapter and save slot screens by feeding them faked services
 * and reading back what they did: calls into the Flash panel, the pending state, messages, sounds
 * and profile values. The base fixture puts the fakes in force, loads movie 61 and creates the
 * profile; a test then fills the fakes, enters a screen and compares. Some tests call the menu's
 * OnEnter directly, while others push a state, which becomes current at the next states_.Update().
 * Panel calls pile up in the movie's log until it is cleared, so the log is cleared before the
 * step under test. Mode flags such as SaveSlotContinueMode and NewGameStarting are global and
 * outlive a test unless put back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "engine/file/Language.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateChapterSelect.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateSelectDifficulty.h"
#include "game/ui/menus/UiMenuStateInGameSaveSlot.h"
#include "game/ui/menus/UiMenuStateSelectSaveSlot.h"
#include "game/ui/menus/UiMultiplayerData.h"
#include "platform/store/StoreClient.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tests/game/ui/menus/NotedMessages.h"
#include "tests/game/ui/menus/ScriptedOnline.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

// Save headers by slot; every other answer is the least one's.
class SavedGames final : public UiFrontEndServices {
 public:
  // Returns false for a slot without an entry and leaves *out as it was, so a caller may read the
  // summary only after true.
  bool SaveSlotSummary(int32_t slot, SaveSummary* out) override {
    const auto found = saves.find(slot);
    if (found == saves.end()) return false;
    *out = found->second;
    return true;
  }
  // This fixed 3 is the second field of the menu data the tests expect, as in "0 3 2 false
  // Game_Title".
  uint32_t CountContentEntries() override { return 3; }
  void SetFrontEndPartActive(bool) override {}
  void SetInvitesEnabled(bool) override {}
  void ClearLevelStartFlag() override {}
  void FlagNewGame() override { ++newGameFlags; }
  void SetGameRunState(int32_t) override {}
  void TakePlayInput() override {}
  void ResetRawInput() override {}
  void RequestReloadLastSave() override {}
  void ReturnToMainMenu(int32_t, int32_t) override {}
  void StopBenchmark() override {}
  void RequestDeleteSave(int32_t slot) override { deleted.push_back(slot); }
  void StartBenchmark() override { ++benchmarks; }
  void ClearSaveRequests() override {}
  bool IsProfileErrorShown() override { return false; }
  void LoadSaveSlot(int32_t) override {}
  int32_t QueuedSaveOperation() override { return 0; }
  bool IsSaveCorrupted() override { return false; }
  void HandOverSaveSlot(int32_t) override {}
  void ResetGameStateForNewGame(int32_t) override {}
  void RequestLevelLoad(const char*, int32_t) override {}
  void StartGame(int32_t) override {}
  void SetGameFlowText(const char*) override {}
  void SetMenuDone() override {}
  void ReleaseLegalMenus() override {}
  void ReleaseFrontEndCharacter() override {}
  int32_t ChapterCount() override { return static_cast<int32_t>(chapters.size()); }
  // A negative index or one at the end is refused before the cast to size_t, which would turn -1
  // into a huge position.
  bool ChapterAt(int32_t index, Chapter* out) override {
    if (index < 0 || index >= ChapterCount()) return false;
    *out = chapters[static_cast<size_t>(index)];
    return true;
  }
  void WaitForGameSave() override { ++saveWaits; }
  void SaveGameToCurrentSlot() override { ++gameSaves; }
  // Notes the copy as "from>to", so copying slot 2 to slot 3 reads "2>3". The saves map itself
  // stays unchanged.
  void CopySaveHeader(int32_t from, int32_t to) override { copies.push_back(std::to_string(from) + ">" + std::to_string(to)); }
  // The map's operator[] adds a missing type with state 0, so a type no test has set reads as 0
  // rather than failing.
  int32_t ActionTypeState(int32_t type) override { return actionStates[type]; }
  void SetActionTypeState(int32_t type, int32_t state) override { actionStates[type] = state; }

  std::map<int32_t, SaveSummary> saves;
  std::vector<Chapter> chapters;
  int saveWaits = 0;
  int gameSaves = 0;
  std::vector<std::string> copies;
  std::map<int32_t, int32_t> actionStates;
  int benchmarks = 0;
  int newGameFlags = 0;
  std::vector<int32_t> deleted;
};

// Members are built before the constructor body runs, so the fakes are already in force when the
// movie is loaded and the profile is created. The destructor body in turn runs before the members
// go, so the profile manager is destroyed while the fakes still answer.
class MainMenuTest : public MenuScreenFixture {
 protected:
  MainMenuTest() {
    // The panel scripts give each clip a fixed item count: 11 for the main menu, 3 difficulties, 8
    // save rows and 3 chapters. The clip names must match the path that Calls() builds, "_root." +
    // clip + "." + name.
    movieBodies_[61] =
        "clip _root\nclip _root.menu_mc\nfunction _root.menu_mc.GetNumNavItems 11\nclip _root.difficulty_select_mc\n"
        "function _root.difficulty_select_mc.GetNumNavItems 3\nclip _root.save_game_slot_mc\n"
        "function _root.save_game_slot_mc.GetNumNavItems 8\nclip _root.State_ChapterSelect_mc\n"
        "function _root.State_ChapterSelect_mc.GetNumNavItems 3\n";
    // The pause menu's save list has a movie of its own.
    movieBodies_[98] = "clip _root\nclip _root.save_game_slot_mc\nfunction _root.save_game_slot_mc.GetNumNavItems 8\n";
    // Both movies have to be defined before LoadMovie asks for number 61.
    DefineMovies({61, 98});
    shared_ = menus_.LoadMovie(61, kAnyPlayerFilter, nullptr, 0);
    // Only 61 is reported as already open, so the main menu's screens share one movie and one call
    // log. Movie 98 gets nullptr here.
    host_.findOpenMovie = [this](int32_t number) { return number == 61 ? shared_ : nullptr; };
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
  }
  ~MainMenuTest() override {
    PlayerProfileManager::Destroy();
    // The flag is global; without this a test that opened the slots for continuing would hand that
    // mode to the next one.
    SaveSlotContinueMode = false;
  }
  UiMenuStateMainMenu& Menu() { return static_cast<UiMenuStateMainMenu&>(State(kMenuStateMainMenu)); }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  /// The panel calls of the menu since the last look, with their arguments.
  std::vector<std::string> Calls(const std::string& name, const std::string& clip = "menu_mc") {
    std::vector<std::string> calls;
    for (const flashkit::CallRecord& call : Full(shared_)->View()->GetCallLog()) {
      if (std::string(call.path) != "_root." + clip + "." + name) continue;
      std::string line;
      for (uint32_t i = 0; i < call.argCount && i < flashkit::CallRecord::kMaxArgs; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        if (!line.empty()) line += " ";
        if (arg.kind == flashkit::Value::kNumber) line += std::to_string(static_cast<int>(arg.number));
        else if (arg.kind == flashkit::Value::kBoolean) line += arg.boolean ? "true" : "false";
        else line += arg.text;
      }
      calls.push_back(line);
    }
    return calls;
  }
  // Enters the menu by a direct call, so the state stack does not change and the menu need not be
  // the current state. The log is cleared first, which makes Calls() show this entry alone.
  void Enter(int32_t from = kMenuStatePressStart) {
    Full(shared_)->View()->ClearCallLog();
    Menu().OnEnter(from, kMenuStateMainMenu);
  }

  IScaleformMovieInstance* shared_ = nullptr;
  ScriptedOnline online_;
  // Each fake is declared ahead of the ScopedService that installs it. Members are destroyed in
  // reverse order, so the service is withdrawn before its fake dies.
  ScopedService<UiOnlineServices> onlineInForce_{UiOnlineServicesSlot(), online_};
  SavedGames saves_;
  ScopedService<UiFrontEndServices> savesInForce_{UiFrontEndServicesSlot(), saves_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  NotedMessages messages_;
};

TEST_F(MainMenuTest, TheMenuDataShowsTheNewestSaveAndOffersContinueOnlyWithOne) {
  using Save = UiFrontEndServices::SaveSummary;
  struct Case {
    const char* what;
    std::map<int32_t, Save> saves;
    std::string menuData;  // achievements, content entries, friends, has save, text
    int32_t selected;
    int32_t slotAfter;
  };
  // The first number of a save is what makes it newer. With 100 in slot 3 and 200 in slot 7 the
  // text is "Cliffs" and the profile moves to slot 7. The campsite in slot 201 replaces the text
  // only when strictly newer than the best slot (300 against 200, not 200 against 200), and it
  // never moves the profile's slot. Alone it still turns continue on, but the title stays
  // Game_Title.
  const Case cases[] = {
      {"no save", {}, "0 3 2 false Game_Title", UiMenuStateMainMenu::kNewGame, 1},
      {"slots 3 and 7", {{3, {100, 0, "Harbour"}}, {7, {200, 0, "Cliffs"}}}, "0 3 2 true Cliffs", 0, 7},
      {"a newer campsite", {{3, {100, 0, "Harbour"}}, {7, {200, 0, "Cliffs"}}, {201, {300, 0, "Camp"}}},
       "0 3 2 true Camp", 0, 7},
      {"a campsite as new", {{7, {200, 0, "Cliffs"}}, {201, {200, 0, "Camp"}}}, "0 3 2 true Cliffs", 0, 7},
      {"only a campsite", {{201, {300, 0, "Camp"}}}, "0 3 2 true Game_Title", 0, 1},
      {"a tie keeps the earlier slot", {{4, {200, 0, "Fort"}}, {9, {200, 0, "Mill"}}}, "0 3 2 true Fort", 0, 4},
  };
  online_.friendsOnline = 2;
  for (const Case& c : cases) {
    saves_.saves = c.saves;
    // Every case starts from slot 1, so slotAfter shows whether this entry moved the profile or
    // left it alone.
    Profile().SetSaveSlot(1);
    Menu().SetSelectedIndex(0);
    Enter();
    EXPECT_EQ(Calls("SetMenuData"), std::vector<std::string>({c.menuData})) << c.what;
    EXPECT_EQ(Menu().selectedIndex, c.selected) << c.what;
    EXPECT_EQ(Menu().hasSaveGame, c.selected == 0) << c.what;
    // Item 0 is continue, and its enable or disable call comes first. Without a save, OnDisable is
    // called for 0 and later for 8, which is why front() is the one to look at.
    EXPECT_EQ(Calls(c.selected == 0 ? "OnEnable" : "OnDisable").front(), "0") << c.what;
    EXPECT_EQ(Profile().GetSaveSlot(), c.slotAfter) << c.what;
  }
  // The last case has a save, so continue was enabled and the remaining OnDisable call is that for
  // item 8.
  EXPECT_EQ(Calls("OnDisable").back(), "8") << "the publisher videos are off on every entry";
}

TEST_F(MainMenuTest, ComingBackHighlightsTheItemThatLedAwayAndNewGameOnlyAfterANewGame) {
  // With a save in place continue is enabled, so item 0 can be highlighted and the fallback to new
  // game does not hide the result.
  saves_.saves = {{2, {10, 0, "Harbour"}}};
  struct Case {
    int32_t from;
    bool continuing;
    int32_t item;
  };
  // Pairs the state left with the item to highlight. State 61 serves two items and
  // SaveSlotContinueMode decides between them: 1 for new game, 0 for continue. State 2 belongs to
  // no item and falls back to 0.
  const Case cases[] = {{6, false, 3}, {7, false, 4}, {16, false, 7}, {19, false, 2}, {59, false, 6},
                        {60, false, 6}, {83, false, 8}, {61, false, 1}, {61, true, 0}, {2, false, 0}};
  for (const Case& c : cases) {
    SaveSlotContinueMode = c.continuing;
    Enter(c.from);
    EXPECT_EQ(Menu().selectedIndex, c.item) << c.from;
    EXPECT_EQ(Calls("InitializePanel"), std::vector<std::string>({std::to_string(c.item)})) << c.from;
  }
}

TEST_F(MainMenuTest, OnlineItemsRefuseWithTheirMessagesAndTheOthersOpenTheirScreens) {
  struct Case {
    int32_t item;
    int32_t signin;
    bool loggedOn, connected, session;
    std::vector<std::string> messages;
    int32_t pending;
  };
  // Sign-in is looked at before the connection, so signin 0 gives one message even with everything
  // else up. Not being logged on to the store adds a second message about the cable, while a lost
  // online connection gives only the first. Extras and new game open with signin 0, as they need
  // no online service.
  const Case cases[] = {
      {UiMenuStateMainMenu::kMultiplayer, 0, true, true, true, {"Error_not_signed_in"}, -1},
      {UiMenuStateMainMenu::kMultiplayer, 2, false, true, true, {"KVR_NotConnected", "Error_cable_disconnected"}, -1},
      {UiMenuStateMainMenu::kMultiplayer, 2, true, false, true, {"KVR_NotConnected"}, -1},
      {UiMenuStateMainMenu::kMultiplayer, 2, true, true, true, {}, kMenuStateMainMenuMultiplayer},
      {UiMenuStateMainMenu::kDownloadableContent, 0, true, true, true, {"Error_not_signed_in_DLC"}, -1},
      {UiMenuStateMainMenu::kPublisherHub, 2, true, true, true, {"KVR_ErrorServer"}, -1},
      {UiMenuStateMainMenu::kExtras, 0, true, true, true, {}, 6},
      {UiMenuStateMainMenu::kNewGame, 0, true, true, true, {}, 61},
  };
  Enter();
  for (const Case& c : cases) {
    messages_.Clear(true);
    // Drops the request an earlier case left behind. Otherwise the DLC case, which expects -1,
    // would still see the multiplayer screen pending from the case before it.
    states_.CloseState(states_.PendingId());
    online_.signinState = c.signin;
    online_.storeLoggedOn = c.loggedOn;
    online_.onlineConnected = c.connected;
    online_.sessionUsable = c.session;
    Menu().SetSelectedIndex(c.item);
    Menu().OnAccept(0);
    EXPECT_EQ(messages_.Texts(), c.messages) << c.item;
    EXPECT_EQ(states_.PendingId(), c.pending) << c.item;
  }
  EXPECT_FALSE(SaveSlotContinueMode) << "new game";
  // The count covers the whole table, so exactly one of its accepts probes: the multiplayer and
  // content items do not.
  EXPECT_EQ(online_.probes, 1) << "the publisher hub probes the service again";
  // The benchmark is started through the select key and quit through OnAccept, so both ways of
  // accepting are covered.
  Menu().SetSelectedIndex(UiMenuStateMainMenu::kBenchmark);
  Menu().OnButtonDown(kMenuCodeSelect, 0);
  Menu().SetSelectedIndex(UiMenuStateMainMenu::kQuit);
  Menu().OnAccept(0);
  EXPECT_EQ(saves_.benchmarks, 1);
  EXPECT_EQ(game_.quits, 1);
  EXPECT_EQ(host_.sounds.back(), 9u) << "the main menu's own accept sound";
}

TEST_F(MainMenuTest, TheInfocastJoinsWhatFitsAndFallsBackToItsMessages) {
  const std::string long1000(1000, 'x');
  struct Case {
    int32_t result;
    std::vector<std::string> entries;
    bool loggedOn;
    std::string ticker;
  };
  // Entries are joined with a tab, a bar and a tab. In the second case 2000 characters do not fit
  // after "first", and joining stops there instead of trying "third", which would fit. A result
  // without entries picks a message: 7 the offline one, 3 the default. Without a store logon the
  // ticker is a single blank, whatever the result.
  const Case cases[] = {
      {1, {"news", "more"}, true, "news\t|\tmore"},
      {1, {"first", long1000 + long1000, "third"}, true, "first"},  // the second does not fit: it ends there
      {1, {"a", long1000, "b"}, true, "a\t|\t" + long1000.substr(0, 40)},
      {7, {}, true, "MainMenu_Infocast_PlayerOfflineMessage"},
      {3, {}, true, "MainMenu_Infocast_DefaultMessage"},
      {7, {}, false, " "},
  };
  for (const Case& c : cases) {
    online_.infocastResult = c.result;
    online_.infocastEntries = c.entries;
    online_.storeLoggedOn = c.loggedOn;
    Enter();
    // Only as many characters as the case spells out are compared, which lets the third case name
    // 40 of its 1000 x's.
    EXPECT_EQ(std::string(Menu().infocastText).substr(0, c.ticker.size()), c.ticker) << c.result;
    EXPECT_EQ(Calls("StartInfocast").size(), 1u);
  }
  const size_t joined = std::strlen(Menu().infocastText);
  EXPECT_LT(joined, UiMenuStateMainMenu::kInfocastBytes);
}

// The panel is told which items are off; the keys pass them by and accept and the mouse
// refuse them, whatever the panel answers of their access.
TEST_F(MainMenuTest, DisabledItemsAreSkippedByTheKeysAndRefuseAcceptAndTheMouse) {
  Enter();  // no save: continue is off, and the publisher videos always are
  ASSERT_EQ(Menu().selectedIndex, UiMenuStateMainMenu::kNewGame);
  EXPECT_FALSE(Menu().IsItemEnabled(UiMenuStateMainMenu::kContinue));
  EXPECT_FALSE(Menu().IsItemEnabled(UiMenuStateMainMenu::kPublisherVideos));
  EXPECT_TRUE(Menu().IsItemEnabled(UiMenuStateMainMenu::kBenchmark));
  struct Case {
    int32_t from, code, to;
  };
  // Items 0 (continue) and 8 (publisher videos) are off. Up from new game, item 1, therefore
  // passes 0 and wraps to quit; down from quit wraps, passes 0 and lands on 1. From the hub, item
  // 7, down passes 8 to reach the benchmark.
  const Case cases[] = {
      {UiMenuStateMainMenu::kNewGame, kMenuCodeUp, UiMenuStateMainMenu::kQuit},  // past continue, round the end
      {UiMenuStateMainMenu::kPublisherHub, kMenuCodeDown, UiMenuStateMainMenu::kBenchmark},
      {UiMenuStateMainMenu::kBenchmark, kMenuCodeUp, UiMenuStateMainMenu::kPublisherHub},
      {UiMenuStateMainMenu::kQuit, kMenuCodeDown, UiMenuStateMainMenu::kNewGame},
  };
  for (const Case& c : cases) {
    Menu().SetSelectedIndex(c.from);
    Menu().OnButtonDown(c.code, 0);
    EXPECT_EQ(Menu().selectedIndex, c.to) << c.from << " by " << c.code;
  }
  Menu().SetSelectedIndex(UiMenuStateMainMenu::kPublisherHub);
  // A held key arrives through another method with a code of its own, so skipping has to hold on
  // this path as well.
  Menu().OnButtonRepeat(kMenuCodeDownRepeat, 0);
  EXPECT_EQ(Menu().selectedIndex, UiMenuStateMainMenu::kBenchmark) << "held down passes it too";

  // Taken after the key presses above, so only sounds made by the refused accepts could change the
  // count.
  const size_t soundsBefore = host_.sounds.size();
  for (const int32_t off : {UiMenuStateMainMenu::kContinue, UiMenuStateMainMenu::kPublisherVideos}) {
    Menu().SetSelectedIndex(off);  // the way back from the videos lands on theirs
    Menu().OnAccept(0);
    EXPECT_EQ(states_.PendingId(), -1) << off;
  }
  EXPECT_EQ(host_.sounds.size(), soundsBefore) << "a refused item sounds nothing";

  // Whether an item is enabled is worked out again on entry, so the new save counts only after the
  // second Enter().
  saves_.saves = {{2, {10, 0, "Harbour"}}};
  Enter();
  EXPECT_TRUE(Menu().IsItemEnabled(UiMenuStateMainMenu::kContinue)) << "a save turns continue on";
  Menu().SetSelectedIndex(UiMenuStateMainMenu::kNewGame);
  Menu().OnButtonDown(kMenuCodeUp, 0);
  EXPECT_EQ(Menu().selectedIndex, UiMenuStateMainMenu::kContinue);
}

TEST_F(MainMenuTest, ALoggedOnOrConnectionChangeAsksTheInfocastAgainByForce) {
  Enter();
  // Drops what the entry itself asked, leaving only requests that come from Update().
  online_.infocastAsks.clear();
  // Nothing has changed since the entry, so this frame must not ask. The next one sees
  // onlineConnected flipped and asks once, with the current language and the forced mark.
  Menu().Update(0.1f);
  EXPECT_TRUE(online_.infocastAsks.empty());
  online_.onlineConnected = true;
  Menu().Update(0.1f);
  EXPECT_EQ(online_.infocastAsks, std::vector<std::string>({std::to_string(GetCurrentLanguage()) + " forced"}));
}

// A screen that keeps images between its visits, as the lobby does.
class KeptImagesScreen final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  void ReleaseKeptImages() override { ++released; }
  int released = 0;
};

TEST_F(MainMenuTest, EveryEntryShowsTheProfilesBreadcrumbAndLetsGoOfTheLobbysImages) {
  auto lobby = std::make_unique<KeptImagesScreen>(kMenuStateLobby, 0, "lobby_mc");
  // The reference is taken before the pointer is moved into the state machine. Moving a unique_ptr
  // leaves the object where it is, so `kept` stays usable while states_ owns the screen.
  KeptImagesScreen& kept = *lobby;
  states_.SetState(std::move(lobby));
  Enter();
  EXPECT_EQ(Calls("DisplayBreadcrumb"), std::vector<std::string>({"false"}));
  // Bit 0 of the stored breadcrumbs is what the panel is shown; setting it turns the argument from
  // "false" to "true" at the next entry.
  Profile().GetLocalData()->options.breadcrumbs |= 1u;
  Enter();
  EXPECT_EQ(Calls("DisplayBreadcrumb"), std::vector<std::string>({"true"}));
  // One release for each of the two entries, though the lobby was never the current screen.
  EXPECT_EQ(kept.released, 2);
}

TEST_F(MainMenuTest, AFriendsPersonaChangeRefreshesTheMenuDataOnlyWhileThePanelIsThere) {
  platform::StoreClient::Init();
  Enter();
  online_.friendsOnline = 4;
  // Removes the entry's own SetMenuData, so the single call expected below can only come from the
  // event.
  Full(shared_)->View()->ClearCallLog();
  platform::StoreClient::QueueEvent(platform::StoreClient::kPersonaStateChange);
  platform::StoreClient::QueueEvent(platform::StoreClient::kServersConnected);  // not the menu's
  platform::StoreClient::RunCallbacks();
  // Two events were queued but the data is sent once, with the friends count read afresh: 4.
  EXPECT_EQ(Calls("SetMenuData"), std::vector<std::string>({"0 3 4 false Game_Title"}));
  // After OnExit the same event must no longer reach the panel.
  Menu().OnExit(kMenuStateMainMenu, kMenuStatePressStart);
  Full(shared_)->View()->ClearCallLog();
  platform::StoreClient::QueueEvent(platform::StoreClient::kPersonaStateChange);
  platform::StoreClient::RunCallbacks();
  EXPECT_TRUE(Calls("SetMenuData").empty()) << "the panel is gone";
  platform::StoreClient::Shutdown();
}

// A roster of two team-4 characters, one of them from a pack.
class PackRoster final : public UiMultiplayerData {
 public:
  // A null pointer from index 2 on marks the end of the roster.
  const RosterCharacter* RosterAt(uint32_t index) override { return index < 2 ? &characters[index] : nullptr; }
  bool FlowEntryAt(uint32_t, FlowKeyValue*) override { return false; }
  RosterCharacter characters[2];
};

TEST_F(MainMenuTest, TeamCharactersOfContentNotThereGoBackToTheTeamsDefault) {
  PackRoster roster;
  const uint32_t packCharacter = NameHash("", "damaro_mp").Value();
  // Roster keys are unsigned hashes while the loadout stores int32_t. A hash above the signed
  // range is stored as a negative number, so both sides of the checks go through the same cast.
  roster.characters[0].nameKey = packCharacter;
  roster.characters[0].team = 4;
  roster.characters[0].packMask = "pack_one";
  roster.characters[1].nameKey = NameHash("", "vorsk_mp").Value();
  roster.characters[1].team = 4;
  ScopedService<UiMultiplayerData> useRoster(UiMultiplayerDataSlot(), roster);
  // Works on a copy of the profile's block and hands it back whole, so the other selections keep
  // their values. The index into characters is the team, here 4.
  LoadoutBlock block = *Profile().GetLoadoutData();
  block.characters[4] = static_cast<int32_t>(packCharacter);
  Profile().SetLoadoutBlock(block, false);
  online_.installedPacks = {"pack_one"};
  Menu().RepairMultiplayerSelections();
  EXPECT_EQ(Profile().GetLoadoutData()->characters[4], static_cast<int32_t>(packCharacter)) << "the pack is there";
  online_.installedPacks.clear();
  Menu().RepairMultiplayerSelections();
  // The repair takes the team's default name, olvek_mp. It does not move to vorsk_mp, the other
  // team-4 character in this roster, although that one belongs to no pack.
  EXPECT_EQ(Profile().GetLoadoutData()->characters[4], static_cast<int32_t>(NameHash("", "olvek_mp").Value()));
}

TEST_F(MainMenuTest, NewContentIsAnnouncedOnceAndTheLastNoticeSavesTheProfile) {
  packer::GlobalUiInfoSource source;
  // The position in this list is the index that SetContentAnnounced and IsContentAnnounced use:
  // tide 0, ember 1, dune 2, old 3.
  source.content = {{"pack_tide", 0, 410}, {"pack_ember", 0, 411}, {"pack_dune", 0, 412}, {"pack_old", 0, 413}};
  const ::test::PlacedLayout record(packer::GlobalUiInfoRecord(source));
  constexpr int32_t kExtrasScreen = 6;
  // The current GlobalUiInfo is process-wide and built over the bytes of `record`, so `record`
  // stays in scope until the test sets an empty one at its end.
  GlobalUiInfo::SetCurrent(GlobalUiInfo(record.data(), static_cast<uint32_t>(record.size())));
  ASSERT_TRUE(GlobalUiInfo::Current().IsValid());
  online_.installedPacks = {"pack_tide", "pack_dune", "pack_old"};
  // pack_old is installed but already marked, so it must not bring a third notice.
  Profile().SetContentAnnounced(3);
  Enter();
  EXPECT_EQ(messages_.Answered(), std::vector<bool>({false, true})) << "tide and dune; only the last one answers";
  EXPECT_TRUE(Profile().IsContentAnnounced(0));
  EXPECT_FALSE(Profile().IsContentAnnounced(1)) << "not available";
  EXPECT_TRUE(Profile().IsContentAnnounced(2));
  // Counted after the entry, so that only the save made by closing the notice is measured.
  const size_t savesBefore = game_.profileSaves.size();
  // Clear(false) empties the noted texts but keeps the waiting answer, which Answer(0) on the next
  // line still needs.
  messages_.Clear(false);
  messages_.Answer(0);
  EXPECT_EQ(game_.profileSaves.size(), savesBefore + 1) << "closing the last notice saves the profile";
  Enter(kExtrasScreen);
  EXPECT_TRUE(messages_.Texts().empty()) << "announced once";
  // Installing ember makes index 1 available. It is now the only unannounced content, so its
  // notice is also the last one and carries the answer.
  online_.installedPacks.insert("pack_ember");
  Enter(kExtrasScreen);
  EXPECT_EQ(messages_.Answered(), std::vector<bool>({true})) << "content that came later";
  GlobalUiInfo::SetCurrent(GlobalUiInfo());
}

TEST_F(MainMenuTest, TheDifficultyScreenShowsTheStoredChoiceAndCommitsANewGame) {
  Profile().GetLocalData()->options.difficulty = 5;  // out of range: normal
  // A reference into the live profile, so the later reads see what the screen has written. The old
  // value of counter 6 has to be copied beforehand.
  const LocalPlayerProfileData& local = *Profile().GetLocalData();
  const int32_t changesBefore = local.base.set2.values[6];
  Show(kMenuStateSelectSaveSlot);
  Full(shared_)->View()->ClearCallLog();
  states_.PushState(kMenuStateSelectDifficulty, 0.0f);
  states_.Update();
  auto& screen = static_cast<UiMenuStateSelectDifficulty&>(State(kMenuStateSelectDifficulty));
  EXPECT_EQ(screen.selectedIndex, 1);
  // The rows are numbered from 1 while selectedIndex counts from 0, so index 1 is row 2, normal.
  EXPECT_EQ(Calls("UpdateSlotDesc", "difficulty_select_mc"),
            std::vector<std::string>({"1 MainMenu_DifficultyEasy", "2 MainMenu_DifficultyNormal", "3 MainMenu_DifficultyHard"}));
  EXPECT_EQ(Calls("SetLegendButtonCaption", "difficulty_select_mc"), std::vector<std::string>({"0 $Menu_Back"}));
  screen.OnMouseRollOut(0, 0, "ButtonGrid");
  EXPECT_EQ(Calls("SetLegendSelection", "difficulty_select_mc"), std::vector<std::string>({"-1"}));
  screen.OnButtonDown(kMenuCodeSelect, 0);
  // The stored number was 5 and the chosen row is index 1, yet the counter stays: 5 already
  // counted as normal.
  EXPECT_EQ(local.base.set2.values[6], changesBefore) << "the same difficulty is no change";
  EXPECT_EQ(local.base.set2.values[1], 1) << "a normal new game counted";
  EXPECT_TRUE(NewGameStarting);
  EXPECT_EQ(saves_.newGameFlags, 1);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMain2Game);
  EXPECT_FALSE(states_.IsStateOnStack(kMenuStateSelectDifficulty)) << "replaced on the stack";
  // This flag is global and the fixture's destructor does not reset it, so the test does.
  NewGameStarting = false;
}

TEST_F(MainMenuTest, TheKeyboardWalksFromTheTitleThroughANewGameIntoMainToGame) {
  // One full key stroke: wait out the lock, hold the key for 0.05 seconds, then release it for
  // another 0.05. Without the release the next stroke would look like a key still held down.
  const auto press = [this](int32_t code) {
    RunFor(0.4f);  // past the input lock of the last change
    host_.held = {code};
    RunFor(0.05f);
    host_.held.clear();
    RunFor(0.05f);
  };
  std::vector<int32_t> entered;
  // Adds a state only when it differs from the last one noted, so a screen that lasts many frames
  // appears once in the final list.
  const auto follow = [&] {
    if (entered.empty() || entered.back() != states_.CurrentId()) entered.push_back(states_.CurrentId());
  };
  Show(kMenuStateTitleScreen);
  // Runs 120 steps of 0.03 seconds, 3.6 in all, without pressing a key: the title, press start,
  // profile load and content mounting go by without input. Looking between steps this short is
  // what catches the states that soon pass.
  for (int frame = 0; frame < 120; ++frame) {
    follow();
    RunFor(0.03f);
  }
  follow();
  ASSERT_EQ(states_.CurrentId(), kMenuStateMainMenu);
  EXPECT_EQ(Menu().selectedIndex, UiMenuStateMainMenu::kNewGame) << "no save: new game is offered";
  press(kMenuCodeSelect);
  follow();
  ASSERT_EQ(states_.CurrentId(), kMenuStateSelectSaveSlot);
  press(kMenuCodeSelect);  // slot 1 is empty
  follow();
  ASSERT_EQ(states_.CurrentId(), kMenuStateSelectDifficulty);
  press(kMenuCodeSelect);
  follow();
  EXPECT_EQ(entered, std::vector<int32_t>({kMenuStateTitleScreen, kMenuStatePressStart, kMenuStateProfileLoad,
                                           kMenuStateMountDlc, kMenuStateMainMenu, kMenuStateSelectSaveSlot,
                                           kMenuStateSelectDifficulty, kMenuStateMain2Game}));
  NewGameStarting = false;
}

TEST_F(MainMenuTest, ChapterSelectListsTheChaptersAndReplaysOnlyOneOfTheTable) {
  Show(kMenuStateMainMenu);
  Full(shared_)->View()->ClearCallLog();
  states_.PushState(kMenuStateChapterSelect, 0.0f);
  states_.Update();
  auto& screen = static_cast<UiMenuStateChapterSelect&>(State(kMenuStateChapterSelect));
  EXPECT_EQ(Calls("SetChapters", "State_ChapterSelect_mc"), std::vector<std::string>({""})) << "no chapters: no names";
  screen.OnAccept(0);
  EXPECT_FALSE(ChapterReplayActive) << "nothing to replay";
  // The chapters are filled in after the screen was entered, so accepting must ask for the list
  // again rather than rely on what the entry saw.
  saves_.chapters = {{"ch01", "Chapter_1", 0}, {"ch02", "Chapter_2", 0}};
  screen.SetSelectedIndex(1);
  screen.OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_TRUE(ChapterReplayActive);
  EXPECT_EQ(SelectedChapterIndex, 1);
  EXPECT_EQ(states_.PendingId(), kMenuStateMain2Game);
  // Carries out the pending change first; the push of the main menu below then starts from the
  // main-to-game state.
  states_.Update();
  states_.PushState(kMenuStateMainMenu, 0.0f);  // the game goes back to the main menu
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu);
  EXPECT_FALSE(ChapterReplayActive) << "the main menu clears the replay";
  // Both globals are reset on entry to the main menu: the flag and the index, which goes back to
  // kNoChapter.
  EXPECT_EQ(SelectedChapterIndex, kNoChapter);
}

class SaveSlotTest : public MainMenuTest {
 protected:
  UiMenuStateSelectSaveSlot& Slots() { return static_cast<UiMenuStateSelectSaveSlot&>(State(kMenuStateSelectSaveSlot)); }
  std::vector<std::string> SlotCalls(const std::string& name) { return Calls(name, "save_game_slot_mc"); }
  // The mode is set before the push because the entry, carried out by Update(), builds the rows
  // from it. The log is cleared so that SlotCalls() sees this opening alone.
  void Open(bool continuing) {
    SaveSlotContinueMode = continuing;
    Full(shared_)->View()->ClearCallLog();
    states_.PushState(kMenuStateSelectSaveSlot, 0.0f);
    states_.Update();
  }
  // A fixed date makes the row text predictable: 9 and 5 are padded, giving "2026/12/21 - 09:05".
  // Only the completion varies.
  static UiFrontEndServices::SaveSummary Saved(float percent) {
    UiFrontEndServices::SaveSummary save;
    save.completion = percent;
    save.year = 2026;
    save.month = 12;
    save.day = 21;
    save.hour = 9;
    save.minute = 5;
    return save;
  }
};

TEST_F(SaveSlotTest, RowsShowEverySlotUpToTheHighestSaveAndOfferANewSaveAfterIt) {
  saves_.saves = {{2, Saved(40.0f)}, {5, Saved(55.0f)}};
  saves_.saves[5].corrupt = true;
  Open(false);
  EXPECT_EQ(SlotCalls("SetIsContinue"), std::vector<std::string>({"false"}));
  // Saves in 2 and 5 give rows 1 to 5, with the gaps shown as empty, and the new-save row is 6.
  // The corrupt slot 5 keeps its row but shows its own text, and 0 percent instead of 55. The last
  // field tells whether the row is disabled, which happens to empty rows only when continuing.
  EXPECT_EQ(SlotCalls("UpdateSlotDesc"),
            std::vector<std::string>({"1 MainMenu_Empty false", "2 2026/12/21 - 09:05 false", "3 MainMenu_Empty false",
                                      "4 MainMenu_Empty false", "5 MainMenu_CorruptSaveData false"}));
  EXPECT_EQ(SlotCalls("UpdateSlotPercent"), std::vector<std::string>({"1 0", "2 40", "3 0", "4 0", "5 0"}));
  EXPECT_EQ(SlotCalls("AddNewSaveSlot"), std::vector<std::string>({"6 MainMenu_CreateNewSave"}));
  // Leaves the screen completely, so the next Open() is a fresh entry that reads the changed
  // saves.
  states_.RequestExitAll();
  states_.Update();
  saves_.saves = {{99, Saved(90.0f)}};
  Open(false);
  // 99 is the highest slot, so there is no row 100 to offer.
  EXPECT_TRUE(SlotCalls("AddNewSaveSlot").empty()) << "slot 99 used";
  states_.RequestExitAll();
  states_.Update();
  Open(true);
  const std::vector<std::string> rows = SlotCalls("UpdateSlotDesc");
  EXPECT_TRUE(Contains(rows, "98 MainMenu_Empty true")) << "empty rows cannot be continued from";
  EXPECT_TRUE(Contains(rows, "99 2026/12/21 - 09:05 false"));
}

TEST_F(SaveSlotTest, ContinuingWithoutAnySaveGoesBackAndACampsiteSaveTakesRowOne) {
  Show(kMenuStateMainMenu);
  Open(true);
  // Open() has already entered the screen, which found no save and asked to go back; this second
  // Update() carries that out.
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu) << "nothing to continue";
  saves_.saves = {{3, Saved(30.0f)}, {201, Saved(35.0f)}};
  Profile().GetLocalData()->options.secondSaveSlot = 3;
  Open(true);
  EXPECT_EQ(SlotCalls("AddLastCampsiteSlot"), std::vector<std::string>({"1 MainMenu_LastCampsiteSave 35"}));
  // The campsite's row pushes the others down by one, so slot 3 is shown in row 4. From here on a
  // row index no longer equals slot minus one.
  EXPECT_EQ(SlotCalls("UpdateSlotDesc").back(), "4 2026/12/21 - 09:05 false") << "slot 3 moves down a row";
  Slots().SetSelectedIndex(0);
  Slots().OnAccept(0);
  EXPECT_EQ(messages_.Texts().size(), 1u) << "the campsite asks first";
  // Button 1 is yes and 0 is no. After yes the profile points at 201, the campsite's own slot,
  // rather than at slot 3.
  messages_.Answer(1);
  EXPECT_EQ(Profile().GetSaveSlot(), 201);
  EXPECT_EQ(states_.PendingId(), kMenuStateMain2Game);
}

TEST_F(SaveSlotTest, ANewGameOverASaveAsksAndTheChosenSlotIsKeptUntilTheScreenIsLeft) {
  saves_.saves = {{2, Saved(40.0f)}};
  Profile().SetSaveSlot(1);
  Open(false);
  // Row index 1 is slot 2, the one with a save, so accepting must ask before a new game overwrites
  // it.
  Slots().SetSelectedIndex(1);
  Slots().OnAccept(0);
  EXPECT_TRUE(Slots().promptOpen);
  Slots().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(states_.PendingId(), -1) << "back waits for the prompt";
  messages_.Answer(0);
  EXPECT_FALSE(Slots().promptOpen);
  EXPECT_EQ(states_.PendingId(), -1);
  // Answering no leaves the chosen slot 2 in the profile but writes nothing to disk; the profile
  // is saved only when the screen is left.
  EXPECT_EQ(Profile().GetSaveSlot(), 2);
  EXPECT_TRUE(game_.profileSaves.empty());
  Slots().OnAccept(0);
  messages_.Answer(1);
  EXPECT_EQ(states_.PendingId(), kMenuStateSelectDifficulty);
  states_.Update();
  EXPECT_EQ(game_.profileSaves.size(), 1u) << "the changed slot is saved on leaving";
  states_.PopState();
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateSelectSaveSlot);
  Slots().SetSelectedIndex(3);  // the new-save row
  Slots().OnAccept(0);
  EXPECT_EQ(states_.PendingId(), kMenuStateSelectDifficulty) << "an empty slot needs no question";
}

TEST_F(SaveSlotTest, ADeletedSaveLeavesAnEmptyRowAndContinuingSkipsEmptyRows) {
  saves_.saves = {{1, Saved(10.0f)}, {4, Saved(40.0f)}};
  Profile().SetSaveSlot(1);
  Open(true);
  Slots().OnButtonDown(kMenuCodeDown, 0);
  // With saves in slots 1 and 4, down moves from index 0 past the disabled 1 and 2 to index 3.
  EXPECT_EQ(Slots().selectedIndex, 3) << "rows 2 and 3 are empty";
  Slots().OnButtonDown(301, 0);
  messages_.Answer(1);
  EXPECT_EQ(saves_.deleted, std::vector<int32_t>({4}));
  // Only the row's content changes: slot 4 stays in the list, now empty and disabled because the
  // screen is in continue mode, and the highlight stays on index 3.
  EXPECT_EQ(SlotCalls("UpdateSlotDesc").back(), "4 MainMenu_Empty true");
  EXPECT_EQ(SlotCalls("OnHighlight").back(), "3");
  Slots().SetSelectedIndex(2);
  Slots().OnButtonDown(301, 0);
  EXPECT_TRUE(messages_.Texts().empty()) << "an empty row has nothing to delete";
}

// The pause menu's save list, over its own movie, with the main menu beneath it.
class InGameSaveSlotTest : public SaveSlotTest {
 protected:
  UiMenuStateInGameSaveSlot& InGame() { return static_cast<UiMenuStateInGameSaveSlot&>(State(kMenuStateInGameSaveSlot)); }
  // Gives the call paths without their arguments, so it serves for counting. Unlike Calls(), it
  // takes the calls out of the movie's record: each look shows only what came since the one
  // before, and a look for "" just empties it.
  std::vector<std::string> InGameCalls(const std::string& name) {
    std::vector<std::string> calls;
    for (const std::string& path : TakeInvokes(InGame().movie))
      if (path == "_root.save_game_slot_mc." + name) calls.push_back(path);
    return calls;
  }
  /// Opens the list above the main menu (or alone), past the change's input lock.
  void OpenInGame(bool aboveMenu = true) {
    if (aboveMenu) Show(kMenuStateMainMenu);
    Show(kMenuStateInGameSaveSlot);
    RunFor(0.3f);
  }
};

TEST_F(InGameSaveSlotTest, SavingIntoAnEmptySlotTellsThePlayerAndGoesBack) {
  saves_.saves = {{2, Saved(40.0f)}, {5, Saved(55.0f)}};
  // A value other than the held one, -1, and the fake's default, 0, so that the restored 3 can
  // only be the state from before the entry.
  saves_.actionStates[17] = 3;
  Profile().SetSaveSlot(2);
  OpenInGame();
  ASSERT_EQ(states_.CurrentId(), kMenuStateInGameSaveSlot);
  EXPECT_GE(saves_.saveWaits, 1) << "the rows wait for a game save in progress";
  EXPECT_EQ(saves_.actionStates[17], -1) << "action type 17 is held while the list shows";
  EXPECT_EQ(InGame().selectedIndex, 1) << "the current slot's row";
  EXPECT_EQ(InGameCalls("AddNewSaveSlot").size(), 1u);
  const size_t profileSavesBefore = game_.profileSaves.size();
  // Row index 2 is slot 3. It lies below the highest save but is empty, so saving there asks
  // nothing.
  InGame().SetSelectedIndex(2);  // slot 3, empty
  InGame().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(saves_.gameSaves, 1);
  // The header of the current slot, 2, is copied to the target, so the list need not read the new
  // save back.
  EXPECT_EQ(saves_.copies, std::vector<std::string>({"2>3"})) << "the list shows the new save at once";
  EXPECT_EQ(Profile().GetSaveSlot(), 3);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>({"PauseMenu_SaveGameSlotChanged"}));
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu) << "the screen beneath comes back";
  EXPECT_EQ(saves_.actionStates[17], 3) << "restored on leaving";
  // The changed slot is saved on leaving, and the main menu's data step saves on its entry.
  EXPECT_EQ(game_.profileSaves.size(), profileSavesBefore + 2);
}

TEST_F(InGameSaveSlotTest, OverwritingAsksFirstAndNoKeepsTheSlotOfEntry) {
  saves_.saves = {{1, Saved(10.0f)}, {4, Saved(40.0f)}};
  Profile().SetSaveSlot(1);
  OpenInGame();
  InGame().SetSelectedIndex(3);  // slot 4
  InGame().OnAccept(0);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>({"MainMenu_OverWriteSavedGame"}));
  // No gives back slot 1, the slot on entry. The front end's slot screen differs here: it keeps
  // the chosen slot after a no.
  messages_.Answer(0);
  EXPECT_EQ(saves_.gameSaves, 0);
  EXPECT_EQ(Profile().GetSaveSlot(), 1) << "no: the slot of entry again";
  EXPECT_TRUE(InGame().inputReady);
  // The highlight is still on slot 4, so accepting again raises the same question, this time
  // answered with yes.
  InGame().OnAccept(0);
  messages_.Answer(1);
  EXPECT_EQ(saves_.gameSaves, 1);
  EXPECT_EQ(Profile().GetSaveSlot(), 4);
}

TEST_F(InGameSaveSlotTest, DeletingEmptiesTheRowAndBackWithNothingBeneathClosesEveryMenu) {
  saves_.saves = {{1, Saved(10.0f)}, {4, Saved(40.0f)}};
  Profile().SetSaveSlot(1);
  OpenInGame(false);
  InGame().SetSelectedIndex(3);
  InGameCalls("");  // the entry's rows are past
  // The mouse reaches the same delete question through the named button of row index 3.
  InGame().OnMouseEvent(0, 3, "DeleteButton");
  // An assert rather than an expect, because front() on an empty vector is undefined.
  ASSERT_FALSE(messages_.Texts().empty());
  EXPECT_EQ(messages_.Texts().front(), "MainMenu_DeleteSavedGame");
  messages_.Answer(1);
  EXPECT_EQ(saves_.deleted, std::vector<int32_t>({4}));
  // The entry's rows were taken out above, so the one call left is the rewrite of the deleted row.
  EXPECT_EQ(InGameCalls("UpdateSlotDesc").size(), 1u) << "the row shows empty at once";
  messages_.Clear(false);
  InGame().SetSelectedIndex(1);  // slot 2, empty
  InGame().OnButtonDown(301, 0);
  EXPECT_TRUE(messages_.Texts().empty()) << "an empty row has nothing to delete";
  InGame().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  // An id of -1 means that no state is current. The list was opened without the main menu beneath
  // it, so back has nowhere to return to.
  EXPECT_EQ(states_.CurrentId(), -1) << "nothing to go back to: every menu closes";
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// Every loadout defaults to item 1; item 3 comes with pack 0x4.
constexpr const char* kPackItems =
    "id 63\nrecord mp-items\n"
    "default-loadout 0 0 1 10 20 none none\ndefault-loadout 0 1 1 10 20 none none\n"
    "default-loadout 0 2 1 10 20 none none\ndefault-loadout 0 3 1 10 20 none none\n"
    "default-loadout 0 4 1 10 20 none none\n"
    "default-loadout 1 0 1 10 20 none none\ndefault-loadout 1 1 1 10 20 none none\n"
    "default-loadout 1 2 1 10 20 none none\ndefault-loadout 1 3 1 10 20 none none\n"
    "default-loadout 1 4 1 10 20 none none\n"
    "category 4\nmp-item 1 0 none free none\nmp-item 3 0 none free none\ncontent-pack 4 0\n"
    "mp-item 10 1 none free none\nmp-item 20 2 none free none\n";

TEST_F(MainMenuTest, AnItemOfAPackThatIsNotInstalledGoesBackToTheDefaultAtTheMainMenu) {
  packer::ObjectContents object;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(kPackItems, "globalmultiplayerloadout.object.txt", &object, &error)) << error;
  const ::test::PackedRecord record(object);
  // Saves the current item data when built and puts it back on any way out, including a failed
  // assert. It is declared after `record`, so it is destroyed first and the old data is current
  // again before the record's bytes go.
  struct Restore {
    MultiplayerItemData before = MultiplayerItemData::Current();
    ~Restore() { MultiplayerItemData::SetCurrent(before); }
  } restore;
  MultiplayerItemData::SetCurrent(MultiplayerItemData(record.Bytes(), record.Size()));
  LoadoutBlock block = *Profile().GetLoadoutData();
  block.primary[1] = 3;
  Profile().SetLoadoutBlock(block, false);
  // The pack is known by its mask written as text, so 0x4 in the item data is matched by the name
  // "4".
  online_.installedPacks = {"4"};
  Enter();
  EXPECT_EQ(Profile().GetLoadoutData()->primary[1], 3) << "installed: kept";
  online_.installedPacks.clear();
  Enter();
  // The repair runs on entry: with the pack gone, item 3 is replaced by the loadout's default,
  // item 1.
  EXPECT_EQ(Profile().GetLoadoutData()->primary[1], 1);
}

}  // namespace
}  // namespace zyn::test
