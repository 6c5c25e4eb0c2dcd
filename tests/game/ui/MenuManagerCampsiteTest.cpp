// The campsite screen's panels: choosing and cycling past locked ones (with and without fast
// travel), the tabs' highlights, the panel movies and their locks, the full-screen show, the
// broken-weapon and tutorial popups, and fast travel on the fourth frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/map/WorldMap.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace campsite_test {

constexpr uint32_t kLocalId = 9;
// The ids serve twice: they are written into the UI info as the panels' locks, and Lock sets the
// persistent variables under the same ids. They have to differ so that each panel can be locked by
// itself.
constexpr uint16_t kSkillsLock = 701, kSalvageLock = 702, kTravelLock = 703;
using Panel = MenuManagerImpl::CampsitePanel;

class CampsiteTest : public MenuManagerFixture {
 protected:
  // The movies must be defined before the tabs can be loaded by id. The three panel movies are
  // defined but not loaded, since showing a panel is what makes them; a panel field of 0 in the
  // record means that none is open.
  CampsiteTest() {
    packer::GlobalUiInfoSource source;
    source.campsiteLocks[kCampsiteLockSkills] = kSkillsLock;
    source.campsiteLocks[kCampsiteLockSalvage] = kSalvageLock;
    source.campsiteLocks[kCampsiteLockTravel] = kTravelLock;
    info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(source));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
    DefineMovies({kHudMovieCampsiteSkillsTab, kHudMovieCampsiteTravelTab, kHudMovieCampsiteSalvageTab,
                  kHudMovieWorldMap, kHudMovieSkillsPanel, kHudMovieTravelPanel, kHudMovieSalvagePanel});
    record_.playerInstanceId = kLocalId;
    record_.player = &local_;
    record_.skillsTab = menus_.LoadPlayerMovie(kHudMovieCampsiteSkillsTab, nullptr, 0)->Id();
    record_.travelTab = menus_.LoadPlayerMovie(kHudMovieCampsiteTravelTab, nullptr, 0)->Id();
    record_.salvageTab = menus_.LoadPlayerMovie(kHudMovieCampsiteSalvageTab, nullptr, 0)->Id();
    record_.worldMap = menus_.LoadPlayerMovie(kHudMovieWorldMap, nullptr, 0)->Id();
  }
  // The persistent variables and the current UI info are global, so both are put back here, or a
  // lock set in one test would hold in the next. This body runs before info_ is destroyed, so the
  // current info no longer refers to its bytes when they go.
  ~CampsiteTest() override {
    menus_.ResetHudRecord(record_);
    GetPersistentVariableStore().Reset();
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
  }
  // A lock counts as set when its global boolean is 1; a test that never calls this starts with
  // every panel open.
  static void Lock(uint16_t symbol, bool locked) {
    GetPersistentVariableStore().Set(PersistentTable::kBool, PersistentVariableKey::Global(symbol), locked ? 1 : 0);
  }
  // Takes a movie id, as the record stores ids. It hides the fixture's function of the same name,
  // so a call with a movie pointer has to name MenuManagerFixture.
  std::vector<std::string> Invokes(uint32_t id) { return MenuManagerFixture::Invokes(GetScaleformManager().FindInstance(id)); }
  // The tests compare whole call lists, so calls from loading the tabs or from an earlier step
  // must be dropped first.
  void ClearLogs() {
    for (uint32_t id : {record_.skillsTab, record_.travelTab, record_.salvageTab, record_.worldMap})
      Full(GetScaleformManager().FindInstance(id))->View()->ClearCallLog();
  }

  std::unique_ptr<::test::PlacedLayout> info_;
  Player local_;
  // A reference into menus_, so what the tests write here is what the manager reads, and the
  // manager's changes show up without asking again.
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kLocalId);
  FakeUiGameServices game_;
  // Declared after game_, so the service slot is given back before the fake it points to is
  // destroyed.
  ScopedService<UiGameServices> gameScope_{UiGameServicesSlot(), game_};
};

