// The device manager's description of the adapters: capability bits, best filter, name,
// formats, multisample modes, display modes and their spans, and the queries over them.
#include <algorithm>
#include <cstdio>

#include "engine/render/dx11/AmdDisplayLibrary.h"
#include "engine/render/dx11/NvApi.h"
#include "engine/render/dx11/SurroundViewports.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCNvidiaDeviceTable.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/VendorLibraries.h"
#include "platform/window/Desktop.h"

namespace zyn {
namespace {

using namespace platform::d3d;

constexpr uint32_t kNvidiaMultisampleVendor = 4318;  // the same vendor, as the table gives it
constexpr uint32_t kAmdVendors[] = {0x1002, 0x1022};
constexpr uint32_t kMinimumPixelShader = PixelShaderVersion9(1, 1);
constexpr uint32_t kShaderVersionMask = 0xFFFF;
constexpr uint16_t kKeptModeWidth = 800;
constexpr uint16_t kKeptModeHeight = 600;
constexpr uint8_t kDesktopFallbackRate = 60;
constexpr uint32_t kDepthFormats[] = {kFormat9D24S8, kFormat9D24X4S4, kFormat9D24FS8, kFormat9D15S1, kFormat9D16};

// Anisotropy thresholds, largest first, with the filter level each gives.
constexpr struct {
  uint32_t anisotropy;
  int32_t level;
} kAnisotropicLevels[] = {{16, 18}, {8, 10}, {4, 6}, {2, 4}, {1, 3}};

enum class Vendor : uint8_t { Any, AllButNvidia, NvidiaOnly };
constexpr struct {
  uint32_t bit;
  uint32_t samples;
  uint32_t moreQualityThan;
  Vendor vendor;
} kMultisampleRows[] = {{1, 2, 0, Vendor::Any},         {2, 4, 0, Vendor::Any},       {4, 6, 0, Vendor::Any},
                        {8, 8, 0, Vendor::AllButNvidia}, {16, 4, 2, Vendor::NvidiaOnly}, {32, 8, 0, Vendor::NvidiaOnly},
                        {64, 4, 4, Vendor::NvidiaOnly},  {128, 8, 2, Vendor::NvidiaOnly}};

uint32_t CapabilityBits(const Caps9& caps) {
  uint32_t bits = 0;
  if ((caps.textureCaps & kTextureCaps9Mipmap) != 0) bits |= kD3D9CapMipmappedTextures;
  if ((caps.textureCaps & kTextureCaps9Pow2) == 0 || (caps.textureCaps & kTextureCaps9NonPow2Conditional) != 0) {
    bits |= kD3D9CapNonPow2Textures;
  }
  if ((caps.caps2 & kCaps29DynamicTextures) != 0) bits |= kD3D9CapDynamicTextures;
  if ((caps.pixelShaderVersion & kShaderVersionMask) >= (kMinimumPixelShader & kShaderVersionMask) &&
      (bits & kD3D9CapNonPow2Textures) != 0) {
    bits |= kD3D9CapPixelShaderNonPow2;
  }
  return bits;
}

int32_t BestFilter(const Caps9& caps) {
  const uint32_t filters = caps.textureFilterCaps;
  if ((filters & (kFilterCaps9MinAnisotropic | kFilterCaps9MagAnisotropic)) != 0) {
    for (const auto& row : kAnisotropicLevels) {
      if (caps.maxAnisotropy >= row.anisotropy) return row.level;
    }
    return kFilterPoint;
  }
  if ((filters & (kFilterCaps9MinLinear | kFilterCaps9MagLinear)) != 0) {
    return (filters & kFilterCaps9MipLinear) != 0 ? kFilterTrilinear : kFilterBilinear;
  }
  return kFilterPoint;
}

uint32_t StretchRectFilter(const Caps9& caps) {
  const uint32_t filters = caps.stretchRectFilterCaps;
  if ((filters & (kFilterCaps9MinLinear | kFilterCaps9MagLinear)) != 0) return 2;
  if ((filters & (kFilterCaps9MinPoint | kFilterCaps9MagPoint)) != 0) return 1;
  return 0;
}

// A rate joins its size's list before the first larger one when it is larger than the one
// before that place, else at the end. A rate already listed is not listed twice.
void AddRate(std::vector<uint8_t>* rates, uint8_t rate) {
  if (std::find(rates->begin(), rates->end(), rate) != rates->end()) return;
  const auto larger = std::find_if(rates->begin(), rates->end(), [rate](uint8_t listed) { return listed > rate; });
  if (larger != rates->end() && (larger == rates->begin() || *(larger - 1) < rate)) {
    rates->insert(larger, rate);
  } else {
    rates->push_back(rate);
  }
}

void AddMode(std::vector<DisplayModeInfo>* modes, const Mode9& mode) {
  for (DisplayModeInfo& listed : *modes) {
    if (listed.width == mode.width && listed.height == mode.height) {
      AddRate(&listed.refreshRates, mode.refreshRate);
      return;
    }
  }
  const auto larger = std::find_if(modes->begin(), modes->end(), [&mode](const DisplayModeInfo& listed) {
    return listed.width != mode.width ? listed.width > mode.width : listed.height > mode.height;
  });
  modes->insert(larger, DisplayModeInfo{mode.width, mode.height, {mode.refreshRate}, SurroundViewport{}});
}

}  // namespace

void PCDeviceManager::EnumerateAdapters() {
  const AdapterInfo* current = currentAdapter_;
  const uint32_t currentOrdinal = current != nullptr ? current->ordinal : 0;
  adapters_.clear();
  currentAdapter_ = nullptr;
  nvidia_ = false;
  const uint32_t count = d3d_->GetAdapterCount();
  for (uint32_t ordinal = 0; ordinal < count; ++ordinal) DescribeAdapter(ordinal, count);
  if (current == nullptr) return;
  for (const AdapterInfo& adapter : adapters_) {
    if (adapter.ordinal == currentOrdinal) currentAdapter_ = &adapter;
  }
}

void PCDeviceManager::DescribeAdapter(uint32_t ordinal, uint32_t count) {
  AdapterInfo adapter{};
  adapter.ordinal = ordinal;
  Caps9 caps{};
  if (!Succeeded(d3d_->GetAdapterIdentifier(ordinal, 0, &adapter.identifier)) ||
      !Succeeded(d3d_->GetDeviceCaps(ordinal, deviceType_, &caps))) {
    return;
  }
  adapter.capabilityBits = CapabilityBits(caps);
  adapter.bestTextureFilter = BestFilter(caps);
  adapter.name = adapter.identifier.description;
  if (count >= 2) adapter.name += " (" + std::to_string(ordinal + 1) + ")";

  if (Succeeded(d3d_->CheckDeviceFormat(ordinal, deviceType_, kFormat9X8R8G8B8, kUsage9RenderTarget,
                                        kResourceType9Surface, kFormat9A8R8G8B8))) {
    adapter.displayFormat = kFormat9X8R8G8B8;
    adapter.backBufferFormat = kFormat9A8R8G8B8;
  }
  const auto usableDepth = [&](uint32_t resourceType, uint32_t format) {
    return Succeeded(d3d_->CheckDeviceFormat(ordinal, deviceType_, adapter.displayFormat, kUsage9DepthStencil,
                                             resourceType, format)) &&
           Succeeded(d3d_->CheckDepthStencilMatch(ordinal, deviceType_, adapter.displayFormat,
                                                  adapter.backBufferFormat, format));
  };
  for (const uint32_t format : kDepthFormats) {
    if (usableDepth(kResourceType9Surface, format)) {
      adapter.depthFormat = format;
      break;
    }
  }
  if (usableDepth(kResourceType9Texture, kFormat9Intz)) adapter.depthTextureFormat = kFormat9Intz;

  const uint32_t vendor = adapter.identifier.vendorId;
  for (const auto& row : kMultisampleRows) {
    if ((row.vendor == Vendor::AllButNvidia && vendor == kNvidiaMultisampleVendor) ||
        (row.vendor == Vendor::NvidiaOnly && vendor != kNvidiaMultisampleVendor)) {
      continue;
    }
    uint32_t displayLevels = 0;
    uint32_t depthLevels = 0;
    if (Succeeded(d3d_->CheckDeviceMultiSampleType(ordinal, kDeviceType9Hal, adapter.displayFormat, false,
                                                   row.samples, &displayLevels)) &&
        Succeeded(d3d_->CheckDeviceMultiSampleType(ordinal, kDeviceType9Hal, adapter.depthFormat, false, row.samples,
                                                   &depthLevels)) &&
        displayLevels > row.moreQualityThan && depthLevels > row.moreQualityThan) {
      adapter.multisampleBits |= row.bit;
    }
  }

  const uint32_t modeCount = d3d_->GetAdapterModeCount(ordinal, adapter.displayFormat);
  for (uint32_t i = 0; i < modeCount; ++i) {
    Mode9 mode{};
    if (!Succeeded(d3d_->EnumAdapterModes(ordinal, adapter.displayFormat, i, &mode))) continue;
    if (mode.width >= kKeptModeWidth || mode.height >= kKeptModeHeight) AddMode(&adapter.modes, mode);
  }
  if (adapter.modes.empty()) {
    platform::DesktopMode desktop{};
    platform::GetDesktopMode(&desktop);
    adapter.modes.push_back(DisplayModeInfo{desktop.width, desktop.height, {kDesktopFallbackRate}, SurroundViewport{}});
  }
  FindSpans(&adapter);
  if (vendor == kNvidiaVendorId) nvidia_ = true;

  adapter.monitor = d3d_->GetAdapterMonitor(ordinal);
  adapter.vertexShaderVersion = caps.vertexShaderVersion;
  adapter.pixelShaderVersion = caps.pixelShaderVersion;
  adapter.stretchRectFilter = StretchRectFilter(caps);
  adapters_.push_back(std::move(adapter));
}

void PCDeviceManager::FindSpans(AdapterInfo* adapter) const {
  VendorLibraries& vendors = GetVendorLibraries();
  const uint32_t vendor = adapter->identifier.vendorId;
  if (std::find(std::begin(kAmdVendors), std::end(kAmdVendors), vendor) != std::end(kAmdVendors)) {
    if (!IsAmdDisplayLibraryLoaded()) return;
    const int32_t display = vendors.FindDisplayDevice(adapter->identifier.deviceName.c_str());
    if (display < 0) return;
    int32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    QueryEyefinityModes(display, &adapter->modes, &kind, &width, &height);
    return;
  }
  if (vendor != kNvidiaVendorId || !InitializeNvApiOnce()) return;
  uint32_t display = 0;
  if (vendors.NvGetPrimaryDisplayId(&display) != kVendorOk) return;
  for (DisplayModeInfo& mode : adapter->modes) {
    VendorRect viewports[kMaxSurroundViewports] = {};
    bool bezelCorrected = false;
    if (vendors.NvGetDisplayViewports(display, mode.width, mode.height, viewports, &bezelCorrected) == kVendorOk) {
      SetSurroundCentre(viewports, &mode);
    }
  }
}

const PCDeviceManager::AdapterInfo* PCDeviceManager::AdapterFor(const RenderDeviceSettings& settings) const {
  const int32_t id = settings.d3d9AdapterId;
  return id >= 0 && static_cast<size_t>(id) < adapters_.size() ? &adapters_[id] : nullptr;
}

bool PCDeviceManager::ValidateSettings(RenderDeviceSettings* settings) {
  if (d3d_ == nullptr || AdapterFor(*settings) == nullptr) return false;
  if (settings->fullscreen && settings->exclusiveFullscreen) {
    uint8_t rate = settings->fullscreenRefreshRate;
    if (!ValidateDisplayMode(*settings, &rate)) return false;
  }
  settings->stereoEnabled = false;  // this back end draws no stereo
  return settings->bestTextureFilter == kFilterBest ||
         settings->bestTextureFilter <= AdapterFor(*settings)->bestTextureFilter;
}

bool PCDeviceManager::ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) {
  const AdapterInfo* adapter = AdapterFor(settings);
  if (adapter == nullptr) return false;
  for (const DisplayModeInfo& mode : adapter->modes) {
    if (mode.width != settings.fullscreenWidth || mode.height != settings.fullscreenHeight) continue;
    if (std::find(mode.refreshRates.begin(), mode.refreshRates.end(), *rate) == mode.refreshRates.end()) {
      *rate = mode.refreshRates.front();
    }
    return true;
  }
  return false;
}

