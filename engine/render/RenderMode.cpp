/*
 * Defines the shared render words with their values before start-up sets them.
 */
#include "engine/render/RenderMode.h"

#include "engine/render/LodFactor.h"

namespace zyn {

uint32_t RenderMode = kRenderModeNone;
float LodFactor = 1.0f;
float DefaultLodFactor = 1.0f;

}  // namespace zyn
