// The cinematic's hold on the local player's camera: a dummy camera pushed on layer 5 at the
// start, driven from the scene's live camera every frame before the blend, and handed back
// with the blend-out options at the end.

#include <cfloat>
#include <cmath>

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/controllers/DummyCameraController.h"
#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/cinematic/CinematicHost.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kDegreesToRadians = 0.017453292f;

// The local player's camera component: the first local player's, else the one of view key 0.
CameraComponent* LocalCameraComponent() {
  const Player* player = GetPlayerList().GetLocalPlayer(0);
  // This path creates the camera component when the player's character has none yet. The fallback
  // by key 0 only looks one up, so callers must handle null.
  if (player != nullptr && player->instance != nullptr)
    return CameraComponentArray::Get().FindOrCreate(HandleOf(player->instance), true);
  return CameraComponentArray::Get().Find(0);
}

// The weight of the first eight active shake slots that a camera request started.
void SetRequestShakeWeights(CameraComponent& component, float weight) {
  if (component.shakePlayer == nullptr) return;
  // Other shakes, and request shakes in later slots, keep the weight they have.
  for (int32_t i = 0; i < CinematicHandlerImpl::kHeldShakeSlots; ++i) {
    CameraShakeSlot& slot = component.shakePlayer->GetSlot(i);
    if (slot.IsActive() && (slot.flags & CameraShakeSlot::kFromCameraRequest) != 0) slot.scale = weight;
  }
}

// Both hand-overs run for a fixed time, so the rates stay at zero. The change limits are set wide
// open, leaving only the time, curve, angle modes and angles to the caller.
HandOverOptions Options(float time, int32_t curve, int32_t yawMode, int32_t pitchMode, uint8_t flags, float yaw,
                        float pitch) {
  HandOverOptions o;
  o.timeMode = HandOverOptions::kFixedTime;
  o.time = time;
  o.angleRate = 0.0f;
  o.moveRate = 0.0f;
  o.curve = curve;
  o.yawMode = yawMode;
  o.pitchMode = pitchMode;
  o.flags = flags;
  o.maxYawChange = HandOverOptions::kFullTurn;
  o.maxPitchChange = HandOverOptions::kFullTurn;
  o.maxDistanceSquared = FLT_MAX;
  o.yaw = yaw;
  o.pitch = pitch;
  return o;
}

HandOverOptions BlendOutOptions(const CinematicSettings& s) {
  // The settings hold these angles in degrees and the options take radians, so a yaw of 90 is
  // passed as about 1.5708.
  return Options(s.blendOutTime, s.blendOutCurve, s.blendOutYawMode, s.blendOutPitchMode,
                 HandOverOptions::kReseedOverrides, s.blendOutYaw * kDegreesToRadians,
                 s.blendOutPitch * kDegreesToRadians);
}

}  // namespace

void CinematicHandlerImpl::SetHeldShakeWeights(float weight) {
  if (cameraComponent_ != nullptr) SetRequestShakeWeights(*cameraComponent_, weight);
}

// The hold exists only once both pointers are set. An early return leaves them unset, and
// StartCinematic counts a taken camera by testing the controller.
void CinematicHandlerImpl::TakeCamera() {
  CameraComponent* component = LocalCameraComponent();
  if (component == nullptr) return;
  const HandOverOptions in =
      Options(settings_.blendInTime, settings_.blendInCurve, HandOverOptions::kOwnAngle, HandOverOptions::kOwnAngle, 0,
              0.0f, 0.0f);
  component->PushCameraDataById(kDummyCameraDataId, &in);
  ICameraController* top = component->Layer(kCameraLayer).Top();
  // The kind is checked because the static_cast below is unchecked, and the push reports nothing
  // here about what ended up on top.
  if (top == nullptr || top->GetKind() != DummyCameraController::kKind) return;
  cameraComponent_ = component;
  cameraController_ = static_cast<DummyCameraController*>(top);
  SetHeldShakeWeights(0.0f);
  // Kept on the controller so that ReleaseCinematicCamera can blend out with the same options
  // without having a handler.
  cameraController_->handBack = BlendOutOptions(settings_);
}

