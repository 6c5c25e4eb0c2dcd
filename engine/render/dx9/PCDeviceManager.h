#pragma once
// The Direct3D 9 device manager, in its least form until the Direct3D 9 back end lands: the
// adapters and their first outputs' modes straight from the machine (platform/d3d), the
// settings' validation against them, and a device that exists once Init made it (the machine's
// injected creation failures apply). No vendor support: no stereo, no spanning modes, no
// depth-bounds test. The device-dependent resources are listed with it and walked when the device
// is made and released.
//
//   zyn::PCDeviceManager* manager = zyn::AcquirePCDeviceManager(settings);
//   if (manager == nullptr) ...   // no Direct3D 9, or no adapter
//   manager->Init(window, settings);
//   zyn::ReleasePCDeviceManager();

#include <cstdint>

#include "engine/render/IPCDeviceManager.h"

namespace zyn {

class PCInternalResource;

/// Status words, as the Direct3D 11 manager's.
constexpr int32_t kD3D9StatusIdle = -1;
constexpr int32_t kD3D9StatusCreated = 0;
constexpr int32_t kD3D9StatusLost = -2;
constexpr int32_t kD3D9StatusInvalidAdapter = -3;
constexpr int32_t kD3D9StatusCreateFailed = -4;

class PCDeviceManager final : public IPCDeviceManager {
 public:
  explicit PCDeviceManager(const RenderDeviceSettings& settings) : settings_(settings) {}
  /// Logs the resources still listed.
  ~PCDeviceManager() override;
  PCDeviceManager(const PCDeviceManager&) = delete;
  PCDeviceManager& operator=(const PCDeviceManager&) = delete;

  bool Init(uint32_t window, const RenderDeviceSettings& settings) override;
  int32_t GetStatus() const override { return status_; }
  RenderDeviceSettings* GetSettings() override { return &settings_; }
  void SetBrightness(float brightness) override { settings_.brightness = brightness; }
  bool ValidateSettings(RenderDeviceSettings* settings) override;
  bool ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) override;
  bool IsDebugRuntime() const override;
  bool IsDepthBoundsTestSupported() const override { return false; }
  int32_t GetAdapterCount() const override;
  bool GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const override;
  int32_t FitDisplayMode(uint16_t* width, uint16_t* height) const override;
  const SurroundViewport* GetSurroundViewport() const override { return &emptyViewport_; }
  bool HasSurroundModes() const override { return false; }
  bool IsNvidiaAdapter() const override;

  /// Makes a new device on the settings' adapter (the old one goes first); false with status
  /// -3 for an adapter out of range or -4 when the creation fails.
  bool CreateDevice(const RenderDeviceSettings& settings);
  /// Tells the listed resources, newest first, to release their device objects when a device
  /// exists, then drops the device and stores the status.
  void ReleaseDevice(int32_t status);
  uint32_t GetWindow() const { return window_; }
  /// Whether the settings' adapter accepts the format for the resource type with the usage bits.
  bool IsFormatUsable(uint32_t format, uint32_t resourceType, uint32_t usage) const;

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
  SurroundViewport emptyViewport_{};
  RenderDeviceSettings settings_;
  int32_t status_ = kD3D9StatusIdle;
  uint32_t window_ = 0;
  PCInternalResource* head_ = nullptr;
  PCInternalResource* tail_ = nullptr;
  bool walking_ = false;
};

/// The one manager: made on first use (null without Direct3D 9 or without an adapter), counted.
PCDeviceManager* AcquirePCDeviceManager(const RenderDeviceSettings& settings);
/// Drops a reference; the manager is destroyed at zero.
void ReleasePCDeviceManager();
/// The manager while acquired, else null.
PCDeviceManager* GetPCDeviceManager();

}  // namespace zyn
