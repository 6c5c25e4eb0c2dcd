#pragma once
// The callbacks of the Direct3D 11 device's passes: before a pass draws they bind its targets
// and set its depth, colour-mask and blend state (or skip a pass without drawables), and
// afterwards give the state back and publish what the pass made (a readable depth buffer,
// the normal buffer, the light buffer) as scene textures. One stateless object per pass,
// bound at the device's construction; they act on the scene being drawn.
//
//   InstallPCDX11PassCallbacks(device);   // passes 0, 1, 3 to 6 and 8 to 15

#include <cstdint>

namespace zyn {

class PCDX11RenderDevice;

/// Registers the device's passes (ids, kinds, orders, sort modes, function sets) and binds the
/// callbacks of each pass that has one. Pass 2 is left to the game; 7 has none.
void RegisterPCDX11Passes(PCDX11RenderDevice* device);

/// The render-target formats and flags the passes make their buffers with.
inline constexpr uint32_t kNormalTargetFormat = 31;  // R8G8B8A8_SNORM
inline constexpr uint32_t kLightTargetFormat = 10;   // R16G16B16A16_FLOAT
inline constexpr uint32_t kPassTargetFlags = 0x51;
inline constexpr uint32_t kPassTargetFlagsMultisampled = 0x71;

}  // namespace zyn
