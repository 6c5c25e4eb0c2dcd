#include "engine/camera/CameraHostServices.h"

#include "engine/camera/CameraComponentArray.h"

namespace zyn {

namespace {

// One 30 Hz frame each step, both clocks at 0, the pad active and its sticks still.
class LeastCameraShellServices final : public CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return 0; }
  uint32_t FrameTimeMs() override { return 0; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const Instance&) override { return 0.0f; }
};

// Every view has the least view's near plane and 16:9.
class LeastCameraRenderServices final : public CameraRenderServices {
 public:
  float GetNearPlane(int32_t) override { return CameraViewSettings{}.nearPlane; }
  float GetAspectRatio(int32_t) override { return kDefaultAspectRatio; }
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

}  // namespace zyn
