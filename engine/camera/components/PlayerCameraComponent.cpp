#include "engine/camera/components/PlayerCameraComponent.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {

namespace {

class ComponentPlayerCamera final : public PlayerCameraService {
 public:
  void SetFreeMode(Instance& player, bool free) override {
    CameraComponent* camera = GetInstanceCameraComponent(&player);
    if (camera == nullptr) return;
    // The free camera is bound to the player's own controls (the component's without them).
    if (free) {
      camera->SetFreeMode(GetInstancePlayerControls(player.handle));
    } else {
      camera->SetNormalMode();
    }
  }

  bool GetView(Instance& player, PlayerCameraView* out) override {
    const CameraComponent* camera = GetInstanceCameraComponent(&player);
    if (camera == nullptr) return false;
    // The camera the component shows before its shakes: the stick's frame does not shake.
    const CameraState& shown = camera->OutputState();
    out->world = shown.transform;
    out->view = shown.viewTransform;
    // The point the camera follows lies its focus distance along its view axis (row 2).
    const float(&forward)[4] = shown.transform.m[2];
    const float d = shown.focusDistance;
    out->reference = {shown.position.x + forward[0] * d, shown.position.y + forward[1] * d,
                      shown.position.z + forward[2] * d, 0.0f};
    out->fieldOfView = shown.fieldOfView;
    out->yaw = shown.heading;
    if (!CameraRenderServicesSlot().Get().GetSceneNearDistance(&out->nearDistance))
      out->nearDistance = kNoSceneNearDistance;
    return true;
  }

  void RemoveCamera(Instance& player) override { CameraComponentArray::Get().DestroyComponent(player.handle); }

  void BindView(Instance& player, int32_t oldView, int32_t newView) override {
    CameraComponentArray& cameras = CameraComponentArray::Get();
    if (oldView != Player::kNoView && oldView != newView)
      cameras.RemoveViewSource(static_cast<uint32_t>(oldView), player.handle);
    if (newView == Player::kNoView) return;
    CameraComponent* camera = cameras.FindOrCreate(player.handle, true);
    // A camera that feeds the view already keeps its place (a camera shown over it since,
    // a cinematic's, is not cut away from).
    if (camera == nullptr || (camera->isViewSource != 0 && camera->viewIndex == newView)) return;
    camera->SetView(static_cast<uint32_t>(newView), nullptr);
  }
};

// What the turning activities read of her camera's active controller, from the state that
// controller computed (its orientation as Euler angles: pitch x, heading z).
class ComponentPlayerCameraReads final : public PlayerCameraReads {
 public:
  bool Read(Instance& player, PlayerCameraState* out) override {
    const CameraComponent* camera = GetInstanceCameraComponent(&player);
    if (camera == nullptr) return false;
    const ICameraController* active = camera->GetActiveController();
    if (active == nullptr || active->state == nullptr) return false;
    const CameraState& state = *active->state;
    Euler angles;
    state.GetEulerAngles(&angles);
    out->yaw = angles.z;
    out->pitch = angles.x;
    out->kind = active->GetKind();
    out->aimAngle = out->kind == ICameraController::kAimKind ? active->GetAimValue() : 0.0f;
    out->position = state.position;
    const float(&forward)[4] = state.transform.m[2];
    out->viewDirection = {forward[0], forward[1], forward[2], 0.0f};
    return true;
  }
  // Which three of the aim camera's options the quick turn holds off is not given by the
  // data it reads; until it is, the turn leaves the camera's options as they are.
  void SetQuickTurnOptions(Instance&, bool) override {}
  // The array is made when it does not exist yet.
  bool IsCategoryEnabled(uint32_t key) override { return CameraComponentArray::Get().GetCategory(key).a; }
};

// The camera recoil kicks and returns the active controller's own pitch and yaw (the targets
// its blends head for, so kicks within one frame add up). Her aim follows the camera, whose
// pitch is her aim's sample; the aim bone's axis is her body's up axis.
class ComponentPlayerRecoilRig final : public PlayerRecoilRig {
 public:
  bool Angles(Instance& player, float* pitch, float* yaw) override {
    const ICameraController* active = Active(player);
    if (active == nullptr) return false;
    *pitch = active->GetPitch();
    *yaw = active->GetYaw();
    return true;
  }
  void SetPitch(Instance& player, float pitch, float time, int32_t curve) override {
    if (ICameraController* active = Active(player)) active->SetPitch(pitch, time, curve);
  }
  void SetYaw(Instance& player, float yaw, float time, int32_t curve) override {
    if (ICameraController* active = Active(player)) active->SetYaw(yaw, time, curve);
  }
  bool AimSample(Instance& player, int32_t, float* pitch) override {
    const ICameraController* active = Active(player);
    if (active == nullptr) return false;
    *pitch = active->GetCurrentPitch();
    return true;
  }
  float AimBoneAxisZ(Instance& player) override {
    Matrix world;
    player.GetWorldMatrix(world);
    return world.m[2][2];
  }

 private:
  static ICameraController* Active(Instance& player) {
    CameraComponent* camera = GetInstanceCameraComponent(&player);
    return camera != nullptr ? camera->GetActiveController() : nullptr;
  }
};

// The ledge stick frame's view axis from the state kept for her camera key (her render view;
// the default state when it has none), and her component's cinematic layer as the cinematic
// camera byte.
class ComponentPlayerCameraFrames final : public PlayerCameraFrames {
 public:
  bool ViewAxis(Instance& player, Vector3* out) override {
    if (GetInstanceCameraComponent(&player) == nullptr) return false;
    const CameraState state = Stored(player);
    const float(&axis)[4] = state.transform.m[2];
    *out = {axis[0], axis[1], axis[2], 0.0f};
    return true;
  }
  bool IsCinematicCamera(Instance& player) override {
    const CameraComponent* camera = GetInstanceCameraComponent(&player);
    return camera != nullptr && camera->layer5Active != 0;
  }
  void StoredSettings(Instance& player, Matrix* frame, float* heading) override {
    const CameraState state = Stored(player);
    *frame = state.transform;
    *heading = state.heading;
  }

 private:
  static CameraState Stored(Instance& player) {
    const Player* owner = Player::Of(&player);
    CameraState state;
    CameraComponentArray::Get().GetStoredCameraState(
        &state, static_cast<uint32_t>(owner != nullptr ? owner->viewIndex : Player::kNoView));
    return state;
  }
};

}  // namespace

PlayerCameraFrames& GetComponentPlayerCameraFrames() {
  static ComponentPlayerCameraFrames frames;
  return frames;
}

PlayerRecoilRig& GetComponentPlayerRecoilRig() {
  static ComponentPlayerRecoilRig rig;
  return rig;
}

PlayerCameraService& GetComponentPlayerCamera() {
  static ComponentPlayerCamera camera;
  return camera;
}

PlayerCameraReads& GetComponentPlayerCameraReads() {
  static ComponentPlayerCameraReads reads;
  return reads;
}

void InstallPlayerCameraService() {
  PlayerCameraServiceSlot().Install(GetComponentPlayerCamera());
  PlayerCameraReadsSlot().Install(GetComponentPlayerCameraReads());
  PlayerRecoilRigSlot().Install(GetComponentPlayerRecoilRig());
  PlayerCameraFramesSlot().Install(GetComponentPlayerCameraFrames());
  PlayerGraphCameraSlot().Install(GetComponentPlayerGraphCamera());
}

}  // namespace zyn
