/*
 * Builds the three targets a render context starts with, choosing their flags and sizes from the
 * device settings and the context. The screen and depth targets share one set of flags and a
 * percent size, while the back buffer gets a size in pixels.
 */
#include "engine/render/dx9/targets/PCContextTargets.h"

#include <new>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "platform/window/Desktop.h"

namespace zyn {

namespace {
constexpr uint32_t kWholeSize = 100;  // percent
constexpr uint32_t kContextWrapperClass = 0;
}  // namespace

PCContextTargets MakeContextTargets(PCRenderDevice* device, const PCRenderContext& context) {
  const RenderDeviceSettings& settings = *device->GetManager()->GetSettings();
  // Only the main context multisamples; the others present by copying.
  const bool multisampled = context.IsPrimary() && settings.multisampleMode != 0;
  uint32_t flags = multisampled ? kContextTargetFlagsMultisampled : kContextTargetFlags;
  uint32_t width = 0, height = 0;
  context.GetSize(&width, &height);
  if (IsBorderlessFullscreen(settings)) {
    platform::DesktopMode desktop{};
    // If the desktop mode can't be read, the context's own size stays in use.
    if (platform::GetDesktopMode(&desktop)) {
      width = desktop.width;
      height = desktop.height;
    }
  } else {
    flags |= kTargetNoSurface;
  }
  PCContextTargets targets;
  // Allocation does not throw, so a target can come back null.
  targets.screen = new (std::nothrow) PCHeapRenderTarget(kWholeSize, kWholeSize, flags, 0, device, kContextWrapperClass);
  targets.depth = new (std::nothrow) PCHeapDepthBuffer(kWholeSize, kWholeSize, flags, 0, device);
  // The percent flag is removed because width and height are pixels here: a width of 1920 would
  // otherwise be read as 1920 percent.
  targets.backBuffer = new (std::nothrow) PCHeapRenderTarget(width, height, (flags & ~kTargetPercentSize) | kTargetNoSurface, 0,
                                                             device, kContextWrapperClass);
  return targets;
}

}  // namespace zyn
