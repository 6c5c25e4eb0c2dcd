/*
 * Checks how mapped buttons and axes become action slots: flags, press times, values, triggers and
 * directions. Most tests add records to the fixture's writer, build the map, then move the
 * scripted device and read the slot after each frame. Times in the records count in thirtieths of
 * a second, so the fixture's default step of 33 ms is worth 0.99 of one. The response curve and
 * direction tests call the evaluator's functions directly, and tests that put curves into the
 * general bank clear it again because the bank outlives them.
 */
#include "game/shell/input/InputActionEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputActionTypes.h"
#include "tests/game/shell/input/EvaluatorFixture.h"

namespace {

using zyn::kInputHeld;
using zyn::kInputPressed;
using zyn::kInputReleased;
using zyn::kInputUp;

class InputActionEvaluatorTest : public inputtest::EvaluatorFixture {};

TEST_F(InputActionEvaluatorTest, HeldButtonGoesPressedHeldReleasedUp) {
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
  writer.AddAction(17, button).triggerMode = 0;
  Build();
  struct Step {
    float button;
    int flags;
    bool triggered;
  } steps[] = {
      {1.0f, kInputPressed | kInputHeld, true},
      {1.0f, kInputHeld, true},
      {0.0f, kInputReleased | kInputUp, false},
      {0.0f, kInputUp, false},
  };
  // Pressed and released each last a single frame, the one in which the button changes, while held
  // and up describe the state and stay set. The press time is taken in the first step and must
  // survive the later ones.
  int32_t pressTime = 0;
  for (const Step& step : steps) {
    device.Button(3, step.button);
    Frame();
    EXPECT_EQ(Slot(17).flags, step.flags) << "button " << step.button;
    EXPECT_EQ(Slot(17).triggered != 0, step.triggered);
    if (step.flags & kInputPressed) pressTime = input->GetTime();
  }
  EXPECT_EQ(Slot(17).pressTime, pressTime);
  // The release came in the third step and one more frame of 33 ms has passed since.
  EXPECT_EQ(Slot(17).releaseTime, input->GetTime() - 33);
}

TEST_F(InputActionEvaluatorTest, TapTriggersOnlyWhenReleasedWithinParameterFrames) {
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 0, 0.5f, 1.0f);
  zyn::InputActionRecord& tap = writer.AddAction(5, button);
  tap.triggerMode = 6;
  // The limit is 6 frames of a thirtieth of a second. The release is seen heldFrames steps after
  // the press, so 1, 5 and 7 steps give 0.99, 4.95 and 6.93; the last is over the limit and does
  // not trigger.
  packer::SetParameter(tap.parameter1, 6.0f);
  Build();
  struct Case {
    int heldFrames;
    bool triggers;
  } cases[] = {{1, true}, {5, true}, {7, false}};
  for (const Case& c : cases) {
    device.Button(0, 1.0f);
    Frame();
    for (int i = 1; i < c.heldFrames; ++i) Frame();
    device.Button(0, 0.0f);
    Frame();
    EXPECT_EQ(Slot(5).triggered != 0, c.triggers) << c.heldFrames << " frames held";
    // A further frame with the button up clears the released flag, so the next case starts from a
    // settled slot.
    Frame();
  }
}

TEST_F(InputActionEvaluatorTest, HoldTriggerFiresOnceAtTheHoldTimeOrEveryFrameAtZero) {
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 1, 0.5f, 1.0f);
  zyn::InputActionRecord& once = writer.AddAction(10, button);
  once.triggerMode = 5;
  packer::SetParameter(once.parameter1, 3.0f);
  writer.AddAction(11, button).triggerMode = 5;  // parameter 0
  Build();
  device.Button(1, 1.0f);
  // Entry 0 is the press frame itself, with no time held yet, so frame n stands for n * 33 ms.
  // That is why a hold time of zero already fires at 0.
  std::vector<int> fired10, fired11;
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    if (Slot(10).triggered) fired10.push_back(frame);
    if (Slot(11).triggered) fired11.push_back(frame);
  }
  EXPECT_EQ(fired10, std::vector<int>({4}));  // 4 frames of 33 ms: 3.96 >= 3; 3 frames: 2.97
  EXPECT_EQ(fired11, std::vector<int>({0, 1, 2, 3, 4, 5}));
}

