#include "engine/cinematic/CinematicLayer.h"

namespace zyn {

namespace {
CinematicLayer g_leastLayer;
CinematicLayer* g_layer = &g_leastLayer;
}  // namespace

CinematicLayer& GetCinematicLayer() { return *g_layer; }
void SetCinematicLayer(CinematicLayer* layer) { g_layer = layer != nullptr ? layer : &g_leastLayer; }

}  // namespace zyn
