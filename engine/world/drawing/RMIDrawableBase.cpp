/*
 * Draws one render model through one matrix state, both obtained from the factory in force at
 * construction. Both draw paths go through UpdateMatrixState first, while bounds, flags and range
 * are answered from the model.
 */
#include "engine/world/drawing/RMIDrawableBase.h"

#include <limits>

namespace zyn {
RMIDrawableBase::RMIDrawableBase(const void* modelResource)
    : modelInstance(GetRenderModelFactory().CreateModelInstance(modelResource)),
      matrixState(GetRenderModelFactory().CreateMatrixState()) {}

RMIDrawableBase::~RMIDrawableBase() {
  // Explicit resets release the model before the state; member destruction alone would do the
  // reverse.
  modelInstance.reset();
  matrixState.reset();
}

void RMIDrawableBase::GetBoundingVolume(BoundingVolume& out) {
  out = BoundingVolume{};
  if (modelInstance->GetMeshBox(out.minimum, out.maximum))
    out.kind = BoundingVolume::kBox;
  else
    out.kind = kNoBounds;
}

uint32_t RMIDrawableBase::GetDrawFlags() { return ModelKindFlags(modelInstance->GetKindWord()); }

bool RMIDrawableBase::GetRangeInfo(DrawableRangeInfo& out) {
  modelInstance->GetRange(out.words);
  out.words[2] = 1.0f;
  out.words[3] = 0.0f;
  // Near 0 with far 50 gives true; near 0 with the largest float gives false.
  return out.words[0] > 0.0f || out.words[1] < std::numeric_limits<float>::max();
}

void RMIDrawableBase::UpdateMatrixState(const Matrix& world) {
  // A valid state keeps its earlier matrix, so a new `world` is ignored until the state becomes
  // invalid.
  if (matrixState->IsValid()) return;
  matrixState->Reset();
  matrixState->SetMatrices(&world, 1);
  matrixState->Commit();
}

void RMIDrawableBase::Draw(const Matrix& world, const DrawFrame&) {
  UpdateMatrixState(world);
  modelInstance->Draw(*matrixState, kFullModelFade);
}

void RMIDrawableBase::DrawWithMode(uint32_t mode, const Matrix& world) {
  UpdateMatrixState(world);
  modelInstance->DrawWithMode(mode, *matrixState);
}

}  // namespace zyn
