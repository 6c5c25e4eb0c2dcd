#pragma once
// The two target steps the screen effects chain: a full-screen material drawn into a new
// per-frame target, and a nine-tap separable blur (centre plus four each side) made of two
// such draws. Everything is queued into `passMask` with sort key 0, so the steps run in queue
// order; a source that is read for the last time is evicted right after the draw that reads it.
//
//   IRenderSurface* bright = zyn::DrawToNewTarget(material, &params, w / 4, h / 4, mask, nullptr);
//   IRenderSurface* soft = zyn::SeparableBlur(bright, blur, w / 4, h / 4, mask, 2.0f, 2.0f, false,
//                                            {1, 0, 0, 0}, {1, 0, 0, 0});

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderSurface;
class Material;
struct MaterialParamBlock;

/// Flags every target made here carries (a per-frame temporary), and the taps per side.
inline constexpr uint32_t kNewTargetFlags = 0x11;
inline constexpr uint32_t kBlurTaps = 5;
/// The sort key of every step: the colour pass runs equal keys in queue order.
inline constexpr float kInQueueOrder = 0.0f;

/// True on Direct3D 11 when the settings ask for high-precision targets and the device
/// manager can blend into them (16-bit blending).
bool HighPrecisionTargetsUsable();

/// Makes a width x height target (`extraFlags` | kNewTargetFlags; `format` under Direct3D 11,
/// `format9` under 9), switches to it, draws the material over it and evicts `evictSource`
/// when given. Null without a device or when the target cannot be made (nothing queued then).
IRenderSurface* DrawToNewTarget(Material* material, const MaterialParamBlock* params, uint32_t width,
                                uint32_t height, uint32_t passMask, IRenderSurface* evictSource,
                                uint32_t extraFlags = 0, uint32_t format = 0, uint32_t format9 = 0);

/// Blurs `source` horizontally (sigmaH) then vertically (sigmaV) into two new targets of the
/// given size; `box` gives every tap 1/9. c3 of each pass is its extra vector. The source is
/// evicted after the first pass when `evictSource`, the intermediate always. Returns the
/// vertical pass's target (null when a target cannot be made).
IRenderSurface* SeparableBlur(IRenderSurface* source, Material* material, uint32_t width, uint32_t height,
                              uint32_t passMask, float sigmaH, float sigmaV, bool box, const Vector4& extraH,
                              const Vector4& extraV, uint32_t extraFlags = 0, uint32_t format = 0,
                              uint32_t format9 = 0, bool evictSource = false);

}  // namespace zyn
