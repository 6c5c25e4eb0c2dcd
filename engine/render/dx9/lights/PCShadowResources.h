#pragma once
// What the shadow atlas is made of on this device: a colour format the adapter can render and
// sample that matches its depth-stencil format, and a depth format sampled with hardware
// comparison (D16 or D24S8 depth textures), through the Fetch4 path (DF16 or DF24), or kept in
// a plain depth buffer with the depth encoded in colour; with hardware comparison and the
// "NULL" format the colour target takes no memory.
//
//   zyn::PCShadowResourcePlan plan = zyn::ChooseShadowResources(*manager, settings);
//   if (plan.mode == zyn::PCShadowMode::None) ...no shadows (or the device failed)...

#include <cstdint>

namespace zyn {

class PCDeviceManager;
struct RenderDeviceSettings;

/// The light manager's shadow modes; they also pick the translucent pixel-shader variant.
enum class PCShadowMode : uint32_t { None = 0, Fetch4 = 1, ColourEncoded = 2, HardwareComparison = 3 };
/// The settings' shadow mode that turns shadows off, and the one that prefers Fetch4.
constexpr int32_t kShadowSettingOff = 0;
constexpr int32_t kShadowSettingPreferFetch4 = 2;

struct PCShadowResourcePlan {
  PCShadowMode mode = PCShadowMode::None;
  uint32_t colourFormat = 0;
  uint32_t colourWidth = 0;
  uint32_t colourHeight = 0;
  uint32_t depthFormat = 0;
  /// The depth buffer is a texture the lights sample.
  bool depthTexture = false;
  bool hardwareComparison = false;
  bool fetch4 = false;
};

/// The plan for the device's adapter and settings. Shadows off in the settings plan nothing;
/// an adapter without a usable colour format plans nothing and puts the device manager into
/// its device-error state.
PCShadowResourcePlan ChooseShadowResources(PCDeviceManager& manager, const RenderDeviceSettings& settings);

}  // namespace zyn
