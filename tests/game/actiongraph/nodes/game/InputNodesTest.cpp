// Input nodes on scripted pads and input-action tables: one action's button, any button or
// stick, timed and alternating presses, stick angles, zones and rotation, the device in
// use, one-frame overrides, reads and switches of a player's actions and of the action
// types, and the seize target's requested action.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/CameraHostServices.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/actiongraph/nodes/ScriptedGraphInput.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace input_nodes {

using zyn::AGValue;

constexpr uint32_t kPlayerId = 880;
constexpr uint32_t kAction = 17;
constexpr uint32_t kOther = 18;

// The frame clock the alternating presses read.
class Clock final : public zyn::CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return ms; }
  uint32_t FrameTimeMs() override { return ms; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const zyn::Instance&) override { return 0.0f; }
  float DisplayAspectRatio() override { return 1.0f; }
  // Both clocks read this value and frames do not move it, so a test has to add the milliseconds
  // itself for time to pass.
  uint32_t ms = 1000;
};

class InputNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The scripted input is handed to the services before a test builds a graph. The player is
  // flagged and given a record before being entered in the player list.
  InputNodesTest() {
    services.input = &input;
    zyn::GetPlayerList().Clear();
    player_ = &world.Add(kPlayerId);
    player_->flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(*player_);
    zyn::GetPlayerList().CreatePlayer(*player_);
    // The player's object is a player type.
    playerObject_ = *player_->objectData;
    // The flag is set on a copy of the object data, so an instance that shares the original does
    // not become a player type as well.
    playerObject_.flagWord |= zyn::ObjectData::kPlayerObject;
    player_->objectData = &playerObject_;
    // Called for its effect: afterwards the player's action table exists, before a node asks for
    // it.
    input.TableOf(*player_);
  }
  ~InputNodesTest() override { zyn::GetPlayerList().Clear(); }
  // The parameter hides the member of the same name; here it is the number of the node's input.
  void Signal(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // Copies the word's bits into a float without converting the number. at() throws when nothing
  // was sent at that index, so a missing value fails the test instead of reading past the end.
  float FloatOn(uint32_t output, size_t index = 0, uint32_t word = 0) const {
    float value = 0.0f;
    memcpy(&value, &On(output).at(index).words[word], sizeof value);
    return value;
  }
  // The latest value, read from its low byte alone. The output must have sent something.
  bool BoolOn(uint32_t output) const { return (On(output).back().words[0] & 0xFF) != 0; }
  ScriptedActionTable& Table() { return input.TableOf(*player_); }
  /// A stick at an angle in degrees (the node's angle convention) and a deflection.
  static void Aim(float* axes, float degrees, float m) {
    // At 0 degrees the stick is at (0, -m) and at 90 degrees at (-m, 0). 30 degrees at 0.5 gives
    // about (-0.25, -0.43).
    const float radians = degrees * 0.017453292f;
    axes[0] = -std::sin(radians) * m;
    axes[1] = -std::cos(radians) * m;
  }

  ScriptedGraphInput input;
  Clock clock;
  zyn::ScopedService<zyn::CameraShellServices> useClock{zyn::CameraShellServicesSlot(), clock};
  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::ObjectData playerObject_{};
  zyn::Instance* player_ = nullptr;
};

// Pads count from 1, so the record's pad 2 is the second device. Output 0 fires only while the
// action is held; the other three are sent on each read.
TEST_F(InputNodesTest, AnInputActionIsReadEveryFrameUntilDisabled) {
  input.devices[1].held.insert(kAction);
  input.devices[1].values[kAction] = 0.5f;
  Build(312, Record().U32(0, kAction).U8(4, 0).I32(8, 2), 3, 4);
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(FloatOn(2), 0.5f);
  Signal(1);
  Clear();
  Frames(3);
  EXPECT_TRUE(Outputs().empty()) << "disabled";
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3})) << "enabling reads at once";
  // Pad 0 reads the first device, where nothing is held.
  Rebuild(312, Record().U32(0, kAction).U8(4, 1).I32(8, 0), 3, 4);
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "starts disabled";
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_FALSE(BoolOn(1));
}

