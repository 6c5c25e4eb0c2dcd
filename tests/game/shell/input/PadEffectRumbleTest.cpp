// Effect references rumble the pad through the shell's rumble: a pattern as a direct rumble
// of its strength and duration, the low and high motor operations, and a stop.
#include "game/shell/input/PadEffectRumble.h"

#include <gtest/gtest.h>

#include "engine/fx/spawn/EffectRumble.h"
#include "engine/instance/Instance.h"
#include "engine/padshock/PadShock.h"
#include "game/shell/input/PadRumble.h"
#include "tests/game/shell/input/InputTestSupport.h"

namespace {

class PadEffectRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.motorTypes = {2, 1};
    zyn::SetRumbleDevice(&device);
    zyn::UpdateRumble(0.0f);  // binds the pad, so motor values know their motors
  }
  void TearDown() override {
    zyn::SetRumbleDevice(nullptr);
    zyn::PadShock::Reset();
  }
  inputtest::ScriptedInputDevice device{16, 4};
  zyn::EffectRumble& rumble = zyn::GetPadEffectRumble();
};

TEST_F(PadEffectRumbleTest, APatternRumblesBothMotorsAtItsStrengthUntilStopped) {
  rumble.Start(0, 7, 1.0f, 0.5f);
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(device.applied[0], 0.5f);
  EXPECT_GT(device.applied[1], 0.0f);
  rumble.Stop(0);
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(device.applied[0], 0.0f);
  EXPECT_FLOAT_EQ(device.applied[1], 0.0f);
}

TEST_F(PadEffectRumbleTest, TheLowAndHighOperationsDriveTheMotors) {
  rumble.Shake(0, 255, 30);
  zyn::UpdateRumble(0.1f);
  EXPECT_GT(device.applied[0] + device.applied[1], 0.0f);
  rumble.Stop(0);
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(device.applied[0] + device.applied[1], 0.0f);
  rumble.Pulse(0, 1, 30);
  zyn::UpdateRumble(0.1f);
  EXPECT_GT(device.applied[0] + device.applied[1], 0.0f);
  rumble.Shake(1, 255, 30);  // only pad 0 has a player: nothing more
}

TEST_F(PadEffectRumbleTest, WithoutPlayersNoInstanceIsAPlayers) {
  zyn::Instance loose;
  EXPECT_EQ(rumble.PlayerCount(), 0u);
  EXPECT_EQ(rumble.PlayerOf(loose), -1);
}

TEST_F(PadEffectRumbleTest, InstallingPutsItInTheEffectsSlot) {
  zyn::EffectRumble& before = zyn::EffectRumbleSlot().Get();
  zyn::InstallPadEffectRumble();
  EXPECT_EQ(&zyn::EffectRumbleSlot().Get(), &rumble);
  zyn::EffectRumbleSlot().Install(before);
}

}  // namespace
