/*
 * Builds the device's small built-in textures in memory instead of loading them. TexelsOf picks
 * one colour per face, MakeBuiltInTexture lays a header and those texels out in a stack buffer,
 * and PCTexture::Fill reads that buffer as a texture resource. The texel count alone separates the
 * two shapes: one texel for a flat texture, six for a cube.
 */
#include "engine/render/dx9/device/PCBuiltInTextures.h"

#include <cstring>

#include "engine/render/dx11/PCD9TextureStream.h"
#include "engine/render/dx9/PCTexture.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingTexture9.h"

namespace zyn {
namespace {

constexpr uint16_t kCubeFlag = 0x8000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kTransparentBlack = 0;
constexpr uint32_t kGrey = 0xFF808080u;
// The coloured cube's faces: three colours, repeated.
constexpr uint32_t kCubeColours[platform::d3d::kCubeFaces9] = {0x800000FFu, 0x008000FFu, 0x000080FFu,
                                                               0x800000FFu, 0x008000FFu, 0x000080FFu};

// Only the first count entries of faces carry colours; the others stay zero and are not copied
// out.
struct BuiltInTexels {
  uint32_t faces[platform::d3d::kCubeFaces9];
  uint32_t count;
};

BuiltInTexels TexelsOf(PCBuiltInTexture which) {
  switch (which) {
    case PCBuiltInTexture::White:
      return {{kWhite}, 1};
    case PCBuiltInTexture::Black:
      return {{kTransparentBlack}, 1};
    case PCBuiltInTexture::Grey:
      return {{kGrey}, 1};
    case PCBuiltInTexture::ColouredCube: {
      BuiltInTexels texels{{}, platform::d3d::kCubeFaces9};
      std::memcpy(texels.faces, kCubeColours, sizeof(kCubeColours));
      return texels;
    }
    case PCBuiltInTexture::WhiteCube:
    case PCBuiltInTexture::Count:
      break;
  }
  // WhiteCube ends here, as would a value without a case of its own, so the function returns
  // filled texels on each path.
  BuiltInTexels texels{{}, platform::d3d::kCubeFaces9};
  for (uint32_t& face : texels.faces) face = kWhite;
  return texels;
}

}  // namespace

std::unique_ptr<PCTexture> MakeBuiltInTexture(PCDeviceManager* manager, PCBuiltInTexture which) {
  const BuiltInTexels texels = TexelsOf(which);
  PCD9TextureHeader header{};
  header.magic = kPCD9Magic;
  header.formatCode = platform::d3d::kFormat9A8R8G8B8;
  header.width = 1;
  header.height = 1;
  header.depth = 1;
  header.unused1 = kBuiltHeaderMarker;
  header.flags = texels.count > 1 ? kCubeFlag : 0;
  // The buffer has room for six faces. A flat texture passes Fill the header plus 4 bytes, a cube
  // the header plus 24.
  uint8_t data[sizeof(header) + sizeof(texels.faces)];
  std::memcpy(data, &header, sizeof(header));
  std::memcpy(data + sizeof(header), texels.faces, texels.count * sizeof(uint32_t));
  auto texture = std::make_unique<PCTexture>(manager);
  texture->Fill(data, static_cast<uint32_t>(sizeof(header) + texels.count * sizeof(uint32_t)), 0);
  return texture;
}

}  // namespace zyn