// Byte 0 of the record asks to stop after the first press, byte 11 asks for the face buttons and
// byte 12 for the stick. Output 0 says started, 2 a press and 1 stopped.
TEST_F(InputNodesTest, AnyButtonOrStickReportsPressesUntilTheFirstWhenAsked) {
  Build(79, Record().U8(0, 1).U32(4, kPlayerId).U8(11, 1).U8(12, 1).Size(14), 4, 3);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  Frame();
  EXPECT_EQ(Outputs().size(), 1u);
  input.devices[0].wentDown = zyn::GraphInput::kFaceButtons;
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 1}));
  Frame();
  EXPECT_EQ(Outputs().size(), 3u) << "stopped after the first press";
  // Without the stop a held stick counts every frame; the right shoulder's group is not asked.
  input.devices[0].wentDown = zyn::GraphInput::kRightShoulders;
  Rebuild(79, Record().U8(0, 0).U32(4, kPlayerId).U8(12, 1).Size(14), 4, 3);
  Signal(0);
  Frame();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  // The stick is left at 0.3 for both frames, so it counts twice.
  input.devices[0].axes[1] = 0.3f;
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 2}));
  Signal(1);
  EXPECT_EQ(Outputs().back(), 1u);
}

// Six frames are 0.2 s and too early, thirty are 1 s and in time. Without a press, 61 frames pass
// the 2 s limit. The wrong button is reported as wrong even at a third of a second, before the
// earliest time.
TEST_F(InputNodesTest, ATimedPressIsEarlyInTimeLateOrWrong) {
  struct Case {
    int frames;        // before the press (0: no press)
    bool wrong;        // a face button instead of the action
    uint32_t output;
  };
  // Earliest 0.5 s, latest 2 s; frames of 1/30 s.
  for (const Case& c : {Case{6, false, 1}, Case{30, false, 0}, Case{0, false, 2}, Case{10, true, 3}}) {
    SCOPED_TRACE(c.frames);
    // The action held in the previous case would otherwise count as a press in this one.
    input.devices[1] = {};
    Rebuild(88, Record().U32(0, kAction).F32(4, 0.5f).F32(8, 2.0f).I32(12, 9).U8(20, 1).Size(23), 4, 4);
    Signal(0);
    Frames(c.frames);
    EXPECT_TRUE(Outputs().empty());
    if (c.frames != 0 && c.wrong) input.devices[1].wentDown = zyn::GraphInput::kFaceButtons;
    else if (c.frames != 0) input.devices[1].held.insert(kAction);
    Frames(c.frames != 0 ? 1 : 61);
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{c.output});
    Frames(2);
    EXPECT_EQ(Outputs().size(), 1u) << "one outcome, then off the update list";
  }
}

TEST_F(InputNodesTest, AlternatingPressesAreCountedPerWindow) {
  // A window of 1 s on pad 1; A counts on odd counts, B on even ones.
  Build(77, Record().U32(0, kAction).U32(4, kOther).F32(8, 1.0f).I32(12, 1), 3, 1);
  Signal(0);
  input.devices[0].held = {kAction};
  Frames(5);
  clock.ms += 1001;
  Frame();
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_FLOAT_EQ(FloatOn(0), 0.0f) << "holding A alone counts nothing";
  // The presses go B, A, B, A. At a count of 0 only B is taken, which makes 1, then A makes 2, and
  // so on up to 4.
  for (int i = 0; i < 4; ++i) {
    input.devices[0].held = {i % 2 == 0 ? kOther : kAction};
    Frame();
  }
  // Nothing is held in the frame that closes the window, so that frame cannot add to the count.
  input.devices[0].held.clear();
  clock.ms += 1001;
  Frame();
  ASSERT_EQ(On(0).size(), 2u);
  EXPECT_FLOAT_EQ(FloatOn(0, 1), 4.0f);
  Signal(1);
  clock.ms += 5000;
  Frame();
  EXPECT_EQ(On(0).size(), 2u) << "stopped";
}

