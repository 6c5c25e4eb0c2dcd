#include "engine/render/dx9/textures/PCTextureBinding.h"

#include "engine/render/dx9/PCDeviceBaseTexture.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

bool BindingOfRenderTexture(RenderTexture* texture, PCBoundTexture* record, const PCBoundTexture** binding) {
  if (auto* wrapper = dynamic_cast<PCWrapperTexture*>(texture)) {
    PCDeviceBaseTexture* device = wrapper->GetDeviceTexture();
    if (device == nullptr || device->GetD3DTexture() == nullptr) return false;
    *record = PCBoundTexture{device->GetD3DTexture(), static_cast<int32_t>(device->GetFilterLevel()), device->IsSRGB(),
                             0.0f};
    *binding = record;
    return true;
  }
  if (auto* own = dynamic_cast<PCTexture*>(texture)) {
    *binding = own->GetBinding();
    return *binding != nullptr;
  }
  return false;
}

}  // namespace zyn
