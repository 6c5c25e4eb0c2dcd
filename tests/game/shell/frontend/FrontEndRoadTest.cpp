// The front end of a player's start: the game starts headless on the packed sample data
// without -benchmark, passes the legal, title, press-start, profile and DLC steps into the main
// menu, and Enter (the menus' accept) takes a new game through the save slots and the
// difficulty into play, where Escape pauses and resumes it, the keyboard fed as the window
// feeds it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/time/Clock.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "platform/window/RawInput.h"
#include "tests/support/HeadlessGame.h"

namespace zyn {
namespace front_end_road {

// The most frames the start-up steps may take to reach the main menu: the profile load shows
// a second at least, and the menus lock their input after each change on the real-time
// clock, which frames of fixed game time may outrun.
constexpr int kMostFramesToMainMenu = 3000;
// The most frames from the difficulty's accept until the new game plays.
constexpr int kMostFramesToPlay = 3000;
constexpr uint64_t kMenuInputLockMs = 600;
constexpr int kSettleFrames = 15;
// The most frames the pause menu's resume animation may take: while the game is paused the
// menus' step follows the real-time clock.
constexpr int kMostResumeFrames = 900;
// The set-1 scan codes of Enter and Escape.
constexpr uint16_t kEnterScanCode = 0x1C;
constexpr uint16_t kEscapeScanCode = 0x01;
constexpr uint16_t kKeyMake = 0;

const bool kEndsLikeTheGame = ::test::EndTestProgramLikeTheGame();

class FrontEndRoadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(kEndsLikeTheGame);
    game_ = new ::test::HeadlessGame(VALLORN_DATA_PATH, ::test::HeadlessGame::Timing::kFixedStep,
                                     ::test::HeadlessGame::Start::kFrontEnd);
  }

  static uint16_t CurrentMenu() { return GetUiMenuStateManager().CurrentIndex(); }
  // The menu states entered since start, in order.
  static std::vector<int32_t> Entered() {
    const UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance();
    return states != nullptr ? states->EnteredInOrder() : std::vector<int32_t>();
  }

  static void RunFrame() { ASSERT_TRUE(RunMainLoopFrame()); }
  static void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) RunFrame();
  }
  // Frames until `done` holds, at most `limit`.
  template <typename Done>
  static void RunUntil(Done done, int limit) {
    for (int frame = 0; frame < limit && !done(); ++frame) RunFrame();
  }
  // At least `count` frames, and on until the menus take input again.
  static void Settle(int count) {
    const uint64_t until = GetTimeMs() + kMenuInputLockMs;
    RunFrames(count);
    while (GetTimeMs() < until) RunFrame();
  }

  // A key down for one frame and up again, as the window forwards it.
  static void Press(uint16_t scanCode, uint16_t virtualKey) {
    KeyRecord(scanCode, kKeyMake, virtualKey);
    RunFrame();
    KeyRecord(scanCode, platform::kKeyBreak, virtualKey);
    RunFrame();
  }
  static void PressEnter() { Press(kEnterScanCode, platform::kVirtualReturn); }
  static void PressEscape() { Press(kEscapeScanCode, platform::kVirtualNone); }
  static void KeyRecord(uint16_t scanCode, uint16_t flags, uint16_t virtualKey) {
    platform::RawInputRecord record{};
    record.kind = platform::RawInputRecord::kKeyboard;
    record.keyboard = {scanCode, flags, virtualKey};
    PCRawKeyBoard* keyboard = GetRawKeyboard();
    ASSERT_NE(keyboard, nullptr);
    keyboard->OnWindowMessage(platform::kMessageRawInput, platform::kRawInputForeground, 0, &record);
  }

  static inline ::test::HeadlessGame* game_ = nullptr;
};

TEST_F(FrontEndRoadTest, StartUpReachesTheMainMenuAndEnterTakesANewGameIntoPlayWhereEscapePauses) {
  ASSERT_FALSE(game_->IsPlaying()) << "without -benchmark the game starts at the front end";
  RunUntil([] { return CurrentMenu() == kMenuStateMainMenu; }, kMostFramesToMainMenu);
  ASSERT_EQ(CurrentMenu(), kMenuStateMainMenu);
  EXPECT_EQ(Entered(), std::vector<int32_t>({kMenuStateLegal, kMenuStateTitleScreen, kMenuStatePressStart,
                                             kMenuStateProfileLoad, kMenuStateMountDlc, kMenuStateMainMenu}));
  EXPECT_EQ(GetMainTracker().currentState, MainTracker::kMainMenu);

  // No save yet: new game is the item on show, and its slot 1 is empty.
  Settle(kSettleFrames);
  PressEnter();
  Settle(kSettleFrames);
  ASSERT_EQ(CurrentMenu(), kMenuStateSelectSaveSlot);
  EXPECT_FALSE(SaveSlotContinueMode);
  PressEnter();
  Settle(kSettleFrames);
  ASSERT_EQ(CurrentMenu(), kMenuStateSelectDifficulty);
  PressEnter();
  RunUntil([] { return game_->IsPlaying() && CurrentMenu() == kMenuStateNone; }, kMostFramesToPlay);
  EXPECT_TRUE(game_->IsPlaying());
  EXPECT_EQ(CurrentMenu(), kMenuStateNone) << "the menus close once the new game plays";
  EXPECT_EQ(Entered(), std::vector<int32_t>({kMenuStateLegal, kMenuStateTitleScreen, kMenuStatePressStart,
                                             kMenuStateProfileLoad, kMenuStateMountDlc, kMenuStateMainMenu,
                                             kMenuStateSelectSaveSlot, kMenuStateSelectDifficulty,
                                             kMenuStateMain2Game}));

  // Escape pauses the new game into the pause menu and resumes it.
  Settle(kSettleFrames);
  PressEscape();
  EXPECT_EQ(CurrentMenu(), kMenuStatePause);
  Settle(kSettleFrames);
  PressEscape();
  RunUntil([] { return CurrentMenu() == kMenuStateNone; }, kMostResumeFrames);
  EXPECT_EQ(CurrentMenu(), kMenuStateNone);
  EXPECT_TRUE(game_->IsPlaying());
}

}  // namespace front_end_road
}  // namespace zyn
