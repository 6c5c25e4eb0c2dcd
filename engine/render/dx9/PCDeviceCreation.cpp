// The device manager's device: creation, settings changes as store, reset or recreation,
// loss and recovery, release, and the gamma ramp.
#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCNvidiaDeviceTable.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/models/LevelOfDetailScales.h"
#include "engine/render/resources/TextureReload.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/States9.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

using namespace platform::d3d;

constexpr uint32_t kCompilerOptimisationsOff = MakeFourCC('C', 'O', 'P', 'M');
constexpr uint32_t kWindowedBackBufferSide = 2;
constexpr uint32_t kGammaNoCalibration = 0;
constexpr float kGammaTop = 65535.0f;
constexpr int32_t kLodSteps = 4;
constexpr float kLodBase = 0.25f;

constexpr MultisampleMode9 kMultisampleModes[] = {{1, 2, 0},  {2, 4, 0},  {4, 6, 0},  {8, 8, 0},
                                                   {32, 8, 0}, {16, 4, 2}, {64, 4, 4}, {128, 8, 2}};

// What a change can take without a reset: the fields the draw reads each frame.
void TakeSoftFields(const RenderDeviceSettings& from, RenderDeviceSettings* to) {
  to->renderApi = from.renderApi;
  to->aspectRatio = from.aspectRatio;
  to->brightness = from.brightness;
  to->contrast = from.contrast;
  to->textureQuality = from.textureQuality;
  to->bestTextureFilter = from.bestTextureFilter;
  to->hairQuality = from.hairQuality;
  to->enablePostProcess = from.enablePostProcess;
  to->antiAliasingMode = from.antiAliasingMode;
  to->shadowMode = from.shadowMode;
}

// What needs the resources made again but the device only reset.
void TakeResourceFields(const RenderDeviceSettings& from, RenderDeviceSettings* to) {
  to->disableHardwareShadowMaps = from.disableHardwareShadowMaps;
  to->disableNullRenderTargets = from.disableNullRenderTargets;
  to->precreateShaders = from.precreateShaders;
}

void TakePresentFields(const RenderDeviceSettings& from, RenderDeviceSettings* to) {
  to->vsyncMode = from.vsyncMode;
  to->exclusiveFullscreen = from.exclusiveFullscreen;
  to->fullscreen = from.fullscreen;
  to->multisampleMode = from.multisampleMode;
}

}  // namespace

MultisampleMode9 GetMultisampleMode9(uint32_t bit) {
  for (const MultisampleMode9& mode : kMultisampleModes) {
    if (mode.bit == bit) return mode;
  }
  return MultisampleMode9{bit, 0, 0};
}

bool PCDeviceManager::FillPresentParameters(const RenderDeviceSettings& settings) {
  const AdapterInfo* adapter = AdapterFor(settings);
  if (adapter == nullptr) return false;
  const bool exclusive = IsExclusiveFullscreen(settings);
  uint8_t rate = settings.fullscreenRefreshRate;
  if (exclusive && !ValidateDisplayMode(settings, &rate)) return false;
  const MultisampleMode9 multisample = GetMultisampleMode9(settings.multisampleMode);
  constexpr int32_t kTwoBackBuffers = 2;
  presentParameters_ = PresentParameters9{
      exclusive ? settings.fullscreenWidth : kWindowedBackBufferSide,
      exclusive ? settings.fullscreenHeight : kWindowedBackBufferSide,
      adapter->backBufferFormat,
      exclusive && settings.vsyncMode == kTwoBackBuffers ? 2u : 1u,
      multisample.samples,
      multisample.quality,
      kSwapEffect9Discard,
      0,
      !exclusive,
      false,
      0,
      0,
      exclusive ? rate : 0u,
      settings.vsyncMode != 0 ? kPresentInterval9One : kPresentInterval9Immediate};
  return true;
}

