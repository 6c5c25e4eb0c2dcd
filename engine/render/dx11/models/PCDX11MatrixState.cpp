/*
 * Lays out one block from a frame arena as header, first set, second set and vectors, and clips
 * writes to its size. Allocate must succeed before the setters have any effect; without a block
 * they copy nothing and the getters return null. The block is not freed here, so IsCurrent
 * compares the frame it was taken in with the device's present one.
 */
#include "engine/render/dx11/models/PCDX11MatrixState.h"

#include <cstring>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/CommonRenderDevice.h"

namespace zyn {

PCDX11MatrixState::PCDX11MatrixState(CommonRenderDevice* device, LinearArena* arena, PCDX11MatrixArena which)
    : device_(device), arena_(arena), which_(which) {}

bool PCDX11MatrixState::Allocate(uint32_t count) {
  if (count == 0) count = 1;
  LinearArena* arena = arena_;
  if (arena == nullptr) {
    arena = which_ == PCDX11MatrixArena::Building ? device_->GetFrameArena() : device_->GetSecondFrameArena();
  }
  // Cleared first, so a failed call cannot leave the previous block in use.
  block_ = nullptr;
  frame_ = kNoFrame;
  if (arena == nullptr) return false;
  // Three matrices take 80 + 3 * 144 = 512 bytes: the first set starts at 80, the second at 272
  // and the vectors at 464.
  const size_t bytes = sizeof(PCDX11MatrixPaletteHeader) + size_t{count} * (2 * sizeof(Matrix) + sizeof(Vector4));
  void* memory = TakeArenaBytes(*arena, bytes);
  if (memory == nullptr) return false;
  std::memset(memory, 0, bytes);
  block_ = static_cast<PCDX11MatrixPaletteHeader*>(memory);
  block_->count = count;
  frame_ = device_->GetFrameIndex();
  return true;
}

Matrix* PCDX11MatrixState::GetFirstSet() const {
  return block_ != nullptr ? reinterpret_cast<Matrix*>(block_ + 1) : nullptr;
}

Matrix* PCDX11MatrixState::GetSecondSet() const {
  return block_ != nullptr ? GetFirstSet() + block_->count : nullptr;
}

Vector4* PCDX11MatrixState::GetVectors() const {
  return block_ != nullptr ? reinterpret_cast<Vector4*>(GetSecondSet() + block_->count) : nullptr;
}

uint32_t PCDX11MatrixState::Fitting(uint32_t first, uint32_t count) const {
  if (block_ == nullptr || first >= block_->count) return 0;
  // Subtracting keeps first + count from wrapping; with 4 in the block, first 3 and count 5 give
  // 1.
  return count < block_->count - first ? count : block_->count - first;
}

void PCDX11MatrixState::SetFirstSet(const Matrix* source, uint32_t first, uint32_t count) {
  const uint32_t fitting = Fitting(first, count);
  if (fitting != 0) std::memcpy(GetFirstSet() + first, source, fitting * sizeof(Matrix));
}

void PCDX11MatrixState::SetSecondSet(const Matrix* source, uint32_t first, uint32_t count) {
  const uint32_t fitting = Fitting(first, count);
  if (fitting == 0) return;
  std::memcpy(GetSecondSet() + first, source, fitting * sizeof(Matrix));
  // The header's matrix comes from the second set, not from the drawn one.
  if (first == 0) block_->first = source[0];
}

void PCDX11MatrixState::SetVectors(const Vector4* source, uint32_t first, uint32_t count) {
  const uint32_t fitting = Fitting(first, count);
  if (fitting == 0) return;
  if (source != nullptr) {
    std::memcpy(GetVectors() + first, source, fitting * sizeof(Vector4));
  } else {
    std::memset(static_cast<void*>(GetVectors() + first), 0, fitting * sizeof(Vector4));
  }
}

bool PCDX11MatrixState::IsCurrent() const {
  return block_ != nullptr && frame_ != kNoFrame && frame_ == device_->GetFrameIndex();
}

}  // namespace zyn
