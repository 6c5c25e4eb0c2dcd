/*
 * Drives the menu manager one Update at a time and checks on which frame its delayed work happens.
 * A request either opens a movie at once or waits for the next pass, and other steps run on
 * countdowns, so the exact number of passes is what most checks rest on. The fakes stand in for
 * the game and match services and supply the buttons, the cinematic state and the online flag. A
 * test first ties the HUD record to its player, because a record without one drives nothing. Event
 * counters on the player's instance show what the manager sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kPlayerId = 77;

/// Counts the sends of one named event to an instance.
class EventCounter final : public EventListener {
 public:
  // Listens on the one instance given, so sends to others are not counted. It is registered as
  // immediate, and the tests read the count straight after a frame without running the event
  // system in between.
  EventCounter(const char* name, const Instance& instance)
      : EventListener(name, &instance, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg*) override { ++count; }
  int count = 0;
};

class MenuManagerFrameTest : public MenuManagerFixture {
 protected:
  // The event system has to be up before a test builds its first EventCounter. The instance
  // carries the same id the record is keyed by.
  MenuManagerFrameTest() {
    InitEventSystem();
    instance_.uniqueId = kPlayerId;
    player_.instance = &instance_;
  }
  // Runs one last event pass of zero length while the instance and the player still exist, as
  // members are destroyed after this body.
  ~MenuManagerFrameTest() override { UpdateEventSystem(0.0f, 0.0f); }
  /// Keys the record to the test's player without opening her HUD.
  HudPlayerRecord& Keyed() {
    HudPlayerRecord& record = menus_.GetPlayerHud(kPlayerId);
    record.playerInstanceId = kPlayerId;
    record.player = &player_;
    return record;
  }
  bool Has(int32_t movieId) { return menus_.GetHudMovie(kPlayerId, movieId) != nullptr; }
  // One Update is one frame, and the frame counts in the tests below are counts of this call.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) menus_.Update();
  }

  FakeUiGameServices game_;
  FakeUiMatchServices match_;
  ScopedService<UiGameServices> gameScope_{UiGameServicesSlot(), game_};
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
  Instance instance_;
  Player player_;
};

TEST_F(MenuManagerFrameTest, RequestsWaitForTheNextPassImmediateOnesOpenAtOnceAndOthersDoNothing) {
  DefineMovies({kHudMoviePrompt, kHudMovieMain, kHudMovieTutorial, kHudMovieWeaponA, kHudMovieStatusMenu,
                kHudMovieWeaponSelect, kHudMovieWeaponSelectOnline});
  HudPlayerRecord& record = Keyed();
  menus_.RequestPlayerMovie(kPlayerId, kHudMoviePrompt);
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieMain);
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieStatusMenu);
  // The pointer is freed by the request itself; the menu's movie does not open until the next
  // pass.
  EXPECT_FALSE(game_.cursorCaptured) << "the status menu frees the pointer";
  EXPECT_FALSE(Has(kHudMoviePrompt));
  EXPECT_FALSE(Has(kHudMovieMain));
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieTutorial);
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieWeaponA);
  EXPECT_TRUE(Has(kHudMovieTutorial)) << "86 opens at once";
  EXPECT_TRUE(Has(kHudMovieWeaponA)) << "30 opens at once";

  Frames(1);
  EXPECT_TRUE(Has(kHudMoviePrompt));
  EXPECT_TRUE(Has(kHudMovieMain));
  EXPECT_TRUE(Has(kHudMovieStatusMenu));
  EXPECT_TRUE(record.menuShown);
  EXPECT_EQ(match_.mainHudShown, 1) << "the rules hear the main HUD shows";
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieMain);
  EXPECT_FALSE(record.pendingMovie89) << "already open";

  // 35 asks for the weapon select: 35 offline, 49 online.
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieWeaponSelect);
  Frames(1);
  // The movie is looked up under 35 both times, but its name tells which definition was used.
  // Going online and asking again replaces the open movie with 49's.
  EXPECT_STREQ(menus_.GetHudMovie(kPlayerId, kHudMovieWeaponSelect)->Movie()->Name(), "Hud\\movie35");
  match_.online = true;
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieWeaponSelect);
  Frames(1);
  EXPECT_STREQ(menus_.GetHudMovie(kPlayerId, kHudMovieWeaponSelect)->Movie()->Name(), "Hud\\movie49");

  // Numbers outside 13-90 or not listed change nothing; a busy record opens nothing.
  const uint32_t before = menus_.CountOpenHudMovies();
  // 12 and 91 lie just outside the range, while 17 and 50 lie inside it but stand for no movie
  // that can be asked for.
  for (int32_t none : {12, 91, 17, 50}) menus_.RequestPlayerMovie(kPlayerId, none);
  EXPECT_EQ(menus_.CountOpenHudMovies(), before);
  record.busy = true;
  // This movie has been open since the start of the test. Asking for it again first releases the
  // old one, and the busy record then keeps a new one from being made.
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieWeaponA);
  EXPECT_FALSE(Has(kHudMovieWeaponA)) << "released, and not made again while busy";
  menus_.ReleaseHudRecord(instance_);
  menus_.RequestPlayerMovie(kPlayerId, kHudMoviePrompt);
  Frames(1);
  EXPECT_FALSE(Has(kHudMoviePrompt)) << "a free record drives nothing";
}

TEST_F(MenuManagerFrameTest, ACinematicOfOneFrameHidesTheHudUntilFifteenFramesAfterItEnds) {
  // The reload prompt stands for the HUD: the reticle follows the aim, which nothing asks for here.
  DefineMovies({kHudMovieReload});
  HudPlayerRecord& record = Keyed();
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReload, nullptr, 0);
  // The movie is loaded by hand, so its id has to be put into the record for the manager to hide
  // and show it with the HUD.
  record.reload = reticle->Id();
  game_.cinematic = true;
  Frames(1);
  game_.cinematic = false;
  EXPECT_FALSE(Visible(reticle));
  // Bit 4 of a layer's suspension is the cinematic's. Layer 0 has it after the frame, while layers
  // 7, 1, 3 and 11 do not.
  EXPECT_NE(manager().LayerSuspension(0) & 4u, 0u) << "every slot but 7 takes the cinematic flag";
  EXPECT_EQ(manager().LayerSuspension(7) & 4u, 0u);
  for (uint32_t cleared : {1u, 3u, 11u}) EXPECT_EQ(manager().LayerSuspension(cleared) & 4u, 0u) << cleared;
  // The hold counts from the cinematic's end: after 14 passes the prompt is still hidden, and the
  // fifteenth shows it and takes the bit off layer 0.
  Frames(14);
  EXPECT_FALSE(Visible(reticle)) << "14 frames after the end";
  Frames(1);
  EXPECT_TRUE(Visible(reticle)) << "15 frames after the end";
  EXPECT_EQ(manager().LayerSuspension(0) & 4u, 0u);
}

TEST_F(MenuManagerFrameTest, TheStatusButtonOutsideTutorialModeSaysTheMenuCannotOpenFiveFramesLater) {
  DefineMovies({kHudMovieStatusMenu});
  Keyed();
  EventCounter refused("uiplus_status_menu_can_not_open", instance_);
  game_.down.insert(204);
  Frames(1);
  // The button is let go after one frame, so what follows comes from a single press. That frame
  // counts as the first: 1 + 3 passes send nothing and the fifth sends the event.
  game_.down.clear();
  Frames(3);
  EXPECT_EQ(refused.count, 0);
  Frames(1);
  EXPECT_EQ(refused.count, 1) << "the fifth frame from the press";
  Frames(10);
  EXPECT_EQ(refused.count, 1) << "once";

  // In tutorial mode with the back-button override the same press asks for the status menu.
  game_.variables = {"intutorialmode", "allowBackButtonOverride"};
  game_.down.insert(204);
  Frames(1);
  game_.down.clear();
  // The press frame and these four make five, the same delay as before, but now it ends in a
  // request. The movie therefore needs a sixth pass, and the refusal count stays at 1.
  Frames(4);
  EXPECT_EQ(refused.count, 1);
  Frames(1);
  EXPECT_TRUE(Has(kHudMovieStatusMenu)) << "asked for on the fifth frame, made on the next pass";
}

TEST_F(MenuManagerFrameTest, ACampsiteStartWhilePanelsAreOpenDoesNothing) {
  DefineMovies({kHudMovieCampsiteSalvageTab, kHudMovieWorldMap, kHudMovieCampsiteExtra, kHudMovieCampsiteSkillsTab,
                kHudMovieCampsiteTravelTab, kHudMovieCampsiteMain});
  HudPlayerRecord& record = Keyed();
  EventCounter started("uiplus_campsite_start", instance_);
  EventCounter loaded("uiplus_campsite_micro_panels_loaded", instance_);
  // This number stands for a set of panels rather than one movie. The next pass opens them
  // together and sends each of the two events once.
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieCampsiteGroup);
  Frames(1);
  EXPECT_EQ(started.count, 1);
  EXPECT_EQ(loaded.count, 1);
  for (int32_t panel : {kHudMovieCampsiteSalvageTab, kHudMovieWorldMap, kHudMovieCampsiteExtra,
                        kHudMovieCampsiteSkillsTab, kHudMovieCampsiteMain})
    EXPECT_TRUE(Has(panel)) << panel;
  EXPECT_FALSE(Has(kHudMovieCampsiteTravelTab)) << "22 only when the camp asks for it";
  EXPECT_EQ(record.campsiteMainState, 1);

  menus_.RequestPlayerMovie(kPlayerId, kHudMovieCampsiteGroup);
  // The second request is dropped on the spot: it sends no event and leaves nothing pending that
  // could open the panels after they close.
  EXPECT_EQ(started.count, 1) << "a panel is still open";
  EXPECT_FALSE(record.pendingCampsitePanels);

  // Closing: the countdown's end takes every panel and holds the driver back three frames.
  record.campsiteCloseCountdown = 1;
  // With the countdown at 1, this pass is its last.
  Frames(1);
  EXPECT_FALSE(Has(kHudMovieCampsiteSalvageTab));
  EXPECT_FALSE(Has(kHudMovieCampsiteMain));
  EXPECT_GT(record.hudDelay, 0.0f);
  // This request is kept, unlike the one made while panels were open. Three passes use up the
  // delay and the fourth opens the panels.
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieCampsiteGroup);
  Frames(3);
  EXPECT_FALSE(Has(kHudMovieCampsiteSalvageTab)) << "held back by the delay";
  Frames(1);
  EXPECT_TRUE(Has(kHudMovieCampsiteSalvageTab));
}

TEST_F(MenuManagerFrameTest, TheHudLineCountsFramesMovieCallsAndOpenMovies) {
  DefineMovies({kHudMovieTutorial, kHudMovieMain});
  Keyed();
  Frames(1);  // the first frame sets the mark
  menus_.RequestPlayerMovie(kPlayerId, kHudMovieMain);
  Frames(1);
  IScaleformMovieInstance* main = menus_.GetHudMovie(kPlayerId, kHudMovieMain);
  ASSERT_NE(main, nullptr);
  // These calls come from the test, and the manager may add its own, so the totals below are
  // checked as at least 3 and not as exactly 3.
  for (int i = 0; i < 3; ++i) main->Invoke("_root.Tick", nullptr, nullptr, 0, "");
  Frames(1);
  Frames(1);
  const HudStatistics& statistics = menus_.Statistics();
  EXPECT_EQ(statistics.framesDriven, 4u);
  EXPECT_GE(statistics.mostMovieCalls, 3u);
  EXPECT_GE(statistics.movieCalls, 3u);
  char line[512];
  // The aim and progress counts are made up and passed in by the test. Their values mostly differ,
  // so a field printed in the wrong place would show in the text.
  statistics.Format(menus_.CountOpenHudMovies(), HudAimCounters{3, 5, 2}, HudProgressCounts{6, 2, 1, 4, 3, 2, 5}, line,
                    sizeof line);
  EXPECT_NE(std::string(line).find("[HUD] frames driven 4, "), std::string::npos) << line;
  EXPECT_NE(std::string(line).find("HUD movies open 1,"), std::string::npos) << line;
  EXPECT_NE(std::string(line).find(", prompts shown 0 and closed 0"), std::string::npos) << line;
  // The searched text starts at the comma before it, which checks the separator too; {3, 5, 2}
  // come out in the order they were given.
  EXPECT_NE(std::string(line).find(", reticle frames 3, writes skipped as unchanged 5, ammunition updates 2"),
            std::string::npos)
      << line;
  EXPECT_NE(std::string(line).find(", objectives loaded 6, active 2 and complete 1, objective messages shown 4, "
                                   "maps discovered 3, camps registered 2, notifications shown 5"),
            std::string::npos)
      << line;
}

}  // namespace
}  // namespace zyn::test
