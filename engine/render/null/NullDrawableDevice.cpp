/*
 * Makes model instances through one shared loader call on the wrapped null device, whether the id
 * comes from an object model or is given directly, and reads the frame index from that device.
 */
#include "engine/render/null/NullDrawableDevice.h"

#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {

RenderModelInstance* NullDrawableDevice::CreateRenderModelInstance(const ObjectModel& model) {
  return CreateLoadedModelInstance(*device_, model.renderModelId);
}

RenderModelInstance* NullDrawableDevice::CreateRenderModelInstanceOfResource(uint32_t resourceId) {
  return CreateLoadedModelInstance(*device_, resourceId);
}

uint32_t NullDrawableDevice::CurrentFrameIndex() { return device_->GetFrameIndex(); }

}  // namespace zyn
