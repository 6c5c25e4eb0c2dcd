/*
 * Keeps one window's swap chain and the scene targets sized from it. The chain is made and resized
 * through the device's swap-chain request; CreateSizedTargets then takes the back buffer and
 * derives the render and scaled sizes. Targets have to be released before a resize, because the
 * chain cannot replace buffers that are still referenced. A settings change either rebuilds
 * everything or goes through Resize, forced when something besides the size differs. The
 * super-sampling scale is one value shared by all contexts.
 */
#include "engine/render/dx11/PCDX11RenderContext.h"

#include <cstdint>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/d3d/RecordingFactory.h"

namespace zyn {
namespace {
constexpr int32_t kAntiAliasingOneAndAHalf = 2;
constexpr int32_t kAntiAliasingDouble = 3;
constexpr float kScaleOneAndAHalf = 1.5f;
constexpr float kScaleDouble = 2.0f;
constexpr uint32_t kSyncEveryRefresh = 1;
constexpr uint32_t kNoSync = 0;
/// The scene colour target takes the format given; the depth buffer and the back-buffer
/// target are plain device surfaces.
constexpr uint32_t kSceneColorFlags = 0x41;
constexpr uint32_t kSceneDepthFlags = 0x1;
constexpr uint32_t kBackBufferTargetFlags = 0x1;

// A context notices a change of this shared value by comparing its stored scaled width with a
// fresh Scaled result.
float g_superSampleScale = 1.0f;
AltEnterSwitch g_altEnterSwitch = nullptr;

void SwitchAltEnter(bool allowed) {
  if (g_altEnterSwitch != nullptr) g_altEnterSwitch(allowed);
}

// Rounds toward zero: 1365 at a scale of 1.5 is 2047.5 and becomes 2047.
int32_t Scaled(int32_t size) { return static_cast<int32_t>(static_cast<float>(size) * g_superSampleScale); }
}  // namespace

AltEnterSwitch SetAltEnterSwitch(AltEnterSwitch toggle) {
  const AltEnterSwitch previous = g_altEnterSwitch;
  g_altEnterSwitch = toggle;
  return previous;
}

float GetSuperSampleScale() { return g_superSampleScale; }

void SetSuperSampleScale(int32_t antiAliasingMode) {
  if (antiAliasingMode == kAntiAliasingOneAndAHalf) {
    g_superSampleScale = kScaleOneAndAHalf;
  } else if (antiAliasingMode == kAntiAliasingDouble) {
    g_superSampleScale = kScaleDouble;
  } else {
    g_superSampleScale = 1.0f;
  }
}

PCDX11RenderContext::PCDX11RenderContext(uint32_t window, int32_t width, int32_t height, bool main,
                                         PCDX11RenderDevice* device)
    : PCDX11InternalResource(device->GetManager()),
      device_(device),
      window_(window),
      width_(AtLeastOnePixel(width)),
      height_(AtLeastOnePixel(height)),
      main_(main) {
  // Comes last because OnCreateDevice reads the members set above. During construction the virtual
  // call reaches this class's override, not that of a further derived class.
  CreateIfDeviceExists();
}

// Runs while the base is still intact; the base destructor then unlinks the context from the
// manager.
PCDX11RenderContext::~PCDX11RenderContext() { OnDestroyDevice(); }

bool PCDX11RenderContext::HighPrecisionWanted(const RenderDeviceSettings& settings) const {
  return settings.highPrecisionTargets && GetManager()->Has16BitBlending();
}

// Windowed mode takes the context's own size, and both kinds of full screen take the size in the
// settings. The refresh rate is copied in either case.
PCDX11RenderContext::ModeDesc PCDX11RenderContext::GetModeDesc(const RenderDeviceSettings& settings) const {
  ModeDesc mode{};
  mode.width = settings.fullscreen ? settings.fullscreenWidth : static_cast<uint32_t>(width_);
  mode.height = settings.fullscreen ? settings.fullscreenHeight : static_cast<uint32_t>(height_);
  mode.refreshRate = settings.fullscreenRefreshRate;
  mode.format = kFormatColor;
  return mode;
}

bool PCDX11RenderContext::OnCreateDevice() {
  SwitchAltEnter(false);
  // The request has to be complete before CreateSizedTargets, which looks at swapChain_ to decide
  // where the back buffer comes from.
  device_->RunSwapChainRequest(this, true);
  SwitchAltEnter(true);
  CreateSizedTargets();
  return true;
}

void PCDX11RenderContext::OnDestroyDevice() {
  // The targets go first, since one of them lies over the chain's back buffer. After a first call
  // the pointers are null, so the destructor can run this again.
  ReleaseSizedTargets();
  if (swapChain_ == nullptr) return;
  // DXGI requires a swap chain to leave full screen before its last reference is released.
  swapChain_->SetFullscreenState(false);
  swapChain_->Release();
  swapChain_ = nullptr;
}

void PCDX11RenderContext::CreateSwapChain() {
  PCDX11DeviceManager* manager = GetManager();
  const RenderDeviceSettings& settings = *manager->GetSettings();
  ModeDesc mode = GetModeDesc(settings);
  if (settings.fullscreen) {
    // Exclusive full screen adopts the size in the settings, while borderless keeps the context's
    // own. With settings of 1920x1080 and a 1280x720 context, the exclusive chain is 1920x1080 and
    // the borderless one 1280x720.
    if (settings.exclusiveFullscreen) {
      width_ = AtLeastOnePixel(static_cast<int32_t>(mode.width));
      height_ = AtLeastOnePixel(static_cast<int32_t>(mode.height));
    }
    mode.width = static_cast<uint32_t>(width_);
    mode.height = static_cast<uint32_t>(height_);
    refreshRate_ = settings.fullscreenRefreshRate;
  }
  exclusive_ = settings.fullscreen && settings.exclusiveFullscreen;
  tripleBuffered_ = settings.vsyncMode == kVSyncTripleBuffered;
  bufferCount_ = tripleBuffered_ ? kTripleBufferCount : kDoubleBufferCount;

  const platform::d3d::SwapChainDescription description{window_, mode.width, mode.height, mode.format, bufferCount_,
                                                        true};
  platform::d3d::SwapChain* made = nullptr;
  const platform::d3d::Result created = manager->GetFactory()->CreateSwapChain(manager->GetDevice(), description, &made);
  Log("CreateSwapChain() = %x", static_cast<uint32_t>(created));
  // swapChain_ stays null after a failure. Present then returns false, Resize does nothing, and
  // CreateSizedTargets makes a texture in place of the back buffer.
  if (made == nullptr) return;
  if (exclusive_) {
    const platform::d3d::Result full = made->SetFullscreenState(true);
    Log("SetFullscreenState() = %x", static_cast<uint32_t>(full));
  }
  // The first present clears the new buffer; it is tried until the chain takes it.
  platform::d3d::Resource* buffer = nullptr;
  platform::d3d::View* view = nullptr;
  if (platform::d3d::Succeeded(made->GetBackBuffer(&buffer)) &&
      platform::d3d::Succeeded(
          manager->GetDevice()->CreateView(platform::d3d::ViewKind::RenderTarget, buffer, mode.format, &view))) {
    static constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    do {
      manager->GetImmediateContext()->ClearRenderTargetView(view, kBlack);
    } while (!platform::d3d::Succeeded(made->Present(kSyncEveryRefresh, 0)));
  }
  // Both local references are dropped here, as one left over would make a later ResizeBuffers
  // fail.
  if (view != nullptr) view->Release();
  if (buffer != nullptr) buffer->Release();
  swapChain_ = made;
  stereoMode_ = manager->GetStereoMode(nullptr);
  // Settled before CreateSizedTargets runs, because it picks the colour format from this flag and
  // the scaled size from the scale set next.
  highPrecision_ = HighPrecisionWanted(settings);
  SetSuperSampleScale(settings.antiAliasingMode);
}

void PCDX11RenderContext::ResizeSwapChain() {
  // The chain is used unchecked: Resize, which leads here through ApplyResize, has already
  // returned if there is none.
  const platform::d3d::Result result =
      swapChain_->ResizeBuffers(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), kFormatColor);
  Log("ResizeSwapChain(%d,%d) == %x", width_, height_, static_cast<uint32_t>(result));
}

