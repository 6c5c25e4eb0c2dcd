#pragma once
// The matrix palette of one skinned instance for one frame of the Direct3D 9 device: a block
// bump-allocated from one of the device's frame arenas holding the count (in a 16-byte
// header), the matrices, then one four-float vector per matrix. IsCurrent tells whether the
// block is of the present frame; a block lives until its arena is rewound.
//
//   zyn::PCMatrixState* state = ...device->CreateMatrixState()...;
//   state->Allocate(bones);                     // the device's frame number
//   state->SetMatrices(palette, 0, bones);
//   if (state->IsCurrent()) ...draw with state->GetMatrices()...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class CommonRenderDevice;
class LinearArena;

/// The start of a palette block: the count, then padding to 16 bytes.
struct PCMatrixPaletteHeader {
  uint32_t count;
  uint32_t reserved[3];
};
static_assert(sizeof(PCMatrixPaletteHeader) == 16);

class PCMatrixState final : public RenderResource {
 public:
  static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

  /// `arena` null: the device's first frame arena, or its second with `secondArena`.
  PCMatrixState(CommonRenderDevice* device, LinearArena* arena, bool secondArena);
  void Release() override { delete this; }

  /// Takes a block for `count` matrices (0 counts as 1) and stamps it with the device's frame
  /// number, which it returns; a full arena leaves the state without a block.
  uint32_t Allocate(uint32_t count);
  /// Copies matrices from index `first`; what falls past the block's count is cut.
  void SetMatrices(const Matrix* source, uint32_t first, uint32_t count);
  /// Copies vectors from index `first`, or clears them when `source` is null.
  void SetVectors(const Vector4* source, uint32_t first, uint32_t count);
  /// The block was taken in the device's present frame.
  bool IsCurrent() const;

  uint32_t GetCount() const { return block_ != nullptr ? block_->count : 0; }
  Matrix* GetMatrices() const;
  Vector4* GetVectors() const;
  uint32_t GetFrame() const { return frame_; }

 private:
  ~PCMatrixState() override = default;
  uint32_t Fitting(uint32_t first, uint32_t count) const;

  PCMatrixPaletteHeader* block_ = nullptr;
  uint32_t frame_ = kNoFrame;
  CommonRenderDevice* device_;
  LinearArena* arena_;
  bool secondArena_;
};

}  // namespace zyn
