#include "engine/sound/SoundLayer.h"

#include "engine/sound/LeastSoundLayer.h"
#include "engine/sound/WaveSection.h"

namespace zyn {

void LeastSoundLayer::UpdateSound(float t) {
  // Reached through the handler table: whatever handles section type 6 is stepped.
  if (auto* waves = dynamic_cast<IWaveSection*>(GetResolveSection(6))) waves->Update(t);
}

ServiceSlot<SoundLayer>& SoundLayerSlot() {
  static LeastSoundLayer least;
  static ServiceSlot<SoundLayer> slot(least);
  return slot;
}

SoundLayer& GetSoundLayer() { return SoundLayerSlot().Get(); }

}  // namespace zyn
