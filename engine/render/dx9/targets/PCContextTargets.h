#pragma once
// The default targets of a render context: a screen target and a depth buffer at 100 % of the
// context's size (multisampled with the device's multisampling on the main context), and a
// back-buffer target of the context's (borderless full screen: the desktop's) size. Outside
// borderless full screen they render into the surface the context gives them.
//
//   context->SetDefaultTargets(zyn::MakeContextTargets(device, *context));

#include "engine/render/dx9/PCRenderContext.h"

namespace zyn {

class PCRenderDevice;

/// Flags of the screen target and depth buffer: a texture at a percent size, multisampled
/// when the context is.
constexpr uint32_t kContextTargetFlags = 9;
constexpr uint32_t kContextTargetFlagsMultisampled = 41;

PCContextTargets MakeContextTargets(PCRenderDevice* device, const PCRenderContext& context);

}  // namespace zyn