bool PCDeviceManager::GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const {
  if (index < 0 || static_cast<size_t>(index) >= adapters_.size()) return false;
  *vendor = adapters_[index].identifier.vendorId;
  *device = adapters_[index].identifier.deviceId;
  return true;
}

int32_t PCDeviceManager::FitDisplayMode(uint16_t* width, uint16_t* height) const {
  if (adapters_.empty()) return -1;
  const std::vector<DisplayModeInfo>& modes = adapters_[0].modes;
  for (size_t i = modes.size(); i-- > 0;) {
    if (modes[i].width > *width || modes[i].height > *height) continue;
    *width = modes[i].width;
    *height = modes[i].height;
    return static_cast<int32_t>(i);
  }
  return -1;
}

const SurroundViewport* PCDeviceManager::GetSurroundViewport() const {
  if (!settings_.fullscreen) return &emptySpan_;
  static const SurroundViewport kNoMode{};
  if (currentAdapter_ == nullptr) return &kNoMode;
  for (const DisplayModeInfo& mode : currentAdapter_->modes) {
    if (mode.width == settings_.fullscreenWidth && mode.height == settings_.fullscreenHeight) return &mode.viewport;
  }
  return &kNoMode;
}

bool PCDeviceManager::HasSurroundModes() const {
  if (currentAdapter_ == nullptr) return false;
  return std::any_of(currentAdapter_->modes.begin(), currentAdapter_->modes.end(),
                     [](const DisplayModeInfo& mode) { return mode.viewport.centreDisplay != 0; });
}

