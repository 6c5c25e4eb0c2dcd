#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/menus/UiMenuStateTabbedMenu.h"
#include "game/ui/menus/options/UiMenuStateOptionsParent.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

// Both screens live in movie 99 under their own clips.
constexpr int32_t kTabbedScreen = 15;
constexpr int32_t kOptionScreen = 10;
constexpr uint32_t kOptionSoundId = 11;

// Three tabs, four rows and three legends, the last legend disabled unless told otherwise.
class ThreeTabScreen final : public UiMenuStateTabbedMenu {
 public:
  ThreeTabScreen() : UiMenuStateTabbedMenu(kTabbedScreen, 99, "tabs_mc") {
    legendCaptions = {"Menu_Default", "Menu_Apply", "Menu_CloseLabel"};
  }
  bool OnEnter(int32_t from, int32_t to) override {
    if (!UiMenuStateTabbedMenu::OnEnter(from, to)) return false;
    SetupTabLayout(0);
    return true;
  }
  int32_t GetTabCount() override { return 3; }
  int32_t GetRowCount() override { return 4; }
  int32_t GetLegendCount() override { return 3; }
  void OnTabChanged(int32_t tab) override { calls.push_back("tab " + std::to_string(tab)); }
  void FocusFirstEnabledRow() override { calls.push_back("first row"); }
  void FocusLastEnabledRow() override { calls.push_back("last row"); }
  void ClearRowFocus() override { calls.push_back("clear rows"); }
  bool IsLegendEnabled(int32_t legend) override { return enabledLegends.count(legend) != 0; }

  std::set<int32_t> enabledLegends{0, 1};
  std::vector<std::string> calls;
};

class TabbedAndOptionScreensTest : public MenuScreenFixture {
 protected:
  TabbedAndOptionScreensTest() {
    movieBodies_[99] = "clip _root\nclip _root.tabs_mc\nclip _root.options_mc\n";
    DefineMovies({99});
    auto tabbed = std::make_unique<ThreeTabScreen>();
    tabbed_ = tabbed.get();
    states_.SetState(std::move(tabbed));
    auto options = std::make_unique<UiMenuStateOptionsParent>(kOptionScreen, 99, "options_mc");
    options_ = options.get();
    states_.SetState(std::move(options));
  }
  std::vector<std::string> Calls(const char* function) {
    std::vector<std::string> found;
    for (const std::string& path : TakeInvokes(tabbed_->movie))
      if (path == std::string("_root.tabs_mc.") + function) found.push_back(path);
    return found;
  }

  ThreeTabScreen* tabbed_;
  UiMenuStateOptionsParent* options_;
  FakeUiGameServices game_;
  ScopedService<UiGameServices> useGame_{UiGameServicesSlot(), game_};
};

TEST_F(TabbedAndOptionScreensTest, EnteringFocusesTheFirstTabAndCaptionsTheLegends) {
  Show(kTabbedScreen);
  EXPECT_EQ(tabbed_->focusPosition, 0);
  EXPECT_EQ(tabbed_->currentTab, 0);
  EXPECT_EQ(tabbed_->lastTabPosition, 2);
  EXPECT_EQ(tabbed_->firstLegendPosition, 7);
  EXPECT_EQ(tabbed_->lastLegendPosition, 9);
  EXPECT_EQ(Calls("SetLegendButtonCaption").size(), 3u);
}

TEST_F(TabbedAndOptionScreensTest, TabsWrapAtBothEndsAndTheCurrentTabChangesNothing) {
  Show(kTabbedScreen);
  const std::pair<int32_t, int32_t> cases[] = {{-1, 2}, {3, 0}, {1, 1}};
  for (const auto& [asked, selected] : cases) {
    tabbed_->currentTab = 0;
    tabbed_->SelectTab(asked);
    EXPECT_EQ(tabbed_->currentTab, selected) << asked;
    EXPECT_EQ(tabbed_->focusPosition, selected) << asked;
  }
  TakeInvokes(tabbed_->movie);
  tabbed_->calls.clear();
  host_.sounds.clear();
  tabbed_->SelectTab(1);  // already the current one
  EXPECT_TRUE(Calls("SetTabSelection").empty());
  EXPECT_TRUE(tabbed_->calls.empty());
  EXPECT_TRUE(host_.sounds.empty());
  tabbed_->SelectTab(2);
  EXPECT_EQ(tabbed_->calls, std::vector<std::string>({"tab 2"}));
  EXPECT_EQ(host_.sounds, std::vector<uint32_t>({kOptionSoundId}));  // a move sounds as an option here
}

