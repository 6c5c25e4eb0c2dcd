#pragma once
// The renderer choice and the device manager of the chosen back end: which back end runs,
// the adapters, outputs and display modes it offers, and the device it creates for the
// game window. The first slice over the Direct3D stand-in (platform/d3d): enough for the
// start-up, the graphics settings and their editor.
//
//   int32_t renderApi = settings.renderApi;
//   if (!zyn::ChooseRenderer(allowD3D11, &renderApi)) ...   // no usable back end
//   zyn::DeviceManager* manager = zyn::GetDeviceManager();
//   if (!zyn::CreateRenderDevice(window, params)) ...        // retry through the settings dialog
//   zyn::SetRendererInUse();
//   ...
//   zyn::ReleaseRenderers();

#include <cstdint>

#include "engine/render/Letterbox.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {

/// The back end in use.
enum class RendererKind : int32_t { D3D9 = 0, D3D11 = 1 };

/// Render API setting values.
constexpr int32_t kRenderApiAutomatic = 0;
constexpr int32_t kRenderApiD3D9 = 9;
constexpr int32_t kRenderApiD3D11Level10 = 10;
constexpr int32_t kRenderApiD3D11 = 11;

/// Device states; any nonzero state counts as occluded or lost.
constexpr int32_t kDeviceUsable = 0;
constexpr int32_t kDeviceLost = 1;  // Direct3D 9: a reset may bring it back
constexpr int32_t kDeviceRemoved = -3;
constexpr int32_t kDeviceHung = -4;

/// What the device is created with.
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

class DeviceManager {
 public:
  explicit DeviceManager(RendererKind kind) : kind_(kind) {}

  /// The back end this manager drives.
  RendererKind Kind() const { return kind_; }
  /// Number of adapters.
  int32_t GetAdapterCount() const;
  /// The adapter at the index, or null.
  const platform::d3d::Adapter* GetAdapter(int32_t index) const;
  /// The output of the adapter, or null.
  const platform::d3d::Output* GetOutput(int32_t adapter, int32_t output) const;
  /// True when the back end's debug runtime is installed.
  bool IsDebugRuntimeActive() const;
  /// Moves width and height to the nearest display mode of the output (first adapter and
  /// output when the ids are out of range); nothing when it offers none.
  void FindNearestDisplayMode(int32_t adapter, int32_t output, uint16_t* width, uint16_t* height) const;
  /// The refresh rate of the desktop's current mode (60 when unknown).
  uint8_t GetDefaultRefreshRate() const;
  /// True when stereo 3D can be shown on the adapter.
  bool SupportsStereo(int32_t adapter) const;
  /// True when the adapter supports the high-precision render target formats.
  bool SupportsHighPrecisionTargets(int32_t adapter) const;

  /// Creates (or re-creates) the device; false on failure (no device then).
  bool CreateDevice(const DeviceParams& params);
  /// Resizes the back buffers to a client size.
  void ResizeBackBuffers(uint16_t width, uint16_t height) {
    params_.width = width;
    params_.height = height;
  }
  /// Releases the device.
  void ReleaseDevice() { hasDevice_ = false; }
  /// True while a device exists.
  bool HasDevice() const { return hasDevice_; }
  /// The parameters of the device in use.
  const DeviceParams& GetDeviceParams() const { return params_; }
  /// True when the device is in full-screen mode.
  bool IsFullscreen() const { return hasDevice_ && params_.fullscreen && params_.exclusiveFullscreen; }
  /// Direct3D 11: tells the swap chain whether it holds the output full screen (the window
  /// was activated) or gives it back (deactivated); nothing without a device.
  void SetSwapChainFullscreen(bool fullscreen) {
    if (hasDevice_) swapChainFullscreen_ = fullscreen;
  }
  /// The full-screen state the swap chain was last told.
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

  /// The brightness setting the back end's gamma output uses.
  void SetBrightness(float brightness) { brightness_ = brightness; }
  float GetBrightness() const { return brightness_; }

 private:
  RendererKind kind_;
  bool hasDevice_ = false;
  float brightness_ = 0.0f;
  DeviceParams params_{};
  LetterboxViewport viewport_{};
  bool letterboxEnabled_ = true;
  bool swapChainFullscreen_ = false;
};

/// Checks which back ends can be created and picks one: Direct3D 11 when it is usable,
/// allowed and the render API is not 9, else Direct3D 9. Resets a render API the machine
/// cannot honour to automatic. False when neither back end can be created.
bool ChooseRenderer(bool allowD3D11, int32_t* renderApi);
/// True when Direct3D 11 can be created on some adapter (at feature level 10_0 or more).
bool IsD3D11Usable();
/// The back end chosen.
RendererKind GetRendererKind();
/// The chosen back end's device manager, or null before the choice and after the release.
DeviceManager* GetDeviceManager();
/// Creates the device of the chosen back end for the window.
bool CreateRenderDevice(const DeviceParams& params);
/// Frees the back end that was not chosen and logs which one is in use.
void SetRendererInUse();
/// Releases both back ends' device managers.
void ReleaseRenderers();

}  // namespace zyn
