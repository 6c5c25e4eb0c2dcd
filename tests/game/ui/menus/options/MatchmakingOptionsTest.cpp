/*
 * Checks the matchmaking options screen, where rows of content packs are included or excluded by
 * flags in the player profile. The scripted online service says which packs are available, and
 * that has to be set before the screen is opened. Presses select a row and send a code; results
 * are read from the screen's summary state, the profile's flags, the movie calls and the recorded
 * saves.
 */
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/options/UiMenuStateMatchmakingOptions.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"
#include "tests/game/ui/menus/ScriptedOnline.h"

namespace zyn::test {
namespace {

using Matchmaking = UiMenuStateMatchmakingOptions;

class MatchmakingOptionsTest : public MenuScreenFixture {
 protected:
  MatchmakingOptionsTest() {
    // Six items: row 0 for all packs, rows 1 to 4 for single packs and row 5 for back.
    movieBodies_[64] = "clip _root\nclip _root.matchmaking_mc\nfunction _root.matchmaking_mc.GetNumNavItems 6\n";
    movieBodies_[65] = "clip _root\nclip _root.menu_mc\n";
    DefineMovies({64, 65});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
  }
  ~MatchmakingOptionsTest() override { PlayerProfileManager::Destroy(); }
  Matchmaking& Screen() { return static_cast<Matchmaking&>(State(kMenuStateOptionsMatchmaking)); }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  void Open() {
    Show(kMenuStateOptions);
    Show(kMenuStateOptionsMatchmaking);
  }
  /// Presses the code on the row.
  void Press(int32_t row, int32_t code) {
    Screen().SetSelectedIndex(row);
    Screen().OnButtonDown(code, 0);
  }

  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  ScriptedOnline online_;
  ScopedService<UiOnlineServices> onlineInForce_{UiOnlineServicesSlot(), online_};
};

TEST_F(MatchmakingOptionsTest, WithoutAPackOnlyBackIsLeftAndTheSidesDoNothing) {
  Open();
  EXPECT_FALSE(Screen().anyPackAvailable);
  EXPECT_EQ(Screen().selectedIndex, Matchmaking::kBackRow);
  // The summary covers available packs alone, so with none it reads as excluded even though the
  // profile's own flags still count the packs as included.
  EXPECT_EQ(Screen().allPacksState, Matchmaking::kAllExcluded);
  EXPECT_TRUE(Contains(Invokes(Screen().movie), "_root.matchmaking_mc.OnDisable"));
  for (int32_t row = 0; row <= Matchmaking::kPackCount; ++row) Press(row, kMenuCodeRight);
  // Starts at 1 because row 0 is the summary row and has no pack flag of its own.
  for (int32_t row = 1; row <= Matchmaking::kPackCount; ++row)
    EXPECT_TRUE(Matchmaking::IsPackRowIncluded(row)) << "unchanged " << row;
}

TEST_F(MatchmakingOptionsTest, TheAllPacksRowShowsMixedPacksAndSetsEveryAvailableOne) {
  online_.availablePacks = {4, 6};  // rows 1 and 3
  // A set flag means excluded. The numbering is offset differently for packs and flags: row 3 is
  // pack 6 but flag 5, and row 1 is pack 4 and flag 3.
  Profile().SetContentFlag(5, true);  // row 3 excluded
  Open();
  EXPECT_TRUE(Screen().anyPackAvailable);
  EXPECT_EQ(Screen().selectedIndex, 1) << "the first available pack";
  EXPECT_EQ(Screen().allPacksState, Matchmaking::kMixed);
  // Out of a mixed state the press includes all available packs. Once they agree, the next press
  // turns them all to the opposite, whichever side is pressed.
  Press(Matchmaking::kAllPacksRow, kMenuCodeRight);
  EXPECT_EQ(Screen().allPacksState, Matchmaking::kAllIncluded);
  EXPECT_TRUE(Matchmaking::IsPackRowIncluded(1));
  EXPECT_TRUE(Matchmaking::IsPackRowIncluded(3));
  Press(Matchmaking::kAllPacksRow, kMenuCodeLeft);  // not mixed: the opposite
  EXPECT_EQ(Screen().allPacksState, Matchmaking::kAllExcluded);
  EXPECT_FALSE(Matchmaking::IsPackRowIncluded(1));
  EXPECT_FALSE(Matchmaking::IsPackRowIncluded(3));
  EXPECT_TRUE(Matchmaking::IsPackRowIncluded(2)) << "an unavailable pack keeps its flag";
  Press(1, kMenuCodeRight);
  EXPECT_TRUE(Matchmaking::IsPackRowIncluded(1));
  // Row 1 is included again while row 3 is still excluded, so the summary returns to mixed.
  EXPECT_EQ(Screen().allPacksState, Matchmaking::kMixed);
  Press(2, kMenuCodeRight);
  EXPECT_TRUE(Matchmaking::IsPackRowIncluded(2)) << "an unavailable pack cannot be changed";
  Screen().OnButtonRepeat(kMenuCodeRightRepeat, 0);
  EXPECT_EQ(Screen().allPacksState, Matchmaking::kMixed) << "toggles do not repeat";
}

TEST_F(MatchmakingOptionsTest, TheChoiceStaysInTheProfileAndIsSavedOnTheWayOut) {
  online_.availablePacks = {7};
  Open();
  // Pack 7 is row 4, whose flag is 6. It starts out included, so one press to the side sets the
  // flag.
  Press(4, kMenuCodeLeft);
  EXPECT_TRUE(Profile().TestContentFlag(6));
  Screen().OnMouseEvent(0, 5, "MenuLabel");  // the back label
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
  EXPECT_EQ(game_.profileSaves.size(), 1u) << "the hub is no option screen of the list";
  EXPECT_TRUE(Profile().TestContentFlag(6)) << "kept in the profile";
}

}  // namespace
}  // namespace zyn::test
