/*
 * Builds the default settings for the machine and compares quality blocks with the preset table.
 * The constructor layers its sources: desktop size and placement, then preset 1, then the low-end
 * adapter values, which must come last because they replace both the quality block and the
 * full-screen size.
 */
#include "game/shell/settings/GraphicsSettings.h"

#include <algorithm>

#include "engine/render/DeviceManager.h"
#include "platform/window/Desktop.h"

namespace zyn {
namespace {
// Items in block order: mip bias, filter, hair, post, high precision, tessellation,
// anti-aliasing, shadows, level of detail, shadow resolution, SSAO, depth of field, reflections.
constexpr QualitySettings kPresets[kQualityPresetCount] = {
    {2, 1, 0, false, false, false, 0, 0, 0, 0, 0, 0, 0},
    {0, 6, 0, true, false, false, 1, 1, 2, 1, 1, 1, 1},
    {-1, 10, 0, true, true, false, 1, 1, 3, 2, 1, 1, 2},
    {-2, 18, 0, true, true, true, 1, 1, 4, 2, 2, 2, 2},
    {-2, 18, 1, true, true, true, 1, 1, 4, 2, 2, 2, 2},
};

constexpr uint32_t kLowEndVendor = 0x8086;
constexpr uint32_t kLowEndDevices[] = {0x0102, 0x0106, 0x010A, 0x0112, 0x0116, 0x0122, 0x0126,
                                       0x0152, 0x0156, 0x015A, 0x015E, 0x0162, 0x0166, 0x016A};

// The screen size when no monitor is known yet.
constexpr int32_t kFallbackScreenWidth = 1280;
constexpr int32_t kFallbackScreenHeight = 720;
}  // namespace

// The level indexes the table directly, so it must be 0 to 4; ApplyQualityPreset checks its level
// instead.
const QualitySettings& GetQualityPreset(int level) { return kPresets[level]; }

WindowPlacement DefaultWindowPlacement() {
  platform::DesktopMode mode;
  int32_t screenWidth = kFallbackScreenWidth;
  int32_t screenHeight = kFallbackScreenHeight;
  if (platform::GetDesktopMode(&mode)) {
    screenWidth = mode.width;
    screenHeight = mode.height;
  }
  // A 1920 x 1080 screen gives a 1440 x 810 client area at 240, 135. The frame is added outside
  // it, so the client area keeps its 16:9 shape.
  const int32_t width = screenWidth * 3 / 4;
  const int32_t height = width * 9 / 16;
  const int32_t left = (screenWidth - width) / 2;
  const int32_t top = (screenHeight - height) / 2;
  const platform::WindowFrame frame = platform::GetWindowFrame();
  WindowPlacement placement{};
  placement.length = sizeof(WindowPlacement);
  placement.showCommand = kShowNormal;
  placement.normal = {left - frame.left, top - frame.top, left + width + frame.right, top + height + frame.bottom};
  return placement;
}

GraphicsSettings::GraphicsSettings() {
  platform::DesktopMode mode;
  if (platform::GetDesktopMode(&mode)) {
    fullscreenWidth = mode.width;
    fullscreenHeight = mode.height;
  }
  placement = DefaultWindowPlacement();
  ApplyQualityPreset(1);
  ApplyLowEndAdapterDefaults();
}

void GraphicsSettings::ApplyQualityPreset(int level) {
  if (level < 0 || level >= kQualityPresetCount) return;
  quality = kPresets[level];
}

// Every item has to match. Presets 3 and 4 differ only in hair quality, so that one item decides
// between them.
int GraphicsSettings::DetectQualityPreset() const {
  for (int level = 0; level < kQualityPresetCount; ++level) {
    if (quality == kPresets[level]) return level;
  }
  return kQualityCustom;
}

void GraphicsSettings::ApplyLowEndAdapterDefaults() {
  const IPCDeviceManager* manager = GetDeviceManager();
  uint32_t vendor = 0;
  uint32_t device = 0;
  // Without a device manager, or with several adapters, the defaults stay as they are.
  if (manager == nullptr || manager->GetAdapterCount() != 1 || !manager->GetAdapterIds(0, &vendor, &device)) return;
  if (vendor != kLowEndVendor ||
      std::find(std::begin(kLowEndDevices), std::end(kLowEndDevices), device) == std::end(kLowEndDevices)) {
    return;
  }
  quality = kPresets[0];
  // Preset 0 has a bias of 2, so after this change DetectQualityPreset reports kQualityCustom.
  quality.textureMipBias = 0;
  fullscreenWidth = 1366;
  fullscreenHeight = 768;
  manager->FitDisplayMode(&fullscreenWidth, &fullscreenHeight);
}

}  // namespace zyn
