#include "engine/sound/SoundLayer.h"

#include "engine/sound/WaveSection.h"

namespace zyn {

namespace {
SoundLayer g_silentLayer;
SoundLayer* g_soundLayer = &g_silentLayer;
}  // namespace

void SoundLayer::UpdateSound(float t) {
  // Reached through the handler table: whatever handles section type 6 is stepped.
  if (auto* waves = dynamic_cast<IWaveSection*>(GetResolveSection(6))) waves->Update(t);
}

SoundLayer& GetSoundLayer() { return *g_soundLayer; }
void SetSoundLayer(SoundLayer* layer) { g_soundLayer = layer != nullptr ? layer : &g_silentLayer; }

}  // namespace zyn
