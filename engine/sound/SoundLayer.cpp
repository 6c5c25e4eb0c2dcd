#include "engine/sound/SoundLayer.h"

#include "engine/core/statics/Replaceable.h"
#include "engine/sound/WaveSection.h"

namespace zyn {

namespace {
Replaceable<SoundLayer> g_soundLayer;
}  // namespace

void SoundLayer::UpdateSound(float t) {
  // Reached through the handler table: whatever handles section type 6 is stepped.
  if (auto* waves = dynamic_cast<IWaveSection*>(GetResolveSection(6))) waves->Update(t);
}

SoundLayer& GetSoundLayer() { return g_soundLayer.Get(); }
void SetSoundLayer(SoundLayer* layer) { g_soundLayer.Set(layer); }

}  // namespace zyn