bool PCDeviceManager::CreateDevice(const RenderDeviceSettings& settings) {
  if (d3d_ == nullptr) {
    Log("PCDeviceManager: CreateDevice() failed. No Direct3D object (probably need to update drivers!)\n");
    status_ = kD3D9StatusNoDirect3D;
    return false;
  }
  if (device_ != nullptr) ReleaseDevice(kD3D9StatusIdle);
  const uint32_t type = settings.useRefDevice ? kDeviceType9Reference : kDeviceType9Hal;
  if (type != deviceType_) {
    deviceType_ = type;
    EnumerateAdapters();
  }
  status_ = kD3D9StatusIdle;
  const AdapterInfo* adapter = AdapterFor(settings);
  if (adapter == nullptr) {
    Log("PCDeviceManager: CreateDevice() failed. Invalid adapter id.\n");
    status_ = kD3D9StatusNotApplied;
    return false;
  }
  if (!FillPresentParameters(settings)) {
    Log("PCDeviceManager: CreateDevice failed. Invalid fullscreen mode id.\n");
    status_ = kD3D9StatusNotApplied;
    return false;
  }
  if (!Succeeded(d3d_->GetDeviceCaps(adapter->ordinal, deviceType_, &caps_))) {
    Log("PCDeviceManager: CreateDevice() failed. Could not query device caps.\n");
    return false;
  }
  Log("PCDeviceManager: Behavior flags:");
  Log("PCDeviceManager: - Hardware vertex processing");
  behaviourFlags_ = kCreate9HardwareVertexProcessing | kCreate9Multithreaded;
  if (!settings.disablePureDevice) {
    behaviourFlags_ |= kCreate9PureDevice;
    Log("PCDeviceManager: - Pure device");
  }
  if (settings.useFpuPreserve) {
    behaviourFlags_ |= kCreate9FpuPreserve;
    Log("PCDeviceManager: - FPU preserve\n");
  }
  if (settings.disableDriverManagement) {
    behaviourFlags_ |= kCreate9DisableDriverManagement;
    Log("PCDeviceManager: - Driver management disabled\n");
  }
  if (!Succeeded(d3d_->CreateDevice(adapter->ordinal, deviceType_, window_, behaviourFlags_, &presentParameters_,
                                    &device_))) {
    Log("PCDeviceManager: CreateDevice() failed. Could not create Direct3D device.");
    status_ = kD3D9StatusDeviceError;
    return false;
  }
  if (adapter->identifier.vendorId == kNvidiaVendorId) {
    if (const char* name = FindNvidiaCompilerWorkaround(adapter->identifier.deviceId)) {
      Log("Detected %s, disabling pixelshader compiler optimizations.\n", name);
      device_->SetRenderState(kRenderState9AdaptiveTessY, kCompilerOptimisationsOff);
    }
  }
  depthBoundsSupported_ = Succeeded(d3d_->CheckDeviceFormat(adapter->ordinal, deviceType_, adapter->displayFormat, 0,
                                                            kResourceType9Surface, kFormat9Nvdb));
  currentAdapter_ = adapter;
  if (status_ == kD3D9StatusIdle) {
    NotifyAll();
    status_ = kD3D9StatusCreated;
    WalkCreate(true);
    if (PCRenderContext* context = TakeMonitorCheck()) context->OnWindowMonitorChanged();
    ApplyGammaRamp();
  }
  return status_ == kD3D9StatusCreated;
}

void PCDeviceManager::AdoptSettings(const RenderDeviceSettings& settings) {
  settings_ = settings;
  const float factor = std::ldexp(1.0f, kLodSteps - settings_.lodScale) * kLodBase;
  GetLevelOfDetailScales() = LevelOfDetailScales{factor, factor};
}

bool PCDeviceManager::ApplySettings(uint32_t window, const RenderDeviceSettings& requested) {
  WaitForPresentJobs();
  // A device belongs to its focus window: a new window needs a new device.
  const bool newWindow = window != 0 && window != window_;
  if (window != 0) window_ = window;
  CheckDeviceLost();
  if (status_ == kD3D9StatusLost && (!IsExclusiveFullscreen(settings_) || IsExclusiveFullscreen(requested))) {
    pending_ = requested;
    hasPending_ = true;
    return true;
  }
  RenderDeviceSettings settings = requested;
  if (!ValidateSettings(&settings)) {
    Log("ERROR: (PCDeviceManager) Settings failed to validate.\n");
    return false;
  }
  const bool keepDevice = device_ != nullptr && !newWindow;
  if (settings == settings_ && keepDevice) return true;
  const RenderDeviceSettings previous = settings_;
  const bool texturesChanged = settings.textureQuality != previous.textureQuality;

  RenderDeviceSettings change = previous;
  TakeSoftFields(settings, &change);
  if (change == settings && keepDevice) {
    AdoptSettings(settings);
    NotifyAll();
    ApplyGammaRamp();
    if (texturesChanged) ReloadTextures();
    return true;
  }

  TakeResourceFields(settings, &change);
  const bool resetNeeded = !(change == settings);
  TakePresentFields(settings, &change);
  if (change == settings && keepDevice) {
    AdoptSettings(settings);
    NotifyAll();
    Log("--- Destroy Resources ---\n");
    WalkLost();
    if (resetNeeded) {
      Log("--- Init and Reset ---\n");
      if (!FillPresentParameters(settings_)) {
        status_ = kD3D9StatusNotApplied;
      } else {
        status_ = Succeeded(device_->Reset(&presentParameters_)) ? kD3D9StatusCreated : kD3D9StatusLost;
      }
    }
    if (status_ == kD3D9StatusCreated) {
      Log("--- ResetDevice : Create Resources ---\n");
      WalkCreate(false);
    }
    if (status_ != kD3D9StatusCreated) {
      ReleaseDevice(kD3D9StatusIdle);
      AdoptSettings(previous);
      if (!CreateDevice(previous)) {
        status_ = kD3D9StatusNotApplied;
        return false;
      }
    }
  } else if (!RecreateWithSettings(settings, previous)) {
    return false;
  }
  ApplyGammaRamp();
  if (texturesChanged) ReloadTextures();
  return true;
}

