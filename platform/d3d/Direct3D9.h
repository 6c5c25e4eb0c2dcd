#pragma once
// The Direct3D 9 object of the recording machine: it describes the machine's adapters as
// Direct3D 9 sees them (identifier, capabilities, format and multisample checks, display
// modes, monitor) and makes the one Direct3D 9 device.
//
//   platform::d3d::Direct3D9* d3d = nullptr;
//   if (platform::d3d::Succeeded(platform::d3d::CreateDirect3D9(&d3d))) {
//     for (uint32_t i = 0; i < d3d->GetAdapterCount(); ++i) d3d->GetDeviceCaps(i, kDeviceType9Hal, &caps);
//     d3d->CreateDevice(0, kDeviceType9Hal, window, flags, &parameters, &device);
//     d3d->Release();
//   }

#include <cstdint>
#include <string>

#include "platform/d3d/Caps9.h"
#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/ResultCodes.h"
#include "platform/window/Desktop.h"

namespace platform::d3d {

class Device9;

// Usage bits.
constexpr uint32_t kUsage9RenderTarget = 0x1;
constexpr uint32_t kUsage9DepthStencil = 0x2;
constexpr uint32_t kUsage9Dynamic = 0x200;

// Creation behaviour bits.
constexpr uint32_t kCreate9FpuPreserve = 0x02;
constexpr uint32_t kCreate9Multithreaded = 0x04;
constexpr uint32_t kCreate9PureDevice = 0x10;
constexpr uint32_t kCreate9HardwareVertexProcessing = 0x40;
constexpr uint32_t kCreate9DisableDriverManagement = 0x100;

/// The adapter's identifier.
struct AdapterIdentifier9 {
  std::string description;
  std::string deviceName;  // the display device it drives
  uint32_t vendorId;
  uint32_t deviceId;
};

/// What a device is made or reset with.
struct PresentParameters9 {
  uint32_t backBufferWidth;
  uint32_t backBufferHeight;
  uint32_t backBufferFormat;
  uint32_t backBufferCount;
  uint32_t multiSampleType;  // samples, 0 none
  uint32_t multiSampleQuality;
  uint32_t swapEffect;
  uint64_t deviceWindow;
  bool windowed;
  bool enableAutoDepthStencil;
  uint32_t autoDepthStencilFormat;
  uint32_t flags;
  uint32_t fullscreenRefreshRate;
  uint32_t presentationInterval;
  bool operator==(const PresentParameters9&) const = default;
};

constexpr uint32_t kSwapEffect9Discard = 1;
constexpr uint32_t kSwapEffect9Copy = 3;
constexpr uint32_t kPresentInterval9One = 0x1;
constexpr uint32_t kPresentInterval9Immediate = 0x80000000u;

class Direct3D9 final : public RecordedObject {
 public:
  uint32_t GetAdapterCount() const;
  /// kError9InvalidCall for an ordinal out of range or an identifier the adapter does not give.
  Result GetAdapterIdentifier(uint32_t ordinal, uint32_t flags, AdapterIdentifier9* identifier) const;
  Result GetDeviceCaps(uint32_t ordinal, uint32_t deviceType, Caps9* caps) const;
  /// kOk, or kError9NotAvailable for a use the adapter refuses.
  Result CheckDeviceFormat(uint32_t ordinal, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                           uint32_t resourceType, uint32_t format) const;
  Result CheckDepthStencilMatch(uint32_t ordinal, uint32_t deviceType, uint32_t adapterFormat,
                                uint32_t targetFormat, uint32_t depthFormat) const;
  /// kOk with the quality levels (optional) when the adapter offers the sample count.
  Result CheckDeviceMultiSampleType(uint32_t ordinal, uint32_t deviceType, uint32_t format, bool windowed,
                                    uint32_t samples, uint32_t* qualityLevels) const;
  uint32_t GetAdapterModeCount(uint32_t ordinal, uint32_t format) const;
  Result EnumAdapterModes(uint32_t ordinal, uint32_t format, uint32_t index, Mode9* mode) const;
  /// The first output's monitor; 0 when the adapter has none.
  MonitorHandle GetAdapterMonitor(uint32_t ordinal) const;
  /// The device (the injected CreateDevice failures and the machine's failed creations make
  /// none); the parameters' back-buffer size comes from the window when windowed and 0.
  Result CreateDevice(uint32_t ordinal, uint32_t deviceType, uint64_t focusWindow, uint32_t behaviourFlags,
                      const PresentParameters9* parameters, Device9** device);
};

/// The Direct3D 9 object; kError9NotAvailable when the machine has no Direct3D 9.
Result CreateDirect3D9(Direct3D9** d3d);

}  // namespace platform::d3d
