/*
 * Picks the shadow atlas's formats by asking the device manager what the adapter supports. A
 * colour format comes first, then a depth path: hardware comparison, Fetch4, or depth encoded in
 * colour when neither is usable. The flags set along the way decide the colour target's size and
 * the final mode.
 */
#include "engine/render/dx9/lights/PCShadowResources.h"

#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/Formats9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

// Order is preference: the first format that is both renderable and depth-compatible wins.
constexpr uint32_t kColourFormats[] = {d3d::kFormat9G16R16, d3d::kFormat9R16F, d3d::kFormat9G16R16F,
                                       d3d::kFormat9R32F, d3d::kFormat9A8R8G8B8};
/// The Fetch4 path samples its depth; its colour target is a placeholder.
constexpr uint32_t kPlaceholderSide = 1;

bool DepthTextureUsable(const PCDeviceManager& manager, uint32_t format) {
  return manager.IsFormatUsable(format, d3d::kResourceType9Texture, d3d::kUsage9DepthStencil);
}

}  // namespace

PCShadowResourcePlan ChooseShadowResources(PCDeviceManager& manager, const RenderDeviceSettings& settings) {
  PCShadowResourcePlan plan;
  // The untouched plan has mode None, which callers read as no shadows.
  if (settings.shadowMode == kShadowSettingOff) return plan;
  for (const uint32_t format : kColourFormats) {
    if (manager.IsFormatUsable(format, d3d::kResourceType9Texture, d3d::kUsage9RenderTarget) &&
        manager.IsDepthCompatible(format)) {
      plan.colourFormat = format;
      break;
    }
  }
  if (plan.colourFormat == 0) {
    manager.OnDeviceError();
    return plan;
  }
  // This plain depth buffer stands if no depth texture is found or hardware shadow maps are
  // disabled, and the mode ends as ColourEncoded.
  plan.depthFormat = d3d::kFormat9D16;
  if (!settings.disableHardwareShadowMaps) {
    for (const uint32_t format : {d3d::kFormat9D16, d3d::kFormat9D24S8}) {
      if (!DepthTextureUsable(manager, format)) continue;
      plan.depthFormat = format;
      plan.depthTexture = plan.hardwareComparison = true;
      break;
    }
    // Fetch4 replaces hardware comparison only when one of its formats is usable. With Fetch4
    // preferred, D16 and DF24 usable gives Fetch4 on DF24; without DF16 and DF24 the D16 choice
    // remains.
    if (settings.shadowMode == kShadowSettingPreferFetch4 || !plan.hardwareComparison) {
      for (const uint32_t format : {d3d::kFormat9Df16, d3d::kFormat9Df24}) {
        if (!DepthTextureUsable(manager, format)) continue;
        plan.depthFormat = format;
        plan.depthTexture = plan.fetch4 = true;
        // The two flags must exclude each other: the null-target test below reads this one.
        plan.hardwareComparison = false;
        break;
      }
    }
  }
  // Only hardware comparison can give up real colour memory, because ColourEncoded keeps its depth
  // there. The format is queried as a plain surface since nothing samples it.
  if (plan.hardwareComparison && !settings.disableNullRenderTargets &&
      manager.IsFormatUsable(d3d::kFormat9Null, d3d::kResourceType9Surface, d3d::kUsage9RenderTarget)) {
    plan.colourFormat = d3d::kFormat9Null;
  }
  plan.colourWidth = plan.fetch4 ? kPlaceholderSide : kShadowAtlasWidth;
  plan.colourHeight = plan.fetch4 ? kPlaceholderSide : kShadowAtlasHeight;
  plan.mode = plan.fetch4 ? PCShadowMode::Fetch4
                          : (plan.hardwareComparison ? PCShadowMode::HardwareComparison : PCShadowMode::ColourEncoded);
  return plan;
}

}  // namespace zyn
