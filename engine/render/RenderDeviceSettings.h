#pragma once
// The graphics settings the render device managers keep their own copy of: the fields of
// the shell's graphics settings that choosing, validating and creating a device read. The
// shell converts its record to and from this one.

#include <cstdint>

namespace zyn {

struct RenderDeviceSettings {
  int32_t renderApi = 0;  // "RenderAPI": 0 no preference, 9, 10 (Direct3D 11 at level 10.0), 11
  uint16_t fullscreenWidth = 0;
  uint16_t fullscreenHeight = 0;
  uint8_t fullscreenRefreshRate = 0;  // Hz; 0 = pick
  bool fullscreen = false;
  bool exclusiveFullscreen = false;
  float brightness = 1.0f;
  int32_t textureQuality = 0;  // a change reloads the textures
  int32_t lodScale = 2;        // 0..4
  int32_t d3d9AdapterId = 0;   // "AdapterId"
  int32_t dx11AdapterId = 0;
  int32_t dx11OutputId = 0;
  uint32_t multisampleCount = 1;  // at least 1; not stored
  uint32_t multisampleQuality = 0;
  bool stereoEnabled = false;
  float stereoDepth = 0.5f;
  float stereoStrength = 0.5f;
  int32_t multiCoreFlushMode = 0;      // "MultiCoreFlushMode": where the render device builds and draws
  int32_t vsyncMode = 1;               // "VSyncMode": 0 off, 1 on, 2 triple buffered
  bool highPrecisionTargets = false;   // "EnableHighPrecisionRT"
  int32_t antiAliasingMode = 0;        // "AntiAliasingMode": 2 and 3 super-sample
  bool tessellation = false;           // "EnableTessellation"
  int32_t shadowResolution = 1;        // "ShadowResolution": the shadow atlas doubles per step above 1
  int32_t dofQuality = 0;              // "DOFQuality": 2 blurs the depth of field by compute programs
  int32_t ssaoMode = 0;                // "SSAOMode": 0 off, 1 pixel programs, 2 compute programs

  // Read by the Direct3D 9 back end alone (the registry value names).
  int32_t aspectRatio = 0;                  // "AspectRatio"
  float contrast = 0.5f;                    // "Contrast"
  int32_t bestTextureFilter = 256;          // "BestTextureFilter": a filter level, 256 the adapter's best
  int32_t hairQuality = 0;                  // "HairQuality"
  bool enablePostProcess = true;            // "EnablePostProcess"
  int32_t shadowMode = 0;                   // "ShadowMode"
  bool enableMotionBlur = true;             // "EnableMotionBlur"
  bool disablePureDevice = false;           // "DisablePureDevice"
  bool useRefDevice = false;                // "UseRefDevice"
  bool useFpuPreserve = false;              // "UseFPUPreserve"
  bool disableDriverManagement = false;     // "DisableDriverManagement"
  bool disableDynamicTextures = false;      // "DisableDynamicTextures"
  bool disableNonPow2Textures = false;      // "DisableNonPow2Textures"
  bool disableHardwareShadowMaps = false;   // "DisableHardwareShadowMaps"
  bool disableNullRenderTargets = false;    // "DisableNullRenderTargets"
  bool precreateShaders = true;             // "PrecreateShaders"
  uint32_t multisampleMode = 0;             // one bit of the adapter's multisample set; 0 none

  bool operator==(const RenderDeviceSettings&) const = default;
};

}  // namespace zyn
