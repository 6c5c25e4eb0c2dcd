// Direct3D 9 level writes with fuzzed formats, refusals, sizes, offsets and data: the pick for a
// device refusing what the first bytes say, a texture of a fuzzed kind and size, then one write
// (or clear) of the rest of the input, and the S3TC decoder alone into a fuzzed destination.
//   byte 0: texture kind and flags; bytes 1-2: formats the device refuses; byte 3: the data's
//   format; bytes 4-6: width, height, depth; byte 7: level and face; bytes 8-11: offset;
//   bytes 12-13: destination pitch for the decoder; the rest: the data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTexelConversion.h"
#include "engine/render/dx9/PCTextureFormats.h"
#include "engine/render/dx9/PCTextureLevel.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingTexture9.h"

namespace {

using namespace platform::d3d;

constexpr size_t kHeaderBytes = 14;
constexpr uint32_t kMaxSide = 32;

constexpr uint32_t kFormats[] = {kFormat9R5G6B5, kFormat9X1R5G5B5, kFormat9A1R5G5B5, kFormat9A4R4G4B4,
                                 kFormat9X8R8G8B8, kFormat9A8R8G8B8, kFormat9Dxt1,     kFormat9Dxt2,
                                 kFormat9Dxt3,     kFormat9Dxt4,     kFormat9Dxt5,     kFormat9A8,
                                 kFormat9A8L8,     kFormat9R16F,     kFormat9D16,      12345};
constexpr uint32_t kFormatCount = sizeof(kFormats) / sizeof(kFormats[0]);
// Formats a refusal may name; A4R4G4B4 stays, so every pick finds a substitute.
constexpr uint32_t kRefusable[] = {kFormat9R5G6B5, kFormat9A1R5G5B5, kFormat9A8R8G8B8, kFormat9A8, kFormat9A8L8,
                                   kFormat9Dxt1,   kFormat9Dxt3,     kFormat9Dxt5};
constexpr uint32_t kTypes[] = {kResourceType9Texture, kResourceType9CubeTexture, kResourceType9VolumeTexture};

void Once() {
  static bool ready = false;
  if (ready) return;
  ResetD3DSystem();
  // The format pick asks the adapter of the device.
  if (zyn::PCDeviceManager* manager = zyn::AcquirePCDeviceManager(zyn::RenderDeviceSettings{})) {
    manager->ApplySettings(1, zyn::RenderDeviceSettings{});
  }
  ready = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  Once();
  const uint8_t flags = data[0];
  const uint32_t type = kTypes[(flags & 3) % 3];
  const uint16_t refusals = static_cast<uint16_t>(data[1] | data[2] << 8);
  const uint32_t format = kFormats[data[3] % kFormatCount];
  const uint32_t width = data[4] % kMaxSide + 1;
  const uint32_t height = data[5] % kMaxSide + 1;
  const uint32_t depth = data[6] % 8 + 1;
  const uint32_t level = data[7] & 3;
  const uint32_t face = (data[7] >> 2) & 7;
  uint32_t offset = 0;
  std::memcpy(&offset, data + 8, 4);
  offset %= 1u << 16;
  const uint32_t pitch = static_cast<uint32_t>(data[12] | data[13] << 8);
  const uint8_t* bytes = data + kHeaderBytes;
  const uint32_t count = static_cast<uint32_t>(size - kHeaderBytes);

  Adapter& adapter = GetD3DSystem().adapters[0];
  adapter.refusedFormats9.clear();
  for (uint32_t i = 0; i < sizeof(kRefusable) / sizeof(kRefusable[0]); ++i) {
    if ((refusals >> i & 1) == 0) continue;
    for (uint32_t refusedType : kTypes) adapter.refusedFormats9.push_back({kRefusable[i], refusedType, 0});
  }
  if (refusals >> 8 & 1) adapter.refusedFormats9.push_back({kFormat9A8R8G8B8, kResourceType9VolumeTexture, 0});
  zyn::PickTextureFormats();
  const uint8_t kind = type == kResourceType9CubeTexture ? zyn::kTextureKindCube
                       : type == kResourceType9VolumeTexture ? zyn::kTextureKindVolume
                                                              : zyn::kTextureKind2D;
  // The texture in the format device textures use, or (flag) in the data's own.
  const uint32_t textureFormat = flags & 4 ? format : zyn::GetTextureTargetFormat(format, kind).format;
  Texture9* texture = nullptr;
  if (CreateTexture9({type, width << level, height << level, depth, 0, textureFormat}, &texture) == kOk) {
    zyn::WriteTextureLevel(flags & 8 ? nullptr : bytes, offset, count, width, height, depth, level, face, texture,
                           format);
    texture->Release();
  }
  zyn::ReleaseTextureFormats();

  // The decoder alone: a destination of fuzzed pitch, smaller than the level when it says so.
  if (zyn::IsCompressedFormat(format)) {
    std::vector<uint8_t> destination(static_cast<size_t>(pitch % 512) * height / (flags & 16 ? 2 : 1));
    zyn::DecodeCompressedBlocks(bytes, offset, count, width, height, flags & 32 ? kFormat9A8R8G8B8 : kFormat9A4R4G4B4,
                                {destination.data(), destination.size(), pitch % 512}, format);
  }
  return 0;
}
