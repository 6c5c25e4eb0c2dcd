/*
 * Collects a frame's lights into a fixed array without duplicates and chains its shadow casters
 * through arena memory.
 */
#include "engine/render/dx11/lights/PCDX11FrameLights.h"

#include <algorithm>
#include <new>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"

namespace zyn {

void PCDX11FrameLights::Add(IRenderLight* const* array, uint32_t arrayCount) {
  if (array == nullptr) return;
  for (uint32_t i = 0; i < arrayCount; ++i) {
    auto* light = dynamic_cast<PCDX11RenderLight*>(array[i]);
    if (light == nullptr || std::find(lights, lights + count, light) != lights + count) continue;
    // Tested after the duplicate check, so a light already listed is not counted as refused.
    if (count == kCapacity) {
      ++refused;
      continue;
    }
    lights[count++] = light;
  }
}

bool PCDX11FrameLights::AddCaster(PCDX11RenderLight* light, IRenderDrawable* drawable, uint32_t cascades,
                                  LinearArena& arena) {
  void* bytes = TakeArenaBytes(arena, sizeof(Caster));
  if (bytes == nullptr) return false;
  // The old head is read into the new node before casters is overwritten.
  casters = new (bytes) Caster{casters, light, drawable, cascades};
  ++casterCount;
  return true;
}

}  // namespace zyn
