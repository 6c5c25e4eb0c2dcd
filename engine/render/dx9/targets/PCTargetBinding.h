#pragma once
// How a render target's or depth buffer's texture is bound to a sampler: the device texture
// behind the target's wrapper, with its filter level and sRGB flag.
//
//   zyn::PCBoundTexture record;
//   if (zyn::BoundTextureOf(target->GetRenderTexture(), &record)) states->SetTexture(0, &record, ...);

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

/// False, leaving the record alone, for anything but a wrapper over a made device texture.
bool BoundTextureOf(const RenderTexture* texture, PCBoundTexture* record);

}  // namespace zyn
