#include "game/shell/input/PadRumble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/PadShockWriter.h"

namespace {

using inputtest::ScriptedInputDevice;

// A pad with a variable motor 0 and an on/off motor 1, and a small library:
// "Pulse" steps 0.6 then ends at 0.5 s; "Hum" loops 0.25..0.75 at 0.4 and ends at 1.0 s.
class PadRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.motorTypes = {2, 1};
    zyn::ClearRumbleState();
    zyn::SetRumbleDevice(&device);
    zyn::SetVibrationEnabled(true);
    packer::PadShockWriter writer;
    writer.AddEffect("Pulse").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.6f}, {0.5f, 0.0f}}});
    packer::PadShockEffectSource& hum = writer.AddEffect("hum");
    hum.loopMode = 1;
    hum.loopStart = 0.25f;
    hum.loopEnd = 0.75f;
    hum.channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 0.4f}, {1.0f, 0.4f}}});
    writer.AddEffect("Ramp").channels.push_back({zyn::kPadShockLinear, 0.1f, 0.5f, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
    bytes = writer.Write();
    const char* error = nullptr;
    library = zyn::LoadPadShockLibraryFromBytes(bytes.data(), bytes.size(), true, &error);
    ASSERT_NE(library, nullptr) << error;
  }
  void TearDown() override {
    zyn::UnloadPadShockLibraries();
    zyn::ClearRumbleState();
    zyn::SetRumbleDevice(nullptr);
    zyn::SetVibrationEnabled(true);  // the option's start-up value
  }
  uint32_t Play(const char* name) {
    const uint32_t handle = zyn::StartPadShock(0, name, nullptr);
    zyn::PlayPadShock(handle);
    return handle;
  }

  ScriptedInputDevice device{16, 4};
  std::vector<uint8_t> bytes;
  zyn::PadShockLibrary* library = nullptr;
};

TEST_F(PadRumbleTest, EffectsAreFoundByNameIgnoringCase) {
  EXPECT_NE(library->Find("PULSE"), nullptr);
  EXPECT_NE(library->Find("Hum"), nullptr);
  EXPECT_NE(library->Find("ramp"), nullptr);
  EXPECT_EQ(library->Find("missing"), nullptr);
  EXPECT_EQ(zyn::StartPadShock(0, "missing", nullptr), 0u);
}

TEST_F(PadRumbleTest, HandlesAreOddAndEffectsStartPaused) {
  const uint32_t first = zyn::StartPadShock(0, "pulse", nullptr);
  const uint32_t second = zyn::StartPadShock(0, "pulse", nullptr);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 3u);
  EXPECT_FALSE(zyn::IsPadShockPlaying(first));
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(device.applied[0], 0.0f);
  zyn::PlayPadShock(first);
  EXPECT_TRUE(zyn::IsPadShockPlaying(first));
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(device.applied[0], 0.6f);
}

TEST_F(PadRumbleTest, SamplesByKindAndEndsPastTheLastPoint) {
  const uint32_t ramp = Play("Ramp");
  zyn::UpdateRumble(0.5f);
  EXPECT_FLOAT_EQ(device.applied[1], 0.35f) << "linear on the on/off motor: 0.5 x 0.5 + 0.1";
  zyn::StopPadShock(ramp, false);
  const uint32_t pulse = Play("Pulse");
  zyn::UpdateRumble(0.25f);
  EXPECT_FLOAT_EQ(device.applied[0], 0.6f) << "a step channel takes the variable motor";
  zyn::UpdateRumble(0.3f);
  EXPECT_FALSE(zyn::IsPadShockPlaying(pulse)) << "past its last point the effect ends";
  EXPECT_EQ(device.applied[0], 0.0f);
}

TEST_F(PadRumbleTest, LinearChannelValueIsClampedAndScaled) {
  const uint32_t ramp = Play("Ramp");
  zyn::SetPadShockScale(ramp, 0.5f);
  zyn::UpdateRumble(0.2f);
  const zyn::PadShockEffect* effect = library->Find("Ramp");
  bool ended = false;
  EXPECT_FLOAT_EQ(library->Sample(*effect, 0, 0.2f, 0.5f, &ended), (0.2f * 0.5f + 0.1f) * 0.5f);
  EXPECT_FLOAT_EQ(library->Sample(*effect, 0, 1.0f, 1.0f, &ended), 0.6f);
  EXPECT_FALSE(ended);
}

TEST_F(PadRumbleTest, LoopingEffectReleasedPlaysToItsEnd) {
  const uint32_t hum = Play("hum");
  EXPECT_TRUE(zyn::IsPadShockLooping(hum));
  for (int i = 0; i < 20; ++i) zyn::UpdateRumble(0.1f);
  EXPECT_TRUE(zyn::IsPadShockPlaying(hum)) << "loops for ever";
  EXPECT_LT(zyn::GetPlayerRumble().slots[0].time, 0.75f);
  zyn::StopPadShock(hum, true);
  EXPECT_FALSE(zyn::IsPadShockLooping(hum));
  for (int i = 0; i < 10 && zyn::IsPadShockPlaying(hum); ++i) zyn::UpdateRumble(0.1f);
  EXPECT_FALSE(zyn::IsPadShockPlaying(hum));
}

