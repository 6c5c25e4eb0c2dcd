/*
 * Checks the launcher's menu without a window. The model is given its labels, whether the content
 * folder exists, and an actions object for whatever reaches outside; here that object only records
 * the requests. Keys and the mouse move one shared selection, and running an entry either changes
 * the model's state to Play or Quit or calls an action while it stays Running. Mouse tests must
 * call LayOut first, since hits are decided by the rectangles it makes.
 */
#include "game/shell/launcher/LauncherModel.h"

#include <gtest/gtest.h>

namespace {

class RecordingActions : public zyn::LauncherActions {
 public:
  void OpenSettings() override { ++settingsOpened; }
  void Open(const std::string& target) override { opened.push_back(target); }
  std::string GetCountry() override { return country; }

  int settingsOpened = 0;
  std::vector<std::string> opened;
  std::string country = "US";
};

// One label for an entry in menu order, with the content folder's at index 2. Without the folder
// that entry is left out and the later ones move up by one, so Quit is at 6 instead of 7.
const std::vector<std::string> kLabels{"Play", "Settings", "Content", "Videos", "Banner", "Site", "Support", "Quit"};

// Each label 10 pixels high and as wide as ten pixels per character.
zyn::LabelSize Measure(const std::string& label) { return {static_cast<int32_t>(label.size()) * 10, 10}; }

TEST(LauncherModelTest, EntriesFollowTheContentFolder) {
  RecordingActions actions;
  const zyn::LauncherModel without(kLabels, false, &actions);
  const zyn::LauncherModel with(kLabels, true, &actions);
  ASSERT_EQ(without.GetEntries().size(), 7u);
  ASSERT_EQ(with.GetEntries().size(), 8u);
  EXPECT_EQ(without.GetEntries()[2].action, zyn::LauncherAction::VideoChannel);
  EXPECT_EQ(with.GetEntries()[2].action, zyn::LauncherAction::ContentFolder);
  EXPECT_EQ(with.GetEntries()[2].label, "Content");
}

TEST(LauncherModelTest, KeysMoveTheSelectionAroundTheEnds) {
  struct Case {
    std::vector<zyn::LauncherKey> keys;
    int32_t selected;
    zyn::LauncherState state;
  };
  using K = zyn::LauncherKey;
  // These menus have seven entries, 0 to 6, and start at 0. Escape quits without moving the
  // selection, while Enter's result depends on the entry selected.
  const Case cases[] = {
      {{K::Up}, 6, zyn::LauncherState::Running},                 // first -> last (quit)
      {{K::Up, K::Down}, 0, zyn::LauncherState::Running},        // last -> first (Play)
      {{K::Down, K::Down}, 2, zyn::LauncherState::Running},
      {{K::Enter}, 0, zyn::LauncherState::Play},
      {{K::Up, K::Enter}, 6, zyn::LauncherState::Quit},
      {{K::Escape}, 0, zyn::LauncherState::Quit},
      {{K::Other}, 0, zyn::LauncherState::Running},
  };
  for (const Case& c : cases) {
    RecordingActions actions;
    zyn::LauncherModel model(kLabels, false, &actions);
    for (K key : c.keys) model.OnKey(key);
    EXPECT_EQ(model.GetSelected(), c.selected);
    EXPECT_EQ(model.GetState(), c.state);
  }
  RecordingActions actions;
  zyn::LauncherModel model(kLabels, false, &actions);
  // Select returns whether the selection changed. An index below the range goes to the last entry
  // and one above it to the first; it is not a remainder, since -5 gives 6 and not 2.
  EXPECT_FALSE(model.Select(0));  // already selected
  EXPECT_TRUE(model.Select(-5));
  EXPECT_EQ(model.GetSelected(), 6);
  EXPECT_TRUE(model.Select(7));
  EXPECT_EQ(model.GetSelected(), 0);
}

TEST(LauncherModelTest, EntriesStandRightAlignedWithTheirGaps) {
  RecordingActions actions;
  zyn::LauncherModel model(kLabels, false, &actions);
  // "Play" is 40 wide, so it starts at 1095 - 40 = 1055. The next top is 284 + 3 = 287, so tops
  // are 13 apart and entry 6 starts at 274 + 78 = 352.
  model.LayOut(144, 144, Measure);  // 1.5 x the base size: right 1095, top 274, gap 3
  const auto& entries = model.GetEntries();
  EXPECT_EQ(entries[0].rect, (zyn::LauncherRect{1055, 274, 1095, 284}));
  EXPECT_EQ(entries[1].rect, (zyn::LauncherRect{1015, 287, 1095, 297}));
  EXPECT_EQ(entries[6].rect.top, 274 + 6 * 13);
}

TEST(LauncherModelTest, MouseSelectsAndClicksRunOnlyOnEntries) {
  RecordingActions actions;
  zyn::LauncherModel model(kLabels, false, &actions);
  model.LayOut(96, 96, Measure);  // right 730, tops 183, 195, 207 ...; gap 2
  model.OnMouseMove(725, 196);
  EXPECT_EQ(model.GetSelected(), 1);
  model.OnMouseMove(725, 194);  // the gap between entries 0 and 1: nothing
  EXPECT_EQ(model.GetSelected(), 1);
  model.OnMouseMove(730, 196);  // the right edge is outside
  EXPECT_EQ(model.GetSelected(), 1);
  // Entry 0 covers 183 up to but not including 193, so its bottom edge is outside just as the
  // right edge is. Entry 1's top, 195, is inside.
  model.OnMouseUp(725, 193);  // a click between entries does nothing
  EXPECT_EQ(actions.settingsOpened, 0);
  model.OnMouseUp(725, 195);
  EXPECT_EQ(actions.settingsOpened, 1);
  EXPECT_EQ(model.GetState(), zyn::LauncherState::Running);

  model.OnMouseMove(5, 5);  // outside every entry: Enter runs the entry last selected
  // The selection is still 1 after the mouse has left, so Up takes it to 0 and Enter runs Play.
  model.OnKey(zyn::LauncherKey::Up);
  model.OnKey(zyn::LauncherKey::Enter);
  EXPECT_EQ(model.GetState(), zyn::LauncherState::Play);
}

TEST(LauncherModelTest, EntriesOpenTheirPagesAndTheFolder) {
  RecordingActions actions;
  zyn::LauncherModel model(kLabels, true, &actions);
  // With the content folder, entries 2 to 6 are the ones that open something; 1 is the settings
  // and 7 quits. Support comes last and follows the recorded country, US.
  for (int32_t i = 2; i <= 6; ++i) model.Run(i);
  EXPECT_EQ(actions.opened, (std::vector<std::string>{"./Vintrel Edition Content", zyn::kVideoChannelPage,
                                                      zyn::kBannerPage, zyn::kWebSitePage, zyn::kSupportNorthAmerica}));
  model.OnClose();
  EXPECT_EQ(model.GetState(), zyn::LauncherState::Quit);
}

TEST(LauncherModelTest, SupportSiteFollowsTheCountry) {
  struct Case {
    const char* country;
    const char* continent;
    const char* site;
  };
  // Codes match in either case, as br, jp and Pl show. The Americas are found by continent and
  // share one site; Japan, Russia and Poland are matched by country, and DE falls to the European
  // site.
  const Case cases[] = {
      {"US", "NA", zyn::kSupportNorthAmerica}, {"br", "SA", zyn::kSupportNorthAmerica},
      {"UM", "NA", zyn::kSupportNorthAmerica}, {"jp", "", zyn::kSupportJapan},
      {"RU", "", zyn::kSupportRussia},         {"Pl", "", zyn::kSupportPoland},
      {"DE", "", zyn::kSupportEurope},         {"", "", zyn::kSupportEurope},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(zyn::FindContinent(c.country), c.continent) << c.country;
    EXPECT_STREQ(zyn::GetSupportSite(c.country), c.site) << c.country;
  }
}

}  // namespace
