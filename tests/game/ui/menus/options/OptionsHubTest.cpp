/*
 * Checks how the options hub moves between the main menu, its four option screens and the
 * neighbouring tabs. Screens opened from an item are pushed over the hub, while a shoulder input
 * replaces it, and the state stack applies either change on its next Update. The host fake
 * supplies the movies, the clock and the sound log; the game fake records profile saves and the
 * shell counts character releases. Recorded lists are cleared just before the step under test
 * wherever earlier steps could have added to them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/statics/Service.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/options/UiMenuStateOptions.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

// Numbers of menu states, compared with the stack's current id after an Update.
constexpr int32_t kExtras = 6;
constexpr int32_t kMouseKeyboard = 10;
constexpr int32_t kGraphics = 15;
constexpr int32_t kMatchmaking = 84;
constexpr int32_t kControlsPc = 11;
// These two are input codes handed to OnButtonDown, not menu states.
constexpr int32_t kTabLeft = 296;
constexpr int32_t kTabRight = 297;

// Counts the releases of the front end's character model.
class CharacterShell final : public LeastUiFrontEndServices {
 public:
  void ReleaseFrontEndCharacter() override { ++releases; }
  int releases = 0;
};

class OptionsHubTest : public MenuScreenFixture {
 protected:
  OptionsHubTest() {
    // The front end's menus share their movies; each option screen has one of its own.
    const std::map<int32_t, const char*> clips = {{61, "menu_mc"}, {63, "menu_mc"}, {65, "menu_mc"},
                                                  {62, "menu_mc"}, {43, "Options_MKB_mc"}, {44, "controls_PC_mc"},
                                                  {99, "GraphicsMenu_mc"}, {64, "matchmaking_mc"}};
    // Each body declares the root, one clip and a function answering 4 for the number of items.
    // Movie 43, for example, gets _root.Options_MKB_mc and _root.Options_MKB_mc.GetNumNavItems.
    for (const auto& [number, clip] : clips)
      movieBodies_[number] = std::string("clip _root\nclip _root.") + clip + "\nfunction _root." + clip +
                             ".GetNumNavItems 4\n";
    DefineMovies({61, 62, 63, 64, 65, 43, 44, 99});
    // Loaded after DefineMovies has made the numbers known, and kept so that the lookup below can
    // hand out the same instance to every menu using it.
    for (int32_t number : {61, 62, 63, 65}) shared_[number] = menus_.LoadMovie(number, kAnyPlayerFilter, nullptr, 0);
    // Answers with the loaded instance for 61, 62, 63 and 65 and with null for others, such as 43.
    host_.findOpenMovie = [this](int32_t number) {
      const auto found = shared_.find(number);
      return found != shared_.end() ? found->second : nullptr;
    };
  }
  UiMenuStateOptions& Hub() { return static_cast<UiMenuStateOptions&>(State(kMenuStateOptions)); }
  /// The main menu, then the hub over it, past the changes' input locks.
  void OpenFromMainMenu() {
    Show(kMenuStateMainMenu);
    Show(kMenuStateOptions);
    RunFor(0.3f);
  }

  std::map<int32_t, IScaleformMovieInstance*> shared_;
  CharacterShell shell_;
  ScopedService<UiFrontEndServices> shellInForce_{UiFrontEndServicesSlot(), shell_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
};

TEST_F(OptionsHubTest, EachItemPushesItsScreenAndComingBackHighlightsItWithoutASave) {
  OpenFromMainMenu();
  // In item order, since the loop uses the item as the index; kItemCount must not exceed the four
  // entries.
  const int32_t screens[] = {kMouseKeyboard, kGraphics, kMatchmaking, kControlsPc};
  for (int32_t item = 0; item < UiMenuStateOptions::kItemCount; ++item) {
    // The neighbouring item, wrapping round: item 3 gives 0.
    const int32_t other = (item + 1) % UiMenuStateOptions::kItemCount;
    Hub().SetSelectedIndex(item);
    // Emptied so that front() is the sound of this press.
    host_.sounds.clear();
    Hub().OnButtonDown(kMenuCodeSelect, 0);
    EXPECT_EQ(host_.sounds.front(), 7u) << "the select sound, item " << item;
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), screens[item]);
    EXPECT_TRUE(states_.IsStateOnStack(kMenuStateOptions)) << "pushed over the hub, item " << item;
    // Moving the selection while the hub is covered proves that the highlight on return comes from
    // the screen being left, not from the old selection.
    Hub().SetSelectedIndex(other);
    states_.PopState(false, 0.0f);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
    EXPECT_EQ(Hub().selectedIndex, item) << "the item that led away is highlighted again";
    // Lets the input lock of the return run out; otherwise the next pass's press could be ignored.
    RunFor(0.3f);
  }
  // The hub's own exit asks for no save; the mouse and keyboard options save whatever follows
  // them, and the matchmaking options save unless another option screen follows.
  EXPECT_EQ(game_.profileSaves.size(), 2u) << "moving between the hub and its screens saves nothing of the hub's";
  // One release for the first entry and one for each of the four returns.
  EXPECT_EQ(shell_.releases, 5) << "every entry releases the front end's character";
}

TEST_F(OptionsHubTest, ReturnItemsCoverTheOtherOptionScreensAndAnyOtherSourceKeepsTheSelection) {
  // Several states can lead back to one item, as 15 and 12 both do to item 1. A result of -1 means
  // that the state belongs to no item and the selection is left alone.
  const std::map<int32_t, int32_t> returns = {{10, 0}, {9, 0}, {15, 1}, {12, 1}, {84, 2}, {13, 2}, {11, 3},
                                              {kMenuStateMainMenu, -1}, {kExtras, -1}, {-1, -1}};
  for (const auto& [from, item] : returns) EXPECT_EQ(UiMenuStateOptions::ReturnItem(from), item) << from;
  // Just below and just above the valid range of items.
  EXPECT_EQ(UiMenuStateOptions::ItemState(-1), -1);
  EXPECT_EQ(UiMenuStateOptions::ItemState(UiMenuStateOptions::kItemCount), -1);
  OpenFromMainMenu();
  Hub().SetSelectedIndex(2);
  Hub().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  Show(kMenuStateOptions);
  EXPECT_EQ(Hub().selectedIndex, 2) << "from the main menu the kept selection stays";
}

TEST_F(OptionsHubTest, BackToTheMainMenuRequestsExactlyOneProfileSave) {
  OpenFromMainMenu();
  Hub().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu);
  // Comparing the whole vector checks the number of saves as well as the value passed with the one
  // that is made.
  EXPECT_EQ(game_.profileSaves, std::vector<bool>({true}));
}

TEST_F(OptionsHubTest, TheShoulderInputsSwitchTabsAndLockAllInputForThreeQuartersOfASecond) {
  const std::pair<int32_t, int32_t> tabs[] = {{kTabLeft, kExtras}, {kTabRight, kMenuStateMainMenuMultiplayer}};
  for (const auto& [code, tab] : tabs) {
    // The previous pass ended on another tab, so the stack is emptied before the hub is opened
    // again.
    states_.ExitAllStates();
    OpenFromMainMenu();
    // Drops any saves recorded while the last pass's screens were closed and the hub was opened.
    game_.profileSaves.clear();
    const uint64_t pressedAt = host_.nowMs;
    Hub().OnButtonDown(code, 0);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), tab) << code;
    EXPECT_FALSE(states_.IsStateOnStack(kMenuStateOptions)) << "the tab replaced the hub, " << code;
    // The lock is an absolute time in milliseconds: a press at 1000 must hold input until at least
    // 1750.
    EXPECT_GE(states_.GetTransitionLockTime(), static_cast<float>(pressedAt + 750)) << code;
    EXPECT_EQ(game_.profileSaves, std::vector<bool>({true})) << "leaving the options saves, " << code;
  }
}

TEST_F(OptionsHubTest, MoveSoundIsTheTablesFirstEntryAndSelectAndBackTheBasesEntries) {
  OpenFromMainMenu();
  const std::pair<int32_t, uint32_t> sounds[] = {{kMenuSoundMove, 0u}, {kMenuSoundSelect, 7u}, {kMenuSoundBack, 15u},
                                                 {kMenuSoundSlider, 10u}};
  for (const auto& [kind, word] : sounds) {
    // Cleared for each kind, so the comparison also proves that one call plays exactly one sound.
    host_.sounds.clear();
    Hub().PlayMenuSound(kind);
    EXPECT_EQ(host_.sounds, std::vector<uint32_t>({word})) << kind;
  }
}

}  // namespace
}  // namespace zyn::test
