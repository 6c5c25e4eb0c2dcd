/*
 * Brings up the real input service and checks it end to end: raw keyboard records and scripted pad
 * states go in, and action queries, device names and motor speeds come out. The fixture's members
 * put the bank source, clock, pads and action bank in place before a test calls Input::Init, and
 * each test then moves time by hand. Input, pad mode and PadShock are global state, so the
 * teardown resets them between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/padshock/PadShock.h"
#include "engine/padshock/PadShockFileSource.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/input/PadRumble.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/game/shell/input/JumpActionBank.h"
#include "tests/game/shell/input/ScriptedPadSource.h"
#include "tools/packer/PadShockWriter.h"

namespace {

// The default bank with one effect, "thud"; no other file.
class OneBankSource final : public zyn::PadShockFileSource {
 public:
  // The bytes go into a new[] block that this object does not keep, so the receiver has to release
  // it.
  bool ReadBank(const char* name, uint8_t** out, size_t* size) override {
    if (std::strcmp(name, "padshocklib.tfb") != 0) return false;
    packer::PadShockWriter shocks;
    shocks.AddEffect("thud").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}, {1.0f, 0.0f}}});
    const std::vector<uint8_t> bank = shocks.Write();
    *out = new uint8_t[bank.size()];
    std::memcpy(*out, bank.data(), bank.size());
    *size = bank.size();
    return true;
  }
};

using inputtest::ManualClock;
using inputtest::ScriptedPadSource;
namespace Input = zyn::Input;

using inputtest::kJump;

// The whole chain: window messages -> keyboard -> combination -> remap -> player -> action.
class InputInitTest : public ::testing::Test {
 protected:
  // Also runs after the test that has already shut the service down, so a second Input::Shutdown
  // has to be harmless.
  void TearDown() override {
    Input::Shutdown();
    zyn::GetInputMode() = {};  // a pad press leaves pad mode on
    zyn::PadShock::Reset();
  }
  void Key(uint16_t scan, bool down) {
    platform::RawInputRecord record{};
    record.kind = platform::RawInputRecord::kKeyboard;
    record.keyboard = {scan, uint16_t(down ? 0 : platform::kKeyBreak), 32};
    zyn::ForwardInputMessage(platform::kMessageRawInput, 0, 0, &record);
  }
  void Frame() {
    clock.Advance(33);
    Input::Update(false);
  }

  OneBankSource banks;
  // Bound to the member above, so it must stay declared after it: banks is then built first and
  // destroyed last.
  zyn::ScopedService<zyn::PadShockFileSource> useBanks{zyn::PadShockFileSourceSlot(), banks};
  ManualClock clock;
  ScriptedPadSource pads;
  inputtest::JumpActionBank bank{"input_init_config"};
};

TEST_F(InputInitTest, KeyboardSpaceFiresTheActionThroughTheWholeChain) {
  ASSERT_TRUE(Input::Init());
  EXPECT_TRUE(Input::IsInitialised());
  ASSERT_NE(Input::GetCombinationDevice(), nullptr);
  EXPECT_NE(zyn::PadShock::GetDefaultBank(), nullptr) << "padshocklib.tfb loaded";
  Frame();
  // Each query is asked in its own frame: pressed when the key is read, held one frame later,
  // released when the break record is read.
  Key(0x39, true);
  Frame();
  EXPECT_TRUE(Input::WasButtonPressed(0, kJump, -1));
  Frame();
  EXPECT_TRUE(Input::IsActionHeld(0, kJump, -1));
  Key(0x39, false);
  Frame();
  EXPECT_TRUE(Input::WasActionReleased(0, kJump, -1));
}

TEST_F(InputInitTest, PadPluggedInIsFoundByTheRescanAndItsDefaultsApply) {
  ASSERT_TRUE(Input::Init());
  EXPECT_STREQ(Input::GetCombinationDevice()->GetName(), "Unknown");
  pads.connected[0] = true;
  clock.Advance(600);
  ASSERT_TRUE(zyn::CheckXInputChanges());
  Input::RescanDevices();
  EXPECT_STREQ(Input::GetCombinationDevice()->GetName(), "Xbox 360 Controller");
  platform::PadState state{};
  state.buttons = platform::kPadA;
  pads.Set(0, state);
  Frame();
  EXPECT_TRUE(Input::WasButtonPressed(0, kJump, -1)) << "pad A feeds logical 3 by default";

  // Play starts the effect, SetRunning hands its result to player 0, and UpdateRumble carries it
  // to the motors. At 0.1 the step channel still gives its first level of 1, hence full scale,
  // 65535.
  zyn::PadShock::GetPlayer(0)->SetRunning(zyn::PadShock::Play(0, "thud", nullptr));
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(pads.motors[0][0], 65535) << "a step channel takes the first variable motor";
}

TEST_F(InputInitTest, ShutdownReleasesEverything) {
  ASSERT_TRUE(Input::Init());
  Input::Shutdown();
  EXPECT_FALSE(Input::IsInitialised());
  EXPECT_EQ(Input::GetCombinationDevice(), nullptr);
  EXPECT_EQ(zyn::GetRawKeyboard(), nullptr);
  EXPECT_EQ(Input::GetPlayerInput(0), nullptr);
  Input::Update(true);  // harmless once shut down
}

}  // namespace
