#pragma once
// Direct3D 9 format codes and resource types the recording device and the Direct3D 9 back end
// share, and the pixel blocks the device keeps texture bytes in.

#include <cstdint>

namespace platform::d3d {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kFormat9A8R8G8B8 = 21;
constexpr uint32_t kFormat9X8R8G8B8 = 22;
constexpr uint32_t kFormat9R5G6B5 = 23;
constexpr uint32_t kFormat9X1R5G5B5 = 24;
constexpr uint32_t kFormat9A1R5G5B5 = 25;
constexpr uint32_t kFormat9A4R4G4B4 = 26;
constexpr uint32_t kFormat9A8 = 28;
constexpr uint32_t kFormat9G16R16 = 34;
constexpr uint32_t kFormat9A16B16G16R16 = 36;
constexpr uint32_t kFormat9A8L8 = 51;
constexpr uint32_t kFormat9D32 = 71;
constexpr uint32_t kFormat9D15S1 = 73;
constexpr uint32_t kFormat9D24S8 = 75;
constexpr uint32_t kFormat9D24X8 = 77;
constexpr uint32_t kFormat9D24X4S4 = 79;
constexpr uint32_t kFormat9D16 = 80;
constexpr uint32_t kFormat9D24FS8 = 83;
constexpr uint32_t kFormat9R16F = 111;
constexpr uint32_t kFormat9G16R16F = 112;
constexpr uint32_t kFormat9A16B16G16R16F = 113;
constexpr uint32_t kFormat9R32F = 114;
constexpr uint32_t kFormat9Dxt1 = MakeFourCC('D', 'X', 'T', '1');
constexpr uint32_t kFormat9Dxt2 = MakeFourCC('D', 'X', 'T', '2');
constexpr uint32_t kFormat9Dxt3 = MakeFourCC('D', 'X', 'T', '3');
constexpr uint32_t kFormat9Dxt4 = MakeFourCC('D', 'X', 'T', '4');
constexpr uint32_t kFormat9Dxt5 = MakeFourCC('D', 'X', 'T', '5');
constexpr uint32_t kFormat9Intz = MakeFourCC('I', 'N', 'T', 'Z');
constexpr uint32_t kFormat9Rawz = MakeFourCC('R', 'A', 'W', 'Z');
constexpr uint32_t kFormat9Df24 = MakeFourCC('D', 'F', '2', '4');
constexpr uint32_t kFormat9Df16 = MakeFourCC('D', 'F', '1', '6');
/// The render-target format whose targets take no memory (depth-only rendering).
constexpr uint32_t kFormat9Null = MakeFourCC('N', 'U', 'L', 'L');
/// The vendor's depth-bounds test, asked for as a surface format.
constexpr uint32_t kFormat9Nvdb = MakeFourCC('N', 'V', 'D', 'B');

/// Memory pools.
constexpr uint32_t kPool9Default = 0;
constexpr uint32_t kPool9Managed = 1;
constexpr uint32_t kPool9SystemMemory = 2;

/// Resource types.
constexpr uint32_t kResourceType9Surface = 1;
constexpr uint32_t kResourceType9Volume = 2;
constexpr uint32_t kResourceType9Texture = 3;
constexpr uint32_t kResourceType9VolumeTexture = 4;
constexpr uint32_t kResourceType9CubeTexture = 5;

/// The block the device keeps a format's texels in: 4 x 4 texels for the block-compressed
/// formats, one texel otherwise (4 bytes for formats it does not know).
struct FormatBlock9 {
  uint32_t blockWidth;
  uint32_t bytesPerBlock;
};
FormatBlock9 GetFormatBlock9(uint32_t format);

}  // namespace platform::d3d
