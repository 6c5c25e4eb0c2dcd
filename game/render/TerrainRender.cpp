/*
 * Keeps a running count of world units, raised on load and lowered on unload; a move leaves it
 * alone.
 */
#include "game/render/TerrainRender.h"

namespace zyn {

namespace {
int32_t g_knownUnits = 0;
}

void RenderGlueOnUnitLoaded(StreamUnit&) { ++g_knownUnits; }
void RenderGlueOnUnitUnloaded(StreamUnit&) { --g_knownUnits; }
void RenderGlueOnUnitMoved(StreamUnit&) {}
int32_t RenderGlueKnownUnitCount() { return g_knownUnits; }

}  // namespace zyn
