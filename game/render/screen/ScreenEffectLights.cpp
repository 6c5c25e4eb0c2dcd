/*
 * Replaces the device's current lights for screen effects, choosing the back end by the device's
 * dynamic type. Direct3D 11 takes light arrays directly, while Direct3D 9 can only be cleared
 * here, through an interned empty light set. On any other device both functions do nothing.
 */
#include "game/render/screen/ScreenEffectLights.h"

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/PCLightManager.h"

namespace zyn {
namespace {

constexpr uint32_t kEveryCascade = 0xFFFFFFFFu;
constexpr uint32_t kPlainLightSet = 0;
constexpr uint32_t kMostLights = 8;

}  // namespace

void ClearCurrentLights() {
  if (auto* device = dynamic_cast<PCDX11RenderDevice*>(g_renderDevice)) {
    device->GetLightManager().SetCurrentLights(nullptr, 0, nullptr, 0, kEveryCascade);
    return;
  }
  // Direct3D 9 binds light sets: the empty one switches every light slot off.
  if (auto* device = dynamic_cast<PCRenderDevice*>(g_renderDevice)) {
    PCLightManager& lights = device->GetLightManager();
    // If no empty set can be interned, the lights bound before stay in force.
    if (const LightSet* none = lights.InternLightSet(nullptr, 0, kPlainLightSet, 0)) lights.ApplyLightSet(none);
  }
}

void SetCurrentLights(IRenderLight* const* lights, uint32_t count) {
  auto* device = dynamic_cast<PCDX11RenderDevice*>(g_renderDevice);
  if (device == nullptr) return;
  // The cast drops null entries and lights of another back end. Only kept lights count toward the
  // limit of eight, so ten entries with two nulls still fill the array; later ones are ignored.
  PCDX11RenderLight* current[kMostLights];
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count && kept < kMostLights; ++i)
    if (auto* light = dynamic_cast<PCDX11RenderLight*>(lights[i])) current[kept++] = light;
  device->GetLightManager().SetCurrentLights(current, kept, current, kept, kEveryCascade);
}

}  // namespace zyn
