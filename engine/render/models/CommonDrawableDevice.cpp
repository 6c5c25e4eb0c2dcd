/*
 * Answers drawables by forwarding to the render device and the shared LOD and skinning helpers,
 * keeping no state but the device pointer. An object model is reduced to its render-model id, and
 * both creation calls then go through the same loaded-model lookup.
 */
#include "engine/render/models/CommonDrawableDevice.h"

#include <new>

#include "engine/instance/drawing/SkinningJobs.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {

RenderModelInstance* CommonDrawableDevice::CreateRenderModelInstance(const ObjectModel& model) {
  if (model.renderModelId == kNoRenderModel) return nullptr;
  return CreateRenderModelInstanceOfResource(model.renderModelId);
}

RenderModelInstance* CommonDrawableDevice::CreateRenderModelInstanceOfResource(uint32_t resourceId) {
  return CreateLoadedModelInstance(*device_, resourceId);
}

uint32_t CommonDrawableDevice::CurrentFrameIndex() { return device_->GetFrameIndex(); }

float CommonDrawableDevice::ScaleLodDistance(float distance, float factor) {
  return LodDistanceTransform(distance, factor, 0);
}

// The braces value-initialise the record in raw frame memory. A failed allocation comes back as
// null, so test the result before QueueSkinningJob, which takes a reference.
SkinningRecord* CommonDrawableDevice::AllocateSkinningRecord() {
  void* memory = device_->AllocFrame(sizeof(SkinningRecord), 0);
  return memory != nullptr ? new (memory) SkinningRecord{} : nullptr;
}

void CommonDrawableDevice::QueueSkinningJob(SkinningRecord& record) { QueueSkinningRecordJob(record); }

}  // namespace zyn
