// The pause button, the status screen and the lost controller: the decisions as tables,
// then the lost controller through a frame with a device that goes away.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/frame/PauseButtons.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputDevice.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using ::test::TakeCalls;

// Each row starts from a press during play, which pushes the menu, and changes one fact, so a
// failing row points at the condition responsible. Two rows stand out: a running benchmark turns
// the press into a stop of the benchmark, and the paused or loading state does not block the menu
// although world state 1 does.
TEST(PauseButtonDecisionTest, PauseButtonPushesThePauseMenuOnlyWhenNothingElseHoldsTheGame) {
  struct Case {
    const char* what;
    // The rows' lambdas capture nothing, which is what lets them convert to a plain function
    // pointer.
    void (*change)(PauseButtonFacts&);
    PauseButtonAction action;
  };
  const Case cases[] = {
      {"pressed in play", [](PauseButtonFacts&) {}, PauseButtonAction::kPushPauseMenu},
      {"not pressed", [](PauseButtonFacts& f) { f.pausePressed = false; }, PauseButtonAction::kNone},
      {"benchmark runs", [](PauseButtonFacts& f) { f.benchmarkActive = true; }, PauseButtonAction::kStopBenchmark},
      {"notification", [](PauseButtonFacts& f) { f.notificationShowing = true; }, PauseButtonAction::kNone},
      {"pause requesters", [](PauseButtonFacts& f) { f.pauseRequesters = true; }, PauseButtonAction::kNone},
      {"world state 1", [](PauseButtonFacts& f) { f.worldState = kWorldResumedByScript; }, PauseButtonAction::kNone},
      {"world state 2", [](PauseButtonFacts& f) { f.worldState = kWorldPausedOrLoading; },
       PauseButtonAction::kPushPauseMenu},
      {"main menu", [](PauseButtonFacts& f) { f.trackerState = MainTracker::kMainMenu; }, PauseButtonAction::kNone},
      {"end of round", [](PauseButtonFacts& f) { f.trackerState = MainTracker::kEndNetRound; },
       PauseButtonAction::kNone},
      {"hud busy", [](PauseButtonFacts& f) { f.hudBusy = true; }, PauseButtonAction::kNone},
      {"status screen up", [](PauseButtonFacts& f) { f.statusScreenUp = true; }, PauseButtonAction::kNone},
      {"pause or save menu", [](PauseButtonFacts& f) { f.pauseOrSaveMenuOnStack = true; }, PauseButtonAction::kNone},
      {"fading", [](PauseButtonFacts& f) { f.fading = true; }, PauseButtonAction::kNone},
  };
  for (const Case& c : cases) {
    // Facts are built anew for each row and changed last, so a row can undo the base settings, as
    // "not pressed" does, without touching the next one.
    PauseButtonFacts facts;
    facts.pausePressed = true;
    facts.trackerState = MainTracker::kPlayGame;
    c.change(facts);
    EXPECT_EQ(DecidePauseButton(facts), c.action) << c.what;
  }
}

// The base is a player asking for the screen in play, which opens it, and most rows then change
// one fact. A screen already up gives no action unless the close flag is set too. Of the world
// states tried, the frozen one still opens the screen, while paused, held and round ended do not.
TEST(PauseButtonDecisionTest, StatusScreenOpensClosesOrDropsTheRequest) {
  struct Case {
    const char* what;
    void (*change)(StatusScreenFacts&);
    StatusScreenAction action;
  };
  // The held rows differ in effect: with wanted off, a held request is enough to open the screen,
  // but when the menus refuse, the held request is cleared so that it does not stay waiting.
  const Case cases[] = {
      {"button in play", [](StatusScreenFacts&) {}, StatusScreenAction::kOpen},
      {"held request", [](StatusScreenFacts& f) { f.wanted = false; f.requestHeld = true; }, StatusScreenAction::kOpen},
      {"no requester", [](StatusScreenFacts& f) { f.requester = false; }, StatusScreenAction::kNone},
      {"pause pressed too", [](StatusScreenFacts& f) { f.pausePressed = true; }, StatusScreenAction::kNone},
      {"neither wanted nor held", [](StatusScreenFacts& f) { f.wanted = false; }, StatusScreenAction::kNone},
      {"already up", [](StatusScreenFacts& f) { f.statusScreenUp = true; }, StatusScreenAction::kNone},
      {"up and asked to close", [](StatusScreenFacts& f) { f.statusScreenUp = true; f.closeFlag = true; },
       StatusScreenAction::kCloseStatusMenu},
      {"held request refused", [](StatusScreenFacts& f) { f.requestHeld = true; f.menusRefuse = true; },
       StatusScreenAction::kClearRequest},
      {"paused", [](StatusScreenFacts& f) { f.worldState = kWorldPausedOrLoading; }, StatusScreenAction::kNone},
      {"held by a menu", [](StatusScreenFacts& f) { f.worldState = kWorldHeldByMenu; }, StatusScreenAction::kNone},
      {"round ended", [](StatusScreenFacts& f) { f.worldState = kWorldRoundEnded; }, StatusScreenAction::kNone},
      {"frozen world", [](StatusScreenFacts& f) { f.worldState = kWorldFrozen; }, StatusScreenAction::kOpen},
      {"notification", [](StatusScreenFacts& f) { f.notificationShowing = true; }, StatusScreenAction::kNone},
      {"locked", [](StatusScreenFacts& f) { f.locked = true; }, StatusScreenAction::kNone},
      {"cinematic refuses", [](StatusScreenFacts& f) { f.cinematicRefuses = true; }, StatusScreenAction::kNone},
      {"hud busy", [](StatusScreenFacts& f) { f.hudBusy = true; }, StatusScreenAction::kNone},
      {"tutorial", [](StatusScreenFacts& f) { f.instanceForbids = true; }, StatusScreenAction::kNone},
      {"pause requesters", [](StatusScreenFacts& f) { f.pauseRequesters = true; }, StatusScreenAction::kNone},
      {"fading", [](StatusScreenFacts& f) { f.fading = true; }, StatusScreenAction::kNone},
      {"benchmark", [](StatusScreenFacts& f) { f.benchmarkActive = true; }, StatusScreenAction::kNone},
  };
  for (const Case& c : cases) {
    StatusScreenFacts facts;
    // Requester and wanted must both be set for the first row to open the screen; the rows "no
    // requester" and "neither wanted nor held" each take one of them away.
    facts.requester = true;
    facts.wanted = true;
    c.change(facts);
    EXPECT_EQ(DecideStatusScreen(facts), c.action) << c.what;
  }
}

