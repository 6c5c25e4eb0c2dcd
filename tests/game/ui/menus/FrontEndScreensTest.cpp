/*
 * Drives the front-end screens, from the title to the hand-over to the game, and checks where each
 * one leads. A test sets the answers on the fakes, shows a screen, moves the host clock on frame
 * by frame, then compares the current or pending state with the requests the fakes noted. Delays
 * count in simulated seconds, so no test really waits. The profile manager, the movie queue and
 * the chapter and continue flags are global and outlive a single screen, so the fixture or the
 * tests put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/cinematic/MovieQueue.h"
#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"
#include "tests/game/ui/menus/ScriptedOnline.h"

namespace zyn::test {
namespace {

// The shell side of the front end: every request is noted, every answer is a field.
class NotedFrontEnd final : public UiFrontEndServices {
 public:
  // A slot missing from saves answers false and leaves the caller's summary untouched.
  bool SaveSlotSummary(int32_t slot, SaveSummary* out) override {
    const auto found = saves.find(slot);
    if (found == saves.end()) return false;
    *out = found->second;
    return true;
  }
  uint32_t CountContentEntries() override { return contentEntries; }
  void SetFrontEndPartActive(bool active) override { Note(active ? "front-end part on" : "front-end part off"); }
  void SetInvitesEnabled(bool enabled) override { invitesEnabled = enabled; }
  void ClearLevelStartFlag() override {}
  void FlagNewGame() override { ++newGameFlags; }
  void SetGameRunState(int32_t) override {}
  void TakePlayInput() override {}
  void ResetRawInput() override {}
  void RequestReloadLastSave() override {}
  void ReturnToMainMenu(int32_t, int32_t) override {}
  void StopBenchmark() override {}
  void RequestDeleteSave(int32_t slot) override { deleted.push_back(slot); }
  void StartBenchmark() override { Note("benchmark"); }
  void ClearSaveRequests() override { Note("clear save requests"); }
  bool IsProfileErrorShown() override { return profileError; }
  void LoadSaveSlot(int32_t slot) override { Note("load slot " + std::to_string(slot)); }
  int32_t QueuedSaveOperation() override { return queuedOperation; }
  bool IsSaveCorrupted() override { return corrupted; }
  // Kept in a field and not in the log, because it comes with every update and would swamp the
  // exact log comparisons.
  void HandOverSaveSlot(int32_t slot) override { lastHandedOver = slot; }
  void ResetGameStateForNewGame(int32_t difficulty) override { Note("new game " + std::to_string(difficulty)); }
  void RequestLevelLoad(const char* level, int32_t mode) override {
    Note(std::string("level ") + level + " " + std::to_string(mode));
  }
  void StartGame(int32_t mode) override { Note("start " + std::to_string(mode)); }
  void SetGameFlowText(const char* text) override { Note(std::string("text ") + text); }
  void SetMenuDone() override { Note("menu done"); }
  void ReleaseLegalMenus() override { Note("release legal"); }
  void ReleaseFrontEndCharacter() override {}
  int32_t ChapterCount() override { return 4; }
  // Four chapters are counted but only index 3 has data, so a replay has to ask for exactly the
  // selected one.
  bool ChapterAt(int32_t index, Chapter* out) override {
    if (index != 3) return false;
    *out = Chapter{"ch03_harbour", "Chapter_3", 0};
    return true;
  }
  void WaitForGameSave() override {}
  void SaveGameToCurrentSlot() override {}
  void CopySaveHeader(int32_t, int32_t) override {}
  int32_t ActionTypeState(int32_t) override { return 0; }
  void SetActionTypeState(int32_t, int32_t) override {}
  // Requests are kept in the order they arrive, so comparing the whole log checks their order and
  // also that nothing else was noted.
  void Note(const std::string& line) { log.push_back(line); }

  std::vector<std::string> log;
  std::map<int32_t, SaveSummary> saves;
  uint32_t contentEntries = 0;
  int newGameFlags = 0;
  std::vector<int32_t> deleted;
  bool invitesEnabled = false;
  bool profileError = false;
  int32_t queuedOperation = 0;
  bool corrupted = false;
  int32_t lastHandedOver = -1;
};

class FrontEndScreensTest : public MenuScreenFixture {
 protected:
  FrontEndScreensTest() {
    movieBodies_[66] = "clip _root\nclip _root.menu_mc\n";
    // GetNumNavItems answers 2, matching the two calibration rows: 0 for brightness and 1 for
    // contrast.
    movieBodies_[67] =
        "clip _root\nclip _root.menu_mc\nclip _root.State_ProfileLoad_mc\nclip _root.calibration_mc\n"
        "clip _root.safe_frame_mc\nfunction _root.calibration_mc.GetNumNavItems 2\n";
    // Comes after the bodies are filled in, since it defines the movies from them.
    DefineMovies({66, 67});
    PlayerProfileManager::Create();
    PlayerProfileManager::GetCurrentProfile();
    // These flags are globals. They are set here and again in the destructor, so neither an
    // earlier test nor this one leaves a replay or a continue running.
    ChapterReplayActive = false;
    SaveSlotContinueMode = false;
    SelectedChapterIndex = kNoChapter;
  }
  ~FrontEndScreensTest() override {
    PlayerProfileManager::Destroy();
    ChapterReplayActive = false;
    SaveSlotContinueMode = false;
    SelectedChapterIndex = kNoChapter;
  }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  /// Runs frames until the current state is `id` (at most `seconds`); true when it got there.
  bool RunUntil(int32_t id, float seconds) {
    // The state is checked before each step, so nothing runs if it is already current. The limit
    // is in simulated seconds, which needs a frame time above zero for the loop to end.
    for (float passed = 0.0f; passed < seconds && states_.CurrentId() != id; passed += host_.frameSeconds) Step();
    return states_.CurrentId() == id;
  }
  void Step() {
    // The clock moves before the update, so the screens see the new time. The cast drops fractions
    // of a millisecond: a frame of 1/60 second would add 16 ms.
    host_.nowMs += static_cast<uint64_t>(host_.frameSeconds * 1000.0f);
    states_.Update();
  }
  /// The sliders the screen's panel was told, "name value" each.
  std::vector<std::string> Sliders(int32_t id) {
    std::vector<std::string> shown;
    for (const flashkit::CallRecord& call : Full(State(id).movie)->View()->GetCallLog()) {
      const std::string path(call.path);
      // UpdateSlider has twelve letters. The length is tested first because subtracting 12 from a
      // shorter unsigned size would wrap round.
      if (path.size() < 12 || path.substr(path.size() - 12) != "UpdateSlider") continue;
      shown.push_back(std::string(call.args[0].text) + " " + std::to_string(static_cast<int>(call.args[1].number)));
    }
    // Emptied after reading, so each call returns just the sliders sent since the last one.
    Full(State(id).movie)->View()->ClearCallLog();
    return shown;
  }

  ScriptedOnline online_;
  // Each scope follows its fake, so on destruction the scope ends first and the slot does not
  // outlast the object behind it.
  ScopedService<UiOnlineServices> onlineInForce_{UiOnlineServicesSlot(), online_};
  NotedFrontEnd frontEnd_;
  ScopedService<UiFrontEndServices> frontEndInForce_{UiFrontEndServicesSlot(), frontEnd_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
};

TEST_F(FrontEndScreensTest, TheTitleLeadsThroughPressStartAndProfileLoadToTheMainMenu) {
  Show(kMenuStateTitleScreen);
  Step();
  EXPECT_EQ(states_.CurrentId(), kMenuStatePressStart);
  Step();
  EXPECT_EQ(states_.CurrentId(), kMenuStateProfileLoad) << "a user manager that is not busy passes straight on";
  EXPECT_EQ(host_.startedSounds, std::vector<uint32_t>({23, 24}));
  EXPECT_EQ(online_.userFlags[0], 1);
  // Stops short of the one second for which the profile screen stays up. The next run then crosses
  // it.
  RunFor(0.9f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateProfileLoad) << "shown a second at least";
  EXPECT_TRUE(RunUntil(kMenuStateMainMenu, 1.0f)) << "through the DLC step";
  EXPECT_EQ(online_.accountStatusRequests, 0) << "offline: no members request";
  EXPECT_EQ(frontEnd_.log, std::vector<std::string>({"clear save requests", "release legal", "front-end part off"}));
}

// A screen that shows the player's saved choice on its first entry, as the match set-up
// screens do.
class FirstEntryScreen final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  // Only counts the calls, so the test can tell which screens were marked without the effects of a
  // real set-up screen.
  void MarkFirstEntry() override { ++marked; }
  int marked = 0;
};

TEST_F(FrontEndScreensTest, PressStartMarksTheNextEntryOfTheFourMatchSetupScreensAsTheirFirst) {
  std::vector<FirstEntryScreen*> screens;
  // Ids 24 and 29 lie just outside the marked range and show that it ends at 25 and 28.
  for (const int32_t id : {24, 25, 26, 27, 28, 29}) {
    auto screen = std::make_unique<FirstEntryScreen>(id, 0, "setup_mc");
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The state
    // machine owns the screen from then on.
    screens.push_back(screen.get());
    states_.SetState(std::move(screen));
  }
  Show(kMenuStatePressStart);
  std::vector<int> marked;
  for (const FirstEntryScreen* screen : screens) marked.push_back(screen->marked);
  EXPECT_EQ(marked, std::vector<int>({0, 1, 1, 1, 1, 0})) << "screens 25 to 28 only";
}

TEST_F(FrontEndScreensTest, OnlineTheMembersPromptShowsOnceAndAnAnsweredPromptAsksTheAccountStatus) {
  online_.signinState = UiOnlineServices::kSignedInOnline;
  Show(kMenuStateProfileLoad);
  // Just over the second for which the profile screen stays up, so the prompt has had time to open
  // over it.
  RunFor(1.1f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMembers);
  states_.PopState();  // the player answers the overlay
  Step();
  // The limit is far below that second, so the screen must go on at once after the prompt and not
  // start its wait again.
  EXPECT_TRUE(RunUntil(kMenuStateMountDlc, 0.2f)) << "once per visit";
  EXPECT_EQ(online_.accountStatusRequests, 0) << "the prompt was shown on this visit";
  // A prompt answered before: the account status is asked for, no prompt.
  Profile().GetLocalData()->options.bits2 |= 1u << 3;
  Show(kMenuStateProfileLoad);
  RunFor(1.1f);
  EXPECT_NE(states_.CurrentId(), kMenuStateMembers);
  EXPECT_EQ(online_.accountStatusRequests, 1);
}

TEST_F(FrontEndScreensTest, PressStartWaitsForABusyUserManagerAndShowsTheAttractMovieAfterAMinuteAlone) {
  online_.userManagerBusy = true;
  // Longer than the idle minute, so the attract movie would have started if the time had counted.
  Show(kMenuStatePressStart);
  RunFor(61.0f);
  EXPECT_EQ(states_.CurrentId(), kMenuStatePressStart) << "no idle count while the user manager is busy";
  online_.userManagerBusy = false;
  RunFor(30.0f);
  auto& pressStart = static_cast<UiMenuStatePressStart&>(State(kMenuStatePressStart));
  pressStart.OnButtonDown(kMenuCodeUp, 0);
  // The timer counts down from kIdleSeconds. After 30 idle seconds any value but the full one
  // would mean the press was not noticed.
  EXPECT_FLOAT_EQ(pressStart.idleTimer, UiMenuStatePressStart::kIdleSeconds) << "a press shows somebody is there";
  online_.userManagerBusy = true;
  // Pressed while the user manager is busy, Start still plays the confirm sound.
  pressStart.OnButtonDown(kMenuCodeStart, 0);
  EXPECT_EQ(host_.sounds.back(), kConfirmSoundWord);
  online_.userManagerBusy = false;
  // A little over the minute, because the presses above put the countdown back to full.
  EXPECT_TRUE(RunUntil(kMenuStateAttractMode, 61.0f));
}

TEST_F(FrontEndScreensTest, CalibrationStepsClampBrightnessAndContrastAndSoundOnlyWhenBrightnessMoves) {
  Show(kMenuStateCalibration);
  auto& screen = static_cast<UiMenuStateDisplayCalibration&>(State(kMenuStateCalibration));
  EXPECT_TRUE(Profile().IsCalibrated());
  // Brightness runs from 0.7 to 1.25 and is shown as a percentage of that range. Contrast is shown
  // as its value times 100.
  EXPECT_EQ(Sliders(kMenuStateCalibration), std::vector<std::string>({"brightness 55", "contrast 50"}));
  EXPECT_EQ(states_.PendingId(), kMenuStateMainMenu) << "it passes straight on";
  struct Case {
    int32_t row;
    float start;
    int32_t step;
    float value;
    const char* slider;
    bool sound;
  };
  // One brightness step is a hundredth of the range, 0.55 / 100 = 0.0055, so 1.2 becomes 1.2055,
  // which is 91.9 percent and shown as 92. At 1.25 a step up changes nothing and stays silent.
  // Contrast steps by 0.01 between 0.1 and 1.0 and makes no sound even when it moves. A step of 0
  // only brings the value into range.
  const Case cases[] = {
      {0, 1.25f, 1, 1.25f, "brightness 100", false}, {0, 1.2f, 1, 1.2055f, "brightness 92", true},
      {0, NAN, 0, 0.7f, "brightness 0", false},  // a broken value starts at the bottom
      {1, 0.05f, 0, 0.1f, "contrast 10", false},   {1, 1.5f, 0, 1.0f, "contrast 100", false},
      {1, 0.5f, -1, 0.49f, "contrast 49", false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a sound from an earlier one cannot count for this one.
    host_.sounds.clear();
    screen.selectedIndex = c.row;
    (c.row == 0 ? screen.brightness : screen.contrast) = c.start;
    screen.Step(c.step);
    const float value = c.row == 0 ? screen.brightness : screen.contrast;
    EXPECT_NEAR(value, c.value, 1e-6f) << c.slider;
    EXPECT_EQ(Sliders(kMenuStateCalibration), std::vector<std::string>({c.slider}));
    EXPECT_EQ(!host_.sounds.empty(), c.sound) << c.slider;
  }
  // Both stored values come from the last case of their row: the broken brightness that became 0.7
  // and the contrast stepped down to 0.49. Brightness goes to the game services, contrast to the
  // profile.
  EXPECT_NEAR(game_.brightness, 0.7f, 1e-6f) << "the brightness is stored";
  EXPECT_NEAR(Profile().GetContrast(), 0.49f, 1e-6f);
}

TEST_F(FrontEndScreensTest, TheSafeFrameSliderStoresItsValueAndConfirmSavesTheProfile) {
  game_.safeFrame = 0.9f;
  Show(kMenuStateSafeFrame);
  auto& screen = static_cast<UiMenuStateDisplaySafeFrame&>(State(kMenuStateSafeFrame));
  // The figures fit a slider from 0.85 to 1.0 in steps of 0.01 with the fraction cut off: 0.9 is a
  // third of the way, 33.3, shown as 33, and each step to the left takes off about 6.7.
  EXPECT_EQ(Sliders(kMenuStateSafeFrame), std::vector<std::string>({"safe_frame 33"}));
  screen.OnButtonDown(kMenuCodeLeft, 0);
  screen.OnButtonRepeat(kMenuCodeLeftRepeat, 0);
  screen.OnButtonRepeat(kMenuCodeLeftRepeat, 0);  // held at the bottom
  EXPECT_EQ(Sliders(kMenuStateSafeFrame), std::vector<std::string>({"safe_frame 26", "safe_frame 19", "safe_frame 13"}));
  screen.safeFrame = 0.86f;
  // Three steps down from 0.86 would pass the lower end, so the value stops at 0.85.
  screen.Step(-3);
  EXPECT_FLOAT_EQ(game_.safeFrame, 0.85f);
  screen.OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_EQ(game_.profileSaves.size(), 1u);
  EXPECT_EQ(states_.PendingId(), kMenuStateMainMenu);
}

TEST_F(FrontEndScreensTest, TheIntroMovieEndsInMainToGameUnlessTheFrontEndGoesBackToPressStart) {
  for (const bool backToPressStart : {false, true}) {
    Show(kMenuStateIntroMovie);
    auto& intro = static_cast<UiMenuStateIntroMovie&>(State(kMenuStateIntroMovie));
    // An end reported before the screen has queued its movie must not lead on, or the intro would
    // be skipped.
    intro.OnMoviePhase(1);  // no movie queued yet: nothing
    EXPECT_EQ(states_.PendingId(), -1);
    RunFor(0.3f);
    ASSERT_NE(intro.movieId, UiMenuStateIntroMovie::kNoMovie) << "queued after its start delay";
    // The five-second delay keeps this change pending while the movie ends, and the screen must
    // not replace it with Main2Game.
    if (backToPressStart) states_.PushState(kMenuStatePressStart, 5.0f);
    intro.OnMoviePhase(1);
    EXPECT_EQ(intro.movieId, UiMenuStateIntroMovie::kNoMovie);
    EXPECT_EQ(states_.PendingId(), backToPressStart ? kMenuStatePressStart : kMenuStateMain2Game) << backToPressStart;
    // The queue is global and this movie was never played, so it is removed before the next round.
    // The exit request is carried out by the update that follows.
    GetMovieQueue().ClearPending();
    states_.RequestExitAll();
    states_.Update();
  }
}

// Plays what the queue holds, noting each movie and whether it plays as the menus' own.
class NotedPlayback final : public MoviePlayback {
 public:
  void PlayToEnd(const char* name, bool) override {
    // Asked while the movie plays, because the menu mark is gone once the queue has finished.
    played.push_back(std::string(name) + (GetMovieQueue().IsMenuMovie() ? " as a menu movie" : ""));
  }
  void RequestStop() override {}
  std::vector<std::string> played;
};

TEST_F(FrontEndScreensTest, TheAttractAndIntroMoviesPlayAsMenuMoviesAndTheirEndsLeadOn) {
  struct Case {
    int32_t screen;
    const char* played;
    int32_t next;
  };
  const Case cases[] = {{kMenuStateAttractMode, "AttractMode as a menu movie", kMenuStatePressStart},
                        {kMenuStateIntroMovie, "NewGameIntro as a menu movie", kMenuStateMain2Game}};
  for (const Case& c : cases) {
    GetMovieQueue().ClearPending();
    Show(c.screen);
    EXPECT_FALSE(GetMovieQueue().IsMenuMovie()) << "nothing queued before the start delay";
    RunFor(0.3f);
    NotedPlayback playback;
    // Plays the queue to its end within this call, so the next state is already pending when it
    // returns.
    GetMovieQueue().PlayAll(playback);
    EXPECT_EQ(playback.played, std::vector<std::string>({c.played}));
    EXPECT_FALSE(GetMovieQueue().IsMenuMovie()) << "the mark goes with the movies it was set for";
    EXPECT_EQ(states_.PendingId(), c.next) << c.played;
    states_.RequestExitAll();
    states_.Update();
  }
}

TEST_F(FrontEndScreensTest, MainToGameStartsANewGameAndHandsOverAfterTwoSeconds) {
  Profile().SetDifficulty(2);
  Profile().SetSaveSlot(7);
  Show(kMenuStateMain2Game);
  EXPECT_EQ(frontEnd_.log, std::vector<std::string>({"new game 2", "level cine_chaos_beach 4"}));
  // Just short of the two seconds: the log still holds only the two opening requests. The next 0.2
  // seconds pass the mark and add the hand-over.
  RunFor(1.9f);
  EXPECT_EQ(frontEnd_.lastHandedOver, 7) << "every update tells the save system the slot";
  EXPECT_EQ(frontEnd_.log.size(), 2u);
  RunFor(0.2f);
  EXPECT_EQ(frontEnd_.log.back(), "menu done");
}

TEST_F(FrontEndScreensTest, ContinuingLoadsTheSlotWaitsForTheSaveSystemAndACorruptSaveGoesBack) {
  struct Case {
    int32_t slot;
    bool corrupted;
    std::vector<std::string> log;
    int32_t slotAfter;
  };
  const Case cases[] = {
      {3, false, {"load slot 3", "start 6", "menu done"}, 3},
      {201, false, {"load slot 201", "start 6", "menu done"}, 9},  // the campsite save goes on in slot 9
      {5, true, {"load slot 5", "front-end part off"}, 5},  // back in the main menu
  };
  for (const Case& c : cases) {
    frontEnd_.log.clear();
    frontEnd_.corrupted = c.corrupted;
    Profile().SetSaveSlot(c.slot);
    Profile().GetLocalData()->options.secondSaveSlot = 9;
    // Set again in each round, because the screen clears it once it has taken the continue path.
    SaveSlotContinueMode = true;
    frontEnd_.queuedOperation = 1;
    Show(kMenuStateMain2Game);
    // Longer than the two-second hand-over, which shows that time alone does not end the wait
    // while an operation is queued.
    RunFor(3.0f);
    EXPECT_EQ(frontEnd_.log.size(), 1u) << "waits while the load is queued";
    // The load is done. A good save now starts the game and hands over; a corrupt one returns to
    // the main menu, whose entry notes the front-end part going off.
    frontEnd_.queuedOperation = 0;
    RunFor(2.2f);
    EXPECT_EQ(frontEnd_.log, c.log) << c.slot;
    EXPECT_FALSE(SaveSlotContinueMode);
    EXPECT_EQ(Profile().GetSaveSlot(), c.slotAfter);
    if (c.corrupted) {
      EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu);
    }
    states_.RequestExitAll();
    states_.Update();
  }
}

TEST_F(FrontEndScreensTest, AChapterReplayLoadsTheChaptersLevelOnce) {
  ChapterReplayActive = true;
  // The only index for which the fake has chapter data.
  SelectedChapterIndex = 3;
  Show(kMenuStateMain2Game);
  // Many updates pass in this time, yet the log holds each request once.
  RunFor(0.5f);
  EXPECT_EQ(frontEnd_.log, std::vector<std::string>({"new game 1", "text Chapter_3", "level ch03_harbour 2"}));
  EXPECT_EQ(frontEnd_.lastHandedOver, -1) << "a replay hands no slot over";
}

TEST_F(FrontEndScreensTest, AfterItsWaitTheDlcStepGoesToTheMainMenuWhenCalibratedElseToCalibration) {
  auto& step = static_cast<UiMenuStateMountDLC&>(State(kMenuStateMountDlc));
  Profile().SetCalibrated(true);
  // Updated directly and not through the state machine, so a pending change stays pending and can
  // be read.
  step.Update(1.0f);
  EXPECT_EQ(states_.PendingId(), -1);
  step.Update(1.0f);
  EXPECT_EQ(states_.PendingId(), kMenuStateMainMenu);
  EXPECT_FLOAT_EQ(states_.TransitionDelay(), 0.5f) << "the main menu after its delay";
  // Drops the pending change, so a second request from the same wait would show up in the next
  // check.
  states_.CloseState(kMenuStateMainMenu);
  step.Update(5.0f);
  EXPECT_EQ(states_.PendingId(), -1) << "the wait is counted once";
  Profile().SetCalibrated(false);
  // Refills the wait by hand, since once it has run out further updates do nothing.
  step.waitTimer = UiMenuStateMountDLC::kWaitSeconds;
  step.Update(2.0f);
  EXPECT_EQ(states_.PendingId(), kMenuStateCalibration);
}

}  // namespace
}  // namespace zyn::test
