// The input module's side of vibration: the pad device driven through the engine's
// player, direct rows from motor values as each motor takes them, and stopping.
#include "game/shell/input/PadRumble.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/padshock/PadShock.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/PadShockWriter.h"

namespace {

using inputtest::ScriptedInputDevice;

// A pad with a variable motor 0 and an on/off motor 1, and a bank with a step effect
// "Pulse" (0.6, ending at 0.5 s) and a looping "Hum".
class PadRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.motorTypes = {2, 1};
    // The rumble keeps a pointer to this fixture's device, so TearDown has to take it back before
    // the fixture goes.
    zyn::SetRumbleDevice(&device);
    packer::PadShockWriter writer;
    writer.AddEffect("Pulse").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.6f}, {0.5f, 0.0f}}});
    packer::PadShockEffectSource& hum = writer.AddEffect("hum");
    hum.loopMode = 1;
    hum.loopStart = 0.25f;
    hum.loopEnd = 0.75f;
    // Both keys hold 0.4, so the effect gives the same value wherever its loop stands.
    hum.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.4f}, {1.0f, 0.4f}}});
    // Kept in a member so that the bytes last as long as the bank made from them.
    bytes = writer.Write();
    const char* error = nullptr;
    ASSERT_NE(zyn::PadShock::AddBank(bytes.data(), bytes.size(), true, &error), nullptr) << error;
  }
  void TearDown() override {
    zyn::SetRumbleDevice(nullptr);
    // Banks, slots and rows belong to a player shared by the tests of this program and would
    // otherwise reach the next one.
    zyn::PadShock::Reset();
  }
  // Starting an effect and letting it run are two steps; the id returned finds its slot again
  // later.
  uint32_t Play(const char* name) {
    const uint32_t id = zyn::PadShock::Play(0, name, nullptr);
    player.SetRunning(id);
    return id;
  }

  ScriptedInputDevice device{16, 4};
  std::vector<uint8_t> bytes;
  zyn::PadShockPlayer& player = *zyn::PadShock::GetPlayer(0);
};

TEST_F(PadRumbleTest, EffectsReachTheDeviceOnlyWhileItIsConnected) {
  const uint32_t pulse = Play("Pulse");
  zyn::UpdateRumble(0.1f);
  // At 0.1 s the step is still on its first key, which holds 0.6 until 0.5 s.
  EXPECT_FLOAT_EQ(device.applied[0], 0.6f) << "a step channel takes the variable motor first";
  EXPECT_EQ(device.applies, 1);
  device.connected = false;
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(device.applies, 1);
  // The slot's time would read 0.2 if the second update had reached the player.
  EXPECT_FLOAT_EQ(player.FindSlot(pulse)->time, 0.1f) << "the player is not updated without the pad";
  zyn::SetRumbleDevice(nullptr);
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(player.FindSlot(pulse)->time, 0.1f);
}

TEST_F(PadRumbleTest, MotorValuesBecomeAmplitudesAsEachMotorTakesThem) {
  zyn::UpdateRumble(0.0f);  // binds the pad: the player learns its motor kinds
  // 51 / 255 gives 0.2 on the variable motor, while the on/off motor turns 7 into full strength.
  // The 30 frames become 1 second.
  zyn::RequestMotorRumble(0, 51, 30, false, 7, 30, false, nullptr);
  const zyn::PadShockDirectRow& row = player.GetDirectRow(0);
  EXPECT_FLOAT_EQ(row.value[0], 0.2f) << "variable motor: value / 255";
  EXPECT_FLOAT_EQ(row.value[1], 1.0f) << "on/off motor: 1";
  EXPECT_FLOAT_EQ(row.timer[0], 1.0f) << "30 frames";
  // The first request is still live, so this one takes the next row. Forcing on/off turns the same
  // 51 into 1.0 instead of 0.2.
  zyn::RequestMotorRumble(0, 51, 30, true, 0, 30, false, nullptr);
  EXPECT_FLOAT_EQ(player.GetDirectRow(1).value[0], 1.0f) << "forced on/off";
  zyn::RequestHighRumble(1, 255, 30);  // only pad 0 has a player
  // Row 2 would have been the next to fill, so a timer of 0 there shows that the request for pad 1
  // was dropped.
  EXPECT_EQ(player.GetDirectRow(2).timer[1], 0.0f);
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(device.applied[0], 1.0f) << "0.2 + 1.0, clamped";
  EXPECT_EQ(device.applied[1], 1.0f);
}

TEST_F(PadRumbleTest, StoppingWithReleaseKeepsRowsWithoutItClearsEverything) {
  const uint32_t hum = Play("hum");
  const uint32_t pulse = Play("Pulse");
  zyn::RequestRumble(0, 1.0f, 1.0f, 0.0f, 0.0f, nullptr);
  zyn::StopAllPadShocks(true);
  // A released loop stays in its slot and may play to its end, whereas the stop without release
  // below removes it.
  EXPECT_EQ(player.FindSlot(hum)->release, 1);
  EXPECT_NE(player.FindSlot(pulse), nullptr) << "a one-shot plays on";
  // Still the full second that was requested, as no update has run in between.
  EXPECT_EQ(player.GetDirectRow(0).timer[0], 1.0f);
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(device.applied[0], 1.0f);
  zyn::StopAllPadShocks(false);
  EXPECT_EQ(player.FindSlot(hum), nullptr);
  EXPECT_EQ(player.FindSlot(pulse), nullptr);
  EXPECT_EQ(player.GetDirectRow(0).timer[0], 0.0f);
  // Checked without an UpdateRumble in between: the stop itself has to write the zeros to the
  // device.
  EXPECT_EQ(device.applied[0], 0.0f) << "the motors go to 0 at once";
}

TEST_F(PadRumbleTest, ResetClearsTheRows) {
  zyn::RequestLowRumble(0, true, 30);
  // Needs no bound pad, since the timer is set before any update has run.
  EXPECT_GT(player.GetDirectRow(0).timer[0], 0.0f);
  zyn::ResetRumble(0);
  EXPECT_EQ(player.GetDirectRow(0).timer[0], 0.0f);
}

}  // namespace
