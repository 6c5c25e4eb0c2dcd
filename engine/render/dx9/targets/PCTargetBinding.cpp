/*
 * Finds the device texture behind a target's wrapper and describes it for a sampler.
 */
#include "engine/render/dx9/targets/PCTargetBinding.h"

#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"

namespace zyn {

bool BoundTextureOf(const RenderTexture* texture, PCBoundTexture* record) {
  const auto* wrapper = dynamic_cast<const PCWrapperTexture*>(texture);
  PCDeviceBaseTexture* device = wrapper != nullptr ? wrapper->GetDeviceTexture() : nullptr;
  // A target that is not acquired has no device texture behind its wrapper, so it ends here too.
  if (device == nullptr || device->GetD3DTexture() == nullptr) return false;
  *record = PCBoundTexture{device->GetD3DTexture(), static_cast<int32_t>(device->GetFilterLevel()), device->IsSRGB(),
                           0.0f};
  return true;
}

}  // namespace zyn
