/*
 * Turns one placement of a model into drawables for the frame being built. A lone world matrix or
 * a caller's draw parameters first become a matrix state in frame memory, and both routes end in
 * DrawWithMatrixState. That step takes the device's current view and tessellation setting at the
 * time of the call, builds the drawables and adds their number to the device's count. When no
 * matrix state can be had, the draw ends quietly with nothing built.
 */
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"

#include <new>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/BuildModelDrawables.h"
#include "engine/render/dx11/models/PCDX11DrawMatrices.h"

namespace zyn {

PCDX11RenderModelInstance::PCDX11RenderModelInstance(PCDX11RenderModel* model, PCDX11RenderDevice* device)
    : CommonRenderModelInstance(model, device), model_(model), device_(device) {}

uint32_t PCDX11RenderModelInstance::MeshFlags() const {
  const MeshHeader* header = model_->GetMeshHeader();
  return header != nullptr ? header->flags : 0;
}

void PCDX11RenderModelInstance::DrawWithMatrices(const Matrix& world, float weight) {
  // The drawables read the state until the frame is drawn: it lives in frame memory too.
  void* memory = device_->AllocFrame(sizeof(PCDX11MatrixState), 0);
  if (memory == nullptr) return;
  auto* matrices = new (memory) PCDX11MatrixState(device_, nullptr, PCDX11MatrixArena::Building);
  const uint32_t count = model_->GetMatrixCount();
  if (!matrices->Allocate(count)) return;
  // A skinned mesh takes one matrix per bone, so each slot gets the same world: with 30 bones,
  // slots 0 to 29 are filled by 30 calls.
  for (uint32_t i = 0; i < count; ++i) matrices->SetFirstSet(&world, i, 1);
  DrawWithMatrixState(matrices, weight);
}

void PCDX11RenderModelInstance::Draw(IMatrixState& params, float weight) {
  auto* matrices = dynamic_cast<PCDX11DrawMatrices*>(&params);
  PCDX11MatrixState* state = matrices != nullptr ? matrices->FrameState() : nullptr;
  if (state != nullptr) DrawWithMatrixState(state, weight);
}

uint32_t PCDX11RenderModelInstance::DrawWithMatrixState(PCDX11MatrixState* matrices, float alpha) {
  const ModelDrawView view = CurrentModelDrawView(*device_);
  ModelDrawRequest request{&view, matrices, alpha};
  // The frame being built tessellates while "EnableTessellation" is on.
  request.tessellation = device_->GetManager()->GetSettings()->tessellation;
  const uint32_t made = BuildModelDrawables(this, request);
  device_->CountModelDrawables(made);
  return made;
}

}  // namespace zyn
