/*
 * Drives the mouse and keyboard options screen through button codes, the way a player would, and
 * checks its effects on the profile, the service fakes and the menu stack. Each test opens the
 * screen over the options hub, walks to a row with Down presses and then compares the screen's own
 * values with those in the current profile. The game and match fakes decide which rows are enabled
 * and record the saves and language switches asked for. Prompts are answered by taking the
 * callback of the current notification and calling it directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/options/UiMenuStateOptionsMKB.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

// Rows of the tabs.
constexpr int32_t kGamePlayLanguageRow = 2;
constexpr int32_t kGamePlaySfxRow = 3;
// Both sensitivity rows happen to be number 5, but on different tabs: the mouse row is reached
// through tab 1 and the pad row through tab 2, so a row number means nothing without its tab.
constexpr int32_t kMouseSensitivityRow = 5;
constexpr int32_t kPadAimRow = 5;

class MouseKeyboardOptionsTest : public MenuScreenFixture {
 protected:
  // The profile manager has to exist before GetCurrentProfile is first asked for. gtest builds a
  // new fixture for each test and the destructor destroys the manager, so option changes are made
  // on a manager of the test's own.
  MouseKeyboardOptionsTest() {
    movieBodies_[43] = "clip _root\nclip _root.Options_MKB_mc\n";
    movieBodies_[65] = "clip _root\nclip _root.menu_mc\n";
    DefineMovies({43, 65});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
  }
  ~MouseKeyboardOptionsTest() override { PlayerProfileManager::Destroy(); }
  UiMenuStateOptionsMKB& Screen() { return static_cast<UiMenuStateOptionsMKB&>(State(kMenuStateOptionsMKB)); }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  // The hub goes on the stack first because Back is expected to land on it.
  void Open() {
    Show(kMenuStateOptions);
    Show(kMenuStateOptionsMKB);
  }
  // The single Down lands on the first enabled row, which is row 1 instead of row 0 when the
  // difficulty is disabled.
  void OnTab(int32_t tab) {
    Screen().SelectTab(tab);
    Screen().OnButtonDown(kMenuCodeDown, 0);  // from the tab bar onto the first row
  }
  // Presses Down until the current row is at or past the wanted one. A disabled row that is
  // skipped therefore leaves the focus on a later row, so tests enable the row they need before
  // calling this.
  void OnRow(int32_t tab, int32_t row) {
    OnTab(tab);
    while (Screen().currentRow < row) Screen().OnButtonDown(kMenuCodeDown, 0);
  }

  // Each fake is declared before the scoped service that is given it, so it is constructed earlier
  // and destroyed later than that service.
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchInForce_{UiMatchServicesSlot(), match_};
  NotificationDisplayManagerBase prompts_;
};

TEST_F(MouseKeyboardOptionsTest, AChangeIsWrittenToTheProfileAtOnceAndSavedOnLeaving) {
  Open();
  OnRow(0, kGamePlaySfxRow);
  // Read from the profile so that the test does not depend on a default volume. The expected value
  // has no lower clamp, so the starting volume needs room for one full step of 1.
  const float before = Profile().GetOption(kProfileOptionSfxVolume);
  Screen().OnButtonDown(kMenuCodeLeft, 0);
  EXPECT_FLOAT_EQ(Profile().GetOption(kProfileOptionSfxVolume), before - 1.0f);
  EXPECT_TRUE(game_.profileSaves.empty());
  Screen().OnButtonDown(kMenuCodeBack, 0);
  RunFor(0.6f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions) << "back after half a second";
  EXPECT_EQ(game_.profileSaves.size(), 1u) << "leaving asks for a save";
}

TEST_F(MouseKeyboardOptionsTest, SlidersMoveInTheirStepsAndOnlyTheirRepeatsStep) {
  Open();
  OnRow(1, kMouseSensitivityRow);
  const float mouse = Screen().values[kProfileOptionMouseSensitivity];
  Screen().OnButtonRepeat(kMenuCodeRightRepeat, 0);
  // The mouse slider steps by 0.1 up to 10: a start of 5.0 gives 5.1 and a start of 9.95 gives 10.
  // The tolerance absorbs the rounding of 0.1 in a float.
  EXPECT_NEAR(Screen().values[kProfileOptionMouseSensitivity], std::min(mouse + 0.1f, 10.0f), 1e-4f);
  OnRow(2, kPadAimRow);
  const float pad = Screen().values[kProfileOptionPadAimSensitivity];
  Screen().OnButtonDown(kMenuCodeLeft, 0);
  // The pad slider steps by 1 and stops at 1, so a start of 1.5 gives 1 and not 0.5.
  EXPECT_FLOAT_EQ(Screen().values[kProfileOptionPadAimSensitivity], std::max(pad - 1.0f, 1.0f));
  EXPECT_EQ(Profile().GetOption(kProfileOptionPadAimSensitivity), Screen().values[kProfileOptionPadAimSensitivity]);
  OnRow(0, 0);  // the difficulty spinner: a repeat does not step it
  const float difficulty = Profile().GetOption(kProfileOptionDifficulty);
  Screen().OnButtonRepeat(kMenuCodeRightRepeat, 0);
  EXPECT_FLOAT_EQ(Profile().GetOption(kProfileOptionDifficulty), difficulty);
}

TEST_F(MouseKeyboardOptionsTest, TheGamepadLayoutLegendIsUsableOnlyOnTheGamepadTab) {
  Open();
  EXPECT_FALSE(Screen().IsLegendEnabled(UiMenuStateOptionsMKB::kLayoutLegend));
  OnTab(2);
  EXPECT_TRUE(Screen().IsLegendEnabled(UiMenuStateOptionsMKB::kLayoutLegend));
  while (!Screen().FocusOnLegend()) Screen().OnButtonDown(kMenuCodeDown, 0);
  // Rows and legend entries share one run of focus positions, with the legend starting at
  // firstLegendPosition. The layout entry is the first one that Down reaches here.
  EXPECT_EQ(Screen().focusPosition, Screen().firstLegendPosition + UiMenuStateOptionsMKB::kLayoutLegend);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_TRUE(Screen().layoutShown);
  Screen().OnButtonDown(kMenuCodeDown, 0);  // ignored while the picture shows
  EXPECT_TRUE(Screen().layoutShown);
  Screen().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_FALSE(Screen().layoutShown);
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptionsMKB) << "back only hid the picture";
  OnTab(0);
  while (!Screen().FocusOnLegend()) Screen().OnButtonDown(kMenuCodeDown, 0);
  // With the layout entry disabled on this tab, the same walk ends on the close entry instead.
  EXPECT_EQ(Screen().focusPosition, Screen().firstLegendPosition + UiMenuStateOptionsMKB::kCloseLegend);
}

TEST_F(MouseKeyboardOptionsTest, DifficultyWaitsForOfflineAndTheLanguageForTheMainMenu) {
  match_.online = true;
  Open();
  EXPECT_FALSE(Screen().OptionList(0).GetItem(0)->IsEnabled()) << "the difficulty";
  EXPECT_FALSE(Screen().OptionList(0).GetItem(kGamePlayLanguageRow)->IsEnabled());
  OnTab(0);
  EXPECT_EQ(Screen().currentRow, 1) << "the first enabled row";

  // Emptying the stack makes the second Open enter the screen anew under the changed services.
  states_.ExitAllStates();
  match_.online = false;
  game_.atMainMenu = true;
  Open();
  EXPECT_TRUE(Screen().OptionList(0).GetItem(0)->IsEnabled());
  EXPECT_TRUE(Screen().OptionList(0).GetItem(kGamePlayLanguageRow)->IsEnabled());
}

TEST_F(MouseKeyboardOptionsTest, AnotherLanguageAsksOnBackAndNoKeepsTheOldOne) {
  // The language row is enabled at the main menu; elsewhere OnRow would skip past it.
  game_.atMainMenu = true;
  Open();
  ASSERT_EQ(Screen().values[kProfileOptionTextLanguage], 0.0f) << "english, first of the list";
  OnRow(0, kGamePlayLanguageRow);
  Screen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_TRUE(Screen().languageChanged);
  EXPECT_EQ(Screen().pendingLanguage, 1) << "french";
  Screen().OnButtonDown(kMenuCodeBack, 0);
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_STREQ(prompts_.Current()->text, "OptionsMenu_LanguagesWarning");
  // Fetched before Clear takes the prompt away, because the answer is given afterwards.
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  // A first argument of 0 is the "no" answer; the voice test passes 1 for "yes".
  answer->Call(0, 0);
  EXPECT_TRUE(game_.switches.empty()) << "no keeps the language";
  RunFor(0.3f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptions);
  EXPECT_EQ(Screen().pendingLanguage, -1);
}

TEST_F(MouseKeyboardOptionsTest, YesInVoiceModeSwitchesTheVoiceLanguage) {
  game_.atMainMenu = true;
  game_.voiceMode = true;
  Open();
  ASSERT_EQ(Screen().languageList.size(), 2u);
  OnRow(0, kGamePlayLanguageRow);
  Screen().OnButtonDown(kMenuCodeRight, 0);
  Screen().OnButtonDown(kMenuCodeBack, 0);
  ASSERT_NE(prompts_.Current(), nullptr);
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(1, 0);
  // The list has two entries, so the 5 handed on is the chosen language's own number and not its
  // position in the list.
  EXPECT_EQ(game_.voiceSwitches, std::vector<int32_t>({5}));
  EXPECT_TRUE(game_.switches.empty());
}

}  // namespace
}  // namespace zyn::test
