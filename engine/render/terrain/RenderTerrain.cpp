/*
 * Sets or clears the masked flag bits in every group of the terrain, leaving the other bits alone.
 */
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

void CommonRenderTerrain::SetGroupFlags(uint32_t mask) {
  for (uint32_t i = 0; i < groupCount_; ++i) groups_[i].flags |= mask;
}

void CommonRenderTerrain::ClearGroupFlags(uint32_t mask) {
  for (uint32_t i = 0; i < groupCount_; ++i) groups_[i].flags &= ~mask;
}

}  // namespace zyn
