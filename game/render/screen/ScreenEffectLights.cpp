#include "game/render/screen/ScreenEffectLights.h"

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"

namespace zyn {
namespace {

constexpr uint32_t kEveryCascade = 0xFFFFFFFFu;

}  // namespace

void ClearCurrentLights() {
  auto* device = dynamic_cast<PCDX11RenderDevice*>(g_renderDevice);
  if (device != nullptr) device->GetLightManager().SetCurrentLights(nullptr, 0, nullptr, 0, kEveryCascade);
}

}  // namespace zyn