void PCDX11RenderContext::CreateSizedTargets() {
  PCDX11DeviceManager* manager = GetManager();
  const RenderDeviceSettings& settings = *manager->GetSettings();
  if (swapChain_ != nullptr) {
    // GetBackBuffer adds a reference, which ReleaseSizedTargets gives back.
    swapChain_->GetBackBuffer(&backBuffer_);
  } else if (manager->GetDevice() != nullptr) {
    // Without a chain a plain texture serves as the back buffer. It can be both drawn to and
    // sampled, and unlike the chain's own buffer it follows highPrecision_.
    const ModeDesc mode = GetModeDesc(settings);
    platform::d3d::TextureDescription description{};
    description.width = mode.width;
    description.height = mode.height;
    description.mipLevels = 1;
    description.arraySize = 1;
    description.format = highPrecision_ ? kFormatHighPrecisionColor : mode.format;
    description.sampleCount = 1;
    description.usage = platform::d3d::kUsageDefault;
    description.bindFlags = platform::d3d::kBindShaderResource | platform::d3d::kBindRenderTarget;
    manager->GetDevice()->CreateTexture2D(description, nullptr, &backBuffer_);
  }
  if (backBuffer_ == nullptr) return;
  // Borderless full screen renders at the size in the settings whatever the chain's size is:
  // settings of 1280x720 over a 1920x1080 back buffer give 1280x720 scene targets and a 1920x1080
  // back-buffer target.
  const bool borderless = settings.fullscreen && !settings.exclusiveFullscreen;
  renderWidth_ = borderless ? settings.fullscreenWidth : static_cast<int32_t>(backBuffer_->Texture().width);
  renderHeight_ = borderless ? settings.fullscreenHeight : static_cast<int32_t>(backBuffer_->Texture().height);
  scaledWidth_ = Scaled(renderWidth_);
  scaledHeight_ = Scaled(renderHeight_);
  const uint32_t colorFormat = highPrecision_ ? kFormatHighPrecisionColor : kFormatColor;
  const AdapterInfo* adapter = manager->GetCurrentAdapter();
  // The typeless fallback lets one texture have both a depth view and a shader view.
  const uint32_t depthFormat = adapter != nullptr ? adapter->depthFormat : platform::d3d::kFormatR24G8Typeless;
  const auto width = static_cast<uint32_t>(renderWidth_), height = static_cast<uint32_t>(renderHeight_);
  sceneColor_ = new PCDX11DefaultRenderTarget(width, height, kSceneColorFlags, colorFormat, device_, nullptr);
  sceneDepth_ = new PCDX11DepthBuffer(width, height, kSceneDepthFlags, depthFormat, device_);
  // A 1280x720 render size at a scale of 1.5 gets separate 1920x1080 twins. At 1 the scaled
  // pointers alias the scene targets, and ReleaseSizedTargets relies on that comparison.
  const bool scaled = scaledWidth_ != renderWidth_ || scaledHeight_ != renderHeight_;
  const auto scaledW = static_cast<uint32_t>(scaledWidth_), scaledH = static_cast<uint32_t>(scaledHeight_);
  scaledColor_ = scaled ? new PCDX11DefaultRenderTarget(scaledW, scaledH, kSceneColorFlags, colorFormat, device_, nullptr)
                        : sceneColor_;
  scaledDepth_ = scaled ? new PCDX11DepthBuffer(scaledW, scaledH, kSceneDepthFlags, depthFormat, device_) : sceneDepth_;
  const platform::d3d::TextureDescription& back = backBuffer_->Texture();
  backBufferTarget_ = new PCDX11DefaultRenderTarget(back.width, back.height, kBackBufferTargetFlags, back.format,
                                                    device_, backBuffer_);
}