// Covers the pause menu alone; the notification that goes with a lost controller is tested through
// LostControllerTest below. Six facts each stop the push, among them being host or client in a
// network game.
TEST(PauseButtonDecisionTest, LostControllerPausesOnlyInPlayWithNothingElseUp) {
  struct Case {
    const char* what;
    void (*change)(LostControllerFacts&);
    bool pushesPause;
  };
  const Case cases[] = {
      {"in play", [](LostControllerFacts&) {}, true},
      {"main menu", [](LostControllerFacts& f) { f.trackerState = MainTracker::kMainMenu; }, false},
      {"status screen", [](LostControllerFacts& f) { f.statusScreenUp = true; }, false},
      {"hud busy", [](LostControllerFacts& f) { f.hudBusy = true; }, false},
      {"network game", [](LostControllerFacts& f) { f.hostOrClient = true; }, false},
      {"pause menu up", [](LostControllerFacts& f) { f.pauseMenuOnStack = true; }, false},
      {"pause requesters", [](LostControllerFacts& f) { f.pauseRequesters = true; }, false},
  };
  for (const Case& c : cases) {
    LostControllerFacts facts;
    // Play is the one fact that must be set for a push; the others block it when they are set, so
    // they stay at their defaults.
    facts.trackerState = MainTracker::kPlayGame;
    c.change(facts);
    EXPECT_EQ(LostControllerPushesPause(facts), c.pushesPause) << c.what;
  }
}

// A pad that can be pulled out.
class Pad : public InputDevice {
 public:
  // Reports the public field, so a test pulls the pad out by clearing it between two button steps.
  bool IsConnected() override { return connected; }
  bool connected = true;
};

// Runs the real button step with a pad whose connection the test controls. Losing the pad shows in
// two places: a pushed menu appears among the recorded calls, and the notification is read from
// the manager held here.
class LostControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    // Presence is remembered between button steps, so a pad lost in the previous test must be
    // forgotten before this one begins.
    ResetControllerPresence();
    Input::InitWithDevice(&pad);
    GetPlayerList().Append(new Player(nullptr));
  }
  void TearDown() override {
    // The input system was given the address of the fixture's pad, so it is shut down while the
    // pad still exists.
    Input::Shutdown();
    GetMainTracker().Reset();
  }

  // Two button steps: the pad is there, then it is gone. The calls of the second.
  std::vector<std::string> LoseThePad(int32_t trackerState) {
    GetMainTracker().currentState = trackerState;
    pad.connected = true;
    // The first step lets the code see the pad connected. A loss is a change from present to gone,
    // so without this step the second would have nothing to compare with.
    UpdatePauseAndMenuButtons();
    // Throws away the first step's calls, so the returned list holds only what the loss itself
    // caused.
    TakeCalls();
    pad.connected = false;
    UpdatePauseAndMenuButtons();
    return TakeCalls();
  }

  ::test::FrameLayers recorders;
  NotificationDisplayManagerBase notifications;
  Pad pad;
};

// An empty call list means that no menu was pushed, in line with the "main menu" row of the
// decision table; the notification comes all the same.
TEST_F(LostControllerTest, InTheMainMenuOnlyTheNotificationComes) {
  EXPECT_EQ(LoseThePad(MainTracker::kMainMenu), std::vector<std::string>{});
  // The checks below read through this pointer, so a missing notification must end the test here.
  ASSERT_NE(notifications.Current(), nullptr);
  EXPECT_STREQ(notifications.Current()->text, "reconnect_controller");
  EXPECT_EQ(notifications.Current()->style, kNotificationStyleReconnect);
}

// The loss counts once, at the step where the pad goes from present to gone. A further step with
// the pad still out must neither push the menu again nor queue another notification.
TEST_F(LostControllerTest, InPlayThePauseMenuComesWithTheNotificationOncePerLoss) {
  EXPECT_EQ(LoseThePad(MainTracker::kPlayGame), std::vector<std::string>{"push menu 49"});
  ASSERT_NE(notifications.Current(), nullptr);
  EXPECT_STREQ(notifications.Current()->text, "reconnect_controller");
  UpdatePauseAndMenuButtons();  // still gone: nothing new
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  // The notification on show is not part of the queue count, so 0 means that no second one waits
  // behind it.
  EXPECT_EQ(notifications.QueuedCount(), 0u);
}

}  // namespace
}  // namespace zyn
