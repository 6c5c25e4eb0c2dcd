#pragma once
// What the back end's draws ask of any texture: its device resource and its views, and an
// update that some kinds need before they are read (CPU-written and regenerated textures).
//
//   if (texture->NeedsUpdate()) texture->UpdateBeforeUse();
//   context->SetShaderResource(stage, slot, texture->GetShaderResourceView());

#include <cstdint>

#include "platform/d3d/RecordedResources.h"

namespace zyn {

constexpr uint32_t kTextureAddressWrapAll = 0x7;
constexpr uint32_t kTextureFilterLinear = 2;

class PCDX11BaseTexture {
 public:
  virtual platform::d3d::Resource* GetResource() = 0;
  /// Null when the texture or its view could not be made: its users draw nothing.
  virtual platform::d3d::View* GetShaderResourceView() = 0;
  virtual platform::d3d::View* GetUnorderedAccessView() = 0;
  /// The depth buffer's stencil, when the texture has one.
  virtual platform::d3d::View* GetStencilShaderResourceView() { return nullptr; }
  /// How its sampler addresses it: bit 0 U, bit 1 V, bit 2 W wrap; clear bits clamp.
  virtual uint32_t GetAddressFlags() const { return kTextureAddressWrapAll; }
  /// Its filter: 0 point, 1 linear without mip blending, 2 linear, 3 and up anisotropic (code - 2).
  virtual uint32_t GetFilterCode() const { return kTextureFilterLinear; }
  /// True when UpdateBeforeUse has work to do.
  virtual bool NeedsUpdate() { return false; }
  virtual void UpdateBeforeUse() {}

 protected:
  virtual ~PCDX11BaseTexture() = default;
};

}  // namespace zyn
