#pragma once
// The interface both render back ends' device managers share: settings, validation, the
// adapter list and the multi-display viewport. Start-up picks one back end; render code
// reaches its manager and reads the settings through it.

#include <cstdint>

#include "engine/render/RenderDeviceSettings.h"

namespace zyn {

/// The centre display of a spanning mode (all zero when the mode spans nothing).
struct SurroundViewport {
  uint8_t centreDisplay;
  uint8_t secondFlag;
  int16_t centreLeft;
  int16_t centreTop;
  uint16_t centreWidth;
  uint16_t centreHeight;
  uint16_t fullWidth;
  uint16_t fullHeight;
};
static_assert(sizeof(SurroundViewport) == 14);

class IPCDeviceManager {
 public:
  virtual ~IPCDeviceManager() = default;
  /// Validates and takes the settings, then makes the device (first call) or applies them.
  virtual bool Init(uint32_t window, const RenderDeviceSettings& settings) = 0;
  /// -1 idle or creating, 0 created, -3 invalid adapter or no concurrent creation, -4 creation failed.
  virtual int32_t GetStatus() const = 0;
  /// The manager's own copy of the settings.
  virtual RenderDeviceSettings* GetSettings() = 0;
  virtual void SetBrightness(float brightness) = 0;
  /// True when the settings can be used; may clear `stereoEnabled`.
  virtual bool ValidateSettings(RenderDeviceSettings* settings) = 0;
  /// True when the full-screen size is a mode of the output; moves *rate to the mode's first
  /// rate when the mode lacks it.
  virtual bool ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) = 0;
  virtual bool IsDebugRuntime() const = 0;
  virtual bool IsDepthBoundsTestSupported() const = 0;
  virtual int32_t GetAdapterCount() const = 0;
  /// The adapter's PCI ids; false when the index is out of range.
  virtual bool GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const = 0;
  /// The largest mode of the first output not above the size (written back); its index or -1.
  virtual int32_t FitDisplayMode(uint16_t* width, uint16_t* height) const = 0;
  virtual const SurroundViewport* GetSurroundViewport() const = 0;
  virtual bool HasSurroundModes() const = 0;
  virtual bool IsNvidiaAdapter() const = 0;
  /// Makes the device again after a failure; true when a device is ready (or only lost).
  virtual bool RecoverDevice() = 0;
  /// Once a frame: notices a lost device and resets it once it can be.
  virtual void CheckDeviceLost() = 0;
};

}  // namespace zyn