// The panels stand in the order skills, travel, salvage. With fast travel missing, travel is
// replaced by salvage both when it is chosen and when it is reached by cycling, which leaves two
// panels taking turns.
TEST_F(CampsiteTest, WithoutFastTravelTheSecondPanelIsSalvage) {
  record_.fastTravelAvailable = false;
  menus_.SetCampsitePanel(kLocalId, Panel::kCampsitePanelTravel);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSalvage);
  menus_.SetCampsitePanel(kLocalId, Panel::kCampsitePanelSkills);
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSalvage) << "cycling from skills skips fast travel";
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSkills);
  menus_.CycleCampsitePanel(kLocalId, -1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSalvage) << "backwards from skills";
}

TEST_F(CampsiteTest, ChoosingAPanelHighlightsItsTabAndWrapsPastTheEnds) {
  ClearLogs();
  menus_.SetCampsitePanel(kLocalId, Panel::kCampsitePanelTravel);
  EXPECT_EQ(Invokes(record_.travelTab), std::vector<std::string>{"_root.HighlightOn"});
  EXPECT_EQ(Invokes(record_.skillsTab), std::vector<std::string>{"_root.HighlightOff"});
  EXPECT_EQ(Invokes(record_.salvageTab), std::vector<std::string>{"_root.HighlightOff"});
  // One past the last panel wraps to the first, and -1 wraps to the last.
  menus_.SetCampsitePanel(kLocalId, 3);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSkills);
  menus_.SetCampsitePanel(kLocalId, -1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSalvage);
  // Travel disabled: only the salvage tab's highlight follows.
  record_.travelDisabled = true;
  ClearLogs();
  // Choosing a panel directly still works while travel is disabled, which is why the panel is
  // skills here; the check after the cycle shows that cycling alone is held.
  menus_.SetCampsitePanel(kLocalId, Panel::kCampsitePanelSkills);
  EXPECT_EQ(Invokes(record_.salvageTab), std::vector<std::string>{"_root.HighlightOff"});
  EXPECT_TRUE(Invokes(record_.skillsTab).empty());
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSkills) << "no cycling while travel is disabled";
}

TEST_F(CampsiteTest, CyclingSkipsLockedPanelsAndEndsOnSkillsWhenAllAreLocked) {
  // From skills the next panel is travel; it is locked, so the step goes on to salvage.
  Lock(kTravelLock, true);
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSalvage);
  ASSERT_NE(record_.salvagePanel, 0u) << "the panel's movie is shown";
  const std::vector<std::string> calls = Invokes(record_.salvagePanel);
  EXPECT_EQ(calls, std::vector<std::string>{"_root.InitPanelAvailability"});
  const auto log = Full(GetScaleformManager().FindInstance(record_.salvagePanel))->View()->GetCallLog();
  // The three arguments are the locks of skills, travel and salvage in that order. The list above
  // holds a single call, so the log's last entry is that call.
  EXPECT_FALSE(log.back().args[0].boolean);
  EXPECT_TRUE(log.back().args[1].boolean) << "fast travel locked";
  EXPECT_FALSE(log.back().args[2].boolean);
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSkills);
  EXPECT_EQ(record_.salvagePanel, 0u) << "the other panels go";
  EXPECT_NE(record_.skillsPanel, 0u);
  Lock(kSkillsLock, true);
  Lock(kSalvageLock, true);
  menus_.SetCampsitePanel(kLocalId, Panel::kCampsitePanelSalvage);
  // With all three locked there is nowhere to stop, so the cycle falls back on skills although
  // skills is locked as well. The full-screen show then has to check the lock for itself.
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSkills);
  EXPECT_FALSE(menus_.ShowCampsiteFullScreen(kLocalId)) << "a locked panel is not shown full screen";
  EXPECT_FALSE(record_.campsiteFullScreen);
}

TEST_F(CampsiteTest, FullScreenHidesTheTabsAndShowsThePanel) {
  // Makes the skills panel's movie, which the full-screen show then calls.
  menus_.UpdateCampsitePanels(kLocalId);
  ASSERT_TRUE(menus_.ShowCampsiteFullScreen(kLocalId));
  EXPECT_TRUE(record_.campsiteFullScreen);
  EXPECT_FALSE(Visible(GetScaleformManager().FindInstance(record_.worldMap)));
  EXPECT_FALSE(Visible(GetScaleformManager().FindInstance(record_.skillsTab)));
  EXPECT_EQ(Invokes(record_.skillsPanel).back(), "_root.ShowSkills");
  menus_.HideCampsiteFullScreen(kLocalId);
  EXPECT_FALSE(record_.campsiteFullScreen);
  EXPECT_TRUE(Visible(GetScaleformManager().FindInstance(record_.travelTab)));
}

