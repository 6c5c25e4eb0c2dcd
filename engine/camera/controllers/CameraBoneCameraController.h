#pragma once
// The camera-bone camera (data kind 7, GetKind 8): the camera sits exactly on a bone or
// markup of its animated owner, turned by a fixed correction rotation, so an animation with
// a camera joint drives the view. A cut filter holds the view for a frame when the bone
// jumps (turns and moves beyond the limits at once); the owner's "evBoneCameraDone" freezes
// the view on its last output until the camera is taken over anew.
//
//   auto* bone = new zyn::CameraBoneCameraController(owner, data);
//   bone->state = &entry.state;  bone->Activate();  bone->AdoptState(&options, &result);
//   each frame: bone->Update(dt, shakes);

#include <cstdint>
#include <memory>

#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

struct CameraBoneCameraData;
struct CameraDataHeader;

class CameraBoneCameraController final : public ICameraController {
 public:
  static constexpr char kDoneEvent[] = "evBoneCameraDone";
  static constexpr float kDefaultMaxTurn = 20.0f;  ///< degrees per 1/30 s
  static constexpr float kDefaultMaxMove = 25.0f;  ///< units per 1/30 s
  static constexpr float kFocusDistance = 100.0f;

  explicit CameraBoneCameraController(InstanceHandle owner);
  CameraBoneCameraController(InstanceHandle owner, const CameraDataHeader* data);

  int32_t GetKind() const override { return kCameraBoneKind; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  /// With data: field of view, attach point, correction rotation and cut filter from it.
  bool Activate() override;
  /// Holds the state's transform as the last output, re-arms (live, first frame) and reports
  /// the change to the bone's matrix.
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  /// Sets the attach point (the entry word is the id).
  void SetCameraDataEntry(const void* entry) override {
    attachPoint = static_cast<int32_t>(reinterpret_cast<intptr_t>(entry));
  }
  float GetFieldOfView() const override { return fieldOfView.target; }
  void SetFieldOfView(float value, float blendTime, int32_t curve) override {
    fieldOfView.SetTarget(value, blendTime, curve);
  }
  void SetShakeEnabled(uint8_t enabled) override { shakeEnabled = enabled; }
  /// The bone's matrix turned by the correction rotation.
  Matrix AttachMatrix() const;

  InstanceHandle owner;
  int32_t attachPoint = 0;
  BlendedFloat fieldOfView = BlendedFloat::At(CameraState::kDefaultFieldOfView);
  Quaternion correctionStart;
  Quaternion correctionTarget;
  float correctionDuration = 1.0f;
  float correctionElapsed = 1.0f;
  int32_t correctionCurve = kBlendLinear;
  uint8_t shakeEnabled = 0;
  uint8_t live = 1;  ///< 0 once the done event came
  Matrix lastOutput;
  Matrix previousAttach;
  uint8_t cutFilter = 1;
  float maxTurn = kDefaultMaxTurn;
  float maxMove = kDefaultMaxMove;
  uint8_t firstFrame = 1;
  uint64_t heldCuts = 0;  ///< frames the cut filter held the view

 private:
  /// Hears the owner's done event and freezes the view.
  class Listener final : public EventListener {
   public:
    Listener(const Instance* owner, CameraBoneCameraController* controller);
    void HandleEvent(EventId id, Msg* msg) override;

   private:
    CameraBoneCameraController* controller_;
  };

  const CameraBoneCameraData* data_ = nullptr;
  std::unique_ptr<Listener> listener_;
};

}  // namespace zyn