TEST_F(InputActionEvaluatorTest, HigherPriorityWritesTheSlotAndEqualDoesNotOverwrite) {
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  const uint8_t y = writer.AddSource(zyn::kInputSourceAxis, 1, -1.0f, 1.0f);
  const uint8_t z = writer.AddSource(zyn::kInputSourceAxis, 2, -1.0f, 1.0f);
  // Two actions compete for each slot. In slot 40 the later record has the higher priority and
  // replaces 0.25 with 0.5. In slot 41 both have 5, so the first one, 0.25, stays and 0.75 is
  // dropped; record order decides a tie.
  writer.AddAction(40, x).priority = 1;
  writer.AddAction(40, y).priority = 2;
  writer.AddAction(41, x).priority = 5;
  writer.AddAction(41, z).priority = 5;
  Build();
  device.Axis(0, 0.25f);
  device.Axis(1, 0.5f);
  device.Axis(2, 0.75f);
  Frame();
  EXPECT_FLOAT_EQ(Slot(40).value, 0.5f);
  EXPECT_EQ(Slot(40).priority, 2);
  EXPECT_FLOAT_EQ(Slot(41).value, 0.25f);
}

TEST_F(InputActionEvaluatorTest, ActionWithoutConditionsIsSkipped) {
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  // An action whose first source is kNoInputSource has no conditions. It must not count as
  // trivially satisfied: its slot stays unclaimed at priority -1, while the same trigger mode with
  // a real source fires in slot 8.
  writer.AddAction(7, zyn::kNoInputSource).triggerMode = 3;
  writer.AddAction(8, x).triggerMode = 3;
  Build();
  device.Axis(0, 0.5f);
  Frame();
  EXPECT_EQ(Slot(7).triggered, 0);
  EXPECT_EQ(Slot(7).priority, -1);
  EXPECT_EQ(Slot(7).lastType, 0);
  EXPECT_EQ(Slot(8).triggered, 1);
}

TEST_F(InputActionEvaluatorTest, TapRateRisesWithPressesThenDecays) {
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 2, 0.5f, 1.0f);
  writer.AddAction(20, button).valueMode = 5;
  Build();
  float previous = 0.0f;
  for (int tap = 0; tap < 4; ++tap) {
    device.Button(2, 1.0f);
    Frame(100);
    EXPECT_GT(Slot(20).value, previous) << "tap " << tap;
    previous = Slot(20).value;
    device.Button(2, 0.0f);
    Frame(100);
  }
  // The long step ages out the recorded presses, so that from here on the value changes by decay
  // alone.
  Frame(1000);  // every stamp has died
  const float settled = Slot(20).value;
  Frame();
  // One frame of decay multiplies the value by 29/30.
  EXPECT_NEAR(Slot(20).value, settled * 0.96666666f, 1e-6f);
  // Multiplying alone would not reach an exact zero in this time, so a value that falls under
  // 0.005 is cut to 0. The loop's 300 frames would shrink a value about 26000 times, which leaves
  // ample room for the cut to happen.
  for (int i = 0; i < 300 && Slot(20).value != 0.0f; ++i) {
    EXPECT_GE(Slot(20).value, 0.005f);
    Frame();
  }
  EXPECT_EQ(Slot(20).value, 0.0f);
}

TEST_F(InputActionEvaluatorTest, DisabledTypeKeepsHeldBitsButNoValueOrTrigger) {
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 4, 0.5f, 1.0f);
  zyn::InputActionRecord& action = writer.AddAction(30, button);
  action.type = 7;
  action.triggerMode = 0;
  Build();
  device.Button(4, 1.0f);
  Frame();
  ASSERT_TRUE(Slot(30).flags & kInputHeld);
  ASSERT_EQ(Slot(30).value, 1.0f);
  // State 0 lets no slot of type 7 run, yet the held bit still follows the button. So once the
  // type is opened for slot 30, the value returns to 1 without a new press.
  zyn::Input::SetActionTypeState(7, 0, false);
  Frame();
  EXPECT_TRUE(Slot(30).flags & kInputHeld);
  EXPECT_EQ(Slot(30).value, 0.0f);
  EXPECT_EQ(Slot(30).triggered, 0);
  zyn::Input::SetActionTypeState(7, 30, false);  // only slot 30 of the type may run
  Frame();
  EXPECT_EQ(Slot(30).value, 1.0f);
}