TEST_F(TabbedAndOptionScreensTest, LeftAndRightStepTabsAndEnabledLegendsButLeaveRowsToTheScreen) {
  Show(kTabbedScreen);
  EXPECT_TRUE(tabbed_->HandleTabButtons(285));
  EXPECT_EQ(tabbed_->currentTab, 1);
  EXPECT_TRUE(tabbed_->AllowsSideRepeat(286));

  tabbed_->focusPosition = 4;  // a content row
  EXPECT_FALSE(tabbed_->HandleTabButtons(281));
  EXPECT_FALSE(tabbed_->HandleTabButtons(285));
  EXPECT_FALSE(tabbed_->AllowsSideRepeat(286));

  tabbed_->focusPosition = tabbed_->firstLegendPosition;  // legend 0
  EXPECT_TRUE(tabbed_->HandleTabButtons(281));           // wraps past the disabled last legend
  EXPECT_EQ(tabbed_->focusPosition, tabbed_->firstLegendPosition + 1);
  EXPECT_TRUE(tabbed_->AllowsSideRepeat(282));
  EXPECT_FALSE(tabbed_->AllowsSideRepeat(281));

  tabbed_->enabledLegends.clear();
  EXPECT_TRUE(tabbed_->HandleTabButtons(285));  // taken, though nothing changes
  EXPECT_EQ(tabbed_->focusPosition, tabbed_->firstLegendPosition + 1);
  EXPECT_FALSE(tabbed_->HandleTabButtons(289));
  EXPECT_FALSE(tabbed_->HandleTabButtons(300));
}

TEST_F(TabbedAndOptionScreensTest, TheTabCodesStepTabsFromAnywhereAndFocusTheFirstRow) {
  Show(kTabbedScreen);
  tabbed_->focusPosition = 5;
  tabbed_->calls.clear();
  EXPECT_TRUE(tabbed_->HandleTabButtons(298));
  EXPECT_EQ(tabbed_->currentTab, 2);
  EXPECT_TRUE(tabbed_->HandleTabButtons(299));
  EXPECT_EQ(tabbed_->currentTab, 0);
  EXPECT_EQ(tabbed_->calls, std::vector<std::string>({"tab 2", "first row", "tab 0", "first row"}));
}

TEST_F(TabbedAndOptionScreensTest, ThePointerPicksTabsAndEnabledLegends) {
  Show(kTabbedScreen);
  IScaleformMovieInstance* movie = tabbed_->movie;
  TakeInvokes(movie);
  Mouse(movie, "onmousepress", 0, 2, "Tab");
  EXPECT_EQ(tabbed_->currentTab, 2);
  EXPECT_EQ(Calls("SetLegendSelection").size(), 1u);

  Mouse(movie, "onmouserollover", 0, 1, "Tab");
  EXPECT_EQ(tabbed_->highlightedTab, 1);
  Mouse(movie, "onmouserollover", 0, 5, "Tab");  // no such tab
  EXPECT_EQ(tabbed_->highlightedTab, 1);
  Mouse(movie, "onmouserollout", 0, 0, "Tab");   // not the highlighted one
  EXPECT_EQ(tabbed_->highlightedTab, 1);
  Mouse(movie, "onmouserollout", 0, 1, "Tab");
  EXPECT_EQ(tabbed_->highlightedTab, -1);

  Mouse(movie, "onmouserollover", 0, 2, "ButtonGrid");  // disabled
  EXPECT_EQ(tabbed_->focusPosition, 2);
  Mouse(movie, "onmouserollover", 0, 1, "ButtonGrid");
  EXPECT_EQ(tabbed_->focusPosition, tabbed_->firstLegendPosition + 1);
}

TEST_F(TabbedAndOptionScreensTest, ATabbedScreenHidesThePlayersCoveredHudElements) {
  tabbed_->SetMenuHudHidden(nullptr, true);
  EXPECT_TRUE(host_.hudElements.empty());
  Instance body;
  body.uniqueId = 77;
  Player player(&body);
  tabbed_->SetMenuHudHidden(&player, true);
  EXPECT_EQ(host_.hudElements, std::vector<std::string>({"77 35 hidden", "77 36 hidden", "77 37 hidden", "77 38 hidden",
                                                         "77 82 hidden", "77 90 hidden"}));
  host_.hudElements.clear();
  tabbed_->SetMenuHudHidden(&player, false);
  EXPECT_EQ(host_.hudElements.front(), "77 35 shown");
}

