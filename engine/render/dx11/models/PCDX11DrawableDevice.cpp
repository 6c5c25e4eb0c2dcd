#include "engine/render/dx11/models/PCDX11DrawableDevice.h"

#include <new>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/PCDX11DrawMatrices.h"

namespace zyn {

PCDX11DrawableDevice::PCDX11DrawableDevice(PCDX11RenderDevice* device)
    : CommonDrawableDevice(device), device_(device) {}

IMatrixState* PCDX11DrawableDevice::CreateMatrixState() { return new (std::nothrow) PCDX11DrawMatrices(device_); }

}  // namespace zyn
