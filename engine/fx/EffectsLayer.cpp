#include "engine/fx/EffectsLayer.h"

#include "engine/fx/LeastEffectsLayer.h"

namespace zyn {

ServiceSlot<EffectsLayer>& EffectsLayerSlot() {
  static LeastEffectsLayer least;
  static ServiceSlot<EffectsLayer> slot(least);
  return slot;
}

EffectsLayer& GetEffectsLayer() { return EffectsLayerSlot().Get(); }

void SetFadeChannelTarget(int channel, float target, int32_t frames) {
  GetEffectsLayer().SetFadeChannelTarget(channel, target, frames);
}

}  // namespace zyn
