#include "game/shell/settings/RenderDeviceSettingsConversion.h"

namespace zyn {

RenderDeviceSettings ToRenderDeviceSettings(const GraphicsSettings& settings) {
  RenderDeviceSettings device;
  device.renderApi = settings.renderApi;
  device.fullscreenWidth = settings.fullscreenWidth;
  device.fullscreenHeight = settings.fullscreenHeight;
  device.fullscreenRefreshRate = settings.fullscreenRefreshRate;
  device.fullscreen = settings.fullscreen;
  device.exclusiveFullscreen = settings.exclusiveFullscreen;
  device.brightness = settings.brightness;
  device.textureQuality = settings.quality.textureMipBias;  // the stored "TextureQuality" word
  device.lodScale = settings.quality.lodScale;
  device.d3d9AdapterId = settings.adapterId;
  device.dx11AdapterId = settings.d3d11AdapterId;
  device.dx11OutputId = settings.d3d11OutputId;
  device.multisampleCount = settings.multisampleCount < 0 ? 0u : static_cast<uint32_t>(settings.multisampleCount);
  device.stereoEnabled = settings.stereo;
  device.stereoDepth = settings.stereoDepth;
  device.stereoStrength = settings.stereoStrength;
  device.multiCoreFlushMode = settings.multiCoreFlushMode;
  device.vsyncMode = settings.vsyncMode;
  device.highPrecisionTargets = settings.quality.highPrecisionTargets;
  device.antiAliasingMode = settings.quality.antiAliasingMode;
  device.tessellation = settings.quality.tessellation;
  return device;
}

void TakeRenderDeviceSettings(const RenderDeviceSettings& device, GraphicsSettings* settings) {
  settings->renderApi = device.renderApi;
  settings->fullscreenRefreshRate = device.fullscreenRefreshRate;
  settings->stereo = device.stereoEnabled;
  settings->stereoDepth = device.stereoDepth;
  settings->stereoStrength = device.stereoStrength;
  settings->brightness = device.brightness;
}

}  // namespace zyn
