#include "engine/render/dx9/models/PCDrawableDevice.h"

#include <new>

#include "engine/instance/drawing/SkinningJobs.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/models/DrawMatrices.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {

RenderModelInstance* PCDrawableDevice::CreateRenderModelInstance(const ObjectModel& model) {
  if (model.renderModelId == kNoRenderModel) return nullptr;
  return CreateRenderModelInstanceOfResource(model.renderModelId);
}

RenderModelInstance* PCDrawableDevice::CreateRenderModelInstanceOfResource(uint32_t resourceId) {
  return CreateLoadedModelInstance(*device_, resourceId);
}

IMatrixState* PCDrawableDevice::CreateMatrixState() { return new (std::nothrow) DrawMatrices(device_); }

uint32_t PCDrawableDevice::CurrentFrameIndex() { return device_->GetFrameIndex(); }

float PCDrawableDevice::ScaleLodDistance(float distance, float factor) {
  return LodDistanceTransform(distance, factor, 0);
}

SkinningRecord* PCDrawableDevice::AllocateSkinningRecord() {
  void* memory = device_->AllocFrame(sizeof(SkinningRecord), 0);
  return memory != nullptr ? new (memory) SkinningRecord{} : nullptr;
}

void PCDrawableDevice::QueueSkinningJob(SkinningRecord& record) { QueueSkinningRecordJob(record); }

}  // namespace zyn
