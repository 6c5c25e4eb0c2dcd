#pragma once
// What a Direct3D 9 adapter of the recording machine reports about itself: its capability
// words, the shader versions it runs, its display modes in the display format, the
// multisample levels it offers and the depth formats that do not match its targets.
// The words use the Direct3D 9 numbering, so the back end reads them as it would there.
//
//   platform::d3d::Adapter& adapter = platform::d3d::GetD3DSystem().adapters[0];
//   adapter.caps9.maxAnisotropy = 4;                        // best filter: anisotropic x4
//   adapter.modes9 = {{1024, 768, 75}, {1024, 768, 60}};    // the modes in the order listed
//   adapter.multisample9 = {{4, 3}};                        // 4 samples, 3 quality levels

#include <cstdint>

namespace platform::d3d {

/// Device types.
constexpr uint32_t kDeviceType9Hal = 1;
constexpr uint32_t kDeviceType9Reference = 2;

// Capability bits.
constexpr uint32_t kTextureCaps9Pow2 = 0x00000002;
constexpr uint32_t kTextureCaps9NonPow2Conditional = 0x00000100;
constexpr uint32_t kTextureCaps9Mipmap = 0x00004000;
constexpr uint32_t kCaps29DynamicTextures = 0x20000000;
constexpr uint32_t kFilterCaps9MinPoint = 0x00000100;
constexpr uint32_t kFilterCaps9MinLinear = 0x00000200;
constexpr uint32_t kFilterCaps9MinAnisotropic = 0x00000400;
constexpr uint32_t kFilterCaps9MipPoint = 0x00010000;
constexpr uint32_t kFilterCaps9MipLinear = 0x00020000;
constexpr uint32_t kFilterCaps9MagPoint = 0x01000000;
constexpr uint32_t kFilterCaps9MagLinear = 0x02000000;
constexpr uint32_t kFilterCaps9MagAnisotropic = 0x04000000;

/// Shader version words: 0xFFFE (vertex) or 0xFFFF (pixel), then major and minor bytes.
constexpr uint32_t VertexShaderVersion9(uint32_t major, uint32_t minor) { return 0xFFFE0000u | major << 8 | minor; }
constexpr uint32_t PixelShaderVersion9(uint32_t major, uint32_t minor) { return 0xFFFF0000u | major << 8 | minor; }

struct Caps9 {
  uint32_t caps2 = kCaps29DynamicTextures;
  uint32_t textureCaps = kTextureCaps9Mipmap;
  uint32_t textureFilterCaps = kFilterCaps9MinPoint | kFilterCaps9MinLinear | kFilterCaps9MinAnisotropic |
                               kFilterCaps9MipPoint | kFilterCaps9MipLinear | kFilterCaps9MagPoint |
                               kFilterCaps9MagLinear | kFilterCaps9MagAnisotropic;
  uint32_t stretchRectFilterCaps = kFilterCaps9MinPoint | kFilterCaps9MinLinear | kFilterCaps9MagPoint |
                                   kFilterCaps9MagLinear;
  uint32_t maxAnisotropy = 16;
  uint32_t maxTextureWidth = 8192;
  uint32_t maxTextureHeight = 8192;
  uint32_t vertexShaderVersion = VertexShaderVersion9(3, 0);
  uint32_t pixelShaderVersion = PixelShaderVersion9(3, 0);
};

/// A display mode as the adapter lists it in the display format.
struct Mode9 {
  uint16_t width;
  uint16_t height;
  uint8_t refreshRate;
};

/// A sample count the adapter offers for every format, with its quality levels.
struct MultisampleLevels9 {
  uint32_t samples;
  uint32_t qualityLevels;
};

}  // namespace platform::d3d
