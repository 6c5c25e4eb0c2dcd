#pragma once
// The Direct3D 11 device manager: the factory, the adapters with their outputs and
// full-screen modes, the validation of the settings against them, the device and its
// immediate context, the list of every back-end resource, and the worker thread that
// creates and releases device objects off the render threads. One per process, counted.
//
//   zyn::PCDX11DeviceManager* manager = zyn::AcquirePCDX11DeviceManager(settings);
//   if (manager == nullptr) ...                 // no Direct3D 11 here
//   if (!manager->Init(window, settings)) ...   // settings refused or creation failed
//   ...
//   zyn::ReleasePCDX11DeviceManager();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/IPCDeviceManager.h"
#include "engine/render/dx11/PCDX11DisplayInfo.h"
#include "engine/render/dx11/PCDX11ShaderManager.h"
#include "engine/render/dx11/PCDX11WorkerQueues.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/d3d/RecordingFactory.h"
#include "platform/threads/Event.h"

namespace zyn {

class PCDX11InternalResource;
class PCDX11AsyncCreateResource;
class PCDX11StateManager;

/// Status words.
constexpr int32_t kDeviceStatusIdle = -1;
constexpr int32_t kDeviceStatusCreated = 0;
constexpr int32_t kDeviceStatusInvalidAdapter = -3;
constexpr int32_t kDeviceStatusCreateFailed = -4;

/// Stereo modes.
constexpr int32_t kStereoNone = 0;
constexpr int32_t kStereoAmdQuadBuffer = 1;
constexpr int32_t kStereoNvidia = 4;

/// What the stereo driver changed, for the graphics menu (which reads and clears the two bytes).
struct StereoNotification {
  uint8_t separationChanged = 0;
  uint8_t stateChanged = 0;
  uint8_t newState = 0;
  float newDepth = 0.0f;
  float newStrength = 0.0f;
};

class PCDX11DeviceManager final : public IPCDeviceManager {
 public:
  /// Lists the adapters (a probe device on each) and starts the worker.
  explicit PCDX11DeviceManager(const RenderDeviceSettings& settings);
  ~PCDX11DeviceManager() override;

  bool Init(uint32_t window, const RenderDeviceSettings& settings) override;
  int32_t GetStatus() const override { return status_; }
  RenderDeviceSettings* GetSettings() override { return &settings_; }
  void SetBrightness(float brightness) override { settings_.brightness = brightness; }
  bool ValidateSettings(RenderDeviceSettings* settings) override;
  bool ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) override;
  bool IsDebugRuntime() const override { return false; }
  bool IsDepthBoundsTestSupported() const override { return depthBoundsSupported_; }
  int32_t GetAdapterCount() const override { return static_cast<int32_t>(adapters_.size()); }
  bool GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const override;
  int32_t FitDisplayMode(uint16_t* width, uint16_t* height) const override;
  const SurroundViewport* GetSurroundViewport() const override;
  bool HasSurroundModes() const override;
  bool IsNvidiaAdapter() const override { return isNvidia_; }
  /// Direct3D 11 devices are not lost: true while one is ready.
  bool RecoverDevice() override { return status_ == kDeviceStatusCreated; }
  /// Nothing: a removed device is noticed where its calls fail.
  void CheckDeviceLost() override {}

  /// Makes the device on the settings' adapter; false with status -3 or -4.
  bool CreateDevice(const RenderDeviceSettings& settings);
  /// Tells the listed resources, then drops the context and the device; stores the status.
  void ReleaseDevice(int32_t status);
  /// 0 none, 1 AMD quad-buffer, 2 and 5 row-interleaved monitors, 4 NVIDIA (null: the stored settings).
  int32_t GetStereoMode(const RenderDeviceSettings* settings) const;
  /// Whether the settings' adapter keeps stereo on for its vendor (the settings' own stereo bit
  /// is taken as on).
  bool SupportsStereo(const RenderDeviceSettings& settings) const;
  /// True when a device exists and the format supports every required bit.
  bool CheckFormatSupport(uint32_t format, uint32_t requiredBits) const;
  float GetStereoDepthParameter() const { return settings_.stereoDepth * 120.0f; }
  float GetStereoStrengthParameter() const { return settings_.stereoStrength * 10.0f; }
  /// Tells every listed resource, head to tail, that the settings changed.
  void ApplySettings();
  /// On the creator thread, while a render device exists, waits until it is idle (its frame event).
  void WaitIfCreatorThread();
  /// Each frame: follows the stereo driver's switch and separation (NVIDIA stereo only).
  void PollStereo();
  /// Loads AMD's Direct3D extension and its stereoscopic interface for the device.
  void LoadAmdExtension();
  /// Releases the stereoscopic interface, then the extension.
  void ReleaseAmdExtension();
  /// The adapter's stereo modes from AMD's stereoscopic interface (nothing without it).
  void BuildAmdStereoModeList(AdapterInfo* adapter);
  bool IsNvidiaStereoEnabled() const { return nvStereoEnabled_; }
  bool IsNvidiaStereoLoaded() const { return nvStereoLoaded_; }
  bool HasAmdStereo() const { return amdStereo_; }
  /// The driver stereo handle (0 without one), for choosing the eye drawn.
  uint32_t GetNvStereoHandle() const { return nvStereoHandle_; }
  /// GPUs linked to the primary display (AMD; 0 until counted).
  int32_t GetLinkedGpuCount() const { return linkedGpuCount_; }
  StereoNotification& GetStereoNotification() { return stereoNotification_; }

