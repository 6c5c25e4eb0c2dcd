#include "engine/fx/EffectsLayer.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<EffectsLayer> g_effects;

bool IsChannel(int channel) { return channel >= 0 && channel < kFadeChannelCount; }
}  // namespace

void EffectsLayer::ClearFadeChannels() {
  for (FadeChannel& fade : fades_) fade = FadeChannel{};
}

void EffectsLayer::SetFadeChannelTarget(int channel, float target, int32_t frames) {
  if (!IsChannel(channel)) return;
  FadeChannel& fade = fades_[channel];
  fade.target = target;
  fade.framesLeft = frames > 0 ? frames : 0;
  if (fade.framesLeft == 0) fade.value = target;
}

void EffectsLayer::AdvanceFadeChannels() {
  for (FadeChannel& fade : fades_) {
    if (fade.framesLeft == 0) continue;
    fade.value += (fade.target - fade.value) / static_cast<float>(fade.framesLeft);
    if (--fade.framesLeft == 0) fade.value = fade.target;
  }
}

float EffectsLayer::GetFadeChannel(int channel) const { return IsChannel(channel) ? fades_[channel].value : 0.0f; }
float EffectsLayer::GetFadeTarget(int channel) const { return IsChannel(channel) ? fades_[channel].target : 0.0f; }

EffectsLayer& GetEffectsLayer() { return g_effects.Get(); }
void SetEffectsLayer(EffectsLayer* layer) { g_effects.Set(layer); }
void SetFadeChannelTarget(int channel, float target, int32_t frames) {
  GetEffectsLayer().SetFadeChannelTarget(channel, target, frames);
}

}  // namespace zyn
