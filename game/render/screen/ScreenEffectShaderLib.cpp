/*
 * Tells callers whether the screen-effect shader library can be used, asking the device for it
 * only in the two Direct3D render modes.
 */
#include "game/render/screen/ScreenEffectShaderLib.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"

namespace zyn {

bool EnsureScreenEffectShaderLib() {
  if (RenderMode != kRenderModeD3D11 && RenderMode != kRenderModeD3D9) return false;
  CommonRenderDevice* device = g_renderDevice;
  return device != nullptr && device->GetScreenEffectShaderLib() != nullptr;
}

}  // namespace zyn
