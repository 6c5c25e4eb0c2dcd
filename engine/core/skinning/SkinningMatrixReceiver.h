#pragma once
// Where the skinning matrix job hands its results: implemented by the render core, which
// owns the frame being built. Both operations get matrices for bones first..first+count-1.

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

class SkinningMatrixReceiver {
 public:
  virtual ~SkinningMatrixReceiver() = default;
  /// Takes the current frame's skinning matrices.
  virtual void SetCurrentMatrices(const Matrix* matrices, uint32_t first, uint32_t count) = 0;
  /// Takes the previous frame's skinning matrices.
  virtual void SetPreviousMatrices(const Matrix* matrices, uint32_t first, uint32_t count) = 0;
};

}  // namespace zyn
