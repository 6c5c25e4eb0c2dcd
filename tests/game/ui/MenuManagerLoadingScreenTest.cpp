// The loading screen's game-mode title, background and hints, the killed-by panel, the relic
// and height-map images of the status menu, and what closing the front end clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/map/WorldMap.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tools/packer/archives/SectionFileWriter.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kLocalId = 9;
// The mode's number is used as a key throughout: for its name, loading image, hint and team
// objective.
constexpr int32_t kFreeForAll = 11;

// The game flow as the loading screen sees it: one named game mode and one relic image.
FakeUiGameServices LoadingGame() {
  FakeUiGameServices game;
  game.gameModeNames[kFreeForAll] = "Free for all";
  game.relicImages[3] = "relic_lantern";
  return game;
}

// Keeps each kill in the order it was reported, with the pointers as given; the test compares
// addresses and does not look through them.
class RecordingKillFeed final : public HudKillFeed {
 public:
  void AddKill(const Player* killer, const Player* victim, int32_t type) override {
    kills.push_back({killer, victim, type});
  }
  struct Kill {
    const Player* killer;
    const Player* victim;
    int32_t type;
  };
  std::vector<Kill> kills;
};

// Supplies packed UI info, fake game and match services and an in-memory file system, so the
// loading screen can be stepped by hand in milliseconds. Tests call Define or DefineMovies before
// they open a movie.
class LoadingScreenTest : public MenuManagerFixture {
 protected:
  LoadingScreenTest() {
    packer::GlobalUiInfoSource source;
    // The hint timer starts from this value in seconds, while StepLoadingScreen takes
    // milliseconds: a hint is due after 4000.
    source.refreshSeconds = 4.0f;
    source.loadingImages = {{kFreeForAll, "ffa_quay"}, {6, "rescue_pier"}};
    // After the text come the mode, the team and the progress a hint needs, with -1 for any mode
    // or team. HINT_LATER, for instance, is open to all modes and teams but needs progress 5.
    source.hints = {{"HINT_GENERAL", -1, -1, 0, ""},
                    {"HINT_TEAM_TWO", -1, 2, 0, ""},
                    {"HINT_FFA", kFreeForAll, -1, 0, ""},
                    {"HINT_LATER", -1, -1, 5, ""}};
    // The UI info is made from a pointer into this block, so the block is held by the fixture for
    // as long as the info is current.
    info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(source));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
    local_.instance = &localInstance_;
    localInstance_.uniqueId = kLocalId;
  }
  // The map image and the UI info are global and would leak into the next test. This body runs
  // before info_ is destroyed, so the current info is replaced while its bytes still exist.
  ~LoadingScreenTest() override {
    menus_.ResetHudRecord(menus_.GetPlayerHud(0));
    GetWorldMap().SetDefaultMapImage(nullptr);
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
  }
  /// The loading movie (whose child movie loads, or never answers), the main HUD and the status menu.
  void Define(bool childLoads = true) {
    // Without this function the movie never reports its child as loaded, and the loading screen
    // waits.
    if (childLoads) movieBodies_[kHudMovieLoading] = "function IsChildMovieLoaded true\n";
    DefineMovies({kHudMovieLoading, kHudMovieMain, kHudMovieStatusMenu});
  }
  /// An image file the registry's loads find (an empty section file).
  void AddImageFile(const char* name) {
    // The path is built by the manager's own formatter, so the file sits exactly where the image
    // request will look for it.
    char path[MenuManagerImpl::kImagePathSize];
    ASSERT_TRUE(MenuManagerImpl::FormatImageResourcePath(path, sizeof path, name));
    files_.Add(path, packer::WriteSectionFile(packer::SectionFileContents{}));
  }
  // Returns the first open instance, or null before the loading screen is shown. Hints and the
  // invoke counts use the result directly, so they need the screen to be open.
  IScaleformMovieInstance* Loading() {
    for (ScaleformMovie* movie : manager().Movies())
      if (std::string(movie->Name()) == "Hud\\movie7" && movie->Instances().Count() != 0) return movie->Instances()[0];
    return nullptr;
  }
  /// The hint texts the loading movie was given, in order.
  std::vector<std::string> Hints() {
    std::vector<std::string> hints;
    for (const flashkit::CallRecord& call : Full(Loading())->View()->GetCallLog())
      if (std::string(call.path) == "SetRandomHint") hints.push_back(call.args[0].text);
    return hints;
  }
  uint32_t CountInvokes(IScaleformMovieInstance* movie, const char* path) {
    uint32_t n = 0;
    for (const std::string& invoke : Invokes(movie)) n += invoke == path;
    return n;
  }
  // Fills in the player and id that the manager looks for when it is called with kLocalId; tests
  // of the HUD panels need this first.
  HudPlayerRecord& Keyed() {
    HudPlayerRecord& record = menus_.GetPlayerHud(kLocalId);
    record.playerInstanceId = kLocalId;
    record.player = &local_;
    return record;
  }

  // Images are asked of the file system; none is there, so none arrives.
  MemoryFileSystem files_;
  // Declared after the file system it installs, as the service scopes below come after their
  // fakes, so each is undone before its object is destroyed.
  ScopedTopFileSystem top_{&files_};
  std::unique_ptr<::test::PlacedLayout> info_;
  FakeUiGameServices game_ = LoadingGame();
  FakeUiMatchServices match_;
  ScopedService<UiGameServices> gameScope_{UiGameServicesSlot(), game_};
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
  Instance localInstance_;
  Player local_;
};