// The pad number less one is held between 0 and 1: -4 and 0 read the first device, 2 and 7 the
// second.
TEST_F(InputNodesTest, TheStickAngleAndDeflectionComeFromTheClampedPad) {
  struct Case {
    int32_t pad;
    int32_t device;
  };
  for (const Case& c : {Case{0, 0}, Case{-4, 0}, Case{2, 1}, Case{7, 1}}) {
    SCOPED_TRACE(c.pad);
    input.devices[0] = {};
    input.devices[1] = {};
    // Only the expected device is moved. Reading the other one would find a stick at rest, which
    // sends nothing.
    Aim(input.devices[c.device].axes, 30.0f, 0.5f);
    Rebuild(85, Record().I32(0, c.pad).U8(4, 1).U32(8, 0), 4, 3);
    Signal(0);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2})) << "no camera: no world direction";
    EXPECT_NEAR(FloatOn(1), 30.0f, 1e-3f);
    EXPECT_NEAR(FloatOn(2), 0.5f, 1e-6f);
  }
  input.devices[1] = {};
  Rebuild(85, Record().I32(0, 2).U8(4, 0), 4, 3);
  Signal(0);
  EXPECT_TRUE(Outputs().empty()) << "a stick at rest";
}

// The zone runs from 300 degrees up through 0 to 60. Its start is greater than its end, so a plain
// test for a value between the two would refuse both 330 and 30.
TEST_F(InputNodesTest, AZoneAcrossZeroTakesBothEndsAndNotTheMiddle) {
  Build(87, Record().U32(0, kPlayerId).F32(4, 300.0f).F32(8, 60.0f).F32(12, 0.1f).F32(16, 2.0f).U8(20, 1).U8(22, 1), 7, 4);
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "waits for its start";
  struct Case {
    float degrees;
    bool inZone;
  };
  Signal(0);
  for (const Case& c : {Case{330.0f, true}, Case{30.0f, true}, Case{180.0f, false}, Case{350.0f, true}}) {
    SCOPED_TRACE(c.degrees);
    Aim(input.devices[0].axes, c.degrees, 0.8f);
    // Drops the values of the last angle, so the answer read below belongs to this frame.
    Clear();
    Frame();
    EXPECT_EQ(BoolOn(1), c.inZone);
    if (c.inZone) {
      EXPECT_NEAR(FloatOn(2), c.degrees, 1e-2f);
    }
  }
  // Below the minimum deflection the stick is outside; negative ends gain a turn at start.
  Rebuild(87, Record().U32(0, kPlayerId).F32(4, -60.0f).F32(8, 60.0f).F32(12, 0.1f).F32(16, 2.0f).U8(20, 1).U8(22, 1), 7, 4);
  // The stick is still at 350 degrees and 0.8 from the last case. The record's -60 becomes 300
  // when the node starts.
  Signal(0);
  EXPECT_TRUE(BoolOn(1)) << "350 lies between 300 and 60";
  // The angle is still inside the zone, but 0.05 is under the minimum of 0.1. Outside the zone
  // only the bool is sent, without an angle.
  Aim(input.devices[0].axes, 350.0f, 0.05f);
  Clear();
  Frame();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1});
  EXPECT_FALSE(BoolOn(1));
}

