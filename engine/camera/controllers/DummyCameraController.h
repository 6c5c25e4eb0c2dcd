#pragma once
// The dummy camera (kind 5): computes nothing of its own. Whoever drives it (the cinematic
// handler, every frame) writes its position and orientation; it blends its field of view by
// a zoom and hands its values to its state.
//
//   dummy->position = eye;  dummy->orientation = look;
//   dummy->SetFieldOfView(0.6f, 0.5f, zyn::kBlendLinear);   // 0 or less: back to the base

#include <cstdint>

#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class DummyCameraController final : public ICameraController {
 public:
  static constexpr int32_t kKind = 5;
  static constexpr float kDefaultFocusDistance = 100.0f;

  int32_t GetKind() const override { return kKind; }
  void Update(float dt, CameraShakePlayer* shakes) override;
  void ShiftOrigin(const Vector3& displacement) override { position += displacement; }
  /// value > 0: zooms to it; value <= 0: back to the base field of view.
  void SetFieldOfView(float value, float blendTime, int32_t curve) override;

  Vector3 position = {};
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  float baseFieldOfView = CameraState::kDefaultFieldOfView;
  float targetFieldOfView = CameraState::kDefaultFieldOfView;
  BlendedFloat zoom = BlendedFloat::At(0.0f);
  float focusDistance = kDefaultFocusDistance;
  HandOverOptions handBack;  ///< the hand-over used when the dummy camera is released
};

}  // namespace zyn
