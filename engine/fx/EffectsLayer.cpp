/*
 * Holds the slot of the effects layer, with a built-in default, and the frame-end step that fading
 * layers share.
 */
#include "engine/fx/EffectsLayer.h"

#include "engine/fx/LeastEffectsLayer.h"
#include "engine/fx/WindSystem.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "engine/world/drawing/ScreenQuads.h"

namespace zyn {

ServiceSlot<EffectsLayer>& EffectsLayerSlot() {
  static LeastEffectsLayer least;
  static ServiceSlot<EffectsLayer> slot(least);
  return slot;
}

EffectsLayer& GetEffectsLayer() { return EffectsLayerSlot().Get(); }

void FadingEffectsLayer::EndOfFrameStep(float frameScale, bool loadingWait) {
  fades_.Update(frameScale, loadingWait, GetCurrentSceneCamera().nearDistance, GetScreenQuads());
  // A scale of 1.0 advances the wind clock by 4096 ticks and 0.5 by 2048; the cast drops any
  // fraction of a tick.
  if (!loadingWait) GetWindSystem().Advance(static_cast<int32_t>(frameScale * kEffectsTicksPerFrame));
}

void SetFadeChannelTarget(int channel, float target, int32_t frames) {
  GetEffectsLayer().SetFadeChannelTarget(channel, target, frames);
}

}  // namespace zyn
