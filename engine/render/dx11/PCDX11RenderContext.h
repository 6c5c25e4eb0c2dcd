#pragma once
// What the Direct3D 11 render device draws into for one window: the swap chain with its back
// buffer, the render size of the scene targets and their super-sampled size. The context
// makes its swap chain from the device manager's settings, and resizes or re-creates it
// when the window or the settings change. Swap-chain creation and resizing run on the
// thread that owns device work, through the device's swap-chain request.
//
//   auto* context = device->CreateRenderContext(window, 1280, 720, true);
//   ...
//   context->Resize(1600, 900, false);   // new buffers when the size differs
//   context->Present();                  // sync interval 1 unless VSyncMode is 0
//
// Without a window (headless) the swap chain is made for window 0 and presents into the
// recording back buffer all the same.

#include <cstdint>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/RecordingSwapChain.h"

namespace zyn {

class PCDX11DefaultRenderTarget;
class PCDX11DepthBuffer;
class PCDX11RenderDevice;
struct RenderDeviceSettings;

/// The shell's switch of its Alt+Enter full-screen toggle; off while a swap chain is made.
using AltEnterSwitch = void (*)(bool allowed);
/// Installs the switch (null: none); returns the previous one.
AltEnterSwitch SetAltEnterSwitch(AltEnterSwitch toggle);

/// The super-sampling scale of every context: "AntiAliasingMode" 2 → 1.5, 3 → 2, else 1.
float GetSuperSampleScale();
/// Sets the scale from an "AntiAliasingMode" value.
void SetSuperSampleScale(int32_t antiAliasingMode);

/// Buffers of a triple-buffered swap chain, and of a double-buffered one.
constexpr uint32_t kTripleBufferCount = 3;
constexpr uint32_t kDoubleBufferCount = 2;
/// "VSyncMode" that asks for triple buffering.
constexpr int32_t kVSyncTripleBuffered = 2;
/// Colour formats of the context's own back buffer and scene targets.
constexpr uint32_t kFormatHighPrecisionColor = 11;  // R16G16B16A16_UNORM
constexpr uint32_t kFormatColor = 28;               // R8G8B8A8_UNORM

/// A window or buffer size: 0 and below become 1.
inline int32_t AtLeastOnePixel(int32_t size) { return size < 1 ? 1 : size; }

class PCDX11RenderContext : public PCDX11InternalResource {
 public:
  /// Width and height below 1 become 1. Makes its device objects at once when the device exists.
  PCDX11RenderContext(uint32_t window, int32_t width, int32_t height, bool main, PCDX11RenderDevice* device);
  ~PCDX11RenderContext() override;

  /// Makes the swap chain (Alt+Enter off meanwhile), then the size-dependent state.
  bool OnCreateDevice() override;
  /// Drops the size-dependent state and the swap chain (leaving full screen first).
  void OnDestroyDevice() override;
  /// Re-creates the swap chain, or changes the mode, buffering, precision or scale.
  void OnSettingsChanged() override;

  /// New buffers when the size differs or `force` is set (0 becomes 1); nothing without a
  /// swap chain.
  void Resize(int32_t width, int32_t height, bool force);
  /// The device's resize of the main context: the log line and the new buffers when the size
  /// changed (never forced).
  void ResizeUnforced(int32_t width, int32_t height);
  /// Presents with sync interval 1 when "VSyncMode" is not 0 or stereo is on; false when it
  /// failed or there is no swap chain.
  bool Present();
  /// Leaves or enters full screen while the context is in exclusive full screen.
  void SetFullscreen(bool fullscreen);

  // Run by the device's swap-chain request on the thread that owns device work.
  void CreateSwapChain();
  void ResizeSwapChain();

  /// Takes the back buffer, works out the render and scaled sizes, and makes the scene
  /// colour target and depth buffer at render size, their twins at the scaled size (the same
  /// objects at a scale of 1) and the target over the back buffer.
  void CreateSizedTargets();
  /// Drops the targets, the back buffer and the sizes.
  void ReleaseSizedTargets();

  /// The scene's targets at render size (null without a back buffer).
  PCDX11DefaultRenderTarget* GetSceneColorTarget() const { return sceneColor_; }
  PCDX11DepthBuffer* GetSceneDepthBuffer() const { return sceneDepth_; }
  /// The super-sampled twins, the render-size targets themselves at a scale of 1.
  PCDX11DefaultRenderTarget* GetScaledColorTarget() const { return scaledColor_; }
  PCDX11DepthBuffer* GetScaledDepthBuffer() const { return scaledDepth_; }
  PCDX11DefaultRenderTarget* GetBackBufferTarget() const { return backBufferTarget_; }

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  /// The scene targets' size, and their super-sampled size.
  int32_t GetRenderWidth() const { return renderWidth_; }
  int32_t GetRenderHeight() const { return renderHeight_; }
  int32_t GetScaledWidth() const { return scaledWidth_; }
  int32_t GetScaledHeight() const { return scaledHeight_; }
  uint32_t GetBufferCount() const { return bufferCount_; }
  uint8_t GetRefreshRate() const { return refreshRate_; }
  bool IsExclusive() const { return exclusive_; }
  bool IsMain() const { return main_; }
  bool IsTripleBuffered() const { return tripleBuffered_; }
  bool IsHighPrecision() const { return highPrecision_; }
  int32_t GetStereoMode() const { return stereoMode_; }
  uint32_t GetWindow() const { return window_; }
  platform::d3d::SwapChain* GetSwapChain() const { return swapChain_; }
  platform::d3d::Resource* GetBackBuffer() const { return backBuffer_; }
  /// Presents that succeeded.
  uint32_t GetPresentCount() const { return presents_; }

 private:
  struct ModeDesc {
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;
    uint32_t format;
  };
  ModeDesc GetModeDesc(const RenderDeviceSettings& settings) const;
  void ApplyResize(int32_t width, int32_t height);
  bool HighPrecisionWanted(const RenderDeviceSettings& settings) const;

  PCDX11RenderDevice* device_;
  uint32_t window_;
  int32_t width_;
  int32_t height_;
  int32_t renderWidth_ = 0;
  int32_t renderHeight_ = 0;
  int32_t scaledWidth_ = 0;
  int32_t scaledHeight_ = 0;
  int32_t stereoMode_ = 0;
  uint32_t bufferCount_ = kDoubleBufferCount;
  uint8_t refreshRate_ = 0;
  bool exclusive_ = false;
  bool main_;
  bool tripleBuffered_ = false;
  bool highPrecision_ = false;
  platform::d3d::SwapChain* swapChain_ = nullptr;
  platform::d3d::Resource* backBuffer_ = nullptr;
  PCDX11DefaultRenderTarget* sceneColor_ = nullptr;
  PCDX11DefaultRenderTarget* scaledColor_ = nullptr;
  PCDX11DefaultRenderTarget* backBufferTarget_ = nullptr;
  PCDX11DepthBuffer* sceneDepth_ = nullptr;
  PCDX11DepthBuffer* scaledDepth_ = nullptr;
  uint32_t presents_ = 0;
};

}  // namespace zyn