bool PCDeviceManager::RecreateWithSettings(const RenderDeviceSettings& settings, const RenderDeviceSettings& previous) {
  const bool hadDevice = device_ != nullptr;
  if (hadDevice) ReleaseDevice(kD3D9StatusIdle);
  AdoptSettings(settings);
  NotifyAll();
  if (CreateDevice(settings)) return true;
  Log("ERROR: (PCDeviceManager) CreateDevice() failed.\n");
  AdoptSettings(previous);
  NotifyAll();
  if (!hadDevice || !CreateDevice(previous)) {
    status_ = kD3D9StatusNotApplied;
    return false;
  }
  return true;
}

void PCDeviceManager::CheckDeviceLost() {
  if (device_ == nullptr || status_ == kD3D9StatusDeviceError) return;
  const Result level = device_->TestCooperativeLevel();
  if (level == kError9DeviceLost) {
    WaitForPresentJobs();
    status_ = kD3D9StatusLost;
    return;
  }
  if (level != kError9DeviceNotReset) return;
  WaitForPresentJobs();
  if (hasPending_) {
    AdoptSettings(pending_);
    hasPending_ = false;
    RecreateDevice();
    return;
  }
  WalkLost();
  if (Succeeded(device_->Reset(&presentParameters_))) {
    status_ = kD3D9StatusCreated;
    WalkCreate(false);
    if (status_ == kD3D9StatusCreated) {
      ApplyGammaRamp();
      return;
    }
  }
  RecreateDevice();
}

void PCDeviceManager::RecreateDevice() {
  WalkRelease();
  ReleaseDevice(kD3D9StatusIdle);
  NotifyAll();
  CreateDevice(settings_);
  ApplyGammaRamp();
}

bool PCDeviceManager::RecoverDevice() {
  if (status_ == kD3D9StatusCreated || status_ == kD3D9StatusLost) return true;
  WaitForPresentJobs();
  if (device_ != nullptr) ReleaseDevice(status_);
  status_ = kD3D9StatusIdle;
  CreateDevice(settings_);
  return status_ == kD3D9StatusCreated;
}

void PCDeviceManager::ReleaseDevice(int32_t status) {
  status_ = status;
  if (device_ == nullptr || inFrame_) return;
  WaitForPresentJobs();
  WalkRelease();
  SafeRelease(device_);
}

void PCDeviceManager::SetInFrame(bool inFrame) {
  inFrame_ = inFrame;
  if (!inFrame && status_ != kD3D9StatusCreated && status_ != kD3D9StatusLost) ReleaseDevice(status_);
}

void PCDeviceManager::SetBrightness(float brightness) {
  settings_.brightness = brightness;
  ApplyGammaRamp();
}

void PCDeviceManager::ApplyGammaRamp() {
  if (device_ == nullptr) return;
  const float exponent = 1.0f / settings_.brightness;
  GammaRamp9 ramp{};
  for (uint32_t i = 0; i < kGammaEntries9; ++i) {
    const float level = Pow(static_cast<float>(i) / static_cast<float>(kGammaEntries9 - 1), exponent);
    ramp.red[i] = static_cast<uint16_t>(level * kGammaTop);
  }
  ramp.green = ramp.red;
  ramp.blue = ramp.red;
  device_->SetGammaRamp(0, kGammaNoCalibration, ramp);
}

}  // namespace zyn
