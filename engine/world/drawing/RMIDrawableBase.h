#pragma once
// The smallest complete drawable: one render model instance drawn with one matrix state,
// both made from a model resource and owned. Placed level geometry (IMFObjectDrawable)
// derives from it.
//
//   auto* drawable = new zyn::RMIDrawableBase(modelResource);
//   drawable->Draw(world, frame);
//   drawable->Release();   // deletes

#include <cstdint>
#include <memory>

#include "engine/instance/drawing/Drawable.h"
#include "engine/world/drawing/RenderModelObjects.h"

namespace zyn {

/// The range record a drawable fills: near, far, 1.0, 0; placed geometry adds its scale and
/// offset (2, 3), kind (4), LOD mode (5) and centre (8-11).
struct DrawableRangeInfo {
  static constexpr int kWords = 12;
  float words[kWords] = {};
};

class RMIDrawableBase : public IDrawable {
 public:
  /// The bounds kind of a model whose mesh has no box.
  static constexpr uint32_t kNoBounds = 10;

  explicit RMIDrawableBase(const void* modelResource);
  ~RMIDrawableBase() override;

  void Release() override { delete this; }
  void GetBoundingVolume(BoundingVolume& out) override;
  uint32_t GetDrawFlags() override;
  uint32_t GetKind() override { return ~0u; }
  uint32_t GetLightMask() override { return ~0u; }
  void ShiftOrigin(const Vector3&) override {}
  bool SubmitSkinning(const Matrix&, const DrawFrame&) override { return false; }
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  bool GetFocusPosition(Vector3&) override { return false; }

  /// The model's range; true when it limits drawing (near above 0 or far below the largest float).
  virtual bool GetRangeInfo(DrawableRangeInfo& out);
  /// The model's drawing operation of a pass mode with `world`.
  virtual void DrawWithMode(uint32_t mode, const Matrix& world);
  virtual bool IsVisible() { return true; }

 protected:
  /// Sets `world` as the state's one matrix unless the state is still valid.
  void UpdateMatrixState(const Matrix& world);

  std::unique_ptr<PlacedModelInstance> modelInstance;
  std::unique_ptr<RenderMatrixState> matrixState;
};

}  // namespace zyn
