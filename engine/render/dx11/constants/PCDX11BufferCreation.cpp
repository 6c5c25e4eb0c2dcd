/*
 * Makes a device buffer through the manager's device and turns a missing manager, a missing device
 * and a refused creation into one logged failure that answers null.
 */
#include "engine/render/dx11/constants/PCDX11BufferCreation.h"

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "platform/d3d/RecordingDevice.h"

namespace zyn {

platform::d3d::Resource* CreateLoggedBuffer(PCDX11DeviceManager* manager,
                                            const platform::d3d::BufferDescription& description, const void* data,
                                            const char* failure) {
  platform::d3d::Device* device = manager != nullptr ? manager->GetDevice() : nullptr;
  platform::d3d::Resource* buffer = nullptr;
  // Without a device the invalid-call code takes the place of a result, so this case also reaches
  // the log line and the memory statistics below.
  const platform::d3d::Result result =
      device != nullptr ? device->CreateBuffer(description, data, &buffer) : platform::d3d::kErrorInvalidCall;
  if (platform::d3d::Succeeded(result)) return buffer;
  Log("%s: ID3D11Device::CreateBuffer failed with HRESULT 0x%08x (BindFlags=%d, ByteWidth=%d)", failure,
      static_cast<uint32_t>(result), description.bindFlags, description.byteWidth);
  LogMemoryStatistics();
  return nullptr;
}

}  // namespace zyn
