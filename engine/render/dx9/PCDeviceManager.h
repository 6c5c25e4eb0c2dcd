#pragma once
// The Direct3D 9 device manager: the one owner of the Direct3D 9 object and its device. It
// describes every adapter (name, ids, capability bits, best filter, usable formats,
// multisample modes, display modes with their spans, monitor), validates settings against
// them, creates the device, applies new settings with the least disruptive step (store only,
// reset, or recreate), survives and recovers a lost device, and keeps the list of
// device-dependent resources it walks on each of those steps.
//
//   zyn::PCDeviceManager* manager = zyn::AcquirePCDeviceManager(settings);
//   if (manager == nullptr) ...                 // no Direct3D 9, or no adapter
//   manager->ApplySettings(window, settings);   // makes the device
//   manager->CheckDeviceLost();                 // every frame
//   zyn::ReleasePCDeviceManager();
//
// Every device change waits first for the present jobs, the only other users of the device.
//
// Status: -1 no device, 0 ready, -2 lost, -3 settings could not be applied, -4 a Direct3D call
// failed, -5 no Direct3D object. Main thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/IPCDeviceManager.h"
#include "engine/render/dx11/PCDX11DisplayInfo.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {

class JobChain;
class PCInternalResource;
class PCRenderContext;
class PCShaderManager;
class PCStateManager;
class PCStaticPool;

constexpr int32_t kD3D9StatusIdle = -1;
constexpr int32_t kD3D9StatusCreated = 0;
constexpr int32_t kD3D9StatusLost = -2;
constexpr int32_t kD3D9StatusNotApplied = -3;
constexpr int32_t kD3D9StatusDeviceError = -4;
constexpr int32_t kD3D9StatusNoDirect3D = -5;

/// Capability bits of an adapter.
constexpr uint32_t kD3D9CapNonPow2Textures = 1u << 0;
constexpr uint32_t kD3D9CapMipmappedTextures = 1u << 1;
constexpr uint32_t kD3D9CapDynamicTextures = 1u << 2;
constexpr uint32_t kD3D9CapPixelShaderNonPow2 = 1u << 3;

/// Texture filter levels: point, bilinear, trilinear, then anisotropic with the maximum
/// anisotropy of the level minus 2; "best" in a setting means the adapter's best level.
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kFilterBilinear = 1;
constexpr int32_t kFilterTrilinear = 2;
constexpr int32_t kFilterBest = 256;

/// The multisample modes (bits of an adapter's set): samples and the quality level asked for.
struct MultisampleMode9 {
  uint32_t bit;
  uint32_t samples;
  uint32_t quality;
};

class PCDeviceManager final : public IPCDeviceManager {
 public:
  /// One adapter as Direct3D 9 describes it.
  struct AdapterInfo {
    uint32_t ordinal;
    std::string name;  // "%s (%d)" with the ordinal + 1 when there are several adapters
    platform::d3d::AdapterIdentifier9 identifier;
    uint32_t capabilityBits;
    int32_t bestTextureFilter;
    uint32_t displayFormat;      // X8R8G8B8 when usable, else 0
    uint32_t backBufferFormat;   // A8R8G8B8 when usable, else 0
    uint32_t depthFormat;        // the first usable depth-stencil format, else 0
    uint32_t depthTextureFormat; // the readable depth texture format, else 0
    uint32_t stretchRectFilter;  // 2 linear, 1 point, 0 none
    uint32_t multisampleBits;
    platform::MonitorHandle monitor;
    std::vector<DisplayModeInfo> modes;  // by width, then height
    uint32_t vertexShaderVersion;
    uint32_t pixelShaderVersion;
  };

  /// Made by AcquirePCDeviceManager with the Direct3D object (held from then on) and the
  /// settings start-up read, current until the first ApplySettings.
  PCDeviceManager(platform::d3d::Direct3D9* d3d, const RenderDeviceSettings& settings);
  /// Releases the device, reports the resources still listed and releases Direct3D.
  ~PCDeviceManager() override;
  PCDeviceManager(const PCDeviceManager&) = delete;
  PCDeviceManager& operator=(const PCDeviceManager&) = delete;