// Both steps are far longer than the 4 second hint interval, so it is the missing movie, and then
// the unloaded child, that keeps hints away.
TEST_F(LoadingScreenTest, NothingRunsWithoutTheMovieOrUntilItsChildMovieLoads) {
  Define(false);
  menus_.StepLoadingScreen(10000);
  EXPECT_EQ(menus_.HintCandidateCount(), 0u);
  menus_.ShowLoadingScreen();
  menus_.StepLoadingScreen(10000);
  EXPECT_TRUE(Hints().empty());
}

TEST_F(LoadingScreenTest, HintsRotateWithTheTimerAndNeverRepeatUntilTheListIsMadeAgain) {
  Define();
  menus_.ShowLoadingScreen();
  EXPECT_FLOAT_EQ(menus_.GameModeTimer(), 4.0f) << "a new load sets the timer";
  // 3999 milliseconds is one short of the interval; the single millisecond after it brings the
  // first hint and sets the timer back to 4 seconds.
  menus_.StepLoadingScreen(3999);
  EXPECT_TRUE(Hints().empty());
  menus_.StepLoadingScreen(1);
  ASSERT_EQ(Hints().size(), 1u);
  // A hint leaves the candidates when it is drawn, so a list of one is empty right after its first
  // hint.
  EXPECT_EQ(menus_.HintCandidateCount(), 0u) << "offline: the one general hint for any team with no progress";
  EXPECT_EQ(Hints()[0], "HINT_GENERAL");
  EXPECT_FLOAT_EQ(menus_.GameModeTimer(), 4.0f);
  menus_.StepLoadingScreen(3999);
  EXPECT_EQ(Hints().size(), 1u);
  menus_.StepLoadingScreen(1);
  // With one candidate the next pick makes the list again and shows the same hint.
  EXPECT_EQ(Hints(), (std::vector<std::string>{"HINT_GENERAL", "HINT_GENERAL"}));

  // Team 2 with progress 5: three candidates, each shown once before any comes back.
  match_.team = 2;
  // The old list is used up, so the next draw builds one for the new team and progress. HINT_FFA
  // stays out because its mode is not being played.
  game_.progress = 5;
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    menus_.ShowRandomHint();
    seen.push_back(Hints().back());
  }
  // The draw is random, so the three hints are sorted before they are compared; what counts is
  // that none came twice.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"HINT_GENERAL", "HINT_LATER", "HINT_TEAM_TWO"}));
}

