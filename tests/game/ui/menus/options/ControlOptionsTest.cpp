/*
 * Drives the control options screen with button codes and reads the outcome from the player
 * profile, the recorded movie calls, the host's sounds and the current menu state. The fixture
 * creates the profile manager for a test and destroys it afterwards, while fake game and match
 * services sit in the service slots. A test sets the services and the states underneath first,
 * then opens the screen, waits out its input delay and presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/options/UiMenuStateControlOptions.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kSliderWord = 10;

class ControlOptionsTest : public MenuScreenFixture {
 protected:
  ControlOptionsTest() {
    // Four navigation items make rows 0 to 3, which is why moving up from row 1 past a hidden row
    // 0 must wrap to row 3.
    movieBodies_[64] = "clip _root\nclip _root.controls_mc\nfunction _root.controls_mc.GetNumNavItems 4\n";
    DefineMovies({64});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
  }
  ~ControlOptionsTest() override { PlayerProfileManager::Destroy(); }
  UiMenuStateControlOptions& Screen() {
    return static_cast<UiMenuStateControlOptions&>(State(kMenuStateControlOptions));
  }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  void Open() {
    Show(kMenuStateControlOptions);
    RunFor(0.8f);  // past the entry's input delay
  }

  FakeUiGameServices game_;
  // Declared after the fake it installs, so it is built later and destroyed earlier, while the
  // fake still exists.
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchInForce_{UiMatchServicesSlot(), match_};
};

TEST_F(ControlOptionsTest, LeftAndRightStepTheDifficultyWithinItsRangeWithASoundOnlyWhenItMoves) {
  struct Case {
    int32_t start, code, after;
    bool sound;
  };
  const Case cases[] = {{1, kMenuCodeRight, 2, true}, {2, kMenuCodeRight, 2, false}, {1, kMenuCodeLeft, 0, true},
                        {0, kMenuCodeLeft, 0, false}, {1, kMenuCodeSelect, 1, false}};
  Open();
  for (const Case& c : cases) {
    Profile().SetDifficulty(c.start);
    host_.sounds.clear();
    // Drops the calls of the opening and of earlier cases, so the UpdateOption found below belongs
    // to this press. It is expected even at the ends of the range, such as 2 staying 2.
    TakeInvokes(Screen().movie);
    Screen().OnButtonDown(c.code, 0);
    EXPECT_EQ(Profile().GetDifficulty(), c.after) << c.start << " " << c.code;
    EXPECT_EQ(!host_.sounds.empty() && host_.sounds.front() == kSliderWord, c.sound) << c.start << " " << c.code;
    EXPECT_TRUE(Contains(TakeInvokes(Screen().movie), "_root.controls_mc.UpdateOption")) << "shown";
  }
}

TEST_F(ControlOptionsTest, InANetworkGameTheDifficultyIsHiddenAndItsRowSkipped) {
  match_.online = true;
  Open();
  EXPECT_EQ(Screen().selectedIndex, 1) << "opens on the first further row";
  EXPECT_TRUE(Contains(Invokes(Screen().movie), "_root.controls_mc.SetDifficultyVisible"));
  Screen().OnButtonDown(kMenuCodeUp, 0);
  EXPECT_EQ(Screen().selectedIndex, 3) << "up over the hidden row lands on the last";
  // Puts the selection on the hidden row by force: a left press there must not keep the following
  // down press from reaching row 1.
  Screen().SetSelectedIndex(0);
  Screen().OnButtonDown(kMenuCodeLeft, 0);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_EQ(Screen().selectedIndex, 1);
}

TEST_F(ControlOptionsTest, BackWaitsOverThePauseMenuAndTheShouldersSwitchTabs) {
  Show(kMenuStatePause);
  Open();
  Screen().OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateControlOptions) << "back waits half a second over the pause menu";
  RunFor(0.6f);
  EXPECT_EQ(states_.CurrentId(), kMenuStatePause);
  const std::pair<int32_t, int32_t> tabs[] = {{296, 13}, {297, 12}};
  for (const auto& [code, tab] : tabs) {
    // Clears the pause menu away too, so leaving by a tab code is checked without it and takes a
    // single update.
    states_.ExitAllStates();
    Open();
    Screen().OnButtonDown(code, 0);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), tab) << code;
  }
  EXPECT_TRUE(game_.profileSaves.size() == 1u) << "only leaving for the pause menu saves";
}

}  // namespace
}  // namespace zyn::test
