#pragma once
// The vision mode's three render passes, just before the render core's pass 5: the overlay
// (desaturate and tint), the highlighted instinct objects (drawn with a depth bias toward the
// eye) and the objects seen through walls (under their own stencil and depth state, the
// scene's depth kept aside where the back end copies depth). They are registered once per
// device, with the see-through pass's kept depth buffer; each skips itself when it holds
// nothing to draw.
//
//   zyn::EnsureVisionPasses();
//   zyn::DrawViewQuad(material, &params, 0.0f, flags, false, zyn::VisionPassMask(zyn::VisionPass::kOverlay), 0.0f);

#include <cstdint>

#include "engine/render/device/DeviceRenderStates.h"

namespace zyn {

enum class VisionPass : uint32_t { kOverlay = 0, kInstinct = 1, kSeeThrough = 2 };
inline constexpr uint32_t kVisionPassCount = 3;

/// The depth bias the instinct pass holds while it draws, in steps of a 24-bit depth buffer.
inline constexpr int32_t kInstinctDepthBias = -1024;
/// The stencil record the see-through pass holds while it draws.
inline constexpr StencilRecord kSeeThroughStencil = {{0x4040000Bu, 0xFF00000Eu, 0x0000FF40u, 0u}};

/// Registers the passes on the current device unless it has them; false without a device.
bool EnsureVisionPasses();
/// The pass id (-1 before registration on the current device).
int32_t VisionPassId(VisionPass pass);
/// The pass's drawable mask (0 before registration).
uint32_t VisionPassMask(VisionPass pass);

}  // namespace zyn