TEST_F(LoadingScreenTest, ANetworkGameShowsItsModeTitleOnceWithABackground) {
  Define();
  match_.online = true;
  match_.mode = kFreeForAll;
  AddImageFile("ffa_quay");
  menus_.ShowLoadingScreen();
  EXPECT_EQ(menus_.Statistics().imagesRequested, 0u);
  // A step of 0 milliseconds is enough: the title waits for the child movie, not for the hint
  // timer. The background is requested in the same step, not when the screen opens.
  menus_.StepLoadingScreen(0);
  EXPECT_TRUE(menus_.IsGameModeTitleShown());
  EXPECT_EQ(CountInvokes(Loading(), "SetGameMode"), 1u);
  EXPECT_TRUE(menus_.Images().Has("ffa_quay")) << "the mode's background";
  EXPECT_FALSE(menus_.Images().Has("rescue_pier"));
  menus_.StepLoadingScreen(0);
  EXPECT_EQ(CountInvokes(Loading(), "SetGameMode"), 1u) << "once a load";

  // Modes past 13, and a session already running, have no title.
  for (const auto& [mode, running] : {std::pair{14, false}, std::pair{kFreeForAll, true}}) {
    // The title is given once a load, so each case gets a manager of its own that has not shown
    // one. It needs the fixture's movie group before it can open the loading movie.
    MenuManagerImpl other;
    ASSERT_TRUE(other.Groups().AddMovieGroup(group_->data(), static_cast<uint32_t>(group_->size()), 1,
                                             MovieDefinitionGroups::kNoObject));
    match_.mode = mode;
    match_.running = running;
    other.ShowLoadingScreen();
    other.StepLoadingScreen(0);
    EXPECT_FALSE(other.IsGameModeTitleShown()) << mode << " " << running;
    other.HideLoadingScreen();
  }
}

// The team objective: the texts of the game mode whose team-table entry is the local team (an
// index outside the table stands for team 0), one drawn at random; none without a team or text.
TEST_F(LoadingScreenTest, TheTeamObjectiveIsATextOfTheModeForTheLocalTeam) {
  packer::GlobalUiInfoSource source;
  source.teams = {{4, "Settlers", -1}, {5, "Raiders", -1}};
  // The second number of each text is an index into the teams above: 16 belongs to index 0, team
  // 4, and 17 to index 1, team 5. Index 9 is outside the table, so 18 belongs to team 0.
  source.teamObjectives = {{6, {{16, 0}, {17, 1}, {18, 9}}}, {kFreeForAll, {{19, 1}}}};
  const ::test::PlacedLayout info(packer::GlobalUiInfoRecord(source));
  GlobalUiInfo::SetCurrent(GlobalUiInfo(info.data(), static_cast<uint32_t>(info.size())));
  Define();
  menus_.SetTeamObjective();  // no loading movie
  menus_.ShowLoadingScreen();
  struct Case {
    int32_t mode, team;
    int32_t text;  // -1: none shown
  };
  // Free for all has a text for index 1 only, so team 4 gets none there and team 5 gets 19. Mode 7
  // has no entry at all.
  const Case cases[] = {{6, 5, 17}, {6, 4, 16}, {6, 0, 18}, {kFreeForAll, 4, -1}, {kFreeForAll, 5, 19},
                        {6, UiMatchServices::kNoTeam, -1}, {7, 5, -1}};
  for (const Case& c : cases) {
    match_.mode = c.mode;
    match_.team = c.team;
    Full(Loading())->View()->ClearCallLog();
    menus_.SetTeamObjective();
    std::vector<std::string> shown;
    for (const flashkit::CallRecord& call : Full(Loading())->View()->GetCallLog())
      if (std::string(call.path) == "SetTeamObjective") shown.push_back(call.args[0].text);
    if (c.text < 0) {
      EXPECT_TRUE(shown.empty()) << c.mode << " " << c.team;
    } else {
      // Each of these cases has exactly one fitting text, so the random draw can give only one
      // result.
      EXPECT_EQ(shown, std::vector<std::string>{GetLocalizedString(c.text)}) << c.mode << " " << c.team;
    }
  }

  // The title of a network game brings it.
  match_.online = true;
  match_.mode = 6;
  match_.team = 5;
  Full(Loading())->View()->ClearCallLog();
  menus_.StepLoadingScreen(0);
  EXPECT_EQ(CountInvokes(Loading(), "SetTeamObjective"), 1u);
  menus_.HideLoadingScreen();
  // The fixture's info is put back before the local block it replaced goes out of scope.
  GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
}

