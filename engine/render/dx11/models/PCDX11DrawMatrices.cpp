/*
 * Copies the kept matrices and vectors into a matrix state built in the device's frame memory,
 * returning null when nothing is bound or memory runs out.
 */
#include "engine/render/dx11/models/PCDX11DrawMatrices.h"

#include <new>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"

namespace zyn {

PCDX11DrawMatrices::PCDX11DrawMatrices(PCDX11RenderDevice* device) : DrawMatrices(device), device_(device) {}

PCDX11MatrixState* PCDX11DrawMatrices::FrameState() const {
  const std::vector<Matrix>& current = GetCurrent();
  if (current.empty()) return nullptr;
  void* memory = device_->AllocFrame(sizeof(PCDX11MatrixState), 0);
  if (memory == nullptr) return nullptr;
  // The object itself is placed in frame memory, so Release, which deletes the object, must not be
  // called on it.
  auto* state = new (memory) PCDX11MatrixState(device_, nullptr, PCDX11MatrixArena::Building);
  const auto count = static_cast<uint32_t>(current.size());
  if (!state->Allocate(count)) return nullptr;
  state->SetFirstSet(current.data(), 0, count);
  const std::vector<Matrix>& previous = GetPrevious();
  if (!previous.empty()) state->SetSecondSet(previous.data(), 0, static_cast<uint32_t>(previous.size()));
  const std::vector<Vector4>& vectors = GetVectors();
  if (!vectors.empty()) state->SetVectors(vectors.data(), 0, static_cast<uint32_t>(vectors.size()));
  return state;
}

}  // namespace zyn
