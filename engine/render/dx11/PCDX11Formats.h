#pragma once
// The Direct3D 11 back end's format tables: the views of a typeless depth buffer, and the
// DXGI format of a texture format code stored in texture data (Direct3D 9 numbers and
// four-character codes). This is the program's one texture format table.
//
//   uint32_t dsv = zyn::GetDepthViewFormat(44);          // 45 D24_UNORM_S8_UINT
//   uint32_t dxgi = zyn::ConvertTextureFormat(zyn::FourCC("DXT5"));   // 77 BC3_UNORM

#include <cstdint>

namespace zyn {

/// The 32-bit code of a four-character format name ("DXT1" ...), first character lowest.
constexpr uint32_t FourCC(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

/// The depth-stencil view format of a typeless depth format (0 for any other format).
uint32_t GetDepthViewFormat(uint32_t typelessFormat);
/// The format that reads the depth of a typeless depth buffer (0 for any other format).
uint32_t GetDepthReadFormat(uint32_t typelessFormat);
/// The format that reads the stencil of a typeless depth buffer (0 when it has none).
uint32_t GetStencilReadFormat(uint32_t typelessFormat);
/// The DXGI format of a texture format code; 0 (unknown) for codes the table does not hold.
/// DXT2 and DXT4 (premultiplied alpha) share the 16-byte blocks of DXT3 and DXT5.
uint32_t ConvertTextureFormat(uint32_t code);
/// The same table under the name texture loading uses.
inline uint32_t TextureFormatToDxgi(uint32_t code) { return ConvertTextureFormat(code); }

}  // namespace zyn
