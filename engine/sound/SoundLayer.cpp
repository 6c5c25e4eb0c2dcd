#include "engine/sound/SoundLayer.h"

namespace zyn {

namespace {
SoundLayer g_silentLayer;
SoundLayer* g_soundLayer = &g_silentLayer;
}  // namespace

SoundLayer& GetSoundLayer() { return *g_soundLayer; }
void SetSoundLayer(SoundLayer* layer) { g_soundLayer = layer != nullptr ? layer : &g_silentLayer; }

}  // namespace zyn
