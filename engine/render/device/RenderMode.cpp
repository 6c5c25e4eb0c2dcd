/*
 * Defines the process-wide render mode word, unset at first, and two level-of-detail factors.
 */
#include "engine/render/device/RenderMode.h"

#include "engine/render/models/LodFactor.h"

namespace zyn {

uint32_t RenderMode = kRenderModeNone;
float LodFactor = 1.0f;
float DefaultLodFactor = 1.0f;

}  // namespace zyn
