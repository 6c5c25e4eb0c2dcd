#pragma once
// The graphics settings record: every display and quality option of the game, with its
// defaults and the five quality presets. The shell holds one (PCGameShell), the settings
// editors and the render back ends work on copies.
//
//   zyn::GraphicsSettings settings;       // the defaults for this machine
//   settings.ApplyQualityPreset(3);
//   int level = settings.DetectQualityPreset();  // 3; 5 once an item leaves the preset
//
// Storage (GraphicsSettingsStore.h) and the benchmark ini (BenchmarkIni.h) fill it.

#include <cstdint>
#include <string>

#include "game/shell/settings/WindowPlacement.h"

namespace zyn {

/// The quality items the presets set, in their fixed order.
struct QualitySettings {
  int32_t textureMipBias;     // 2 lowest ... -2 highest
  int32_t bestTextureFilter;
  int32_t hairQuality;
  bool postProcess;
  bool highPrecisionTargets;
  bool tessellation;
  int32_t antiAliasingMode;   // 0 to 3
  int32_t shadowMode;         // 0, 1 or 2
  int32_t lodScale;           // 0 to 4
  int32_t shadowResolution;
  int32_t ssaoMode;
  int32_t dofQuality;
  int32_t reflectionQuality;
  bool operator==(const QualitySettings&) const = default;
};

/// Quality levels: the presets 0 to 4 and "custom".
constexpr int kQualityPresetCount = 5;
constexpr int kQualityCustom = 5;

/// Aspect-ratio values (aspect x 10000; 0 automatic).
constexpr int32_t kAspectAutomatic = 0;
constexpr int32_t kAspect4x3 = 13333;
constexpr int32_t kAspect5x4 = 12500;
constexpr int32_t kAspect16x9 = 17778;
constexpr int32_t kAspect16x10 = 16000;

struct GraphicsSettings {
  /// The defaults: the table's values, the desktop size for full screen, the default
  /// placement, preset 1 and the low-end adapter defaults.
  GraphicsSettings();

  /// Sets the quality block to preset 0 to 4; any other level leaves it.
  void ApplyQualityPreset(int level);
  /// The preset 0 to 4 the quality block equals, else kQualityCustom.
  int DetectQualityPreset() const;
  /// On a machine with one adapter of the low-end list: preset 0 with mip bias 0 and a
  /// 1366 x 768 full-screen size moved to the nearest mode offered.
  void ApplyLowEndAdapterDefaults();
  /// Full screen and exclusive full screen.
  bool IsExclusiveFullscreen() const { return fullscreen && exclusiveFullscreen; }
  /// Field by field.
  bool operator==(const GraphicsSettings&) const = default;

  bool benchmark = false;
  bool loop = false;
  /// The input track a benchmark run plays, a path under the data folder (the ini's
  /// "InputTrack"); empty: the benchmark's own track.
  std::string inputTrack;
  int32_t renderApi = 0;
  uint16_t fullscreenWidth = 1280;
  uint16_t fullscreenHeight = 720;
  uint8_t fullscreenRefreshRate = 0;  // 0: the back end chooses
  bool fullscreen = true;
  bool exclusiveFullscreen = true;
  WindowPlacement placement{};
  int32_t aspectRatio = kAspectAutomatic;
  int32_t vsyncMode = 1;
  float brightness = 1.0f;
  float contrast = 0.5f;
  bool gdiCursor = true;
  bool motionBlur = true;
  bool screenEffects = true;
  QualitySettings quality{};
  bool disablePureDevice = false;
  bool useReferenceDevice = false;
  bool useFpuPreserve = false;
  bool disableDriverManagement = false;
  bool disableDynamicTextures = false;
  bool disableNonPow2Textures = false;
  bool disableHardwareShadowMaps = false;
  bool atiFetch4 = false;
  bool disableNullRenderTargets = false;
  bool precreateShaders = true;
  int32_t multiCoreFlushMode = 0;
  int32_t adapterId = 0;        // Direct3D 9
  int32_t d3d9DeviceWord = 0;
  int32_t d3d11AdapterId = 0;
  int32_t d3d11OutputId = 0;
  int32_t multisampleCount = 1;  // the Direct3D 11 back end refuses 0
  int32_t backEndWord = 0;
  bool stereo = false;
  float stereoDepth = 0.5f;
  float stereoStrength = 0.5f;
};

/// The quality block of a preset 0 to 4.
const QualitySettings& GetQualityPreset(int level);
/// The default window placement: a client area of 3/4 of the screen width at 16:9,
/// centred on the primary screen, grown by the window frame.
WindowPlacement DefaultWindowPlacement();

}  // namespace zyn
