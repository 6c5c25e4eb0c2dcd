#pragma once
// The draw parameters an instance drawable keeps from frame to frame, for any back end: its
// current and previous matrices and parameter vectors, filled once per frame of the device.
// Each back end's draw copies them into its own matrix state in frame memory, so its model
// drawables read what was drawn even after the drawable has moved on or given them back.
//
//   zyn::IMatrixState* params = drawableDevice.CreateMatrixState();
//   params->BindMatrices(&world, nullptr, 1);
//   params->Finish();                       // IsFilled() until the device's next frame

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

class CommonRenderDevice;

class DrawMatrices : public IMatrixState {
 public:
  explicit DrawMatrices(const CommonRenderDevice* device) : device_(device) {}

  void SetMatrixCount(uint32_t count) override;
  void BindMatrices(const Matrix* current, const Matrix* previous, uint32_t count) override;
  void SetParamVectors(const Vector4* vectors, uint32_t count) override;
  void SetVector(uint32_t index, const Vector4& value) override;
  /// The palette is copied whole at every draw: nothing more to do here.
  void CopySkinningPalette() override {}
  bool IsFilled() const override;
  void Finish() override;
  void Release() override { delete this; }

  uint32_t GetMatrixCount() const { return static_cast<uint32_t>(current_.size()); }
  const std::vector<Matrix>& GetCurrent() const { return current_; }
  const std::vector<Matrix>& GetPrevious() const { return previous_; }
  const std::vector<Vector4>& GetVectors() const { return vectors_; }

 private:
  static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

  const CommonRenderDevice* device_;
  std::vector<Matrix> current_;
  std::vector<Matrix> previous_;
  std::vector<Vector4> vectors_;
  uint32_t filledFrame_ = kNoFrame;
};

}  // namespace zyn
