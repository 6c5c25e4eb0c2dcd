/*
 * Tells the two kinds of bindable texture apart by dynamic_cast: a wrapper fills the caller's
 * record, so that record must outlive the use of *binding, while a PCTexture lends its own; a null
 * texture matches neither cast.
 */
#include "engine/render/dx9/textures/PCTextureBinding.h"

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/targets/PCTargetBinding.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

bool BindingOfRenderTexture(RenderTexture* texture, PCBoundTexture* record, const PCBoundTexture** binding) {
  if (dynamic_cast<PCWrapperTexture*>(texture) != nullptr) {
    if (!BoundTextureOf(texture, record)) return false;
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