  // The interface both back ends share.
  /// ApplySettings.
  bool Init(uint32_t window, const RenderDeviceSettings& settings) override;
  int32_t GetStatus() const override { return status_; }
  RenderDeviceSettings* GetSettings() override { return &settings_; }
  /// Stores Brightness and applies the gamma ramp again.
  void SetBrightness(float brightness) override;
  bool ValidateSettings(RenderDeviceSettings* settings) override;
  /// The refresh rate of the settings' full-screen mode: kept when the mode has it, else
  /// replaced by the mode's lowest; false when no mode has the size.
  bool ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) override;
  bool IsDebugRuntime() const override { return debugRuntime_; }
  bool IsDepthBoundsTestSupported() const override { return depthBoundsSupported_; }
  int32_t GetAdapterCount() const override { return static_cast<int32_t>(adapters_.size()); }
  bool GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const override;
  /// The largest mode of the first adapter within the size (written back): its index or -1.
  int32_t FitDisplayMode(uint16_t* width, uint16_t* height) const override;
  /// The span of the current full-screen mode (an empty record when none applies).
  const SurroundViewport* GetSurroundViewport() const override;
  bool HasSurroundModes() const override;
  bool IsNvidiaAdapter() const override { return nvidia_; }
  bool RecoverDevice() override;
  void CheckDeviceLost() override;

  // Device creation and settings changes.
  /// Stores, resets or recreates, whichever the change needs; settings given while the device
  /// is lost are kept and applied at the reset.
  bool ApplySettings(uint32_t window, const RenderDeviceSettings& settings);
  bool CreateDevice(const RenderDeviceSettings& settings);
  /// Fills the present parameters for the settings; false for an exclusive full-screen size
  /// that is no mode.
  bool FillPresentParameters(const RenderDeviceSettings& settings);
  /// Stores the status; outside the frame the resources release their device objects, newest
  /// first, and the device goes.
  void ReleaseDevice(int32_t status);
  /// What every resource calls when a Direct3D call failed.
  void OnDeviceError() {
    // Present jobs report too; the count is only read once they are done.
    deviceErrors_.fetch_add(1, std::memory_order_relaxed);
    ReleaseDevice(kD3D9StatusDeviceError);
  }
  /// Failed Direct3D calls reported since the manager was made.
  uint32_t GetDeviceErrors() const { return deviceErrors_.load(std::memory_order_relaxed); }
  /// Inside the frame a failure only stores the status; leaving it releases the device then.
  void SetInFrame(bool inFrame);
  void ApplyGammaRamp();

  // Queries.
  /// The current adapter's capability bits less those the settings disable.
  uint32_t GetEffectiveCaps() const;
  /// The device's capabilities (those of the current adapter once a device was made).
  const platform::d3d::Caps9& GetCaps() const { return caps_; }
  bool IsFormatUsable(uint32_t format, uint32_t resourceType, uint32_t usage) const;
  bool IsDepthCompatible(uint32_t renderTargetFormat) const;
  /// Bit 0 texture, bit 1 cube texture, bit 2 volume texture, masked.
  uint32_t GetTextureFormatSupport(uint32_t format, uint32_t mask) const;
  /// Describes the adapters again (at construction and when the device type changes).
  void EnumerateAdapters();
  const std::vector<AdapterInfo>& GetAdapters() const { return adapters_; }
  const AdapterInfo* GetCurrentAdapter() const { return currentAdapter_; }
  platform::d3d::Device9* GetDevice() const { return device_; }
  platform::d3d::Direct3D9* GetDirect3D() const { return d3d_; }
  const platform::d3d::PresentParameters9& GetPresentParameters() const { return presentParameters_; }
  uint32_t GetBehaviourFlags() const { return behaviourFlags_; }
  uint32_t GetDeviceType() const { return deviceType_; }
  uint32_t GetWindow() const { return window_; }
  bool HasPendingSettings() const { return hasPending_; }
  PCShaderManager* GetShaderManager() const { return shaderManager_.get(); }
  /// Made with the manager by AcquirePCDeviceManager (null for a manager made directly).
  PCStateManager* GetStateManager() const { return stateManager_.get(); }
  /// Makes the state manager (the first resource listed).
  void CreateStateManager();
  /// Made with the manager by AcquirePCDeviceManager, after the state manager (null for a
  /// manager made directly).
  PCStaticPool* GetStaticPool() const { return staticPool_.get(); }
  /// Makes the static buffer pool with the manager's block sizes and 16-bit indices.
  void CreateStaticPool();

  // Presentation.
  /// The chain the render contexts' present jobs run on, made on first use.
  JobChain* GetPresentChain();
  /// Blocks until every present job has finished (nothing before the first present).
  void WaitForPresentJobs();
  /// The context whose monitor check waits for the running resource walk (null: none).
  PCRenderContext* TakeMonitorCheck();
  void SetMonitorCheck(PCRenderContext* context) { monitorCheck_ = context; }
  /// Drops the context's waiting monitor check (a context that goes).
  void CancelMonitorCheck(const PCRenderContext* context) {
    if (monitorCheck_ == context) monitorCheck_ = nullptr;
  }
  /// A failed present: the main thread's CheckDeviceLost handles the loss. Any thread.
  void MarkLost() { status_ = kD3D9StatusLost; }

  /// Clears the bound targets; depth and stencil only while a depth buffer with them is bound.
  void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
  /// A depth buffer is bound and the adapter's depth format has stencil bits.
  bool HasStencil() const;

  // The device-dependent resources, oldest at the head.
  /// Appends the resource at the tail.
  void AddResource(PCInternalResource* resource);
  /// Takes the resource off the list; its links become unlinked.
  void RemoveResource(PCInternalResource* resource);
  /// Head to tail: OnDeviceChanged.
  void NotifyAll();
  /// Head to tail: OnCreateDevice (create) or OnResetDevice; stops at the first that fails.
  /// True when all succeeded. Resources listed during the walk are reached at the tail.
  bool WalkCreate(bool create);
  /// Tail to head: OnReleaseDevice.
  void WalkRelease();
  /// Tail to head: OnLostDevice.
  void WalkLost();
  /// True while WalkCreate runs.
  bool IsWalking() const { return walking_; }
  PCInternalResource* GetFirstResource() const { return head_; }
  /// Logs every resource still listed, head to tail, with its address (nothing when none is).
  void ReportUnreleasedResources() const;

  // The reference count, for Acquire and Release.
  int32_t references = 0;

 private:
  void DescribeAdapter(uint32_t ordinal, uint32_t count);
  void FindSpans(AdapterInfo* adapter) const;
  /// Takes the settings as the current ones and sets the level-of-detail factors they give.
  void AdoptSettings(const RenderDeviceSettings& settings);
  void RecreateDevice();
  /// A settings change that needs a new device; false when not even the old settings work.
  bool RecreateWithSettings(const RenderDeviceSettings& settings, const RenderDeviceSettings& previous);
  const AdapterInfo* AdapterFor(const RenderDeviceSettings& settings) const;

  SurroundViewport emptySpan_{};
  PCInternalResource* head_ = nullptr;
  PCInternalResource* tail_ = nullptr;
  std::atomic<int32_t> status_{kD3D9StatusIdle};
  uint32_t window_ = 0;
  std::atomic<uint32_t> deviceErrors_{0};
  platform::d3d::Direct3D9* d3d_;
  platform::d3d::Device9* device_ = nullptr;
  bool debugRuntime_ = false;
  platform::d3d::Caps9 caps_{};
  bool walking_ = false;
  bool inFrame_ = false;
  RenderDeviceSettings settings_{};
  RenderDeviceSettings pending_{};
  bool hasPending_ = false;
  platform::d3d::PresentParameters9 presentParameters_{};
  uint32_t deviceType_ = platform::d3d::kDeviceType9Hal;
  uint32_t behaviourFlags_ = 0;
  std::vector<AdapterInfo> adapters_;
  const AdapterInfo* currentAdapter_ = nullptr;
  bool depthBoundsSupported_ = false;
  bool nvidia_ = false;
  std::unique_ptr<PCShaderManager> shaderManager_;
  std::unique_ptr<PCStateManager> stateManager_;
  std::unique_ptr<PCStaticPool> staticPool_;
  std::unique_ptr<JobChain> presentChain_;
  PCRenderContext* monitorCheck_ = nullptr;
};

/// Full screen on a mode of its own, with the device's own swap chain.
inline bool IsExclusiveFullscreen(const RenderDeviceSettings& settings) {
  return settings.fullscreen && settings.exclusiveFullscreen;
}
/// Full screen as a window covering the monitor.
inline bool IsBorderlessFullscreen(const RenderDeviceSettings& settings) {
  return settings.fullscreen && !settings.exclusiveFullscreen;
}

/// The multisample mode of a bit (any other value: none, quality 0).
MultisampleMode9 GetMultisampleMode9(uint32_t bit);

/// The one manager: made on first use (null without Direct3D 9 or without an adapter), counted.
PCDeviceManager* AcquirePCDeviceManager(const RenderDeviceSettings& settings);
/// Drops a reference; the manager is destroyed at zero.
void ReleasePCDeviceManager();
/// The manager while acquired, else null.
PCDeviceManager* GetPCDeviceManager();

}  // namespace zyn