TEST_F(InputActionEvaluatorTest, VetoListenerHoldsTheActionBack) {
  struct Veto : zyn::InputActionVetoListener {
    bool Allow(int, int slot) override { return slot != 12; }
  } veto;
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 5, 0.5f, 1.0f);
  writer.AddAction(12, button);
  writer.AddAction(13, button);
  Build();
  input->GetEvaluator()->AddVetoListener(&veto);
  // Adding the same listener twice must not need two removals: the single one below is enough to
  // free slot 12.
  input->GetEvaluator()->AddVetoListener(&veto);
  device.Button(5, 1.0f);
  Frame();
  EXPECT_FALSE(Slot(12).flags & kInputHeld);
  EXPECT_TRUE(Slot(13).flags & kInputHeld);
  // The listener is a local registered by address, so it has to be removed before the test
  // returns.
  input->GetEvaluator()->RemoveVetoListener(&veto);
  Frame();
  EXPECT_FALSE(Slot(12).flags & kInputHeld) << "a button held through the veto must be pressed anew";
  // Unlike a disabled type, a vetoed action does not pick up a button that is already down. It
  // takes a release and a new press, each seen in its own frame, to start it.
  device.Button(5, 0.0f);
  Frame();
  device.Button(5, 1.0f);
  Frame();
  EXPECT_TRUE(Slot(12).flags & kInputPressed);
}

TEST_F(InputActionEvaluatorTest, SequenceNeedsTheSecondPressInsideItsTimeWindow) {
  struct Case {
    int framesBetween;
    bool active;
  } cases[] = {{1, false}, {4, true}, {12, false}};
  for (const Case& c : cases) {
    // Each case starts over with an empty writer, and Build makes a new player input, so no press
    // times are left from the case before.
    writer = packer::InputActionMapWriter();
    const uint8_t a = writer.AddSource(zyn::kInputSourceButton, 6, 0.5f, 1.0f);
    const uint8_t b = writer.AddSource(zyn::kInputSourceButton, 7, 0.5f, 1.0f);
    writer.AddAction(50, a).triggerMode = 1;
    zyn::InputConditionRecord second{};
    second.firstSource = b;
    second.secondSource = zyn::kNoInputSource;
    second.compareMode = 1;
    // The second press must come 3 to 10 thirtieths of a second after the first. Gaps of 1, 4 and
    // 12 steps are 0.99, 3.96 and 11.88, so just the middle case falls inside.
    second.minimumTime = 3;
    second.maximumTime = 10;
    // The 0 is the action's position in the writer, not its slot number 50. The action's own
    // source is its first condition and this record is the next one.
    writer.AddCondition(0, second);
    Build();
    device.Button(6, 1.0f);
    Frame();
    for (int i = 1; i < c.framesBetween; ++i) Frame();
    device.Button(7, 1.0f);
    Frame();
    EXPECT_EQ((Slot(50).flags & kInputHeld) != 0, c.active) << c.framesBetween << " frames";
    EXPECT_EQ(Slot(50).triggered != 0, c.active);
    device.Button(6, 0.0f);
    device.Button(7, 0.0f);
    Frame();
  }
}

