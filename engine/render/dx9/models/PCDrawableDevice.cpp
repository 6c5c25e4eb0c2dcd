#include "engine/render/dx9/models/PCDrawableDevice.h"

#include <new>

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/models/DrawMatrices.h"

namespace zyn {

PCDrawableDevice::PCDrawableDevice(PCRenderDevice* device) : CommonDrawableDevice(device), device_(device) {}

IMatrixState* PCDrawableDevice::CreateMatrixState() { return new (std::nothrow) DrawMatrices(device_); }

}  // namespace zyn
