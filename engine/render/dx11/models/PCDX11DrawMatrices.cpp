#include "engine/render/dx11/models/PCDX11DrawMatrices.h"

#include <new>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"

namespace zyn {

void PCDX11DrawMatrices::SetMatrixCount(uint32_t count) {
  current_.resize(count);
  if (!previous_.empty()) previous_.resize(count);
}

void PCDX11DrawMatrices::BindMatrices(const Matrix* current, const Matrix* previous, uint32_t count) {
  current_.assign(current, current + count);
  if (previous != nullptr) {
    previous_.assign(previous, previous + count);
  } else {
    previous_.clear();
  }
}

void PCDX11DrawMatrices::SetParamVectors(const Vector4* vectors, uint32_t count) {
  if (vectors == nullptr) count = 0;
  vectors_.assign(vectors, vectors + count);
}

void PCDX11DrawMatrices::SetVector(uint32_t index, const Vector4& value) {
  if (index >= vectors_.size()) vectors_.resize(index + 1, Vector4{});
  vectors_[index] = value;
}

bool PCDX11DrawMatrices::IsFilled() const { return filledFrame_ == device_->GetFrameIndex(); }

void PCDX11DrawMatrices::Finish() { filledFrame_ = device_->GetFrameIndex(); }

PCDX11MatrixState* PCDX11DrawMatrices::FrameState() const {
  if (current_.empty()) return nullptr;
  void* memory = device_->AllocFrame(sizeof(PCDX11MatrixState), 0);
  if (memory == nullptr) return nullptr;
  auto* state = new (memory) PCDX11MatrixState(device_, nullptr, PCDX11MatrixArena::Building);
  const auto count = static_cast<uint32_t>(current_.size());
  if (!state->Allocate(count)) return nullptr;
  state->SetFirstSet(current_.data(), 0, count);
  if (!previous_.empty()) state->SetSecondSet(previous_.data(), 0, static_cast<uint32_t>(previous_.size()));
  if (!vectors_.empty()) state->SetVectors(vectors_.data(), 0, static_cast<uint32_t>(vectors_.size()));
  return state;
}

}  // namespace zyn