TEST_F(LoadingScreenTest, KilledByShowsALiveKillerWithARecordAndEveryKillReachesTheFeed) {
  Define();
  RecordingKillFeed feed;
  ScopedService<HudKillFeed> feedScope(HudKillFeedSlot(), feed);
  HudPlayerRecord& record = Keyed();
  record.mainHud = menus_.LoadPlayerMovie(kHudMovieMain, &local_, kLocalId)->Id();
  IScaleformMovieInstance* main = menus_.GetHudMovie(kLocalId, kHudMovieMain);
  Instance killerInstance;
  Player killer;
  killer.instance = &killerInstance;
  // Both players share alliance 3, so the friend flag starts out true and turns false only when
  // the session makes them rivals.
  killer.alliance = 3;
  local_.alliance = 3;

  // None of these three calls reaches the panel, but each is still reported to the kill feed. With
  // the two shown kills that makes the five entries checked at the end.
  menus_.ShowKilledBy(kLocalId, &killer, 5);  // no player record
  menus_.ShowKilledBy(kLocalId, &local_, 5);  // herself
  menus_.ShowKilledBy(kLocalId, nullptr, 5);
  EXPECT_EQ(CountInvokes(main, "_root.SetKilledByInfo"), 0u);
  // The panel needs these details: name, two numbers and portrait. The first three are passed to
  // the movie as they are, and the portrait is requested as an image.
  match_.details[&killer] = {"Brannoc", 12, 4, "portrait_brannoc"};
  AddImageFile("portrait_brannoc");
  menus_.ShowKilledBy(kLocalId, &killer, 5);
  ASSERT_EQ(CountInvokes(main, "_root.SetKilledByInfo"), 1u);
  const flashkit::CallRecord call = Full(main)->View()->GetCallLog().back();
  ASSERT_EQ(call.argCount, 5u);
  EXPECT_STREQ(call.args[0].text, "Brannoc");
  EXPECT_EQ(call.args[1].number, 12.0);
  EXPECT_EQ(call.args[2].number, 4.0);
  EXPECT_EQ(call.args[3].number, 24.0) << "damage type 5 between two players";
  EXPECT_TRUE(call.args[4].boolean) << "no relation table: an alliance is its own friend";
  match_.rivals = true;
  menus_.ShowKilledBy(kLocalId, &killer, 5);
  EXPECT_FALSE(Full(main)->View()->GetCallLog().back().args[4].boolean) << "rivals in this session";
  ASSERT_TRUE(menus_.Images().Has("portrait_brannoc")) << "the killer's portrait";
  EXPECT_EQ(menus_.Images().Find("portrait_brannoc")->data.kind, MenuImageData::kCharacterImage);
  ASSERT_EQ(feed.kills.size(), 5u);
  // Index 3 is the fourth report, the first one with a record for the killer.
  EXPECT_EQ(feed.kills[3].killer, &killer);
  EXPECT_EQ(feed.kills[3].victim, &local_);
  EXPECT_EQ(feed.kills[3].type, 5);
}

