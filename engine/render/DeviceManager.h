#pragma once
// The choice of the render back end: start-up asks which back ends can be set up, picks one,
// initialises its device manager for the game window and reports the choice; afterwards
// render and game code reach the chosen manager through GetDeviceManager and read the
// graphics settings with its GetSettings. The back ends' managers are installed by the
// program (a lower layer never names them).
//
//   zyn::InstallRenderBackEnds(backEnds);                        // once, at start-up
//   if (!zyn::ChooseRenderApi(allowDX11, &settings, applyDefaults)) ...   // no usable back end
//   while (!zyn::InitRenderDeviceManager(window, settings)) ...  // retry through the dialog
//   zyn::ReportRenderApi();                                      // drops the other manager
//   zyn::GetDeviceManager()->GetSettings()->lodScale ...
//   zyn::ShutdownRenderDeviceManagers();

#include <cstdint>

#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"

namespace zyn {

/// "RenderAPI" values.
constexpr int32_t kRenderApiAutomatic = 0;
constexpr int32_t kRenderApiD3D9 = 9;
constexpr int32_t kRenderApiD3D11Level10 = 10;
constexpr int32_t kRenderApiD3D11 = 11;

/// The choice: whose manager GetDeviceManager returns.
constexpr int32_t kRenderApiChoiceNone = -1;
constexpr int32_t kRenderApiChoiceD3D9 = 0;
constexpr int32_t kRenderApiChoiceD3D11 = 1;

/// One back end's manager as the choice reaches it. Its manager is one per process and
/// reference counted.
struct RenderBackEnd {
  /// Makes the manager or takes a reference to it; null when the back end cannot be set up.
  IPCDeviceManager* (*acquire)(const RenderDeviceSettings& settings);
  /// Drops a reference.
  void (*release)();
  /// The feature level of the adapter its device was last made on (0: none made).
  uint32_t (*currentFeatureLevel)();
};

struct RenderBackEnds {
  RenderBackEnd d3d9;
  RenderBackEnd d3d11;
  /// The shell's hardware defaults for the settings, applied when the choice is asked to.
  void (*applyHardwareDefaults)(RenderDeviceSettings* settings);
  /// Unloads the graphics vendors' libraries, once both managers are gone.
  void (*unloadVendorLibraries)();
};

/// Installs the back ends the choice acquires (a null function: that back end is absent).
void InstallRenderBackEnds(const RenderBackEnds& backEnds);

/// The manager of the chosen back end, or null before the choice and after the shutdown.
IPCDeviceManager* GetDeviceManager();
/// kRenderApiChoiceD3D9, kRenderApiChoiceD3D11, or kRenderApiChoiceNone before the choice.
int32_t GetRenderApiChoice();
/// Whether Direct3D 11 could be set up at the last choice.
bool IsDX11Available();
/// Acquires the managers that can be set up (each held once however often this runs), picks
/// one, resets a "RenderAPI" the machine cannot honour to 0, applies the hardware defaults when
/// asked, and moves a refresh rate of 0 to the chosen mode's first rate. True when any back
/// end is usable.
bool ChooseRenderApi(bool allowDX11, RenderDeviceSettings* settings, bool applyDefaults);
/// The chosen manager's Init; false without a choice.
bool InitRenderDeviceManager(uint32_t window, const RenderDeviceSettings& settings);
/// Logs the choice and drops the other back end's manager.
void ReportRenderApi();
/// Releases both managers, then unloads the vendor libraries; the choice is undone.
void ShutdownRenderDeviceManagers();

}  // namespace zyn
