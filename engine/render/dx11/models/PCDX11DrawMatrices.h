#pragma once
// The kept draw parameters on the Direct3D 11 device, copied at each draw into a matrix state
// in frame memory.
//
//   zyn::IMatrixState* params = drawableDevice.CreateMatrixState();
//   params->BindMatrices(&world, nullptr, 1);
//   params->Finish();                       // IsFilled() until the device's next frame
//   PCDX11MatrixState* state = static_cast<PCDX11DrawMatrices*>(params)->FrameState();

#include "engine/render/models/DrawMatrices.h"

namespace zyn {

class PCDX11MatrixState;
class PCDX11RenderDevice;

class PCDX11DrawMatrices final : public DrawMatrices {
 public:
  explicit PCDX11DrawMatrices(PCDX11RenderDevice* device);

  /// A matrix state in this frame's memory holding the matrices and vectors; null when the
  /// frame has no room or nothing is bound.
  PCDX11MatrixState* FrameState() const;

 private:
  PCDX11RenderDevice* device_;
};

}  // namespace zyn
