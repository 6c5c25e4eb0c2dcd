#pragma once
// The render device of the game window as the shell drives it: the chosen back end's manager
// makes it from the shell's settings and the window's size; the shell keeps the size and mode
// it was made with, the letterbox viewport, whether the swap chain holds the output, and reads
// the machine's device state (lost, removed, hung).
//
//   if (!zyn::CreateRenderDevice(zyn::DeviceParamsFor(settings))) ...   // the dialog, again
//   zyn::GetWindowDevice().GetViewport() ...
//   if (zyn::GetWindowDevice().GetDeviceState() == zyn::kDeviceRemoved) ...

#include <cstdint>

#include "engine/render/device/Letterbox.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {

/// Device states; any nonzero state counts as occluded or lost.
constexpr int32_t kDeviceUsable = 0;
constexpr int32_t kDeviceLost = 1;  // Direct3D 9: a reset may bring it back
constexpr int32_t kDeviceRemoved = -3;
constexpr int32_t kDeviceHung = -4;

/// What the device is made with.
struct DeviceParams {
  uint32_t window;  // the window layer's id of the game window
  uint16_t width;   // back-buffer size in full screen; the client size otherwise
  uint16_t height;
  uint8_t refreshRate;
  bool fullscreen;
  bool exclusiveFullscreen;
  int32_t adapter;  // Direct3D 11 adapter id, or the Direct3D 9 adapter id
  int32_t output;   // Direct3D 11 output id
};

class WindowDevice {
 public:
  /// Initialises the chosen manager for the window with the shell's settings and the
  /// parameters: it makes the device, or applies them to the one it has (a removed or hung
  /// device goes first and a new one is made). False on failure (no device then).
  bool Create(const DeviceParams& params);
  /// Forgets the device (the managers' shutdown drops it).
  void Release() { hasDevice_ = false; }
  /// Resizes the back buffers to a client size.
  void ResizeBackBuffers(uint16_t width, uint16_t height) {
    params_.width = width;
    params_.height = height;
  }
  bool HasDevice() const { return hasDevice_; }
  /// The parameters of the device in use.
  const DeviceParams& GetDeviceParams() const { return params_; }
  /// True when the device is in exclusive full-screen mode.
  bool IsFullscreen() const { return hasDevice_ && params_.fullscreen && params_.exclusiveFullscreen; }
  /// Direct3D 11: tells the swap chain whether it holds the output full screen (the window
  /// was activated) or gives it back (deactivated); nothing without a device.
  void SetSwapChainFullscreen(bool fullscreen) {
    if (hasDevice_) swapChainFullscreen_ = fullscreen;
  }
  bool IsSwapChainFullscreen() const { return swapChainFullscreen_; }
  /// The device state (kDeviceUsable, kDeviceLost, kDeviceRemoved, kDeviceHung ...).
  int32_t GetDeviceState() const;
  /// Direct3D 9: true while the device is lost (windows switched, display changed).
  bool IsDeviceLost() const;
  /// Direct3D 9: tries to reset a lost device; true when it is usable again.
  bool RestoreDevice();
  /// The viewport within the back buffer, and whether letterboxing is on.
  LetterboxViewport& GetViewport() { return viewport_; }
  void SetLetterboxEnabled(bool enabled) { letterboxEnabled_ = enabled; }
  bool IsLetterboxEnabled() const { return letterboxEnabled_; }

 private:
  bool hasDevice_ = false;
  DeviceParams params_{};
  LetterboxViewport viewport_{};
  bool letterboxEnabled_ = true;
  bool swapChainFullscreen_ = false;
};

/// The game window's device (main thread).
WindowDevice& GetWindowDevice();
/// GetWindowDevice().Create(params).
bool CreateRenderDevice(const DeviceParams& params);
/// The machine's adapter at the index, or null.
const platform::d3d::Adapter* GetMachineAdapter(int32_t index);
/// The machine's output of the adapter, or null.
const platform::d3d::Output* GetMachineOutput(int32_t adapter, int32_t output);

}  // namespace zyn