void PCDX11RenderContext::ReleaseSizedTargets() {
  // At a scale of 1 both pointers name the same object; without this test it would be deleted
  // twice.
  if (scaledColor_ != sceneColor_) delete scaledColor_;
  delete sceneColor_;
  delete backBufferTarget_;
  if (scaledDepth_ != sceneDepth_) delete scaledDepth_;
  delete sceneDepth_;
  sceneColor_ = scaledColor_ = backBufferTarget_ = nullptr;
  sceneDepth_ = scaledDepth_ = nullptr;
  if (backBuffer_ != nullptr) backBuffer_->Release();
  backBuffer_ = nullptr;
  renderWidth_ = renderHeight_ = scaledWidth_ = scaledHeight_ = 0;
}

void PCDX11RenderContext::ApplyResize(int32_t width, int32_t height) {
  width_ = AtLeastOnePixel(width);
  height_ = AtLeastOnePixel(height);
  // The targets and the back-buffer reference have to go before the request, since ResizeBuffers
  // fails while any reference to a buffer remains.
  ReleaseSizedTargets();
  device_->RunSwapChainRequest(this, false);
  CreateSizedTargets();
}

void PCDX11RenderContext::Resize(int32_t width, int32_t height, bool force) {
  if (swapChain_ == nullptr) return;
  Log("PCDX11RenderContext::Resize(%d, %d, %s)", width, height, force ? "True" : "False");
  if (width != width_ || height != height_ || force) {
    ApplyResize(width, height);
  } else {
    Log("PCDX11RenderContext::Resize no change");
  }
}

