/*
 * Puts the Direct3D 11 device's drawable, model and immediate-draw answers into their service
 * slots for as long as the install object lives.
 */
#include "engine/render/dx11/models/PCDX11DrawableDevice.h"

#include <memory>
#include <new>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/PCDX11DrawMatrices.h"

namespace zyn {

PCDX11DrawableDevice::PCDX11DrawableDevice(PCDX11RenderDevice* device)
    : CommonDrawableDevice(device), device_(device) {}

IMatrixState* PCDX11DrawableDevice::CreateMatrixState() { return new (std::nothrow) PCDX11DrawMatrices(device_); }

// The scoped services are declared after the objects they are given, so they are destroyed first
// and no slot is left holding a dead object.
PCDX11DrawableDeviceInstall::PCDX11DrawableDeviceInstall(PCDX11RenderDevice* device)
    : drawables_(device),
      models_(device, &MakeDrawMatrices),
      immediate_(device),
      useDrawables_(DrawableRenderDeviceSlot(), drawables_),
      useModels_(RenderModelFactorySlot(), models_),
      useImmediate_(ImmediateDrawDeviceSlot(), immediate_) {}

// The factory is made with this device, so the device it hands back is this one.
std::unique_ptr<DrawMatrices> PCDX11DrawableDeviceInstall::MakeDrawMatrices(CommonRenderDevice* device) {
  return std::make_unique<PCDX11DrawMatrices>(static_cast<PCDX11RenderDevice*>(device));
}

}  // namespace zyn
