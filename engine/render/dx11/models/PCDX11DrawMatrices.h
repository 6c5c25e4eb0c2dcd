#pragma once
// The draw parameters an instance drawable keeps from frame to frame on the Direct3D 11
// device: its current and previous matrices and parameter vectors, filled once per frame.
// Each draw copies them into a matrix state in frame memory, so the model drawables read
// what was drawn even after the drawable has moved on or given its parameters back.
//
//   zyn::IMatrixState* params = drawableDevice.CreateMatrixState();
//   params->BindMatrices(&world, nullptr, 1);
//   params->Finish();                       // IsFilled() until the device's next frame
//   PCDX11MatrixState* state = static_cast<PCDX11DrawMatrices*>(params)->FrameState();

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

class PCDX11MatrixState;
class PCDX11RenderDevice;

class PCDX11DrawMatrices final : public IMatrixState {
 public:
  explicit PCDX11DrawMatrices(PCDX11RenderDevice* device) : device_(device) {}

  void SetMatrixCount(uint32_t count) override;
  void BindMatrices(const Matrix* current, const Matrix* previous, uint32_t count) override;
  void SetParamVectors(const Vector4* vectors, uint32_t count) override;
  /// Parameter vector `index`, the ones before it kept (zeros where none were set).
  void SetVector(uint32_t index, const Vector4& value);
  /// The palette is copied whole at every draw: nothing more to do here.
  void CopySkinningPalette() override {}
  bool IsFilled() const override;
  void Finish() override;
  void Release() override { delete this; }

  uint32_t GetMatrixCount() const { return static_cast<uint32_t>(current_.size()); }
  /// A matrix state in this frame's memory holding the matrices and vectors; null when the
  /// frame has no room or nothing is bound.
  PCDX11MatrixState* FrameState() const;

 private:
  static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

  PCDX11RenderDevice* device_;
  std::vector<Matrix> current_;
  std::vector<Matrix> previous_;
  std::vector<Vector4> vectors_;
  uint32_t filledFrame_ = kNoFrame;
};

}  // namespace zyn