void PCDX11RenderContext::ResizeUnforced(int32_t width, int32_t height) { Resize(width, height, false); }

void PCDX11RenderContext::OnSettingsChanged() {
  Log("DX11RenderContext:---OnSettingsChanged ---");
  if (swapChain_ == nullptr) return;
  PCDX11DeviceManager* manager = GetManager();
  const RenderDeviceSettings& settings = *manager->GetSettings();
  const bool exclusive = settings.fullscreen && settings.exclusiveFullscreen;
  // Exclusive full screen and stereo are settled when the chain is made, so a change in either
  // rebuilds it instead of resizing.
  if (exclusive != exclusive_ || settings.stereoEnabled != (stereoMode_ != 0)) {
    Log("Full Destroy/Re-Create");
    OnDestroyDevice();
    OnCreateDevice();
    return;
  }
  const ModeDesc mode = GetModeDesc(settings);
  const bool modeChanged = mode.width != static_cast<uint32_t>(width_) ||
                           mode.height != static_cast<uint32_t>(height_) || mode.refreshRate != refreshRate_;
  refreshRate_ = static_cast<uint8_t>(mode.refreshRate);
  const bool tripleBuffered = settings.vsyncMode == kVSyncTripleBuffered;
  const bool bufferingChanged = tripleBuffered != tripleBuffered_;
  const bool highPrecision = HighPrecisionWanted(settings);
  const bool precisionChanged = highPrecision != highPrecision_;
  // Set before the comparison below. For a render width of 1280, going from a scale of 1 to 1.5
  // makes Scaled give 1920 against the stored 1280, which forces new targets.
  SetSuperSampleScale(settings.antiAliasingMode);
  const bool scaleChanged = scaledWidth_ != Scaled(renderWidth_);
  tripleBuffered_ = tripleBuffered;
  bufferCount_ = tripleBuffered ? kTripleBufferCount : kDoubleBufferCount;
  // Stored before Resize, because the targets it remakes take their format from this flag.
  highPrecision_ = highPrecision;
  // In a window the mode's size is the context's own, so a change of precision, buffering or scale
  // needs the force flag to get past Resize's size test.
  Resize(static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height),
         modeChanged || bufferingChanged || precisionChanged || scaleChanged);
}

bool PCDX11RenderContext::Present() {
  if (swapChain_ == nullptr) return false;
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  // Stereo waits for the refresh even when vertical sync is off: mode 0 with stereo on still gives
  // an interval of 1.
  const uint32_t interval = settings.vsyncMode != 0 || settings.stereoEnabled ? kSyncEveryRefresh : kNoSync;
  if (!platform::d3d::Succeeded(swapChain_->Present(interval, 0))) return false;
  ++presents_;
  return true;
}

void PCDX11RenderContext::SetFullscreen(bool fullscreen) {
  // exclusive_ is left as it is, so a later call can enter full screen again after this one has
  // left it.
  if (exclusive_ && swapChain_ != nullptr) swapChain_->SetFullscreenState(fullscreen);
}

}  // namespace zyn