TEST_F(InputActionEvaluatorTest, StickAngleGivesDirectionInModeZero) {
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  const uint8_t y = writer.AddSource(zyn::kInputSourceAxis, 1, -1.0f, 1.0f);
  zyn::InputActionRecord& stick = writer.AddAction(60, x);
  stick.secondSource = y;
  stick.valueMode = 9;
  stick.directionMode = 0;
  stick.priority = 1;
  Build();
  const float pi = 3.14159265f;
  struct Case {
    float x, y, angle;
  } cases[] = {{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, -pi / 2}, {0.0f, 1.0f, pi}, {-1.0f, 0.0f, pi / 2}, {0.0f, 0.0f, 0.0f}};
  // The angle is 0 at y = -1 and grows towards negative x, so x = -1 gives +pi/2. The direction is
  // (sin a, -cos a), which mirrors the stick in x: x = 1 gives -pi/2 and a direction of (-1, 0). A
  // centred stick has angle 0 and so still yields (0, -1), not a zero vector.
  for (const Case& c : cases) {
    device.Axis(0, c.x);
    device.Axis(1, c.y);
    Frame();
    EXPECT_NEAR(Slot(60).value, c.angle, 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(Slot(60).direction[0], std::sin(c.angle), 1e-5f);
    EXPECT_NEAR(Slot(60).direction[1], -std::cos(c.angle), 1e-5f);
  }
}

TEST_F(InputActionEvaluatorTest, TurnTriggerFiresOnLargeTurnsAndHoldsBackSmallOnes) {
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  const uint8_t y = writer.AddSource(zyn::kInputSourceAxis, 1, -1.0f, 1.0f);
  zyn::InputActionRecord& turn = writer.AddAction(61, x);
  turn.secondSource = y;
  turn.valueMode = 9;
  turn.triggerMode = 9;
  turn.priority = 1;
  // The two limits are in degrees. The turn from 0 to 90 exceeds 45, so it fires and sets the
  // latch; the next one, from 90 to 95, is below both limits, so the slot keeps its previous
  // value.
  packer::SetAngleParameters(turn.parameter1, 45, 20);
  Build();
  const float pi = 3.14159265f;
  auto Stick = [&](float degrees) {
    const float a = degrees * pi / 180.0f;  // angle a: x = -sin a, y = -cos a
    device.Axis(0, -std::sin(a));
    device.Axis(1, -std::cos(a));
    Frame();
  };
  Stick(0.0f);
  Stick(90.0f);
  EXPECT_EQ(Slot(61).triggered, 1) << "a turn of 90 degrees";
  EXPECT_EQ(Slot(61).latch, 1);
  Stick(95.0f);
  EXPECT_EQ(Slot(61).triggered, 0) << "5 degrees while latched holds back";
  EXPECT_NEAR(Slot(61).value, Slot(61).previousValue, 1e-6f);
}

TEST(InputResponseCurve, InterpolatesSamplesAndKeepsTheSign) {
  uint8_t curves[2 * zyn::kResponseCurveSamples];
  for (int i = 0; i < zyn::kResponseCurveSamples; ++i) {
    curves[i] = 255;
    // Curve 1 is a straight line that ends at 63 * 4 = 252, so an input of 1 gives 252/255. An
    // input of 0.5 falls halfway between samples 31 and 32, that is between 124 and 128, and gives
    // 126/255.
    curves[zyn::kResponseCurveSamples + i] = uint8_t(i * 4);
  }
  zyn::SetGeneralBankInputData({nullptr, 0, curves, 2});
  struct Case {
    int32_t curve;
    float in, out;
  } cases[] = {
      {0, 0.0f, 1.0f}, {0, 0.5f, 1.0f}, {0, -0.3f, -1.0f}, {0, 2.0f, 1.0f},
      {1, 1.0f, 252.0f / 255.0f}, {1, 0.5f, 126.0f / 255.0f}, {1, -1.0f, -252.0f / 255.0f},
      {2, 0.7f, 0.7f},  // no such curve: unchanged
  };
  // The curve is looked up by magnitude and the sign is put back, so -0.3 on the flat curve gives
  // -1. Input 2 is held to the last sample, and 0 counts as positive.
  for (const Case& c : cases) {
    EXPECT_NEAR(zyn::InputActionEvaluator::ApplyResponseCurve(c.curve, c.in), c.out, 1e-6f)
        << "curve " << c.curve << " at " << c.in;
  }
  zyn::SetGeneralBankInputData({});
}

}  // namespace

namespace {

class ActionDirectionTest : public inputtest::EvaluatorFixture {
 protected:
  void SetUp() override {
    // One source and no action is enough, because these tests call ComputeDirection themselves and
    // do not read slots.
    writer.AddSource(zyn::kInputSourceButton, 0, 0.5f, 1.0f);
    Build();
  }
  void SetView(const float rows[3][3]) {
    // Writes straight into the player input's own matrix, leaving the fourth column and any fourth
    // row as they were.
    float(*m)[4] = input->GetViewMatrix();
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] = rows[r][c];
    }
  }
};

