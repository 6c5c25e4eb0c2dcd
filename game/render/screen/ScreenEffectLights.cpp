#include "game/render/screen/ScreenEffectLights.h"

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"

namespace zyn {
namespace {

constexpr uint32_t kEveryCascade = 0xFFFFFFFFu;
constexpr uint32_t kMostLights = 8;

}  // namespace

void ClearCurrentLights() {
  auto* device = dynamic_cast<PCDX11RenderDevice*>(g_renderDevice);
  if (device != nullptr) device->GetLightManager().SetCurrentLights(nullptr, 0, nullptr, 0, kEveryCascade);
}

void SetCurrentLights(IRenderLight* const* lights, uint32_t count) {
  auto* device = dynamic_cast<PCDX11RenderDevice*>(g_renderDevice);
  if (device == nullptr) return;
  PCDX11RenderLight* current[kMostLights];
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count && kept < kMostLights; ++i)
    if (auto* light = dynamic_cast<PCDX11RenderLight*>(lights[i])) current[kept++] = light;
  device->GetLightManager().SetCurrentLights(current, kept, current, kept, kEveryCascade);
}

}  // namespace zyn