TEST_F(PadRumbleTest, SeventeenthEffectReplacesTheLowestPriority) {
  uint32_t handles[zyn::kPadShockSlots];
  for (uint32_t& handle : handles) handle = zyn::StartPadShock(0, "Pulse", nullptr);
  const uint32_t extra = zyn::StartPadShock(0, "Pulse", nullptr);
  EXPECT_NE(extra, 0u);
  EXPECT_EQ(zyn::GetPlayerRumble().slots[0].handle, extra) << "all at 128: slot 0 goes";
  EXPECT_FALSE(zyn::IsPadShockLooping(handles[0]));
  EXPECT_EQ(zyn::GetPlayerRumble().slots[1].handle, handles[1]);
}

TEST_F(PadRumbleTest, RequestsShareASlotPerOwnerAndRunOut) {
  device.motorTypes = {2, 2};  // two variable motors, as on a pad
  int owner = 0;
  zyn::RequestRumble(0, 0.3f, 0.2f, 0.0f, 0.0f, &owner);
  zyn::RequestRumble(0, 0.5f, 0.2f, 1.0f, 0.1f, &owner);
  zyn::RequestRumble(0, 0.25f, 0.0f, 0.0f, 0.0f, nullptr);  // zero duration adds nothing
  EXPECT_EQ(zyn::GetPlayerRumble().requests[0].ampLow, 0.5f);
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(device.applied[0], 0.5f);
  EXPECT_FLOAT_EQ(device.applied[1], 1.0f);
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(device.applied[0], 0.5f);
  EXPECT_EQ(device.applied[1], 0.0f) << "the high motor's time ran out";
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(device.applied[0], 0.0f);
}

TEST_F(PadRumbleTest, MotorRequestsUseTheMotorModes) {
  zyn::UpdateRumble(0.0f);  // learns the motor modes
  zyn::RequestMotorRumble(0, 51, 30, false, 7, 30, false, nullptr);
  const zyn::RumbleRequest& request = zyn::GetPlayerRumble().requests[0];
  EXPECT_FLOAT_EQ(request.ampLow, 0.2f) << "variable motor: value / 255";
  EXPECT_FLOAT_EQ(request.ampHigh, 1.0f) << "on/off motor: 1";
  EXPECT_FLOAT_EQ(request.timeLow, 1.0f) << "30 frames";
  zyn::RequestMotorRumble(0, 51, 30, true, 0, 30, false, nullptr);
  EXPECT_FLOAT_EQ(zyn::GetPlayerRumble().requests[1].ampLow, 1.0f) << "forced on/off";
}

TEST_F(PadRumbleTest, VibrationOffDrivesZeroWhileEffectsAdvance) {
  const uint32_t hum = Play("hum");
  zyn::SetVibrationEnabled(false);
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(device.applied[0], 0.0f);
  EXPECT_FLOAT_EQ(zyn::GetPlayerRumble().slots[0].total, 0.1f);
  EXPECT_TRUE(zyn::IsPadShockPlaying(hum));
}

TEST_F(PadRumbleTest, PauseHoldsEffectsAndStopAllClearsRequests) {
  const uint32_t pulse = Play("Pulse");
  zyn::PauseAllPadShocks();
  zyn::UpdateRumble(0.1f);
  EXPECT_EQ(zyn::GetPlayerRumble().slots[0].time, 0.0f);
  zyn::ResumeAllPadShocks();
  zyn::UpdateRumble(0.1f);
  EXPECT_FLOAT_EQ(zyn::GetPlayerRumble().slots[0].time, 0.1f);
  zyn::RequestRumble(0, 1.0f, 1.0f, 0.0f, 0.0f, nullptr);
  zyn::StopAllPadShocks(false);
  EXPECT_FALSE(zyn::IsPadShockPlaying(pulse));
  EXPECT_EQ(zyn::GetPlayerRumble().requests[0].timeLow, 0.0f);
  EXPECT_EQ(device.applied[0], 0.0f);
}

TEST(PadShockLibrary, BrokenFilesAreRejected) {
  packer::PadShockWriter writer;
  writer.AddEffect("a").channels.push_back({zyn::kPadShockStep, 0.0f, 1.0f, {{0.0f, 1.0f}}});
  const std::vector<uint8_t> good = writer.Write();
  const size_t record = 16;  // header 8 + one entry 8
  auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  } cases[] = {
      {"as written", [](std::vector<uint8_t>&) {}, nullptr},
      {"short header", [](std::vector<uint8_t>& b) { b.resize(6); }, "library shorter than its header"},
      {"count past the end", [&](std::vector<uint8_t>& b) { put(b, 4, 0x10000000u); }, "effect table outside the file"},
      {"offset past the end", [&](std::vector<uint8_t>& b) { put(b, 12, 0xFFFFFF00u); }, "effect record outside the file"},
      {"name not terminated", [&](std::vector<uint8_t>& b) { std::memset(b.data() + record + 8, 'x', 64); },
       "effect name not terminated"},
      {"too many points", [&](std::vector<uint8_t>& b) { put(b, record + 96, 0x40000000u); },
       "channel points outside the file"},
      {"too many channels", [&](std::vector<uint8_t>& b) { put(b, record + 72, 9); }, "channel outside the file"},
      {"loop that never ends", [&](std::vector<uint8_t>& b) { put(b, record + 76, 1); },
       "loop end not after loop start"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    const char* error = nullptr;
    zyn::PadShockLibrary* library = zyn::PadShockLibrary::Create(bytes.data(), bytes.size(), &error);
    if (c.error == nullptr) {
      EXPECT_NE(library, nullptr) << c.what << ": " << (error ? error : "");
    } else {
      EXPECT_EQ(library, nullptr) << c.what;
      EXPECT_STREQ(error, c.error) << c.what;
    }
    delete library;
  }
}

}  // namespace
