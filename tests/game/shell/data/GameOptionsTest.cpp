/*
 * Checks the numbered game options: a float or a 16-bit word is kept per index, and setting one
 * with apply also pushes it to the part of the game it controls. The tests follow an applied value
 * to the sound layer, the look factor, the shell or device manager settings, the pad and the
 * working game information. SetGameOption answers 1 when the value was applied and 0 when it was
 * only kept or its index refused. Options and pad state are shared by the whole process, so the
 * fixture resets them before and after each test.
 */
#include "game/shell/data/GameOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/padshock/PadShock.h"
#include "engine/render/DeviceManager.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/shell/PCGameShell.h"
#include "tests/game/shell/save/SaveTestSupport.h"
#include "tests/game/shell/startup/RenderApiTestSupport.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace {

class RecordingSoundLayer : public ::test::QuietSoundLayer {
 public:
  void SetVolume(int group, float volume) override { volumes.push_back({group, volume}); }
  std::vector<std::pair<int, float>> volumes;
};

class GameOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameOptions();
    PadShock::Reset();
    PadShock::Disable();
  }
  void TearDown() override {
    ResetGameOptions();
    PadShock::Reset();
  }
  // Looks at the second timer of each of player 0's direct rows. A running timer in one row is
  // enough to show that a rumble was requested.
  static bool HighRumbleRequested() {
    for (uint32_t i = 0; i < kPadShockDirectRows; ++i) {
      if (PadShock::GetPlayer(0)->GetDirectRow(i).timer[1] > 0.0f) return true;
    }
    return false;
  }
  RecordingSoundLayer sound_;
  ScopedService<SoundLayer> useSound_{SoundLayerSlot(), sound_};
};