TEST_F(TabbedAndOptionScreensTest, TheLanguageRowWalksToTheNextLanguageWithItsVoice) {
  Show(kOptionScreen);
  const struct {
    std::set<int32_t> voices;
    int32_t start, step, chosen;
  } cases[] = {
      {{3, 8, 12, 15}, 2, 1, 3},
      {{3, 8, 12, 15}, 3, -1, 15},  // down past 0 to 15
      {{3, 8, 12, 15}, 7, 1, 15},   // 8 and 12 are never offered
      {{3}, 3, 1, 3},               // no other: the choice stays
      {{}, 5, -1, 5},
  };
  for (const auto& c : cases) {
    game_.voiceArchives = c.voices;
    game_.language = c.start;
    TakeInvokes(options_->movie);
    options_->CycleLanguage(c.step);
    EXPECT_EQ(game_.language, c.chosen) << c.start << " " << c.step;
    const std::vector<flashkit::CallRecord> log = Full(options_->movie)->View()->GetCallLog();
    ASSERT_FALSE(log.empty());
    EXPECT_STREQ(log.back().path, "_root.options_mc.UpdateOption");
    EXPECT_EQ(log.back().args[1].number, c.chosen);
  }
}

TEST_F(TabbedAndOptionScreensTest, TheDisplayRowsShowTheProfilesValuesAsPercentagesOfTheirRanges) {
  Show(kOptionScreen);
  const float notANumber = std::nanf("");
  const struct {
    float brightness, safeFrame;
    bool displaySwitch;
    int32_t brightnessShown, safeFrameShown;
    float brightnessStored, safeFrameStored;
  } cases[] = {
      {1.0f, 1.0f, true, 54, 100, 1.0f, 1.0f},       // 54.5 is cut, not rounded
      {1.25f, 0.85f, false, 100, 0, 1.25f, 0.85f},   // the ends stay
      {2.0f, 1.2f, true, 100, 100, 1.25f, 1.0f},     // above: clamped and stored back
      {0.1f, 0.5f, true, 0, 0, 0.7f, 0.85f},         // below: likewise
      {notANumber, notANumber, true, 0, 0, 0.7f, 0.85f},
  };
  for (const auto& c : cases) {
    game_.brightness = c.brightness;
    game_.safeFrame = c.safeFrame;
    game_.displaySwitch = c.displaySwitch;
    TakeInvokes(options_->movie);
    options_->ShowDisplayOptionRows();
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const flashkit::CallRecord& call : Full(options_->movie)->View()->GetCallLog())
      if (std::string(call.path) == "_root.options_mc.UpdateOption")
        shown.emplace_back(static_cast<int32_t>(call.args[0].number), static_cast<int32_t>(call.args[1].number));
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0, c.brightnessShown}, {1, c.safeFrameShown}, {3, c.displaySwitch ? 1 : 0}};
    EXPECT_EQ(shown, expected) << c.brightness << " " << c.safeFrame;
    EXPECT_EQ(game_.brightness, c.brightnessStored);
    EXPECT_EQ(game_.safeFrame, c.safeFrameStored);
  }
}

TEST_F(TabbedAndOptionScreensTest, LeavingTheOptionsSavesTheProfileUnlessAnotherOptionScreenFollows) {
  const struct {
    int32_t to;
    bool saves, movieLingers;
  } cases[] = {{12, false, true}, {84, false, true}, {49, true, false}, {5, true, true}};
  for (const auto& c : cases) {
    Show(kOptionScreen);
    game_.profileSaves.clear();
    options_->lingerMovieOnExit = true;
    EXPECT_TRUE(options_->OptionsExit(kOptionScreen, c.to));
    EXPECT_EQ(game_.profileSaves.size(), c.saves ? 1u : 0u) << c.to;
    EXPECT_EQ(options_->lingerMovieOnExit, c.movieLingers) << c.to;
    states_.ExitAllStates();
    states_.RequestExitAll();
    states_.Update();
  }
}

}  // namespace
}  // namespace zyn::test
