/*
 * Copies matrices and parameter vectors into the object's own storage, so callers may reuse their
 * arrays at once. Finish stamps the device's frame number and IsFilled compares it with the
 * current one. Filled data therefore lapses by itself when the frame number moves on.
 */
#include "engine/render/models/DrawMatrices.h"

#include "engine/render/device/CommonRenderDevice.h"

namespace zyn {

void DrawMatrices::SetMatrixCount(uint32_t count) {
  current_.resize(count);
  // An empty previous_ means no previous matrices were bound, and it stays empty.
  if (!previous_.empty()) previous_.resize(count);
}

void DrawMatrices::BindMatrices(const Matrix* current, const Matrix* previous, uint32_t count) {
  current_.assign(current, current + count);
  if (previous != nullptr) {
    previous_.assign(previous, previous + count);
  } else {
    previous_.clear();
  }
}

void DrawMatrices::SetParamVectors(const Vector4* vectors, uint32_t count) {
  if (vectors == nullptr) count = 0;
  vectors_.assign(vectors, vectors + count);
}

void DrawMatrices::SetVector(uint32_t index, const Vector4& value) {
  if (index >= vectors_.size()) vectors_.resize(index + 1, Vector4{});
  vectors_[index] = value;
}

bool DrawMatrices::IsFilled() const { return filledFrame_ == device_->GetFrameIndex(); }

void DrawMatrices::Finish() { filledFrame_ = device_->GetFrameIndex(); }

}  // namespace zyn