uint32_t PCDeviceManager::GetEffectiveCaps() const {
  if (currentAdapter_ == nullptr) return 0;
  uint32_t bits = currentAdapter_->capabilityBits;
  if (settings_.disableNonPow2Textures) bits &= ~(kD3D9CapNonPow2Textures | kD3D9CapPixelShaderNonPow2);
  if (settings_.disableDynamicTextures) bits &= ~kD3D9CapDynamicTextures;
  return bits;
}

bool PCDeviceManager::IsFormatUsable(uint32_t format, uint32_t resourceType, uint32_t usage) const {
  if (d3d_ == nullptr || currentAdapter_ == nullptr) return false;
  if (!Succeeded(d3d_->CheckDeviceFormat(currentAdapter_->ordinal, deviceType_, currentAdapter_->displayFormat, usage,
                                         resourceType, format))) {
    return false;
  }
  if (device_ == nullptr) return true;
  // A trial resource in the default pool, released at once.
  constexpr uint32_t kTrialSide = 4;
  Result made = kError9InvalidCall;
  if (resourceType == kResourceType9Surface) {
    Surface9* surface = nullptr;
    if ((usage & kUsage9RenderTarget) != 0) {
      made = device_->CreateRenderTarget(1, 1, format, 0, 0, false, &surface);
    } else if ((usage & kUsage9DepthStencil) != 0) {
      made = device_->CreateDepthStencilSurface(1, 1, format, 0, 0, false, &surface);
    } else {
      made = device_->CreateOffscreenPlainSurface(1, 1, format, kPool9Default, &surface);
    }
    SafeRelease(surface);
    return Succeeded(made);
  }
  Texture9* texture = nullptr;
  if (resourceType == kResourceType9Texture) {
    made = device_->CreateTexture(kTrialSide, kTrialSide, 0, usage, format, kPool9Default, &texture);
  } else if (resourceType == kResourceType9VolumeTexture) {
    made = device_->CreateVolumeTexture(kTrialSide, kTrialSide, 1, 0, usage, format, kPool9Default, &texture);
  } else if (resourceType == kResourceType9CubeTexture) {
    made = device_->CreateCubeTexture(kTrialSide, 0, usage, format, kPool9Default, &texture);
  }
  SafeRelease(texture);
  return Succeeded(made);
}

bool PCDeviceManager::IsDepthCompatible(uint32_t renderTargetFormat) const {
  if (d3d_ == nullptr || currentAdapter_ == nullptr) return false;
  return Succeeded(d3d_->CheckDepthStencilMatch(currentAdapter_->ordinal, deviceType_, currentAdapter_->displayFormat,
                                                renderTargetFormat, currentAdapter_->depthFormat));
}

uint32_t PCDeviceManager::GetTextureFormatSupport(uint32_t format, uint32_t mask) const {
  uint32_t bits = 0;
  if (IsFormatUsable(format, kResourceType9Texture, 0)) bits |= 1u << 0;
  if (IsFormatUsable(format, kResourceType9CubeTexture, 0)) bits |= 1u << 1;
  if (IsFormatUsable(format, kResourceType9VolumeTexture, 0)) bits |= 1u << 2;
  return bits & mask;
}

}  // namespace zyn
