#pragma once
// What instance drawables ask of the render side, answered by the Direct3D 11 device: the
// common answers (CommonDrawableDevice) and draw parameters copied into frame memory at each
// draw.
//
//   zyn::PCDX11DrawableDevice drawing(device);
//   zyn::ScopedService<zyn::DrawableRenderDevice> use(zyn::DrawableRenderDeviceSlot(), drawing);

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/dx11/draws/PCDX11ImmediateDrawDevice.h"
#include "engine/render/models/CommonRenderModelFactory.h"
#include "engine/render/models/CommonDrawableDevice.h"

namespace zyn {

class PCDX11RenderDevice;

class PCDX11DrawableDevice final : public CommonDrawableDevice {
 public:
  /// The section type whose resources hold the loaded render models.
  static constexpr uint32_t kRenderResourceSectionType = 12;

  explicit PCDX11DrawableDevice(PCDX11RenderDevice* device);

  /// Draw parameters (PCDX11DrawMatrices) copied into frame memory at each draw.
  IMatrixState* CreateMatrixState() override;

 private:
  PCDX11RenderDevice* device_;
};

/// The process device's answers to drawables, placed models and immediate draws, in force
/// for as long as the device lives; what was in force before comes back after.
class PCDX11DrawableDeviceInstall {
 public:
  explicit PCDX11DrawableDeviceInstall(PCDX11RenderDevice* device);

  /// The device's kept draw parameters for a placed model (the device is this back end's).
  static std::unique_ptr<DrawMatrices> MakeDrawMatrices(CommonRenderDevice* device);

 private:
  PCDX11DrawableDevice drawables_;
  CommonRenderModelFactory models_;
  PCDX11ImmediateDrawDevice immediate_;
  ScopedService<DrawableRenderDevice> useDrawables_;
  ScopedService<RenderModelFactory> useModels_;
  ScopedService<ImmediateDrawDevice> useImmediate_;
};

}  // namespace zyn
