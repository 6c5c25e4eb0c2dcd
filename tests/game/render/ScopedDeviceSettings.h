/*
 * A single function-local manager answers every device-manager query. A scope object fills in its
 * fields, installs a Direct3D 11 back end whose acquire entry returns it, and then runs the API
 * choice. The destructor shuts the managers down and installs an empty back-end table. All scopes
 * share that one manager, so scopes are meant to follow each other: a nested one overwrites the
 * outer one's values and empties the table when it ends.
 */
#pragma once
// A chosen Direct3D 11 device manager whose settings and adapter vendor a test sets, chosen
// for the scope's life and released after it.
//
//   zyn::RenderDeviceSettings settings;  settings.antiAliasingMode = 2;
//   ::test::ScopedDeviceSettings chosen(settings, /*nvidia=*/true);

#include <cstdint>

#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"

namespace test {

class SettingsDeviceManager final : public zyn::IPCDeviceManager {
 public:
  bool Init(uint32_t, const zyn::RenderDeviceSettings&) override { return true; }
  int32_t GetStatus() const override { return 0; }
  // Hands out the stored copy itself, so a write through the pointer lasts until the next scope
  // assigns the field.
  zyn::RenderDeviceSettings* GetSettings() override { return &settings; }
  void SetBrightness(float) override {}
  bool ValidateSettings(zyn::RenderDeviceSettings*) override { return true; }
  bool ValidateDisplayMode(const zyn::RenderDeviceSettings&, uint8_t*) override { return true; }
  bool IsDebugRuntime() const override { return false; }
  bool IsDepthBoundsTestSupported() const override { return depthBounds; }
  int32_t GetAdapterCount() const override { return 1; }
  bool GetAdapterIds(int32_t, uint32_t*, uint32_t*) const override { return false; }
  int32_t FitDisplayMode(uint16_t*, uint16_t*) const override { return -1; }
  const zyn::SurroundViewport* GetSurroundViewport() const override { return nullptr; }
  bool HasSurroundModes() const override { return false; }
  bool IsNvidiaAdapter() const override { return nvidia; }
  bool RecoverDevice() override { return true; }
  void CheckDeviceLost() override {}

  zyn::RenderDeviceSettings settings;
  bool nvidia = false;
  bool depthBounds = false;
};

inline SettingsDeviceManager& ChosenSettingsManager() {
  static SettingsDeviceManager manager;
  return manager;
}

class ScopedDeviceSettings {
 public:
  explicit ScopedDeviceSettings(const zyn::RenderDeviceSettings& settings, bool nvidia = false) {
    SettingsDeviceManager& manager = ChosenSettingsManager();
    // The manager outlives each scope, so every field is assigned here, and before the choice
    // below can acquire it.
    manager.settings = settings;
    manager.nvidia = nvidia;
    manager.depthBounds = false;
    zyn::RenderBackEnds backEnds = {};
    backEnds.d3d11.acquire = [](const zyn::RenderDeviceSettings&) -> zyn::IPCDeviceManager* {
      return &ChosenSettingsManager();
    };
    // Nothing to free: the manager is a static that no back end owns.
    backEnds.d3d11.release = [] {};
    zyn::InstallRenderBackEnds(backEnds);
    zyn::RenderDeviceSettings chosen;
    zyn::ChooseRenderApi(true, &chosen, false);
  }
  ~ScopedDeviceSettings() {
    // Runs while the release entry is still installed; emptying the table first would take that
    // entry away.
    zyn::ShutdownRenderDeviceManagers();
    zyn::InstallRenderBackEnds({});
  }
  ScopedDeviceSettings(const ScopedDeviceSettings&) = delete;
  ScopedDeviceSettings& operator=(const ScopedDeviceSettings&) = delete;
};

}  // namespace test
