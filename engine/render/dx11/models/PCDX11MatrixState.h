#pragma once
// The matrix palette of one drawn instance for one frame, carved out of a device frame arena:
// a header (the count and the first matrix), the palette that is drawn, a second set the
// draws that ask for it upload, and one four-float vector per matrix. A block lives until its
// arena is rewound; IsCurrent tells whether it is still of the present frame.
//
//   zyn::PCDX11MatrixState* state = ...device->CreateMatrixState()...;
//   if (state->Allocate(bones)) state->SetFirstSet(palette, 0, bones);
//   if (state->IsCurrent()) ...draw with state->GetFirstSet()...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class CommonRenderDevice;
class LinearArena;

/// The start of a palette block.
struct PCDX11MatrixPaletteHeader {
  uint32_t count;
  uint32_t reserved[3];
  Matrix first;
};
static_assert(sizeof(PCDX11MatrixPaletteHeader) == 80);

/// Which of the device's frame arenas a state takes its blocks from.
enum class PCDX11MatrixArena : uint8_t { Building, Second };

class PCDX11MatrixState final : public RenderResource {
 public:
  /// `arena` null: the device's arena chosen by `which`.
  PCDX11MatrixState(CommonRenderDevice* device, LinearArena* arena, PCDX11MatrixArena which);
  void Release() override { delete this; }

  /// Takes a block for `count` matrices (at least 1) in this frame; false when the arena is
  /// full (the state then holds no block).
  bool Allocate(uint32_t count);
  /// Copies `count` matrices from `source` to the set from index `first`; what falls past the
  /// block's count is cut.
  void SetFirstSet(const Matrix* source, uint32_t first, uint32_t count);
  /// The same for the second set; from index 0 the source's first matrix also goes to the header.
  void SetSecondSet(const Matrix* source, uint32_t first, uint32_t count);
  /// Copies vectors, or clears them when `source` is null.
  void SetVectors(const Vector4* source, uint32_t first, uint32_t count);
  /// The block was taken in the device's present frame.
  bool IsCurrent() const;

  uint32_t GetCount() const { return block_ != nullptr ? block_->count : 0; }
  const PCDX11MatrixPaletteHeader* GetHeader() const { return block_; }
  Matrix* GetFirstSet() const;
  Matrix* GetSecondSet() const;
  Vector4* GetVectors() const;

  static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

 private:
  ~PCDX11MatrixState() override = default;
  /// How many of `count` from `first` fit in the block.
  uint32_t Fitting(uint32_t first, uint32_t count) const;

  CommonRenderDevice* device_;
  LinearArena* arena_;
  PCDX11MatrixArena which_;
  PCDX11MatrixPaletteHeader* block_ = nullptr;
  uint32_t frame_ = kNoFrame;
};

}  // namespace zyn
