/*
 * Copies the graphics settings field by field into the record the render device uses, and copies a
 * smaller set of fields back. On the way out, values from the nested quality block are flattened
 * into the device record and some fields change name. On the way back six fields are written and
 * the rest of the caller's settings stay as they were. Neither function keeps state, so the caller
 * holds both records between the two calls.
 */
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
  // The Direct3D 9 adapter and the Direct3D 11 adapter and output are separate numbers, so they
  // are carried over whichever API is chosen.
  device.d3d9AdapterId = settings.adapterId;
  device.dx11AdapterId = settings.d3d11AdapterId;
  device.dx11OutputId = settings.d3d11OutputId;
  // The device's count is unsigned, so a negative setting becomes 0 instead of wrapping: -1 would
  // turn into 4294967295, while 4 stays 4.
  device.multisampleCount = settings.multisampleCount < 0 ? 0u : static_cast<uint32_t>(settings.multisampleCount);
  device.stereoEnabled = settings.stereo;
  device.stereoDepth = settings.stereoDepth;
  device.stereoStrength = settings.stereoStrength;
  device.multiCoreFlushMode = settings.multiCoreFlushMode;
  device.vsyncMode = settings.vsyncMode;
  device.highPrecisionTargets = settings.quality.highPrecisionTargets;
  device.antiAliasingMode = settings.quality.antiAliasingMode;
  device.tessellation = settings.quality.tessellation;
  device.aspectRatio = settings.aspectRatio;
  device.contrast = settings.contrast;
  device.bestTextureFilter = settings.quality.bestTextureFilter;
  device.hairQuality = settings.quality.hairQuality;
  device.enablePostProcess = settings.quality.postProcess;
  device.shadowMode = settings.quality.shadowMode;
  device.shadowResolution = settings.quality.shadowResolution;
  device.dofQuality = settings.quality.dofQuality;
  device.ssaoMode = settings.quality.ssaoMode;
  device.enableMotionBlur = settings.motionBlur;
  device.disablePureDevice = settings.disablePureDevice;
  device.useRefDevice = settings.useReferenceDevice;
  device.useFpuPreserve = settings.useFpuPreserve;
  device.disableDriverManagement = settings.disableDriverManagement;
  device.disableDynamicTextures = settings.disableDynamicTextures;
  device.disableNonPow2Textures = settings.disableNonPow2Textures;
  device.disableHardwareShadowMaps = settings.disableHardwareShadowMaps;
  device.disableNullRenderTargets = settings.disableNullRenderTargets;
  device.precreateShaders = settings.precreateShaders;
  return device;
}

// Resolution and the fullscreen flags are not copied back, so a change made to them in the device
// record does not reach the settings. The pointer is used unchecked and must not be null.
void TakeRenderDeviceSettings(const RenderDeviceSettings& device, GraphicsSettings* settings) {
  settings->renderApi = device.renderApi;
  settings->fullscreenRefreshRate = device.fullscreenRefreshRate;
  settings->stereo = device.stereoEnabled;
  settings->stereoDepth = device.stereoDepth;
  settings->stereoStrength = device.stereoStrength;
  settings->brightness = device.brightness;
}

}  // namespace zyn
