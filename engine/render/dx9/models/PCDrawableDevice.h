#pragma once
// What instance drawables ask of the render side, answered by the Direct3D 9 device: the
// common answers (CommonDrawableDevice) and draw parameters kept from frame to frame, copied
// into frame memory at each draw.
//
//   zyn::PCDrawableDeviceInstall install(device);   // in force while the device lives

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/models/CommonDrawableDevice.h"

namespace zyn {

class PCRenderDevice;

class PCDrawableDevice final : public CommonDrawableDevice {
 public:
  explicit PCDrawableDevice(PCRenderDevice* device);

  /// Kept draw parameters (DrawMatrices) the device's instances draw with.
  IMatrixState* CreateMatrixState() override;

 private:
  PCRenderDevice* device_;
};

/// The device's answers to drawables, in force for as long as the device lives; what was in
/// force before comes back after.
class PCDrawableDeviceInstall {
 public:
  explicit PCDrawableDeviceInstall(PCRenderDevice* device) : drawables_(device), use_(DrawableRenderDeviceSlot(), drawables_) {}

 private:
  PCDrawableDevice drawables_;
  ScopedService<DrawableRenderDevice> use_;
};

}  // namespace zyn