TEST_F(ActionDirectionTest, ModesTurnTheStickAngleByTheView) {
  const float half = 1.5707963f;
  float out[4];
  for (int mode = 1; mode <= 3; ++mode) {
    input->GetEvaluator()->ComputeDirection(mode, 0.3f, out);
    // The squares add up to zero only if all three components are zero, so one check covers the
    // whole vector.
    EXPECT_EQ(out[0] * out[0] + out[1] * out[1] + out[2] * out[2], 0.0f) << "identity view, mode " << mode;
  }
  const float turned[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};  // a quarter turn about Z
  SetView(turned);
  // With this view, modes 0 and 1 both give (sin a, -cos a). At a quarter turn mode 2 has x
  // mirrored, and mode 3 moves the sideways part into z. Mode 4 gives a zero vector.
  struct Case {
    int mode;
    float angle;
    float x, y, z;
  } cases[] = {
      {0, 0.0f, 0, -1, 0},     {0, half, 1, 0, 0},   {1, 0.0f, 0, -1, 0}, {1, half, 1, 0, 0},
      {2, half, -1, 0, 0},     {3, 0.0f, 0, -1, 0},  {3, half, 0, 0, 1},  {4, 0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    input->GetEvaluator()->ComputeDirection(c.mode, c.angle, out);
    EXPECT_NEAR(out[0], c.x, 1e-5f) << "mode " << c.mode << " angle " << c.angle;
    EXPECT_NEAR(out[1], c.y, 1e-5f) << "mode " << c.mode << " angle " << c.angle;
    EXPECT_NEAR(out[2], c.z, 1e-5f) << "mode " << c.mode << " angle " << c.angle;
  }
}

TEST_F(ActionDirectionTest, ModeOneLaysTheDirectionIntoTheViewBasis) {
  const float turned[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  SetView(turned);
  // The second axis is tilted out of the XY plane and has length 1 (0.36 + 0.64). With the same
  // view and angle but no basis set, mode 1 gave (0, -1, 0); now the result has to lie along this
  // axis, with its z on the side of the third one.
  const float a[4] = {1, 0, 0, 0}, b[4] = {0, 0.6f, 0.8f, 0}, c[4] = {0, 0, 1, 0};
  input->SetViewBasis(a, b, c);
  float out[4];
  input->GetEvaluator()->ComputeDirection(1, 0.0f, out);
  EXPECT_NEAR(out[0], 0.0f, 1e-5f);
  EXPECT_NEAR(out[1], 0.6f, 1e-5f) << "projected, reflected towards c, normalised";
  EXPECT_NEAR(out[2], 0.8f, 1e-5f);
}

class ActionCurveTest : public inputtest::EvaluatorFixture {};

TEST_F(ActionCurveTest, SlotValueGoesThroughTheCurveExceptForAngles) {
  uint8_t curve[zyn::kResponseCurveSamples];
  // A flat curve at full scale turns every input into 1 or -1, so -0.25 shows at once whether the
  // curve was applied. The angle action names the same curve, yet must still report pi/2 for a
  // stick at negative x.
  std::fill(std::begin(curve), std::end(curve), uint8_t(255));
  zyn::SetGeneralBankInputData({nullptr, 0, curve, 1});
  const uint8_t x = writer.AddSource(zyn::kInputSourceAxis, 0, -1.0f, 1.0f);
  const uint8_t y = writer.AddSource(zyn::kInputSourceAxis, 1, -1.0f, 1.0f);
  zyn::InputActionRecord& plain = writer.AddAction(70, x);
  plain.curve = 0;
  plain.priority = 1;
  zyn::InputActionRecord& angle = writer.AddAction(71, x);
  angle.secondSource = y;
  angle.valueMode = 9;
  angle.curve = 0;
  angle.priority = 1;
  Build();
  device.Axis(0, -0.25f);
  device.Axis(1, 0.0f);
  Frame();
  EXPECT_EQ(Slot(70).value, -1.0f);
  EXPECT_NEAR(Slot(71).value, 3.14159265f / 2.0f, 1e-5f) << "angles keep their value";
  zyn::SetGeneralBankInputData({});
}

}  // namespace