TEST_F(CampsiteTest, TheTravelPanelCarriesTheWorldMapWhileItIsShown) {
  ::test::InstanceWorld world;
  // The instance belongs to this test's world, while local_ outlives the test body and is still
  // the record's player when the fixture resets the record. The pointer is therefore cleared at
  // the end of the test.
  local_.instance = &world.Add(kLocalId);
  record_.campsitePanel = Panel::kCampsitePanelTravel;
  menus_.UpdateCampsitePanels(kLocalId);
  ASSERT_NE(record_.travelPanel, 0u);
  const std::vector<std::string> calls = Invokes(record_.travelPanel);
  auto has = [&](const char* path) { return std::find(calls.begin(), calls.end(), path) != calls.end(); };
  EXPECT_TRUE(has("_root.InitFastTravel")) << "the stand-alone map's list";
  EXPECT_TRUE(has("_root.fast_travel_mc.map_mc.InitFastTravelState"));
  EXPECT_EQ(calls.back(), "_root.InitPanelAvailability");
  // The map asks whichever movie carries it. An answer set on the travel panel under
  // "fast_travel_mc.map_mc" that comes back as 2 shows that the world map is bound to the panel.
  Full(GetScaleformManager().FindInstance(record_.travelPanel))
      ->View()
      ->SetAnswer("_root.fast_travel_mc.map_mc.getMarkerSecondaryIndex", flashkit::Value(2.0));
  EXPECT_EQ(GetWorldMap().GetMarkerSecondaryIndex(), 2);
  // The record's field drops to 0 as soon as the panel is left, but the movie lives on while it
  // fades. The id is kept to watch it go, for at most 60 frames so that a movie that stayed could
  // not hang the test.
  const uint32_t panel = record_.travelPanel;
  menus_.CycleCampsitePanel(kLocalId, 1);
  EXPECT_EQ(record_.travelPanel, 0u);
  for (int frame = 0; frame < 60 && GetScaleformManager().IsInstanceAlive(panel); ++frame)
    GetScaleformManager().Update(false);  // its fade out
  ASSERT_FALSE(GetScaleformManager().IsInstanceAlive(panel));
  EXPECT_EQ(GetWorldMap().GetMarkerSecondaryIndex(), -1) << "the map's movie is gone with its panel";
  local_.instance = nullptr;
}

TEST_F(CampsiteTest, AFullScreenPanelStandsOnItsAnchorWhenTheAnchorIsThere) {
  menus_.UpdateCampsitePanels(kLocalId);
  auto* panel = static_cast<ScaleformMovieInstance*>(GetScaleformManager().FindInstance(record_.skillsPanel));
  ASSERT_NE(panel, nullptr);
  record_.skillsAnchor = 4400;
  ASSERT_TRUE(menus_.ShowCampsiteFullScreen(kLocalId));
  // An anchor id without an instance does not stop the show; it just leaves the panel without a
  // world placement. Once instance 4400 exists, hiding and showing again places the panel.
  EXPECT_FALSE(panel->WorldPlacement().IsActive()) << "no anchor instance: the panel stays";
  ::test::InstanceWorld world;
  world.Add(4400);
  menus_.HideCampsiteFullScreen(kLocalId);
  ASSERT_TRUE(menus_.ShowCampsiteFullScreen(kLocalId));
  EXPECT_TRUE(panel->WorldPlacement().IsActive());
  menus_.SetupCampsiteView(kLocalId, 3);  // no such panel: nothing
}

TEST_F(CampsiteTest, TheBrokenWeaponPopupUpgradesFirstAndClosesOnceItsCounterRanDown) {
  record_.campsitePopup = true;
  record_.brokenWeaponPopup = true;
  menus_.RequestCampsitePopupClose();
  menus_.UpdateCampsite(record_);
  EXPECT_TRUE(record_.upgradePerformed);
  EXPECT_EQ(record_.popupCounters[0], 30);
  EXPECT_TRUE(record_.campsitePopup);
  // Each pass gets a press of its own, so the popup stays because of the counter and not for want
  // of a request. The first press did the upgrade and set the counter to 30; 29 more passes are
  // too few, and the press on the thirtieth closes it.
  for (int frame = 0; frame < 29; ++frame) {
    menus_.RequestCampsitePopupClose();
    menus_.UpdateCampsite(record_);
  }
  EXPECT_TRUE(record_.campsitePopup) << "pressed before the counter ran down";
  menus_.RequestCampsitePopupClose();
  menus_.UpdateCampsite(record_);
  EXPECT_FALSE(record_.campsitePopup);
}