bool CinematicHandlerImpl::ApplyCamera() {
  if (scene_.cameraCount == 0 || cameraComponent_ == nullptr || cameraController_ == nullptr) return false;
  // The stored controller is only compared here, before anything is written through it. Once
  // another one tops the layer, the hold is dropped and later calls return false.
  if (cameraComponent_->Layer(kCameraLayer).Top() != cameraController_) {
    cameraComponent_ = nullptr;
    cameraController_ = nullptr;
    return false;
  }
  // The first camera stands in when none is flagged live; otherwise the first live one in list
  // order wins.
  currentCamera_ = scene_.cameras[0];
  for (int32_t c = 0; c < scene_.cameraCount; ++c)
    if ((CameraFlags(scene_.cameras[c], true) & kFlagLive) != 0) {
      currentCamera_ = scene_.cameras[c];
      break;
    }

  Matrix pose;
  GroupTransform(currentCamera_, false, &pose);
  Matrix turn;
  // This quarter turn about x is combined on the camera's own side of the pose, so it changes
  // where the camera faces but not where it stands.
  turn.FromEuler(Euler{-kHalfPi, 0.0f, 0.0f, kEulerOrderDefault});
  Matrix turned;
  MatrixMultiply(&turned, pose, turn);
  Matrix world;
  MatrixMultiply(&world, origin_, turned);
  cameraController_->position = Vector3{world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
  Euler angles;
  MatrixToEuler(&angles, world, kEulerOrderDefault);
  bool mirrored = false;
  for (int32_t i = 0; i < 3; ++i) {
    const CinematicChannel& scale = channels_[static_cast<size_t>(currentCamera_ + i)];
    // A negative scale on any axis counts as mirrored. On a cut the next key is ignored, so only
    // the previous one decides.
    mirrored = mirrored || scale.previous < 0.0f || (!cut_ && scale.next < 0.0f);
  }
  // With no origin rotation and no mirroring, the angles come straight from the channels instead
  // of being extracted from the matrix. The quarter turn is then subtracted by hand: an x channel
  // of 1.5707964 gives 0.
  if (originHasNoRotation_ && !mirrored)
    angles = Euler{ChannelAngle(currentCamera_ + 3) - kHalfPi, ChannelAngle(currentCamera_ + 4),
                   ChannelAngle(currentCamera_ + 5), kEulerOrderDefault};
  QuaternionFromEuler(&cameraController_->orientation, angles);

  horizontalFov_ = ChannelValue(currentCamera_ + kCameraFov);
  const float aspect = GetCinematicHost().AspectRatio();
  // Turns the horizontal angle into a vertical one. For 90 degrees at an aspect of 16:9, tan(45) /
  // 1.778 is 0.5625, which gives about 58.7 degrees.
  cameraController_->baseFieldOfView = 2.0f * std::atan(std::tan(horizontalFov_ * 0.5f) / aspect);
  return true;
}

void CinematicHandlerImpl::ReleaseCamera() {
  if (cameraComponent_ == nullptr || cameraController_ == nullptr) return;
  // Must come before the pointers are cleared, since the weights are reached through the
  // component.
  SetHeldShakeWeights(1.0f);
  // Nothing is popped here: the hand-over is left pending on the component, and only while this
  // controller still tops the layer. A second call returns at the first test.
  if (cameraComponent_->Layer(kCameraLayer).Top() == cameraController_) {
    cameraComponent_->pendingHandOver = cameraController_->handBack;
    cameraComponent_->handOverPending = 1;
  }
  cameraComponent_ = nullptr;
  cameraController_ = nullptr;
}

// Works from the local player's component alone, without a handler's pointers, and pops the layer
// at once instead of leaving a hand-over pending. The stored blend-out options apply only if the
// top is a dummy camera; another kind is popped with null options. The shake weights return to 1
// even when the layer was empty.
void ReleaseCinematicCamera() {
  CameraComponent* component = LocalCameraComponent();
  if (component == nullptr) return;
  ICameraController* top = component->Layer(CinematicHandlerImpl::kCameraLayer).Top();
  if (top != nullptr) {
    const HandOverOptions* options =
        top->GetKind() == DummyCameraController::kKind ? &static_cast<DummyCameraController*>(top)->handBack : nullptr;
    component->PopLayer(CinematicHandlerImpl::kCameraLayer, 0, options);
  }
  SetRequestShakeWeights(*component, 1.0f);
}

}  // namespace zyn
