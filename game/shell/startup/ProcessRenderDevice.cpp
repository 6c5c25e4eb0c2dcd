#include "game/shell/startup/ProcessRenderDevice.h"

#include <cinttypes>

#include "engine/core/log/Log.h"
#include "engine/render/null/NullDrawableDevice.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {

void CreateProcessRenderDevice() {
  if (g_renderDevice != nullptr) return;
  // Lives as long as the process: the program ends without exit handlers.
  static NullRenderDevice* device = new NullRenderDevice();
  g_renderDevice = device;
  // Instance drawables make their model instances of it, for as long as the process lives.
  static NullDrawableDevice* drawing = new NullDrawableDevice(device, DrawableRenderDeviceSlot().Get());
  DrawableRenderDeviceSlot().Install(*drawing);
}

void LogRenderTotals() {
  const CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  const RenderDeviceTotals& totals = device->GetTotals();
  const uint32_t frames = device->GetFrameIndex();
  const uint64_t modelDrawablesPerFrame = frames != 0 ? totals.modelDrawables / frames : 0;
  Log("[Render] frames %u, scenes %" PRIu64 ", drawables %" PRIu64 ", released %" PRIu64
      ", materials built %u, models %u, model instances %" PRIu64 ", model drawables per frame %" PRIu64,
      frames, totals.scenes, totals.drawables, totals.released, CountBuiltMaterials(), CountBuiltRenderModels(),
      totals.modelInstances, modelDrawablesPerFrame);
}

}  // namespace zyn