TEST_F(CampsiteTest, TheSalvageTutorialClosesOntoTheSalvagePanelFullScreen) {
  record_.campsitePopup = true;
  record_.salvageTutorial = true;
  // One press does the whole chain here: the popup closes, salvage is chosen and shown full
  // screen, and its upgrade category is opened. No counter holds it back as with the broken
  // weapon.
  menus_.RequestCampsitePopupClose();
  menus_.UpdateCampsite(record_);
  EXPECT_FALSE(record_.campsitePopup);
  EXPECT_EQ(record_.campsitePanel, Panel::kCampsitePanelSalvage);
  EXPECT_TRUE(record_.campsiteFullScreen);
  EXPECT_TRUE(record_.campsiteCategoryOpen);
  EXPECT_EQ(record_.categoryZoomCountdown, 3);
  EXPECT_EQ(game_.resetActions, std::vector<int32_t>{17});
  const std::vector<std::string> calls = Invokes(record_.salvagePanel);
  EXPECT_EQ(calls.back(), "_root.SelectUpgradeCategory");
}

TEST_F(CampsiteTest, FastTravelLeavesOnTheFourthFrameAtThirtyHertz) {
  menus_.RequestFastTravel(kLocalId, "harbour_north", 77);
  EXPECT_TRUE(menus_.IsTravelRequested());
  // The request alone sends nothing. Passes 1 to 3 leave the fake's travel list empty and the
  // fourth adds one entry, the destination's name and the target's id joined by "@".
  for (int frame = 1; frame <= 3; ++frame) {
    menus_.UpdateCampsite(record_);
    EXPECT_TRUE(game_.travels.empty()) << "frame " << frame;
  }
  menus_.UpdateCampsite(record_);
  EXPECT_EQ(game_.travels, std::vector<std::string>{"harbour_north@77"});
  EXPECT_FALSE(record_.travelPending);
  menus_.UpdateCampsite(record_);
  EXPECT_EQ(game_.travels.size(), 1u) << "once";
  // Leaving clears just the record's pending mark. CompleteTravel is what ends the request itself,
  // and it hands back the target's id.
  EXPECT_EQ(menus_.CompleteTravel(kLocalId), 77u);
  EXPECT_FALSE(menus_.IsTravelRequested());
}

TEST_F(CampsiteTest, TravelLeavesTheRegionVariablesAndNeedsACampsiteThatOffersIt) {
  // Another test may have left a global variable table in place, so one is made, and later
  // destroyed, only when there was none.
  const bool ownTable = GetGlobalVariableTable() == nullptr;
  if (ownTable) CreateGlobalVariableTable();
  ::test::InstanceWorld world;
  local_.instance = &world.Add(kLocalId);
  // The player stands in no region's unit: region 0, the next one index 1 ...
  menus_.RequestFastTravel(kLocalId, "harbour_north", 77);
  menus_.SetTravelRegionVariables(record_);
  EXPECT_EQ(VariableRef("global.FastTravel_RegionIndex").GetInt(), 0);
  EXPECT_EQ(VariableRef("global.FastTravel_NextRegionIndex").GetInt(), 1);
  // ... unless the travel target stands in her region too.
  world.Add(77);
  // Nothing has changed but that instance 77 now exists. Player and target then share region 0, so
  // the next index falls from 1 to 0.
  menus_.SetTravelRegionVariables(record_);
  EXPECT_EQ(VariableRef("global.FastTravel_NextRegionIndex").GetInt(), 0);
  menus_.CompleteTravel(kLocalId);

  // Cleared first, so that the true found below can come only from SetCurrentCampsite.
  record_.travelDisabled = false;
  menus_.SetCurrentCampsite(kLocalId, 4321);
  EXPECT_EQ(record_.currentCampsite, 4321u);
  EXPECT_TRUE(record_.travelDisabled) << "no such campsite, so no \"travelEnabled\"";
  local_.instance = nullptr;
  if (ownTable) DestroyGlobalVariableTable();
}

}  // namespace campsite_test
}  // namespace zyn::test
