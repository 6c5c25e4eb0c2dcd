#include "platform/sound/KitOutputLimiter.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/OnePole.h"

namespace zyn {

namespace {
// Within this of 1 the gain is 1: a float gain creeping up by a small share of its gap
// would otherwise stall just below 1 and keep turning the mix down by a hair.
constexpr float kUnityGap = 0.001f;
}  // namespace

void KitOutputLimiter::Prepare(int32_t rate) {
  const float frames = kReleaseSeconds * static_cast<float>(rate > 0 ? rate : 1);
  release_ = OnePoleStep(1.0f / frames);
  gain_ = 1.0f;
  peak_ = 0.0f;
  clipped_ = 0;
  limited_ = 0;
}

void KitOutputLimiter::Process(float* samples, uint32_t frames, int32_t channels) {
  const auto width = static_cast<uint32_t>(channels);
  for (uint32_t f = 0; f < frames; ++f) {
    float* frame = samples + f * width;
    float loudest = 0.0f;
    for (uint32_t c = 0; c < width; ++c) {
      if (!std::isfinite(frame[c])) {
        frame[c] = 0.0f;  // a broken sample is silenced, never sent to the device
        ++clipped_;
      }
      loudest = std::fmax(loudest, std::fabs(frame[c]));
    }
    gain_ += (1.0f - gain_) * release_;
    if (1.0f - gain_ < kUnityGap) gain_ = 1.0f;
    if (loudest * gain_ > kOutputCeiling) gain_ = kOutputCeiling / loudest;
    if (gain_ == 1.0f) {
      peak_ = std::fmax(peak_, loudest);
      continue;
    }
    ++limited_;
    for (uint32_t c = 0; c < width; ++c) {
      // The clamp only takes off the rounding of gain x sample, a hair over the ceiling.
      frame[c] = std::clamp(frame[c] * gain_, -kOutputCeiling, kOutputCeiling);
      peak_ = std::fmax(peak_, std::fabs(frame[c]));
      if (std::fabs(frame[c]) >= 1.0f) ++clipped_;
    }
  }
}

}  // namespace zyn
