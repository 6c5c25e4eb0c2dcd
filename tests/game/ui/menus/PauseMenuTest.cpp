/*
 * Plays the pause menu through its own input functions and checks the selection, the prompts, the
 * exit timer and what it asks of the shell. Leaving goes in two steps: a choice, or the yes to a
 * prompt, starts the exit timer, and the action follows only once enough time has been run. The
 * shell here writes down the requests that matter in order, and the game, match and prompt
 * services are fakes or plain instances owned by the fixture. Whether the match service says the
 * game is online decides which items and which quit text the menu uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/statics/Service.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStatePause.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {
namespace {

// What the pause menu asks of the shell, noted in order.
class NotedShell final : public UiFrontEndServices {
 public:
  void SetGameRunState(int32_t state) override { Note("run state " + std::to_string(state)); }
  void TakePlayInput() override { Note("take play input"); }
  void ResetRawInput() override { Note("reset raw input"); }
  void RequestReloadLastSave() override { Note("reload last save"); }
  // Both arguments go into the line, so "main menu 2 3" checks the kind and the reason together.
  void ReturnToMainMenu(int32_t kind, int32_t reason) override {
    Note("main menu " + std::to_string(kind) + " " + std::to_string(reason));
  }
  void StopBenchmark() override { Note("stop benchmark"); }
  // From here on the functions give neutral answers and leave no line, so a test cannot tell from
  // the log whether the menu called them.
  bool SaveSlotSummary(int32_t, SaveSummary*) override { return false; }
  uint32_t CountContentEntries() override { return 0; }
  void SetFrontEndPartActive(bool) override {}
  void SetInvitesEnabled(bool) override {}
  void ClearLevelStartFlag() override {}
  void StartBenchmark() override {}
  void FlagNewGame() override {}
  void ClearSaveRequests() override {}
  bool IsProfileErrorShown() override { return false; }
  void LoadSaveSlot(int32_t) override {}
  void RequestDeleteSave(int32_t) override {}
  int32_t QueuedSaveOperation() override { return 0; }
  bool IsSaveCorrupted() override { return false; }
  void HandOverSaveSlot(int32_t) override {}
  void ResetGameStateForNewGame(int32_t) override {}
  void RequestLevelLoad(const char*, int32_t) override {}
  void StartGame(int32_t) override {}
  void SetGameFlowText(const char*) override {}
  void SetMenuDone() override {}
  void ReleaseLegalMenus() override {}
  void ReleaseFrontEndCharacter() override {}
  int32_t ChapterCount() override { return 0; }
  bool ChapterAt(int32_t, Chapter*) override { return false; }
  void WaitForGameSave() override {}
  void SaveGameToCurrentSlot() override {}
  void CopySaveHeader(int32_t, int32_t) override {}
  int32_t ActionTypeState(int32_t) override { return 0; }
  void SetActionTypeState(int32_t, int32_t) override {}
  void Note(const std::string& line) { log.push_back(line); }
  // Not cleared between steps: a test that compares the whole log also checks that opening the
  // menu added nothing unexpected.
  std::vector<std::string> log;
};

class PauseMenuTest : public MenuScreenFixture {
 protected:
  PauseMenuTest() {
    // The menu asks the movie how many items it has; the answer 7 makes the valid indices 0 to 6.
    movieBodies_[8] = "clip _root\nclip _root.clip_mc\nfunction _root.clip_mc.GetNumNavItems 7\n";
    DefineMovies({8});
    // Remembers whether this fixture made the pause manager, so the destructor destroys only one
    // it created itself.
    createdPause_ = PauseManager::Create() != nullptr;
  }
  ~PauseMenuTest() override {
    if (createdPause_) PauseManager::Destroy();
  }
  UiMenuStatePause& Pause() { return static_cast<UiMenuStatePause&>(State(kMenuStatePause)); }
  std::vector<std::string> PanelCalls() { return TakeInvokes(Pause().movie); }
  /// Opens the pause menu from play.
  void Open() {
    Show(kMenuStatePause);
    RunFor(0.3f);  // past the change's input lock
  }

  bool createdPause_ = false;
  NotedShell shell_;
  // Each scoped service follows the object it installs, so the slot is released before that object
  // is destroyed.
  ScopedService<UiFrontEndServices> shellInForce_{UiFrontEndServicesSlot(), shell_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchInForce_{UiMatchServicesSlot(), match_};
  // Being constructed is enough for the menu's prompts to arrive here: no test hands it to the
  // menu.
  NotificationDisplayManagerBase prompts_;
};

TEST_F(PauseMenuTest, ResumingPlaysTheExitAnimationIgnoringInputThenClosesEveryMenu) {
  Open();
  EXPECT_EQ(host_.sounds.front(), 5u) << "the open sound";
  Pause().OnButtonDown(kMenuCodeSelect, 0);  // resume is selected
  EXPECT_TRUE(Contains(PanelCalls(), "_root.clip_mc.PrepForExit"));
  // The timer starts at 0.33 seconds. After the first 0.2 the menu is still current; after the
  // second, 0.4 in all, the timer has run out and the menus are closed.
  EXPECT_FLOAT_EQ(Pause().exitTimer, 0.33f);
  Pause().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_EQ(Pause().selectedIndex, 0) << "no input during the animation";
  RunFor(0.2f);
  EXPECT_EQ(states_.CurrentId(), kMenuStatePause);
  RunFor(0.2f);
  EXPECT_EQ(states_.CurrentId(), -1) << "every menu closed";
  EXPECT_EQ(host_.sounds.back(), 6u) << "the close sound";
}

TEST_F(PauseMenuTest, InANetworkGameTheSaveItemsAreSkippedAndQuitLeavesTheMatch) {
  match_.online = true;
  Open();
  // Opening in a network game sets a run state. The single-player reload test below sees no such
  // line.
  EXPECT_EQ(shell_.log, std::vector<std::string>({"run state 5"}));
  const std::vector<std::string> calls = PanelCalls();
  EXPECT_TRUE(Contains(calls, "_root.clip_mc.SetMultiplayer"));
  EXPECT_TRUE(Contains(calls, "_root.clip_mc.SetMenuName"));
  // The check is static and takes no menu, so its answer follows the match service in force; the
  // same call gives false in single-player.
  EXPECT_TRUE(UiMenuStatePause::IsPauseItemUnavailable(UiMenuStatePause::kSave));
  EXPECT_FALSE(UiMenuStatePause::IsPauseItemUnavailable(UiMenuStatePause::kQuit));
  Pause().SetSelectedIndex(UiMenuStatePause::kControls);
  Pause().OnButtonDown(kMenuCodeDown, 0);
  // From kControls, down passes over item 6, the last of the seven, and wraps round to the first.
  EXPECT_EQ(Pause().selectedIndex, UiMenuStatePause::kResume) << "item 6 skipped";
  Pause().OnMouseEvent(0, UiMenuStatePause::kLastSave, "MenuLabel");
  EXPECT_EQ(Pause().selectedIndex, UiMenuStatePause::kResume) << "an unavailable item ignores the mouse";
  Pause().SetSelectedIndex(UiMenuStatePause::kQuit);
  Pause().OnAccept(0);
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_STREQ(prompts_.Current()->text, "MultiPauseMenu_QuitWarning");
  // Fetched before Clear, because afterwards the prompt is no longer the current one to read it
  // from.
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(1, 0);
  // The yes only starts the way out; the shell is asked for the main menu after the exit time has
  // run.
  RunFor(0.6f);
  EXPECT_EQ(shell_.log.back(), "main menu 2 3");
}

TEST_F(PauseMenuTest, ComingBackFromAnOptionScreenSelectsItsItem) {
  struct Case {
    int32_t from;
    int32_t item;
  };
  // The last case checks that a screen without an item of its own selects the first one. It
  // follows kControls, so the 0 cannot be a selection left over from before.
  const Case cases[] = {{15, UiMenuStatePause::kGraphics}, {kMenuStateInGameSaveSlot, UiMenuStatePause::kSave},
                        {10, UiMenuStatePause::kMouseKeyboard}, {11, UiMenuStatePause::kControls}, {5, 0}};
  Open();
  for (const Case& c : cases) {
    // Calls the entry function directly with the id of the screen left, so no option screen has to
    // be opened.
    Pause().OnEnter(c.from, kMenuStatePause);
    EXPECT_EQ(Pause().selectedIndex, c.item) << c.from;
  }
}

// Back in the frame of an accept is the accept's: the quit prompt opens and the menu stays.
TEST_F(PauseMenuTest, AnAcceptWinsOverABackInTheSameFrame) {
  Open();
  Pause().SetSelectedIndex(UiMenuStatePause::kQuit);
  Pause().OnAccept(0);
  Pause().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_FLOAT_EQ(Pause().exitTimer, 0.0f) << "the back of the accept's frame is ignored";
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_STREQ(prompts_.Current()->text, "PauseMenu_QuitWarning") << "single-player";
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(0, 0);
  EXPECT_FLOAT_EQ(Pause().exitTimer, 0.0f) << "no leaves the menu open";
  // Starts a new frame without letting time pass, which ends the hold that the accept had on back.
  Pause().Update(0.0f);
  Pause().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_FLOAT_EQ(Pause().exitTimer, 0.33f) << "a later back resumes";
}

// In single-player the last save is offered; yes fades out and reloads after half a second.
TEST_F(PauseMenuTest, ReturningToTheLastSaveAsksThenReloadsAfterItsAnimation) {
  Open();
  EXPECT_FALSE(UiMenuStatePause::IsPauseItemUnavailable(UiMenuStatePause::kLastSave));
  EXPECT_FALSE(UiMenuStatePause::IsPauseItemUnavailable(UiMenuStatePause::kSave));
  Pause().SetSelectedIndex(UiMenuStatePause::kLastSave);
  Pause().OnAccept(0);
  ASSERT_NE(prompts_.Current(), nullptr);
  EXPECT_STREQ(prompts_.Current()->text, "PauseMenu_ReturnToLastSaveWarning");
  NotificationCallback* answer = prompts_.Current()->callback;
  prompts_.Clear(false);
  answer->Call(1, 0);
  // Longer than the 0.33 seconds of a plain resume, so the run of 0.6 seconds below is needed to
  // get past it.
  EXPECT_FLOAT_EQ(Pause().exitTimer, 0.5f);
  EXPECT_EQ(Pause().exitAction, UiMenuStatePause::kExitReload);
  RunFor(0.6f);
  // The raw input is reset before the reload is requested, and the run state is set last. As this
  // is the whole log, nothing was asked of the shell on opening.
  EXPECT_EQ(shell_.log, std::vector<std::string>({"reset raw input", "reload last save", "run state 0"}));
  EXPECT_EQ(states_.CurrentId(), -1) << "every menu closed";
}

}  // namespace
}  // namespace zyn::test
