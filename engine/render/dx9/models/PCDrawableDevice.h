#pragma once
// What instance drawables and placed models ask of the render side, answered by the
// Direct3D 9 device: the common answers (CommonDrawableDevice), draw parameters kept from
// frame to frame and copied into frame memory at each draw, and the placed-model factory.
//
//   zyn::PCDrawableDeviceInstall install(device);   // in force while the device lives

#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/models/CommonDrawableDevice.h"
#include "engine/render/models/CommonRenderModelFactory.h"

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
  explicit PCDrawableDeviceInstall(PCRenderDevice* device);

 private:
  /// Kept draw parameters for a placed model.
  static std::unique_ptr<DrawMatrices> MakeDrawMatrices(CommonRenderDevice* device);

  PCDrawableDevice drawables_;
  CommonRenderModelFactory models_;
  ScopedService<DrawableRenderDevice> use_;
  ScopedService<RenderModelFactory> useModels_;
};

}  // namespace zyn
