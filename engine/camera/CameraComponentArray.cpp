/*
 * Provides the camera array in force through a service slot, with a do-nothing array as the
 * fallback that gives default view settings. The free functions forward to whatever the slot
 * holds.
 */
#include "engine/camera/CameraComponentArray.h"

namespace zyn {
namespace {

// No cameras: every view has the default settings.
class LeastCameraComponentArray final : public CameraComponentArray {
 public:
  void ResetCameras() override {}
  void UpdateCameras() override {}
  CameraViewSettings GetViewSettings(int /*view*/) const override { return {}; }
  bool WantsViewsBeforeCameras() const override { return false; }
};

}  // namespace

ServiceSlot<CameraComponentArray>& CameraComponentArraySlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastCameraComponentArray least;
  static ServiceSlot<CameraComponentArray> slot(least);
  return slot;
}

CameraComponentArray& GetCameraComponentArray() { return CameraComponentArraySlot().Get(); }

void UpdateCameras() { GetCameraComponentArray().UpdateCameras(); }

}  // namespace zyn
