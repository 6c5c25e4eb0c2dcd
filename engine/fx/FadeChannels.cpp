#include "engine/fx/FadeChannels.h"

namespace zyn {

namespace {
bool IsChannel(int channel) { return channel >= 0 && channel < kFadeChannelCount; }
}  // namespace

void FadeChannels::Clear() {
  for (Channel& fade : channels_) fade = Channel{};
}

void FadeChannels::SetTarget(int channel, float target, int32_t frames) {
  if (!IsChannel(channel)) return;
  Channel& fade = channels_[channel];
  fade.target = target;
  fade.framesLeft = frames > 0 ? frames : 0;
  if (fade.framesLeft == 0) fade.value = target;
}

void FadeChannels::Advance() {
  for (Channel& fade : channels_) {
    if (fade.framesLeft == 0) continue;
    fade.value += (fade.target - fade.value) / static_cast<float>(fade.framesLeft);
    if (--fade.framesLeft == 0) fade.value = fade.target;
  }
}

float FadeChannels::Value(int channel) const { return IsChannel(channel) ? channels_[channel].value : 0.0f; }
float FadeChannels::Target(int channel) const { return IsChannel(channel) ? channels_[channel].target : 0.0f; }

}  // namespace zyn
