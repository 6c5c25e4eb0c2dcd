#include "engine/cinematic/CinematicLayer.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<CinematicLayer> g_layer;
}  // namespace

CinematicLayer& GetCinematicLayer() { return g_layer.Get(); }
void SetCinematicLayer(CinematicLayer* layer) { g_layer.Set(layer); }

}  // namespace zyn
