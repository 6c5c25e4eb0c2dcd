#include "engine/render/dx11/models/PCDX11DrawableDevice.h"

#include <new>

#include "engine/instance/drawing/SkinningJobs.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/PCDX11DrawMatrices.h"
#include "engine/render/models/LodWeights.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {

RenderModelInstance* PCDX11DrawableDevice::CreateRenderModelInstance(const ObjectModel& model) {
  if (model.renderModelId == kNoRenderModel) return nullptr;
  return CreateRenderModelInstanceOfResource(model.renderModelId);
}

RenderModelInstance* PCDX11DrawableDevice::CreateRenderModelInstanceOfResource(uint32_t resourceId) {
  return CreateLoadedModelInstance(*device_, resourceId);
}

IMatrixState* PCDX11DrawableDevice::CreateMatrixState() { return new (std::nothrow) PCDX11DrawMatrices(device_); }

uint32_t PCDX11DrawableDevice::CurrentFrameIndex() { return device_->GetFrameIndex(); }

float PCDX11DrawableDevice::ScaleLodDistance(float distance, float factor) {
  return LodDistanceTransform(distance, factor, 0);
}

SkinningRecord* PCDX11DrawableDevice::AllocateSkinningRecord() {
  void* memory = device_->AllocFrame(sizeof(SkinningRecord), 0);
  return memory != nullptr ? new (memory) SkinningRecord{} : nullptr;
}

void PCDX11DrawableDevice::QueueSkinningJob(SkinningRecord& record) { QueueSkinningRecordJob(record); }

}  // namespace zyn