  void QueueCreate(PCDX11AsyncCreateResource* resource, uintptr_t argument) { queues_.QueueCreate(resource, argument); }
  void PromoteCreate(PCDX11AsyncCreateResource* resource) { queues_.PromoteCreate(resource); }
  bool CancelCreate(PCDX11AsyncCreateResource* resource) { return queues_.CancelCreate(resource); }
  void QueueRelease(platform::d3d::RecordedObject* object) { queues_.QueueRelease(object); }
  const PCDX11WorkerQueues& GetWorker() const { return queues_; }
  PCDX11ShaderManager* GetShaderManager() const { return shaderManager_.get(); }
  /// The binding and state cache every draw goes through.
  PCDX11StateManager* GetStateManager() const { return stateManager_.get(); }

  platform::d3d::Device* GetDevice() const { return device_; }
  platform::d3d::DeviceContext* GetImmediateContext() const { return context_; }
  platform::d3d::Factory* GetFactory() const { return factory_; }
  const std::vector<AdapterInfo>& GetAdapters() const { return adapters_; }
  /// The adapter the device was last made on, or null.
  const AdapterInfo* GetCurrentAdapter() const;
  /// The event the render device sets while it is idle (manual reset, initially set).
  platform::Event& GetIdleEvent() { return idleEvent_; }
  /// The render device says it exists (WaitIfCreatorThread waits only then); creator thread.
  void SetRenderDevicePresent(bool present) { renderDevicePresent_ = present; }
  /// The render device resets the idle event while it has work in flight and sets it after.
  void SetRenderDeviceBusy(bool busy) {
    if (busy) {
      idleEvent_.Reset();
    } else {
      idleEvent_.Signal();
    }
  }
  bool Has16BitBlending() const { return blending16_; }
  uint32_t GetWindow() const { return window_; }

  // For PCDX11InternalResource.
  void LinkResource(PCDX11InternalResource* resource);
  void UnlinkResource(PCDX11InternalResource* resource);
  bool IsNotifying() const { return notifying_; }

  // The reference count, for Acquire and Release.
  int32_t references = 0;

 private:
  void EnumerateAdapters();
  void EnumerateOutputs(AdapterInfo* adapter);
  const OutputInfo* FindOutput(const RenderDeviceSettings& settings) const;
  // The vendors' steps of device creation and output enumeration.
  void ProbeNvidiaStereo();
  void ProbeDepthBounds();
  void CreateNvidiaStereoHandle();
  void DestroyNvidiaStereoHandle();
  void CountLinkedGpus();
  void AddVendorOutputInfo(const std::string& deviceName, uint32_t number, OutputInfo* output);
  void ApplyNvidiaStereoSettings();
  /// PollStereo's reading of the driver; true when it changed the settings.
  bool FollowStereoDriver();

  SurroundViewport emptyViewport_{};
  PCDX11InternalResource* head_ = nullptr;
  PCDX11InternalResource* tail_ = nullptr;
  int32_t status_ = kDeviceStatusIdle;
  uint32_t window_ = 0;
  platform::d3d::Device* device_ = nullptr;
  platform::d3d::Factory* factory_ = nullptr;
  platform::d3d::DeviceContext* context_ = nullptr;
  bool notifying_ = false;
  bool creating_ = false;
  RenderDeviceSettings settings_;
  std::vector<AdapterInfo> adapters_;
  int32_t currentAdapter_ = -1;  // index: the list may still grow while probing
  bool renderDevicePresent_ = false;
  int32_t linkedGpuCount_ = 0;
  bool depthBoundsSupported_ = false;
  bool blending16_ = false;
  bool isNvidia_ = false;
  bool isAmd_ = false;
  uint32_t nvStereoHandle_ = 0;
  bool nvStereoEnabled_ = false;
  bool nvStereoLoaded_ = false;
  bool amdExtension_ = false;
  bool amdStereo_ = false;
  StereoNotification stereoNotification_;
  uint32_t creatorThread_;
  platform::Event idleEvent_{platform::EventReset::Manual, true};
  PCDX11WorkerQueues queues_;
  std::unique_ptr<PCDX11ShaderManager> shaderManager_;  // after the queues: its shaders cancel into them
  std::unique_ptr<PCDX11StateManager> stateManager_;
};

/// Where the settings go when the stereo driver changed them (the shell saves them); null: kept
/// only in the manager.
using StereoSettingsSaver = void (*)(const RenderDeviceSettings& settings);
void InstallStereoSettingsSaver(StereoSettingsSaver saver);

/// The one manager: made on first use (null when Direct3D 11 cannot be set up or there is no
/// adapter), counted.
PCDX11DeviceManager* AcquirePCDX11DeviceManager(const RenderDeviceSettings& settings);
/// Drops a reference; the manager is destroyed at zero.
void ReleasePCDX11DeviceManager();
/// The manager while acquired, else null.
PCDX11DeviceManager* GetPCDX11DeviceManager();

}  // namespace zyn
