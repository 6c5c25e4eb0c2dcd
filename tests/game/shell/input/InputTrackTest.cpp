/*
 * Drives text input tracks from the parser to player 0's actions. The reader tests hand text to
 * ParseInputTrack and compare the entries, or the line and reason of the refusal. The replay tests
 * install a parsed track, which then stands in for both the pad layer and the input clock, and
 * step it by hand. The order matters: install the track, initialise the input so that its scan
 * meets the track's pad, start the replay, then deliver, update and end the frame in turn. Replay,
 * input module and input mode are global state, so the fixture's TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/input/Input.h"
#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputTrack.h"
#include "game/shell/input/InputTrackReplay.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "platform/window/PadSource.h"
#include "platform/window/ScanCodes.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/game/shell/input/JumpActionBank.h"

namespace {

using zyn::InputTrack;
using zyn::InputTrackEntry;
using zyn::InputTrackError;
using zyn::TrackPadControl;

constexpr uint8_t kSpaceKeyIndex = 0x39;
// Both Ctrl keys share scan code 0x1D; the high bit marks the extended one on the right, which
// makes the index 0x9D.
constexpr uint8_t kRightCtrlKeyIndex = 0x80 | 0x1D;

uint8_t Pad(TrackPadControl control) { return static_cast<uint8_t>(control); }

TEST(InputTrackReader, ReadsFramesSecondsPadControlsAndKeysByName) {
  const std::string text =
      "# a comment line\n"
      "\n"
      "0     pad  ly   1.0   # stick forward\n"
      "2.5s  pad  A    1\n"
      "75    KEY  space 1\n"
      "76    key  Right Ctrl 1\r\n"
      "90    pad  lt   0.25\n"
      "90    pad  rx  -1\n"
      "120   end\n";
  InputTrack track;
  InputTrackError error;
  ASSERT_TRUE(zyn::ParseInputTrack(text, &track, &error)) << error.line << ": " << error.reason;
  EXPECT_EQ(track.endFrame, 120u);
  struct Expected {
    uint32_t frame;
    InputTrackEntry::Device device;
    uint8_t control;
    float value;
    uint32_t line;
  };
  // Two entries may share a frame, as at 75 and 90, and they keep their order in the text. Key
  // entries use the same value field as the pad, with 1.0 for down.
  const std::vector<Expected> expected = {
      {0, InputTrackEntry::kPad, Pad(TrackPadControl::kLeftY), 1.0f, 3},
      {75, InputTrackEntry::kPad, Pad(TrackPadControl::kA), 1.0f, 4},
      {75, InputTrackEntry::kKey, kSpaceKeyIndex, 1.0f, 5},
      {76, InputTrackEntry::kKey, kRightCtrlKeyIndex, 1.0f, 6},
      {90, InputTrackEntry::kPad, Pad(TrackPadControl::kLeftTrigger), 0.25f, 7},
      {90, InputTrackEntry::kPad, Pad(TrackPadControl::kRightX), -1.0f, 8},
  };
  ASSERT_EQ(track.entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(track.entries[i].frame, expected[i].frame);
    EXPECT_EQ(track.entries[i].device, expected[i].device);
    EXPECT_EQ(track.entries[i].control, expected[i].control);
    EXPECT_EQ(track.entries[i].value, expected[i].value);
    EXPECT_EQ(track.entries[i].line, expected[i].line);
  }
}

TEST(InputTrackReader, RefusesABrokenTrackWithItsLineAndReasonAndKeepsTheOldOne) {
  const struct {
    std::string text;
    uint32_t line;
    const char* reason;
  } cases[] = {
      {"", 0, "no \"end\" line"},
      {"0 pad a 1\n", 1, "no \"end\" line"},
      {"0 pad a 1\n10 end\n11 pad a 0\n", 3, "follows the track's end"},
      {"# x\nten pad a 1\n9 end\n", 2, "\"ten\" is not a frame"},
      {"-1 pad a 1\n9 end\n", 1, "not a frame"},
      {"0.5 pad a 1\n9 end\n", 1, "whole 30 Hz frame"},
      {"0.01s pad a 1\n9 end\n", 1, "whole 30 Hz frame"},
      {"1e12 end\n", 1, "beyond a day"},
      {"5 pad a 1\n4 pad a 0\n9 end\n", 2, "comes before the previous entry's frame 5"},
      {"0 joystick a 1\n9 end\n", 1, "unknown device \"joystick\""},
      {"0\n9 end\n", 1, "a device"},
      {"0 pad a\n9 end\n", 1, "expected: WHEN pad CONTROL VALUE"},
      {"0 pad a 1 2\n9 end\n", 1, "expected: WHEN pad CONTROL VALUE"},
      {"0 pad trigger 1\n9 end\n", 1, "no control \"trigger\""},
      {"0 pad a 0.5\n9 end\n", 1, "takes 0 or 1"},
      {"0 pad lx 1.5\n9 end\n", 1, "takes -1 to 1"},
      {"0 pad rt -0.1\n9 end\n", 1, "takes 0 to 1"},
      {"0 pad ly nan\n9 end\n", 1, "\"nan\" is not a number"},
      {"0 key nosuchkey 1\n9 end\n", 1, "no key is named \"nosuchkey\""},
      {"0 key space 2\n9 end\n", 1, "takes 0 (up) or 1 (down)"},
      {"9 end now\n", 1, "nothing after it"},
      {std::string("0 pad a 1\n9 e\0nd\n", 17), 2, "zero byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputTrack track;
    // No case has 77 in its text, so a parser that wrote its result before finding the error would
    // show up here.
    track.endFrame = 77;
    InputTrackError error;
    EXPECT_FALSE(zyn::ParseInputTrack(c.text, &track, &error));
    EXPECT_EQ(error.line, c.line);
    // Matches just a part of the reason, so the wording around it may change without breaking the
    // table.
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    EXPECT_EQ(track.endFrame, 77u) << "a refused track changes nothing";
  }
}

// The keys of a track reach the raw keyboard as SDL's would.
class KeyboardForwardingSink final : public platform::RawInputSink {
 public:
  void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam,
                       const platform::RawInputRecord* record) override {
    zyn::ForwardInputMessage(message, wParam, lParam, record);
  }
};

// The whole chain from a played track: pad layer and raw keyboard -> combination device ->
// remapping -> player 0's actions, one Deliver, Update and EndFrame per frame.
class InputTrackReplayTest : public ::testing::Test {
 protected:
  // Also runs after tests that never initialised the input or have already removed the replay, so
  // these calls have to cope with nothing being there. Input goes down first, while the pad source
  // it scanned is still installed.
  void TearDown() override {
    zyn::Input::Shutdown();
    zyn::RemoveInputTrackReplay();
    zyn::GetInputMode() = {};
  }
  // The parsed track is moved into the replay, so the local one must not be used afterwards. Start
  // comes last, so that the first Frame call plays frame 0.
  void Play(const std::string& text) {
    InputTrack track;
    InputTrackError error;
    ASSERT_TRUE(zyn::ParseInputTrack(text, &track, &error)) << error.reason;
    zyn::InstallInputTrackReplay(std::move(track));
    ASSERT_TRUE(zyn::Input::Init());  // the scan finds the track's pad as pad 0
    replay = zyn::GetInputTrackReplay();
    replay->Start();
  }
  // Deliver has to come before Update, or the actions would see a frame's entries one frame late.
  // EndFrame comes last because it moves the replay on to the next frame. The 33 ms go to the
  // clock underneath, which does not set the input time while a track plays.
  void Frame() {
    clock.Advance(33);
    replay->Deliver(&sink);
    zyn::Input::Update(false);
    replay->EndFrame();
  }

  inputtest::ManualClock clock;
  // As a member it is built before the test body and destroyed after TearDown, so the settings
  // folder and the action map are in force for the whole time between Init and Shutdown.
  inputtest::JumpActionBank bank{"input_track_config"};
  KeyboardForwardingSink sink;
  // Not owned here: the pointer comes from GetInputTrackReplay, and RemoveInputTrackReplay ends
  // its use.
  zyn::InputTrackReplay* replay = nullptr;
};

TEST_F(InputTrackReplayTest, PadEntriesFireActionsOnTheirFrameThroughTheWholeChain) {
  Play("2 pad a 1\n4 pad a 0\n6 end\n");
  EXPECT_EQ(platform::GetPadSource(), replay) << "the track's pad is the pad layer's";
  EXPECT_STREQ(zyn::Input::GetCombinationDevice()->GetName(), "Xbox 360 Controller");
  std::vector<int> pressed, released;
  // Six rounds play frames 0 to 5, and the sixth EndFrame brings the counter to 6, where the track
  // ends. Because the frames are collected in lists, a press or release reported for longer than
  // one frame would add a second number and fail.
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    if (zyn::Input::WasButtonPressed(0, inputtest::kJump, -1)) pressed.push_back(frame);
    if (zyn::Input::WasActionReleased(0, inputtest::kJump, -1)) released.push_back(frame);
  }
  EXPECT_EQ(pressed, std::vector<int>{2});
  EXPECT_EQ(released, std::vector<int>{4});
  EXPECT_TRUE(replay->Ended());
  EXPECT_FALSE(replay->IsPlaying());
  // The end line is not an entry, so the press and the release make two.
  EXPECT_EQ(replay->Delivered(), 2u);
}

TEST_F(InputTrackReplayTest, KeysComeAsKeyboardRecordsAndSticksAsPadWords) {
  Play("0 pad lx -1\n0 pad ly 0.5\n0 pad rt 1\n1 key space 1\n3 key space 0\n5 end\n");
  platform::PadState state{};
  Frame();
  ASSERT_TRUE(replay->GetState(0, &state));
  EXPECT_FALSE(replay->GetState(1, &state)) << "the track has one pad";
  // Read again so that the checks below do not depend on what the refused read of pad 1 did to the
  // state.
  ASSERT_TRUE(replay->GetState(0, &state));
  // Stick values are scaled by 32767, so -1 gives -32767 and not -32768. Half of it, 16383.5, is
  // rounded up to 16384, and a full trigger is 255.
  EXPECT_EQ(state.leftX, -32767);
  EXPECT_EQ(state.leftY, 16384);
  EXPECT_EQ(state.rightTrigger, 255);
  Frame();
  EXPECT_TRUE(zyn::Input::WasButtonPressed(0, inputtest::kJump, -1)) << "space on frame 1";
  Frame();
  EXPECT_TRUE(zyn::Input::IsActionHeld(0, inputtest::kJump, -1));
  Frame();
  EXPECT_TRUE(zyn::Input::WasActionReleased(0, inputtest::kJump, -1)) << "space up on frame 3";
}

TEST_F(InputTrackReplayTest, NothingPlaysBeforeStartAndTheFrameStopsAtTheEnd) {
  InputTrack track;
  InputTrackError error;
  ASSERT_TRUE(zyn::ParseInputTrack("0 pad a 1\n2 end\n", &track, &error));
  zyn::InstallInputTrackReplay(std::move(track));
  // The input module is never initialised here, so the replay is tested alone: what counts is its
  // own frame and entry counters.
  replay = zyn::GetInputTrackReplay();
  replay->Deliver(&sink);
  replay->EndFrame();
  EXPECT_EQ(replay->Delivered(), 0u);
  EXPECT_EQ(replay->Frame(), 0u);
  replay->Start();
  // Five rounds on a track of two frames: the counter goes to 1, then 2, and stays there, and the
  // one entry is not delivered again.
  for (int i = 0; i < 5; ++i) {
    replay->Deliver(&sink);
    replay->EndFrame();
  }
  EXPECT_EQ(replay->Frame(), 2u);
  EXPECT_EQ(replay->Delivered(), 1u);
  zyn::RemoveInputTrackReplay();
  EXPECT_EQ(zyn::GetInputTrackReplay(), nullptr);
  EXPECT_FALSE(platform::IsPadSourceInstalled()) << "the pad layer has no pads again";
}

// The input clock counts the track's frames while they play, however fast the machine runs
// them, and real time again after the end, from where the track left it.
TEST_F(InputTrackReplayTest, WhileTheTrackPlaysTheInputClockIsItsFrames) {
  InputTrack track;
  InputTrackError error;
  ASSERT_TRUE(zyn::ParseInputTrack("0 pad a 1\n3 end\n", &track, &error));
  zyn::InstallInputTrackReplay(std::move(track));
  replay = zyn::GetInputTrackReplay();
  // Moves the clock before the start, so that the track's time has to be counted from the moment
  // of Start.
  clock.Advance(500);
  EXPECT_EQ(zyn::InputTimeMs(), clock.ms) << "before the start: the clock it stands in for";
  const uint32_t start = clock.ms;
  const uint64_t startTicks = clock.CounterTicks();
  replay->Start();
  // Together 258 real milliseconds, against the 100 that three track frames stand for.
  const uint32_t realSteps[] = {1, 250, 7};  // real milliseconds each frame takes
  for (uint32_t frame = 0; frame < 3; ++frame) {
    // The time is worked out from the frame number, giving 0, 33 and 66 ms. Adding 33 ms per frame
    // would reach 99 after three frames instead of the 100 expected below. The counter runs at a
    // million ticks a second, so frame 1 is 33333 ticks in.
    EXPECT_EQ(zyn::InputTimeMs(), start + frame * 1000 / 30) << "frame " << frame;
    EXPECT_EQ(zyn::InputCounterTicks(), startTicks + frame * 1000000ull / 30) << "frame " << frame;
    clock.Advance(realSteps[frame]);
    replay->EndFrame();
  }
  ASSERT_TRUE(replay->Ended());
  EXPECT_EQ(zyn::InputTimeMs(), start + 100) << "three frames: a tenth of a second";
  clock.Advance(40);
  // The clock underneath is at start + 298 by now (258 + 40). The replay carries on from its own
  // 100 ms instead, and the input time takes up the difference when the replay is removed.
  EXPECT_EQ(zyn::InputTimeMs(), start + 140) << "real time again after the end";
  zyn::RemoveInputTrackReplay();
  EXPECT_EQ(zyn::InputTimeMs(), clock.ms) << "removed: the clock it stood in for";
}

}  // namespace
