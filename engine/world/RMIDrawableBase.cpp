/*
 * Draws one model through a model instance and a matrix state, both made by the render model
 * factory at construction. Bounds, kind flags and range are read from the instance on each query,
 * while both draw paths first make sure the matrix state is valid.
 */
#include "engine/world/RMIDrawableBase.h"

#include <limits>

namespace zyn {
namespace {

constexpr uint32_t kKindWordBit30 = 1u << 30;
constexpr float kFullFade = 1.0f;

}  // namespace

RMIDrawableBase::RMIDrawableBase(const void* modelResource)
    : modelInstance(GetRenderModelFactory().CreateModelInstance(modelResource)),
      matrixState(GetRenderModelFactory().CreateMatrixState()) {}

RMIDrawableBase::~RMIDrawableBase() {
  // Explicit resets fix the order: the instance goes before the matrix state, whatever order the
  // members are declared in.
  modelInstance.reset();
  matrixState.reset();
}

void RMIDrawableBase::GetBounds(BoundingVolume& out) {
  out = BoundingVolume{};
  if (modelInstance->GetMeshBox(out.minimum, out.maximum))
    out.kind = BoundingVolume::kBox;
  else
    out.kind = kNoBounds;
}

uint32_t RMIDrawableBase::GetKindFlags() {
  const int32_t kind = modelInstance->GetKindWord();
  const uint32_t word = static_cast<uint32_t>(kind);
  uint32_t flags = 0;
  // The sign is bit 31. A word of 0xC0000001 sets all three flags; 0x40000000 sets only flag 1.
  if (kind < 0) flags |= kNegativeKindFlag;
  if ((word & kKindWordBit30) != 0) flags |= 1u;
  if ((word & 1u) != 0) flags |= kKindBit0Flag;
  return flags;
}

bool RMIDrawableBase::GetRangeInfo(DrawableRangeInfo& out) {
  modelInstance->GetRange(out.words);
  out.words[2] = 1.0f;
  out.words[3] = 0.0f;
  // True when the range limits something: 0 to 50 gives true, 0 to the largest float gives false.
  return out.words[0] > 0.0f || out.words[1] < std::numeric_limits<float>::max();
}

void RMIDrawableBase::UpdateMatrixState(const Matrix& world) {
  // A valid state keeps its matrices, and `world` is then ignored until the state becomes invalid.
  if (matrixState->IsValid()) return;
  matrixState->Reset();
  matrixState->SetMatrices(&world, 1);
  matrixState->Commit();
}

void RMIDrawableBase::Draw(const Matrix& world, const DrawFrame&) {
  UpdateMatrixState(world);
  modelInstance->Draw(*matrixState, kFullFade);
}

void RMIDrawableBase::DrawWithMode(uint32_t mode, const Matrix& world) {
  UpdateMatrixState(world);
  modelInstance->DrawWithMode(mode, *matrixState);
}

}  // namespace zyn
