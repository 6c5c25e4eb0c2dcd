/*
 * Holds a matrix palette in a single arena block and finds its parts by pointer arithmetic:
 * header, then matrices, then vectors. Allocate must come first in each frame, since it takes the
 * block and stamps the frame number that IsCurrent compares. Without a block the setters do
 * nothing and the getters return null.
 */
#include "engine/render/dx9/device/PCMatrixState.h"

#include <cstring>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/CommonRenderDevice.h"

namespace zyn {

PCMatrixState::PCMatrixState(CommonRenderDevice* device, LinearArena* arena, bool secondArena)
    : device_(device), arena_(arena), secondArena_(secondArena) {}

uint32_t PCMatrixState::Allocate(uint32_t count) {
  if (count == 0) count = 1;
  LinearArena* arena = arena_;
  // The device is asked for its arena at each call, as its frame arenas are swapped between
  // frames.
  if (arena == nullptr) arena = secondArena_ ? device_->GetSecondFrameArena() : device_->GetFrameArena();
  // The old block is dropped before the new one is tried, so a full arena leaves no stale palette
  // and returns kNoFrame.
  block_ = nullptr;
  frame_ = kNoFrame;
  // The vectors start after count matrices, so the count in the header must not change while the
  // block is in use.
  const size_t bytes = sizeof(PCMatrixPaletteHeader) + size_t{count} * (sizeof(Matrix) + sizeof(Vector4));
  void* memory = arena != nullptr ? TakeArenaBytes(*arena, bytes) : nullptr;
  if (memory == nullptr) return frame_;
  std::memset(memory, 0, bytes);
  block_ = static_cast<PCMatrixPaletteHeader*>(memory);
  block_->count = count;
  frame_ = device_->GetFrameIndex();
  return frame_;
}

Matrix* PCMatrixState::GetMatrices() const {
  return block_ != nullptr ? reinterpret_cast<Matrix*>(block_ + 1) : nullptr;
}

Vector4* PCMatrixState::GetVectors() const {
  return block_ != nullptr ? reinterpret_cast<Vector4*>(GetMatrices() + block_->count) : nullptr;
}

uint32_t PCMatrixState::Fitting(uint32_t first, uint32_t count) const {
  if (block_ == nullptr || first >= block_->count) return 0;
  // Comparing with the room left avoids first + count, which could wrap. With 10 matrices, first 8
  // and count 5 give 2.
  return count < block_->count - first ? count : block_->count - first;
}

void PCMatrixState::SetMatrices(const Matrix* source, uint32_t first, uint32_t count) {
  const uint32_t fitting = Fitting(first, count);
  if (fitting != 0 && source != nullptr) std::memcpy(GetMatrices() + first, source, fitting * sizeof(Matrix));
}

void PCMatrixState::SetVectors(const Vector4* source, uint32_t first, uint32_t count) {
  const uint32_t fitting = Fitting(first, count);
  if (fitting == 0) return;
  if (source != nullptr) {
    std::memcpy(GetVectors() + first, source, fitting * sizeof(Vector4));
  } else {
    // A null source clears the range here, whereas SetMatrices ignores one.
    std::memset(static_cast<void*>(GetVectors() + first), 0, fitting * sizeof(Vector4));
  }
}

bool PCMatrixState::IsCurrent() const { return block_ != nullptr && frame_ == device_->GetFrameIndex(); }

}  // namespace zyn