TEST_F(LoadingScreenTest, RelicAndHeightMapImagesGoToTheStatusMenuUnderTheirNames) {
  Define();
  HudPlayerRecord& record = Keyed();
  // Three separate reasons for refusal: an index below 0, a relic that names no image, and a
  // record that does not allow thumbnails.
  EXPECT_FALSE(menus_.RequestRelicThumbnail(kLocalId, -1));
  EXPECT_FALSE(menus_.RequestRelicThumbnail(kLocalId, 4)) << "a relic without an image";
  record.thumbnailsAllowed = false;
  EXPECT_FALSE(menus_.RequestRelicThumbnail(kLocalId, 3));
  record.thumbnailsAllowed = true;
  AddImageFile("relic_lantern");
  AddImageFile("map_harbour");
  EXPECT_TRUE(menus_.RequestRelicThumbnail(kLocalId, 3));
  ImageRegistry::Request* relic = menus_.Images().Find("relic_lantern");
  ASSERT_NE(relic, nullptr);
  EXPECT_EQ(relic->data.hudMovieId, kHudMovieStatusMenu);
  EXPECT_STREQ(relic->data.label, MenuManagerImpl::kRelicThumbnailLabel);

  EXPECT_FALSE(menus_.RequestHeightmap(kLocalId, false)) << "no map discovered";
  GetWorldMap().SetDefaultMapImage("map_harbour");
  // The flag picks the receiving movie: with true the map goes to the travel panel. The relic
  // image above is meant for the status menu.
  EXPECT_TRUE(menus_.RequestHeightmap(kLocalId, true));
  ImageRegistry::Request* map = menus_.Images().Find("map_harbour");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->data.hudMovieId, kHudMovieTravelPanel);
  EXPECT_STREQ(map->data.label, MenuManagerImpl::kHeightmapLabel);

  // On arrival the status menu's "_root.loadImage" carries the label, not the file's name.
  record.statusMenu = menus_.LoadPlayerMovie(kHudMovieStatusMenu, &local_, kLocalId)->Id();
  // The arrival is reported by hand with the request's own data, so the call to the movie can be
  // checked without a real load.
  menus_.OnImageArrived(relic->data, 5, 0);
  const flashkit::CallRecord call = Full(menus_.GetHudMovie(kLocalId, kHudMovieStatusMenu))->View()->GetCallLog().back();
  EXPECT_STREQ(call.args[5].text, MenuManagerImpl::kRelicThumbnailLabel);
}

// The status menu is opened along with the six closing movies but must survive, which shows that
// closing follows a list and does not empty the whole record.
TEST_F(LoadingScreenTest, ClosingTheFrontEndClearsTheStatusPanelTheCampsiteAndItsPanelImages) {
  const std::vector<int32_t> closing = {kHudMovieStatusPanel,       kHudMovieCampsiteSkillsTab, kHudMovieCampsiteTravelTab,
                                        kHudMovieCampsiteSalvageTab, kHudMovieWorldMap,          kHudMovieCampsiteExtra};
  std::vector<int32_t> defined = closing;
  defined.push_back(kHudMovieStatusMenu);
  DefineMovies(defined);
  HudPlayerRecord& record = Keyed();
  for (const char* image : {"skills_art", "salvage_art", "heightmap_art", "other_art"}) AddImageFile(image);
  // MovieSlot gives the record's field for a movie id, so all seven movies can be opened and
  // stored in one loop.
  for (int32_t id : defined) *record.MovieSlot(id) = menus_.LoadPlayerMovie(id, &local_, 0)->Id();
  // An image is dropped when both its player and its panel match. The third request names the
  // status menu and the fourth belongs to player 10, so these two stay.
  ASSERT_TRUE(menus_.RequestPanelImage(kLocalId, "skills_art", kHudMovieSkillsPanel));
  ASSERT_TRUE(menus_.RequestPanelImage(kLocalId, "salvage_art", kHudMovieSalvagePanel));
  ASSERT_TRUE(menus_.RequestPanelImage(kLocalId, "heightmap_art", kHudMovieStatusMenu));
  ASSERT_TRUE(menus_.RequestPanelImage(kLocalId + 1, "other_art", kHudMovieTravelPanel));
  menus_.FrontEndClosed();
  for (int32_t id : closing) EXPECT_EQ(menus_.GetHudMovie(kLocalId, id), nullptr) << id;
  EXPECT_NE(menus_.GetHudMovie(kLocalId, kHudMovieStatusMenu), nullptr);
  EXPECT_FALSE(menus_.Images().Has("skills_art"));
  EXPECT_FALSE(menus_.Images().Has("salvage_art"));
  EXPECT_TRUE(menus_.Images().Has("heightmap_art")) << "the status menu's";
  EXPECT_TRUE(menus_.Images().Has("other_art")) << "another player's";
  EXPECT_TRUE(manager().ChildMoviesClosed()) << "the Flash manager closed its child movies";
}

}  // namespace
}  // namespace zyn::test
