/*
 * Holds the default answers the follow cameras get for input, followed players and the session,
 * each behind its own slot. The input defaults are constants, while the player defaults read and
 * write the actual player record and the visibility test uses the stored camera of the view. Each
 * slot and its default are created on first use.
 */
#include "engine/camera/components/FollowCameraServices.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraState.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/senses/PlayerSenses.h"

namespace zyn {

namespace {

class LeastCameraInputServices final : public CameraInputServices {
 public:
  bool IsMouseCaptured() override { return true; }
  bool IsPointerCaptured() override { return true; }
  int32_t MainTrackerWord10() override { return 0; }
  float AxisValue(int32_t) override { return 0.0f; }
  float RawMouseScale() override { return 0.0f; }
  float LookSensitivity() override { return 1.0f; }
  // The sensitivities are factors, so their neutral value is 1, unlike the axes, which rest at 0.
  float MouseSensitivity() override { return 1.0f; }
  bool IsAimLookInverted(bool) override { return false; }
};

// What the player's record holds (its linked instance and its sense's target) and takes (the
// camera lock target); the rest, which the player does not keep yet, the readout's defaults:
// aiming at a target's position and keeping no combat record.
class RecordCameraFollowedPlayers final : public CameraFollowedPlayers {
 public:
  bool Read(const Instance& instance, FollowedPlayerReadout* out) override {
    // Leaves before `out` is reset, which keeps the caller's readout intact for an instance that
    // is not a player.
    if (!IsPlayerInstance(instance)) return false;
    *out = FollowedPlayerReadout();
    // A player object without a player record still succeeds, with the readout at its defaults;
    // likewise the sense target stays empty when there are no senses.
    if (Player* player = Player::Of(&instance)) {
      out->linkedInstanceValid = player->IsLinkedInstanceValid();
      if (player->senses != nullptr) out->senseTarget = player->senses->GetTargetHandle(0);
    }
    return true;
  }
  Vector3 AimPoint(const Instance&, const Instance& target) override { return target.position; }
  void SetCameraLockTarget(const Instance& instance, InstanceHandle target) override {
    if (Player* player = Player::Of(&instance)) player->SetCameraLockTarget(target);
  }
  void ReleaseAimAssist(const Instance&) override {}
  void UpdateAimFromCamera(const Instance&) override {}
};

// Offline; a point is in view when it lies in front of the view's stored camera.
class LeastCameraSessionServices final : public CameraSessionServices {
 public:
  bool IsOffline() override { return true; }
  bool AllowsCameraLock() override { return true; }
  bool IsPointInView(uint32_t viewKey, const Vector3& point, float) override {
    CameraState view;
    CameraComponentArray::Get().GetStoredCameraState(&view, viewKey);
    // The third row of the transform serves as the view direction.
    const Vector3 forward = {view.transform.m[2][0], view.transform.m[2][1], view.transform.m[2][2], 0.0f};
    const Vector3 to = {point.x - view.position.x, point.y - view.position.y, point.z - view.position.z, 0.0f};
    // Tests only the half-space ahead, ignoring field of view and margin. For a camera at the
    // origin facing +z, the point (5, 0, 1) gives 1 and is in view, (5, 0, -1) gives -1 and is
    // not; a point exactly at the camera gives 0 and is out.
    return Dot3(to, forward) > 0.0f;
  }
};

}  // namespace

ServiceSlot<CameraInputServices>& CameraInputServicesSlot() {
  static LeastCameraInputServices least;
  static ServiceSlot<CameraInputServices> slot(least);
  return slot;
}

ServiceSlot<CameraFollowedPlayers>& CameraFollowedPlayersSlot() {
  static RecordCameraFollowedPlayers records;
  // Registered as a real default, unlike the other two slots, since it works on the player's
  // record.
  static ServiceSlot<CameraFollowedPlayers> slot(records, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<CameraSessionServices>& CameraSessionServicesSlot() {
  static LeastCameraSessionServices least;
  static ServiceSlot<CameraSessionServices> slot(least);
  return slot;
}

bool IsPlayerInstance(const Instance& instance) {
  // An instance without object data is no player, so callers need not check for it.
  return instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

}  // namespace zyn
