#include "engine/render/dx11/lights/PCDX11FrameLights.h"

#include <algorithm>

#include "engine/render/dx11/lights/PCDX11RenderLight.h"

namespace zyn {

void PCDX11FrameLights::Add(IRenderLight* const* array, uint32_t arrayCount) {
  if (array == nullptr) return;
  for (uint32_t i = 0; i < arrayCount; ++i) {
    auto* light = dynamic_cast<PCDX11RenderLight*>(array[i]);
    if (light == nullptr || std::find(lights, lights + count, light) != lights + count) continue;
    if (count == kCapacity) {
      ++refused;
      continue;
    }
    lights[count++] = light;
  }
}

}  // namespace zyn
