#pragma once
// What the back end's draws ask of any texture: its device resource and its views, and an
// update that some kinds need before they are read (CPU-written and regenerated textures).
//
//   if (texture->NeedsUpdate()) texture->UpdateBeforeUse();
//   context->SetShaderResource(stage, slot, texture->GetShaderResourceView());

#include "platform/d3d/RecordedResources.h"

namespace zyn {

class PCDX11BaseTexture {
 public:
  virtual platform::d3d::Resource* GetResource() = 0;
  /// Null when the texture or its view could not be made: its users draw nothing.
  virtual platform::d3d::View* GetShaderResourceView() = 0;
  virtual platform::d3d::View* GetUnorderedAccessView() = 0;
  /// True when UpdateBeforeUse has work to do.
  virtual bool NeedsUpdate() { return false; }
  virtual void UpdateBeforeUse() {}

 protected:
  virtual ~PCDX11BaseTexture() = default;
};

}  // namespace zyn
