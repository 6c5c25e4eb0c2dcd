#pragma once
// The free camera (kind 0, answering -1 from GetKind): a debug camera that flies under pad
// control with speed modes and a zoom. Yaw and roll are kept in half turns, pitch in quarter
// turns; the yaw wraps at a half turn either way and the pitch stops at pitchLimit.
//
//   auto* free = new zyn::FreeCameraController(owner, data);
//   free->SetInput(controls);
//   each frame: free->Update(dt, nullptr);

#include <cstdint>

#include "engine/camera/CameraData.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

struct CameraDataHeader;

class FreeCameraController final : public ICameraController {
 public:
  /// 65 degrees.
  static constexpr float kDefaultFieldOfView = 1.134464f;
  static constexpr float kMinFieldOfView = 0.01f;
  static constexpr float kMaxFieldOfView = 2.5f;
  /// Speed modes.
  static constexpr int32_t kSpeedNormal = 0;
  static constexpr int32_t kSpeedEighth = 1;
  static constexpr int32_t kSpeedQuarter = 2;
  static constexpr int32_t kSpeedDouble = 3;
  static constexpr int32_t kDepthOfFieldMenu = 4;
  /// Pad buttons it reads.
  static constexpr int32_t kButtonSpeedEighth = 94;
  static constexpr int32_t kButtonReset = 95;
  static constexpr int32_t kButtonSpeedDouble = 96;
  static constexpr int32_t kButtonSpeedQuarter = 97;
  static constexpr int32_t kButtonMenu = 103;
  static constexpr int32_t kButtonZoomOut = 104;
  static constexpr int32_t kButtonZoomIn = 105;
  static constexpr int32_t kButtonDown = 106;
  static constexpr int32_t kButtonRollLeft = 107;
  static constexpr int32_t kButtonUp = 108;
  static constexpr int32_t kButtonRollRight = 109;

  explicit FreeCameraController(InstanceHandle instance);
  FreeCameraController(InstanceHandle instance, const CameraDataHeader* data);

  void Update(float dt, CameraShakePlayer* shakes) override;
  /// Takes heading (yaw mode 1) and pitch (pitch mode 1) from the state's view direction and
  /// its field of view at once.
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  bool UsesCameraData(const CameraDataRef& ref) const override { return data_ != nullptr && ref.data == data_; }
  float GetFieldOfView() const override { return fieldOfView.GetValue(); }
  void SetFieldOfView(float value, float blendTime, int32_t curve) override {
    fieldOfView.SetTarget(value, blendTime, curve);
  }

  float yaw = 0.0f;    ///< half turns
  float roll = 0.0f;   ///< half turns
  float pitch = 0.0f;  ///< quarter turns
  Vector3 position = {};
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  BlendedFloat fieldOfView = BlendedFloat::At(kDefaultFieldOfView);
  int32_t enabled = 1;
  int32_t speedMode = kSpeedNormal;
  uint8_t pad = 0;
  InstanceHandle instance;
  float yawSpeed = 0.8f;
  float pitchSpeed = 0.8f;
  float pitchLimit = 0.9f;  ///< quarter turns (81 degrees)
  float rollSpeed = 0.8f;
  float xDeadZone = 0.15f;
  float yDeadZone = 0.1f;
  float moveSpeed = 1000.0f;     ///< units per second
  float verticalSpeed = 750.0f;  ///< units per second
  float zoomAcceleration = 0.0f;
  /// The depth-of-field menu: its selected row (0 field of view, 1 enable, 2-3 strengths,
  /// 4-8 distances), frames before the selection moves again, frames of a hard push.
  int32_t menuRow = 0;
  int32_t menuWait = 0;
  int32_t menuPushFrames = 0;

 private:
  /// The speed-mode buttons, the zoom and the movement; false in the depth-of-field menu.
  void ReadButtons();
  void Zoom(float s);
  void Move(float s);
  void Turn(float s);
  void BuildOrientation();
  /// One frame of the depth-of-field menu: the left stick selects a row and edits it.
  void RunDepthOfFieldMenu();

  const CameraDataHeader* data_ = nullptr;
};

}  // namespace zyn
