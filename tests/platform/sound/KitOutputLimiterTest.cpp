// The output stage: a quiet mix passes untouched, a mix past full scale is held at the
// ceiling and the rest of the mix comes back after it, broken samples are silenced, and the
// meters say what left.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/sound/KitOutputLimiter.h"
#include "tests/platform/sound/KitFixture.h"

namespace zyn::test {
namespace {

constexpr int32_t kRate = 48000;
constexpr float kCeiling = KitOutputLimiter::kOutputCeiling;

float Loudest(const std::vector<float>& samples) {
  float loudest = 0.0f;
  for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
  return loudest;
}

TEST(KitOutputLimiterTest, QuietFramesPassUntouchedAndLoudOnesStayUnderTheCeiling) {
  KitOutputLimiter limiter;
  limiter.Prepare(kRate);
  std::vector<float> quiet = {0.5f, -0.25f, 0.875f, -0.875f};
  const std::vector<float> original = quiet;
  limiter.Process(quiet.data(), 2, 2);
  EXPECT_EQ(quiet, original);
  EXPECT_FLOAT_EQ(limiter.Peak(), 0.875f);
  EXPECT_EQ(limiter.LimitedFrames(), 0u);

  // A burst four times full scale, then the quiet mix again: the burst leaves at the
  // ceiling, the quiet part dips at once and is back within a few release times.
  std::vector<float> mix(3 * 2 * kRate, 0.5f);  // three seconds of stereo
  std::fill(mix.begin(), mix.begin() + 200, 4.0f);
  std::fill(mix.begin() + 200, mix.begin() + 400, -3.0f);
  limiter.Process(mix.data(), 3 * kRate, 2);
  EXPECT_LE(Loudest(mix), kCeiling);
  EXPECT_FLOAT_EQ(mix[0], kCeiling);
  EXPECT_NEAR(mix[399], -3.0f * kCeiling / 4.0f, 0.02f);  // at the gain the 4.0 left, barely recovered
  EXPECT_LT(mix[400], 0.5f * 0.25f);                      // right after: still turned down
  const auto back = static_cast<size_t>(8.0f * KitOutputLimiter::kReleaseSeconds * kRate) * 2;
  EXPECT_FLOAT_EQ(mix[back], 0.5f);  // back to unity, not stalled a hair below it
  EXPECT_EQ(limiter.Gain(), 1.0f);
  EXPECT_LE(limiter.Peak(), kCeiling);
  EXPECT_EQ(limiter.ClippedSamples(), 0u);
  EXPECT_GT(limiter.LimitedFrames(), 200u);
  EXPECT_LT(limiter.LimitedFrames(), back / 2);
}

TEST(KitOutputLimiterTest, BrokenSamplesAreSilencedAndCounted) {
  KitOutputLimiter limiter;
  limiter.Prepare(kRate);
  std::vector<float> frames = {std::numeric_limits<float>::quiet_NaN(), 0.25f,
                               std::numeric_limits<float>::infinity(), -0.25f};
  limiter.Process(frames.data(), 2, 2);
  EXPECT_EQ(frames, (std::vector<float>{0.0f, 0.25f, 0.0f, -0.25f}));
  EXPECT_EQ(limiter.ClippedSamples(), 2u);
  EXPECT_FLOAT_EQ(limiter.Peak(), 0.25f);
}

using KitOutputStageTest = KitTest;

TEST_F(KitOutputStageTest, ManyLoudChannelsLeaveTheKitUnderFullScaleAndTheMeterSaysSo) {
  InitNoSound();
  KitSound* sound = ConstantSound(48000, 24000);  // 0.73 each
  std::vector<KitChannel> channels(8);
  for (KitChannel& channel : channels) ASSERT_EQ(kit.PlaySound(sound, false, &channel), kKitOk);
  const std::vector<float> block = MixOne();
  EXPECT_FLOAT_EQ(Loudest(block), kCeiling);
  kit.MixBlocks(3, nullptr);  // dropped blocks are metered too
  const KitOutputMeter meter = kit.OutputMeter();
  EXPECT_FLOAT_EQ(meter.peak, kCeiling);
  EXPECT_EQ(meter.clippedSamples, 0u);
  EXPECT_EQ(meter.limitedFrames, 4u * block.size() / 2);
}

}  // namespace
}  // namespace zyn::test
