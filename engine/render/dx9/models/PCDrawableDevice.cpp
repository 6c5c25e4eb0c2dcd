/*
 * Puts Direct3D 9 answers into the drawable and placed-model service slots, both handing out
 * DrawMatrices made on the device.
 */
#include "engine/render/dx9/models/PCDrawableDevice.h"

#include <memory>
#include <new>

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/models/DrawMatrices.h"

namespace zyn {

PCDrawableDevice::PCDrawableDevice(PCRenderDevice* device) : CommonDrawableDevice(device), device_(device) {}

// Null when memory runs out, since the allocation does not throw.
IMatrixState* PCDrawableDevice::CreateMatrixState() { return new (std::nothrow) DrawMatrices(device_); }

// The slot holders are declared after the objects they install, so they are destroyed first.
PCDrawableDeviceInstall::PCDrawableDeviceInstall(PCRenderDevice* device)
    : drawables_(device),
      models_(device, &MakeDrawMatrices),
      use_(DrawableRenderDeviceSlot(), drawables_),
      useModels_(RenderModelFactorySlot(), models_) {}

std::unique_ptr<DrawMatrices> PCDrawableDeviceInstall::MakeDrawMatrices(CommonRenderDevice* device) {
  return std::make_unique<DrawMatrices>(device);
}

}  // namespace zyn
