// The kit played through the real output: SDL's audio with its file-writing driver ("disk"),
// so the mix a device would get lands in a temporary file and is read back. A known tone
// comes back at its pitch and level, a loud moment stays under full scale, and no sample of
// the file is at full scale. The only pace is the driver's own: the test waits on the kit's
// mixer clock.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/KitOutputLimiter.h"
#include "tests/platform/sound/KitFixture.h"
#include "tests/platform/sound/SdlOutputFile.h"
#include "tests/support/TempFolder.h"

namespace zyn::test {
namespace {

constexpr float kToneHertz = 1000.0f;
constexpr float kToneAmplitude = 0.5f;
constexpr uint32_t kToneFrames = kDeviceRate / 2;
constexpr int32_t kLoudLayers = 6;  // six tones at 0.5 at once: three times full scale
// Polls of the mixer clock while waiting; a hang guard, never a time the test asserts.
constexpr int kMaxPolls = 60000;

class SdlOutputToneTest : private DiskDriverFile, public KitTest {
 protected:
  uint64_t MixedFrames() {
    uint64_t clock = 0;
    kit.GetDspClock(&clock);
    return clock;
  }

  template <class Done>
  bool WaitUntil(Done done) {
    for (int i = 0; i < kMaxPolls; ++i) {
      kit.Update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  /// Plays `layers` copies of the sine at once and waits for them to end.
  bool PlayTone(KitSound* tone, int32_t layers) {
    std::vector<KitChannel> channels(static_cast<size_t>(layers));
    for (KitChannel& channel : channels) {
      if (kit.PlaySound(tone, true, &channel) != kKitOk) return false;
    }
    for (KitChannel& channel : channels) channel.SetPaused(false);
    return WaitUntil([&] {
      for (KitChannel& channel : channels) {
        bool playing = false;
        channel.IsPlaying(&playing);
        if (playing) return false;
      }
      return true;
    });
  }

  using DiskDriverFile::path;
};

TEST_F(SdlOutputToneTest, AToneAndALoudMomentComeBackFromTheDeviceFile) {
  int32_t drivers = 0;
  ASSERT_EQ(kit.GetNumDrivers(&drivers), kKitOk);
  ASSERT_GE(drivers, 1) << "SDL's disk driver is missing";
  ASSERT_EQ(kit.SetOutput(kKitOutputAuto), kKitOk);
  ASSERT_EQ(kit.Init(64, kKitInitVolumeZeroVirtual, nullptr), kKitOk);
  int32_t output = kKitOutputNoSound;
  kit.GetOutput(&output);
  ASSERT_EQ(output, kKitOutputAuto);
  ASSERT_EQ(kit.OutputRate(), kDeviceRate);

  std::vector<int16_t> sine(kToneFrames);
  for (uint32_t i = 0; i < kToneFrames; ++i) {
    sine[i] = static_cast<int16_t>(std::lround(32767.0 * kToneAmplitude * std::sin(2.0 * M_PI * kToneHertz * i / kDeviceRate)));
  }
  KitCreateInfo info;
  info.length = static_cast<uint32_t>(sine.size() * sizeof(int16_t));
  info.channels = 1;
  info.defaultFrequency = kDeviceRate;
  info.format = KitFormat::kPcm16;
  KitSound* tone = nullptr;
  ASSERT_EQ(kit.CreateSound(sine.data(), kKitModeOpenMemory | kKitModeOpenRaw, &info, &tone), kKitOk);
  const uint64_t toneStart = MixedFrames();
  ASSERT_TRUE(PlayTone(tone, 1));
  ASSERT_TRUE(PlayTone(tone, kLoudLayers));
  tone->Release();

  // The driver writes through a buffer: a second more of mix puts everything above in the file.
  const uint64_t end = MixedFrames() + kDeviceRate;
  ASSERT_TRUE(WaitUntil([&] { return MixedFrames() >= end; }));
  const std::vector<float> left = ReadLeftChannel(path);
  ASSERT_GE(left.size(), kToneFrames * 2);

  // The file holds what was mixed, give or take the block in the driver's hands.
  const size_t toneAt =
      SoundOnset(left, toneStart > SoundKit::kDefaultBlockFrames ? toneStart - SoundKit::kDefaultBlockFrames : 0);
  ASSERT_LT(toneAt + kToneFrames, left.size());
  const ToneMeasure heard = MeasureTone(left, toneAt + kToneFrames / 8, kToneFrames * 3 / 4);  // clear of its edges
  EXPECT_NEAR(heard.hertz, kToneHertz, kToneHertz * kPitchTolerance);
  const float rms = kToneAmplitude / std::sqrt(2.0f);  // centre pan: the whole tone on each side
  EXPECT_NEAR(heard.rms, rms, rms * kLevelTolerance);

  const FileLevels levels = MeasureFile(left);
  EXPECT_EQ(levels.fullScale, 0u);
  EXPECT_LE(levels.peak, KitOutputLimiter::kOutputCeiling);
  EXPECT_GT(levels.peak, KitOutputLimiter::kOutputCeiling * 0.99f);  // the loud moment reached the ceiling
  const KitOutputMeter meter = kit.OutputMeter();
  EXPECT_EQ(meter.clippedSamples, 0u);
  EXPECT_GT(meter.limitedFrames, 0u);
}

}  // namespace
}  // namespace zyn::test
