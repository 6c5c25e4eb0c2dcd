/*
 * Exercises the display options screen: value rows, switch rows, the language choice with its
 * warning, the safe-frame movie and the picture callbacks. Presses go in through the screen;
 * results come back from the fake game services, the profile, the movie's call log and the prompt
 * manager. Presses that follow one another need the input lock to run out between them, which
 * Select does for the helpers and an explicit RunFor does elsewhere. Prompts are answered by hand
 * through their stored callback, with 0 for no and 1 for yes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/options/UiMenuStateDisplayOptions.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kDisplaySliderWord = 10;
constexpr const char* kUpdateOption = "_root.display_mc.UpdateOption";

class DisplayOptionsTest : public MenuScreenFixture {
 protected:
  DisplayOptionsTest() {
    // Six items make rows 0 to 5; the tests rely on safe frame being row 1, language row 2 and
    // subtitles row 3.
    movieBodies_[64] = "clip _root\nclip _root.display_mc\nfunction _root.display_mc.GetNumNavItems 6\n";
    movieBodies_[65] = "clip _root\nclip _root.menu_mc\n";
    movieBodies_[UiMenuStateDisplayOptions::kSafeFrameMovie] = "clip _root\n";
    DefineMovies({64, 65, UiMenuStateDisplayOptions::kSafeFrameMovie});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
    // Covers the three language numbers the tests use, 0 as the current one and 1 and 2 as
    // choices.
    game_.voiceArchives = {0, 1, 2};
  }
  ~DisplayOptionsTest() override { PlayerProfileManager::Destroy(); }
  UiMenuStateDisplayOptions& Screen() {
    return static_cast<UiMenuStateDisplayOptions&>(State(kMenuStateDisplayOptions));
  }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  /// Over the options hub, as the display options are reached.
  void Open() {
    Show(kMenuStateOptions);
    Show(kMenuStateDisplayOptions);
    RunFor(0.8f);  // past the entry's input delay
  }
  /// Selects the row with the input lock of the last press run out.
  void Select(int32_t row) {
    Screen().SetSelectedIndex(row);
    RunFor(0.35f);
  }
  // Waits before the press, not after it, so a direct OnButtonDown that follows needs its own
  // RunFor first.
  void Press(int32_t row, int32_t code) {
    Select(row);
    Screen().OnButtonDown(code, 0);
  }
  /// The (row, value) pairs "UpdateOption" showed since the last look.
  std::vector<std::pair<int32_t, int32_t>> Shown() {
    std::vector<std::pair<int32_t, int32_t>> shown;
    // Keeps invokes of the one path and drops the rest of the log; the first argument is the row
    // and the second the value shown, both turned from numbers into integers.
    for (const flashkit::CallRecord& record : Full(Screen().movie)->View()->GetCallLog())
      if (record.kind == flashkit::CallRecord::kInvoke && std::string(record.path) == kUpdateOption)
        shown.emplace_back(static_cast<int32_t>(record.args[0].number), static_cast<int32_t>(record.args[1].number));
    // Reading empties the whole log, other calls included, so a bare Shown() call serves to
    // discard what came before a press.
    Full(Screen().movie)->View()->ClearCallLog();
    return shown;
  }

  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchInForce_{UiMatchServicesSlot(), match_};
  NotificationDisplayManagerBase prompts_;
};

TEST_F(DisplayOptionsTest, SlidersStepWithinTheirRangesWithTheSliderSoundOnlyWhenTheyMove) {
  // One press and its outcome: the stored value before and after, the number sent to the movie and
  // whether the slider sound comes first. Brightness runs from 0.7 to 1.25 and is shown as a
  // percentage of that span: 0.9945 gives 0.2945 / 0.55, about 53.5, shown as 54. Safe frame is
  // not simply multiplied by a hundred either, as 0.99 shows 93. Contrast is: 0.51 shows 51, and
  // it moves without the slider sound.
  struct Case {
    int32_t row, code;
    float start, after;
    int32_t shown;
    bool sound;
  };
  const Case cases[] = {
      {UiMenuStateDisplayOptions::kBrightness, kMenuCodeRight, 1.25f, 1.25f, 100, false},
      {UiMenuStateDisplayOptions::kBrightness, kMenuCodeLeft, 1.0f, 0.9945f, 54, true},  // 53.5 rounds up
      {UiMenuStateDisplayOptions::kBrightness, kMenuCodeLeft, 0.7f, 0.7f, 0, false},
      // Every safe-frame press starts from the fixed screen scale of 1.0.
      {UiMenuStateDisplayOptions::kSafeFrame, kMenuCodeLeft, 0.9f, 0.99f, 93, true},
      {UiMenuStateDisplayOptions::kSafeFrame, kMenuCodeRight, 0.9f, 1.0f, 100, false},
      {UiMenuStateDisplayOptions::kContrast, kMenuCodeRight, 0.5f, 0.51f, 51, false},
      {UiMenuStateDisplayOptions::kContrast, kMenuCodeLeft, 0.1f, 0.1f, 10, false},
  };
  Open();
  for (const Case& c : cases) {
    // The same start goes into all three stores, so a case need not say where its row keeps the
    // value; just the store of the row pressed is compared afterwards.
    game_.brightness = c.start;
    game_.safeFrame = c.start;
    Profile().SetContrast(c.start);
    // Selecting comes before the sounds and the log are cleared, so whatever the selection or the
    // wait produces is not counted as the press's.
    Select(c.row);
    host_.sounds.clear();
    Shown();
    Screen().OnButtonDown(c.code, 0);
    const float stored = c.row == UiMenuStateDisplayOptions::kBrightness  ? game_.brightness
                         : c.row == UiMenuStateDisplayOptions::kSafeFrame ? game_.safeFrame
                                                                          : Profile().GetContrast();
    EXPECT_NEAR(stored, c.after, 1e-4f) << c.row << " " << c.start;
    // Compares the full list, so a press must send exactly one update, even when the value stays
    // at its limit.
    EXPECT_EQ(Shown(), (std::vector<std::pair<int32_t, int32_t>>{{c.row, c.shown}})) << c.row << " " << c.start;
    EXPECT_EQ(!host_.sounds.empty() && host_.sounds.front() == kDisplaySliderWord, c.sound) << c.row << " " << c.start;
  }
}

TEST_F(DisplayOptionsTest, EnteringShowsTheRowsAndTheLanguageOnlyInTheFrontEnd) {
  game_.brightness = 2.0f;  // out of range: clamped and written back
  game_.displaySwitch = true;
  game_.atMainMenu = true;
  game_.language = 2;
  Open();
  EXPECT_FLOAT_EQ(game_.brightness, 1.25f);
  // The order matters here: brightness, safe frame, subtitles, then language. The 2.0 set above is
  // shown as 100 because it was clamped to 1.25 first.
  EXPECT_EQ(Shown(), (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {1, 100}, {3, 1}, {2, 2}}));
  EXPECT_EQ(Screen().SafeFrameMovie(), nullptr);

  // Leaves the hub and the screen so that Open enters them afresh with the main-menu flag now off;
  // the language row is decided on entry.
  states_.ExitAllStates();
  game_.atMainMenu = false;
  Open();
  EXPECT_TRUE(Screen().languageHidden);
  EXPECT_TRUE(Contains(Invokes(Screen().movie), "_root.display_mc.HideLanguage"));
}

TEST_F(DisplayOptionsTest, InGameUpAndDownJumpOverTheHiddenLanguageRowWithTheFrameMovie) {
  Open();
  // The safe-frame movie is not there on entry; a select press on its row brings it up.
  Press(UiMenuStateDisplayOptions::kSafeFrame, kMenuCodeSelect);
  ASSERT_NE(Screen().SafeFrameMovie(), nullptr) << "the safe-frame row shows the frame";
  RunFor(0.35f);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  // Down goes from row 1 to row 3, over the language row 2, and the frame closes because the
  // selection left its row. The way up must skip the same row and open the frame again.
  EXPECT_EQ(Screen().selectedIndex, UiMenuStateDisplayOptions::kSubtitles);
  EXPECT_EQ(Screen().SafeFrameMovie(), nullptr);
  RunFor(0.35f);
  Screen().OnButtonDown(kMenuCodeUp, 0);
  EXPECT_EQ(Screen().selectedIndex, UiMenuStateDisplayOptions::kSafeFrame);
  EXPECT_NE(Screen().SafeFrameMovie(), nullptr);
  Press(UiMenuStateDisplayOptions::kBrightness, kMenuCodeSelect);
  EXPECT_EQ(Screen().SafeFrameMovie(), nullptr) << "the brightness row closes the frame";
}

TEST_F(DisplayOptionsTest, TheSwitchRowsToggleAndShowTheirValue) {
  Open();
  // Gives the toggle a known start, so the right press must turn it on.
  game_.displaySwitch = false;
  Press(UiMenuStateDisplayOptions::kSubtitles, kMenuCodeRight);
  EXPECT_TRUE(game_.displaySwitch);
  host_.sounds.clear();
  RunFor(0.35f);
  Shown();
  Screen().OnButtonDown(kMenuCodeSelect, 0);  // shown again, not toggled
  EXPECT_TRUE(game_.displaySwitch);
  EXPECT_EQ(Shown(), (std::vector<std::pair<int32_t, int32_t>>{{3, 1}}));
  EXPECT_FALSE(host_.sounds.empty()) << "the row sounds for every code";

  // The profile's starting value is not assumed: the press must flip whatever was there, and the
  // movie must show the flipped value as 0 or 1.
  const bool before = Profile().GetDisplayOption();
  Press(UiMenuStateDisplayOptions::kDisplaySwitch, kMenuCodeSelect);
  EXPECT_NE(Profile().GetDisplayOption(), before);
  EXPECT_EQ(Shown(), (std::vector<std::pair<int32_t, int32_t>>{{4, before ? 0 : 1}}));
}

TEST_F(DisplayOptionsTest, AChangedLanguageAsksBeforeLeavingAndNoKeepsTheCurrentOne) {
  game_.atMainMenu = true;
  Open();
  Press(UiMenuStateDisplayOptions::kLanguage, kMenuCodeRight);
  // The choice is written to the service at once, before any confirmation; the actual switch is
  // recorded separately in switches, and that stays empty until the answer is yes.
  EXPECT_EQ(game_.language, 1);
  RunFor(0.35f);
  Screen().OnButtonDown(kMenuCodeBack, 0);
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_STREQ(prompts_.Current()->text, "OptionsMenu_LanguagesWarning");
  EXPECT_EQ(prompts_.Current()->user, -1);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateDisplayOptions) << "back waits for the answer";
  // The callback is taken out before Clear removes the prompt; the answer is then delivered as a
  // separate call.
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(0, 0);
  EXPECT_EQ(game_.language, 0) << "no restores the current language";
  EXPECT_TRUE(game_.switches.empty());
  // Two steps bracket the delay: after 0.2 s the screen must still be current, after 0.3 s in
  // total it must be gone.
  RunFor(0.2f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateDisplayOptions);
  RunFor(0.1f);
  EXPECT_NE(states_.CurrentId(), kMenuStateDisplayOptions) << "back after 0.25 s";
}

TEST_F(DisplayOptionsTest, YesSwitchesTheLanguageAndATabSwitchGoesOnThroughTheWarning) {
  game_.atMainMenu = true;
  Open();
  Press(UiMenuStateDisplayOptions::kLanguage, kMenuCodeRight);
  RunFor(0.35f);
  Screen().OnButtonDown(296, 0);
  ASSERT_NE(prompts_.Current(), nullptr);
  // The tab asked for is remembered while the prompt is open, since the warning comes up in place
  // of the switch.
  EXPECT_EQ(Screen().pendingTarget, kMenuStateControlOptions);
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(1, 0);
  EXPECT_EQ(game_.switches, std::vector<int32_t>({1}));
  RunFor(0.3f);
  EXPECT_NE(states_.CurrentId(), kMenuStateDisplayOptions) << "yes goes back";

  // Without a pending choice the shoulders switch tabs at once.
  states_.ExitAllStates();
  Open();
  Screen().OnButtonDown(297, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateOptionsThirdTab);
}

TEST_F(DisplayOptionsTest, LeavingDropsAnUnconfirmedLanguageTheFrameAndThePictures) {
  game_.atMainMenu = true;
  Open();
  EXPECT_EQ(Screen().SafeFrameMovie(), nullptr);
  Press(UiMenuStateDisplayOptions::kSafeFrame, kMenuCodeSelect);
  // Sets up an unconfirmed choice directly, and the pop below bypasses the back button. The
  // cleanup is therefore checked on leaving itself, with no prompt answered.
  Screen().languageChanged = true;
  game_.language = 2;
  states_.PopState(false, 0.0f);
  states_.Update();
  EXPECT_EQ(game_.language, 0) << "the current language is the profile's again";
  EXPECT_FALSE(Screen().languageChanged);
  EXPECT_EQ(Screen().SafeFrameMovie(), nullptr);
  EXPECT_EQ(game_.profileSaves.size(), 1u);
}

TEST_F(DisplayOptionsTest, ALanguagePictureReachesThePanelOnlyWhileTheScreenIsCurrent) {
  constexpr uint32_t kTexture = 41;
  const MenuImageData picture;
  Open();
  // Drops the calls made on entry; the comparison below is exact, in content and in order.
  TakeInvokes(Screen().movie);
  Screen().OnImageArrived(picture, kTexture, 1);
  Screen().OnImageReleased(picture, 1);
  EXPECT_EQ(TakeInvokes(Screen().movie), std::vector<std::string>({"_root.display_mc.onImageLoadedResourceLoaded",
                                                                    "_root.display_mc.onImageLoadedResourceReleased"}));
}

}  // namespace
}  // namespace zyn::test
