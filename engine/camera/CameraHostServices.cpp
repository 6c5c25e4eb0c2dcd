#include "engine/camera/CameraHostServices.h"


namespace zyn {

namespace {

// The least render view's near plane.
constexpr float kLeastNearPlane = 0.1f;
constexpr float kLeastFarPlane = 1000.0f;

// One 30 Hz frame each step, both clocks at 0, the pad active and its sticks still, a 16:9
// display.
class LeastCameraShellServices final : public CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return 0; }
  uint32_t FrameTimeMs() override { return 0; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const Instance&) override { return 0.0f; }
  float DisplayAspectRatio() override { return CameraRenderServices::kDefaultAspectRatio; }
};

// Programs without the game's renderer: every view has the least view's clip distances and
// 16:9; no scene is being rendered.
class LeastCameraRenderServices final : public CameraRenderServices {
 public:
  float GetNearPlane(int32_t) override { return kLeastNearPlane; }
  float GetFarPlane(int32_t) override { return kLeastFarPlane; }
  float GetAspectRatio(int32_t) override { return kDefaultAspectRatio; }
  void StopViewShakes(uint32_t) override {}
  bool GetSceneNearDistance(float*) override { return false; }
};

class LeastCameraViewListeners final : public CameraViewListeners {
 public:
  void* Create(uint32_t) override { return nullptr; }
  void Attach(void*, InstanceHandle) override {}
  void Move(void*, const Matrix&) override {}
  void Destroy(void*) override {}
};

class LeastCameraCinematics final : public CameraCinematics {
 public:
  void ApplyCameraIfActive() override {}
};

}  // namespace

ServiceSlot<CameraShellServices>& CameraShellServicesSlot() {
  static LeastCameraShellServices least;
  static ServiceSlot<CameraShellServices> slot(least);
  return slot;
}

ServiceSlot<CameraRenderServices>& CameraRenderServicesSlot() {
  static LeastCameraRenderServices least;
  static ServiceSlot<CameraRenderServices> slot(least);
  return slot;
}

ServiceSlot<CameraViewListeners>& CameraViewListenersSlot() {
  static LeastCameraViewListeners least;
  static ServiceSlot<CameraViewListeners> slot(least);
  return slot;
}

ServiceSlot<CameraCinematics>& CameraCinematicsSlot() {
  static LeastCameraCinematics least;
  static ServiceSlot<CameraCinematics> slot(least);
  return slot;
}

}  // namespace zyn