TEST_F(InputNodesTest, StickRotationCrossesTheSeamInSmallStepsAndAddsUpToATurn) {
  Build(89, Record().U32(0, 0).U32(4, 1).F32(8, 0.5f).I32(12, 1), 3, 5);
  Signal(0);
  constexpr int kSteps = 36;
  float largest = 0.0f;
  // 37 samples make 36 steps of 10 degrees, about 0.175 radians each and so under the 0.2 allowed.
  // A missed seam would show as a step of about 6.1.
  for (int i = 0; i <= kSteps; ++i) {
    const float a = 6.2831855f * static_cast<float>(i) / kSteps + 0.05f;
    input.devices[0].rawAxes[0] = std::sin(a);
    input.devices[0].rawAxes[1] = std::cos(a);
    Frame();
    largest = std::max(largest, std::fabs(FloatOn(2, On(2).size() - 1)));
  }
  EXPECT_EQ(On(0).size(), 1u) << "tracking began once";
  EXPECT_LT(largest, 0.2f) << "no jump of a whole turn at the seam";
  // Output 4 carries the sum in whole turns, and its sign depends on the direction, which is not
  // checked here.
  EXPECT_NEAR(std::fabs(FloatOn(4, On(4).size() - 1)), 1.0f, 1e-3f);
  input.devices[0].rawAxes[0] = 0.0f;
  input.devices[0].rawAxes[1] = 0.1f;
  Frame();
  EXPECT_EQ(On(1).size(), 1u) << "released below the dead zone: tracking reset";
}

// A written value goes on to output 0 for the pad or output 1 for keyboard and mouse, and keeps
// its kind. Output 2 reports a change of device, once in three frames here.
TEST_F(InputNodesTest, TheDeviceRouterSendsByDeviceAndReportsEachChangeOnce) {
  Build(86, Record(), 1, 3);
  Write(0, AGValue::Int(5));
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  input.keyboardMouse = true;
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  Write(0, AGValue::Float(1.5f));
  Drain();
  EXPECT_EQ(Outputs().back(), 1u);
  EXPECT_EQ(On(1).back().kind, AGValue::kFloat);
}

// Layer 3 is the graph's and layer 5 the resting one. The node takes the action over at the signal
// and gives it back at the next frame, so the override does not stay.
TEST_F(InputNodesTest, ASetActionHoldsTheGraphLayerForOneFrame) {
  // Action 208 keeps its direction level: (1, 0, 1) becomes (1, 0, 0).
  Build(84, Record().U32(0, 208).U32(4, 2).U32(12, kPlayerId).F32(16, 1.0f).F32(24, 1.0f), 3, 1);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_TRUE(Table().IsLayerActive(3));
  EXPECT_EQ(Table().Owner(208), 3);
  EXPECT_NEAR(Table().directions[208].x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Table().directions[208].z, 0.0f);
  Frame();
  EXPECT_FALSE(Table().IsLayerActive(3));
  EXPECT_EQ(Table().Owner(208), 5) << "handed back to the resting layer";
  // A float above 0 makes the action active; an unresolved player still fires.
  Rebuild(84, Record().U32(0, kAction).U32(4, 1).U32(12, kPlayerId).F32(16, 0.25f).Size(28), 3, 1);
  Signal(0);
  EXPECT_NE(Table().State(kAction) & zyn::PlayerActionTable::kActive, 0);
  EXPECT_FLOAT_EQ(Table().values[kAction], 0.25f);
  Rebuild(84, Record().U32(0, kAction).U32(4, 0).U32(12, 999).Size(28), 3, 1);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
}

