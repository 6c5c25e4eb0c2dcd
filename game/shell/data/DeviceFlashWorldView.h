#pragma once
// The world view placed movies read, from the render device: the current scene's camera, view
// and projection, and a point's place in the player's HUD frame (512 x 448 units centred on
// the screen) through the same scene.
//
//   zyn::FlashWorldViewSlot().Install(zyn::GetDeviceFlashWorldView());   // at the Flash UI's start

#include "game/ui/flash/ScaleformWorldPlacement.h"

namespace zyn {

class DeviceFlashWorldView final : public FlashWorldView {
 public:
  bool CameraMatrices(FlashCameraMatrices* out) override;
  bool ProjectToPlayerScreen(const Vector3& world, float* x, float* y) override;
};

/// The one the shell installs.
DeviceFlashWorldView& GetDeviceFlashWorldView();

}  // namespace zyn