TEST_F(GameOptionsTest, Defaults) {
  struct Case {
    uint32_t index;
    float value;
  } cases[] = {{0, 0.0f},  {1, 128.0f}, {2, 128.0f}, {3, 128.0f}, {4, 0.05f}, {5, 0.5f},  {10, -1.0f},
               {11, 0.0f}, {15, 0.0f},  {30, 1.0f},  {32, 1.0f},  {34, 1.0f}, {45, 10.0f}, {52, 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(GetGameOption(c.index), c.value) << c.index;
  EXPECT_FLOAT_EQ(GetGameOptionLookFactor(), 17.0f);
}

TEST_F(GameOptionsTest, WithoutApplyOnlyTheValueChanges) {
  EXPECT_EQ(SetGameOption(kOptionSoundVolume2, 64.0f, false), 0);
  EXPECT_EQ(SetGameOption(kOptionLookFactor, 5.0f, false), 0);
  EXPECT_EQ(SetGameOption(kOptionVibration, 1.0f, false), 0);
  EXPECT_EQ(GetGameOption(kOptionSoundVolume2), 64.0f);
  EXPECT_TRUE(sound_.volumes.empty());
  // The stored option is already 5 here, yet the factor stays at its default 17. The factor is
  // separate state that moves only on apply, to 9 for the same value below.
  EXPECT_FLOAT_EQ(GetGameOptionLookFactor(), 17.0f);
  EXPECT_FALSE(PadShock::IsEnabled());
}

TEST_F(GameOptionsTest, ApplyReachesTheSettingAndKeepsTheValue) {
  EXPECT_EQ(SetGameOption(kOptionSoundVolume3, 90.0f, true), 1);
  ASSERT_EQ(sound_.volumes.size(), 1u);
  EXPECT_EQ(sound_.volumes[0], (std::pair<int, float>{3, 90.0f}));
  EXPECT_EQ(GetGameOption(kOptionSoundVolume3), 90.0f);

  EXPECT_EQ(SetGameOption(kOptionLookFactor, 5.0f, true), 1);
  EXPECT_FLOAT_EQ(GetGameOptionLookFactor(), 9.0f);

  EXPECT_EQ(SetGameOption(20, 3.0f, true), 1);  // kept only
  EXPECT_EQ(GetGameOption(20), 3.0f);
}

TEST_F(GameOptionsTest, BrightnessAndContrastGoToTheShellsSettings) {
  PCGameShell* previous = GetPCGameShell();
  PCGameShell shell;
  SetPCGameShell(&shell);
  SetGameOption(kOptionBrightness, 0.3f, true);
  SetGameOption(kOptionContrast, 0.7f, true);
  EXPECT_EQ(shell.GetSettings().brightness, 0.3f);
  EXPECT_EQ(shell.GetSettings().contrast, 0.7f);
  SetGameOption(kOptionBrightness, 0.9f, false);
  EXPECT_EQ(shell.GetSettings().brightness, 0.3f);
  // The shell is a local object, so the global pointer must be put back before it goes out of
  // scope.
  SetPCGameShell(previous);

  int32_t renderApi = kRenderApiAutomatic;
  ASSERT_TRUE(::test::ChooseRenderApiAs(true, renderApi));
  ASSERT_EQ(zyn::GetRenderApiChoice(), zyn::kRenderApiChoiceD3D11);
  SetGameOption(kOptionBrightness, 0.4f, true);  // without a shell, still the device manager's
  EXPECT_EQ(GetDeviceManager()->GetSettings()->brightness, 0.4f);
  zyn::StopRenderDeviceManagers();
}

TEST_F(GameOptionsTest, AppliedOptionsAreKeptInTheGameInformation) {
  ::test::SaveFixture saves;
  // The saved state is reset first so that the working information fetched next exists and starts
  // from known contents.
  ResetSavedState(false);
  uint8_t* info = GetWorkingGameInfo();
  ASSERT_NE(info, nullptr);
  SetGameOption(kOptionSoundVolume2, 90.0f, true);
  SetGameOption(kOptionSoundVolume3, 400.0f, true);  // the group volumes are 0..128
  // The fraction is cut off, not rounded: 7.9 is stored as the whole number 7.
  SetGameOption(10, 7.9f, true);
  // A NaN has no whole-number value, and it is stored as 0.
  SetGameOption(32, std::numeric_limits<float>::quiet_NaN(), true);
  SetGameOption(12, 0.5f, true);
  SetGameOption(14, 0.0f, true);
  SetGameOption(16, 3.0f, true);
  SetGameOption(kOptionControlScheme, 2.0f, true);
  SetGameOption(kOptionVibration, 1.0f, true);
  // The group volumes are consecutive 32-bit words starting with group 1, so group 2 lies at +4
  // and group 3 at +8.
  EXPECT_EQ(LoadSaveU32(info, kGameInfoSoundVolumes + 4), 90u);
  EXPECT_EQ(LoadSaveU32(info, kGameInfoSoundVolumes + 8), 128u);
  EXPECT_EQ(LoadSaveU32(info, kGameInfoOptionWord10), 7u);
  EXPECT_EQ(LoadSaveU32(info, kGameInfoOptionWord32), 0u);
  // Options 12 and 14 land in flag bytes 1 and 3. The value 0.5 is stored as 1, so a fraction is
  // not cut to 0 here as it is for option 10.
  EXPECT_EQ(info[kGameInfoOptionFlags + 1], 1);
  EXPECT_EQ(info[kGameInfoOptionFlags + 3], 0);
  EXPECT_EQ(info[kGameInfoOptionByte], 3);
  EXPECT_EQ(LoadSaveU16(info, kGameInfoControlScheme), 2);
  EXPECT_NE(LoadSaveU16(info, kGameInfoFlags) & kGameInfoVibrationBit, 0);
  SetGameOption(kOptionVibration, 0.0f, true);
  EXPECT_EQ(LoadSaveU16(info, kGameInfoFlags) & kGameInfoVibrationBit, 0);
  SetGameOption(kOptionSoundVolume1, 5.0f, false);  // kept only: the information stays
  EXPECT_NE(LoadSaveU32(info, kGameInfoSoundVolumes), 5u);
}

TEST_F(GameOptionsTest, VibrationCuesThePadOnlyWhenTheValueChanges) {
  SetGameOption(kOptionVibration, 1.0f, true);
  EXPECT_TRUE(PadShock::IsEnabled());
  EXPECT_TRUE(HighRumbleRequested());

  // Clears the timers left by the first cue. Without this the check below would see the old rumble
  // and could not tell whether setting the same value cued again.
  PadShock::Reset();
  SetGameOption(kOptionVibration, 1.0f, true);
  EXPECT_TRUE(PadShock::IsEnabled());
  EXPECT_FALSE(HighRumbleRequested());

  SetGameOption(kOptionVibration, 0.0f, true);
  EXPECT_FALSE(PadShock::IsEnabled());
}

TEST_F(GameOptionsTest, IndexesAreChecked) {
  // The first index is one past the last option, and the last is the largest 32-bit value, which
  // would wrap if the check added to it.
  for (uint32_t index : {kGameOptionCount, kGameOptionCount + 7, 0xFFFFFFFFu}) {
    EXPECT_EQ(SetGameOption(index, 2.0f, true), 0) << index;
    EXPECT_EQ(GetGameOption(index), 0.0f) << index;
    SetGameOptionWord(index, 9);
    // The word written just before must be dropped, so reading back gives 0 and not 9.
    EXPECT_EQ(GetGameOptionWord(index), 0) << index;
  }
  SetGameOptionWord(52, 0xBEEF);
  EXPECT_EQ(GetGameOptionWord(52), 0xBEEF);

  // Values that cannot name a control scheme or a language are kept but not applied.
  for (float bad : {-2.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    // The 0 comes back even though apply was requested, because converting such a float to an
    // index would not give a usable number.
    EXPECT_EQ(SetGameOption(kOptionControlScheme, bad, true), 0) << bad;
    EXPECT_EQ(SetGameOption(kOptionTextLanguage, bad, true), 0) << bad;
  }
  EXPECT_EQ(SetGameOption(kOptionControlScheme, 1.0f, true), 1);  // input not initialised: kept
}

}  // namespace
}  // namespace zyn