// State 40 is disabled and 42 enabled. The record gives the length of the list and then the
// actions, so a list of one enables kAction and leaves kOther at 40.
TEST_F(InputNodesTest, ListedActionsAreDisabledEnabledAndReadBack) {
  Build(81, Record().U32(0, kPlayerId).U32(4, 2).U32(8, kAction).U32(12, kOther), 4, 1);
  Signal(0);
  EXPECT_EQ(Table().State(kAction), 40);
  EXPECT_EQ(Table().State(kOther), 40);
  Rebuild(83, Record().U32(0, 0).U32(4, kPlayerId).U32(8, kAction), 3, 3);
  Signal(0);
  // A disabled action gives output 2 and then the answer false on output 0.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0}));
  EXPECT_FALSE(BoolOn(0));
  Rebuild(81, Record().U32(0, kPlayerId).U32(4, 1).U32(8, kAction), 4, 1);
  Signal(1);
  EXPECT_EQ(Table().State(kAction), 42);
  EXPECT_EQ(Table().State(kOther), 40);
  Rebuild(321, Record().U32(0, 2).U32(4, kPlayerId).U32(8, 0), 2, 1);
  Signal(0);
  EXPECT_EQ(Table().State(kOther), 42) << "mode 2 enables every action";
  // A list that runs out of the graph's data counts as empty.
  Rebuild(321, Record().U32(0, 0).U32(4, kPlayerId).U32(8, 1000000), 2, 1);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(Table().State(kOther), 42);
  // Without a bound device the enabled test stays silent.
  Table().device = -1;
  Rebuild(83, Record().U32(0, 0).U32(4, kPlayerId).U32(8, kAction), 3, 3);
  Signal(0);
  EXPECT_TRUE(Outputs().empty());
}

// The record lists types 3 and 1 to turn off and 9 for the rest. Type 3 becomes -1, while 0 and 20
// become 9. Types 1 and 5 keep their 4, although 1 is listed and 5 is not. Type 17 becomes -1
// without being listed.
TEST_F(InputNodesTest, ActionTypesSkipTheKeptTypesAndAlwaysTurnOffTheSeventeenth) {
  input.types[1] = 4;
  input.types[5] = 4;
  Build(80, Record().U32(0, 2).U32(4, kPlayerId).U32(8, 2).I32(12, 9).U8(16, 3).U8(17, 1).Size(18), 2, 1);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  EXPECT_EQ(input.types[1], 4);
  EXPECT_EQ(input.types[5], 4);
  EXPECT_EQ(input.types[17], -1);
  EXPECT_EQ(input.types[3], -1);
  EXPECT_EQ(input.types[0], 9);
  EXPECT_EQ(input.types[20], 9);
  Rebuild(83, Record().U32(0, 1).U32(4, kPlayerId).U8(8, 20), 3, 3);
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  Rebuild(80, Record().U32(0, 3).U32(4, kPlayerId), 2, 1);
  Signal(0);
  EXPECT_EQ(input.resets, 1);
}

TEST_F(InputNodesTest, AnActionIsReadOnDemandOrEveryFrame) {
  Table().SetActionFloat(3, kAction, 0.75f);
  Build(82, Record().U32(0, 2).U32(8, kAction).U32(12, 1).U32(16, kPlayerId), 2, 4);
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(FloatOn(2), 0.75f);
  EXPECT_EQ(input.registeredReads, 1) << "the table registered for the player";
  // This node reads at every frame without a start signal. The inactive action still sends its
  // bool twice, but output 0 stays silent. Input 1 then ends the reading, so the count stays at
  // two.
  Rebuild(82, Record().U32(0, 1).U8(4, 0).U32(8, kOther).U32(16, kPlayerId), 3, 4);
  Frames(2);
  EXPECT_EQ(On(1).size(), 2u);
  EXPECT_EQ(On(0).size(), 0u) << "not active";
  Signal(1);
  Frames(2);
  EXPECT_EQ(On(1).size(), 2u);
}

// The two nodes on the player differ in the record's first word: 0 gives output 1 and then 0, and
// 3 gives output 0 and then 2.
TEST_F(InputNodesTest, TheRequestedActionOfASeizeIsComparedOnPlayerTypesOnly) {
  // No seize target: the value is 0.
  Build(78, Record().U32(0, 0).U32(4, kPlayerId).U32(8, 0), 3, 3);
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  Rebuild(78, Record().U32(0, 3).U32(4, kPlayerId), 2, 3);
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  // This instance exists but lacks the player-type flag, so the silence below comes from its type
  // and not from an id that finds nothing.
  world.Add(kPlayerId + 1);
  Rebuild(78, Record().U32(0, 0).U32(4, kPlayerId + 1), 3, 3);
  Signal(0);
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace input_nodes
}  // namespace nodetest
