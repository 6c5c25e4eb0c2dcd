/*
 * Computes byte sizes of texture data from DXGI format numbers. The row and level functions ask
 * BlockBytes first: a nonzero answer means counting 4 x 4 blocks, otherwise PixelBytes gives the
 * pixel size, and an unknown format ends as 0. TextureDataSize adds up the levels of a chain.
 */
#include "engine/render/dx11/PCDX11TextureSizes.h"

namespace zyn {
namespace {
constexpr uint32_t kBlockPixels = 4;
constexpr uint32_t kBC1BlockBytes = 8;
constexpr uint32_t kBC23BlockBytes = 16;

// Bytes per pixel of the uncompressed formats the texture table gives; 0 for others.
uint32_t PixelBytes(uint32_t format) {
  switch (format) {
    case 65:  // A8_UNORM
      return 1;
    case 54:  // R16_FLOAT
    case 85:  // B5G6R5_UNORM
    case 86:  // B5G5R5A1_UNORM
      return 2;
    case 24:  // R10G10B10A2_UNORM
    case 28:  // R8G8B8A8_UNORM
    case 34:  // R16G16_FLOAT
    case 35:  // R16G16_UNORM
    case 41:  // R32_FLOAT
    case 87:  // B8G8R8A8_UNORM
      return 4;
    case 10:  // R16G16B16A16_FLOAT
    case 11:  // R16G16B16A16_UNORM
    case 16:  // R32G32_FLOAT
      return 8;
    case 2:  // R32G32B32A32_FLOAT
      return 16;
    default:
      return 0;
  }
}

uint32_t BlockBytes(uint32_t format) {
  if (format == kFormatBC1) return kBC1BlockBytes;
  if (format == kFormatBC2 || format == kFormatBC3) return kBC23BlockBytes;
  return 0;
}

// Rounds up, since a partly covered block is stored whole: 5 pixels take 2 blocks and 1 pixel
// takes 1.
uint32_t Blocks(uint32_t pixels) { return (pixels + kBlockPixels - 1) / kBlockPixels; }

uint32_t HalfAtLeastOne(uint32_t size) { return size > 1 ? size / 2 : 1; }
}  // namespace

uint64_t TextureRowPitch(uint32_t format, uint32_t width) {
  if (const uint32_t block = BlockBytes(format); block != 0) return uint64_t{Blocks(width)} * block;
  return uint64_t{width} * PixelBytes(format);
}

uint64_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height) {
  if (const uint32_t block = BlockBytes(format); block != 0) return uint64_t{Blocks(width)} * Blocks(height) * block;
  return uint64_t{width} * height * PixelBytes(format);
}

uint64_t TextureDataSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t count, uint32_t format) {
  uint64_t total = 0;
  for (uint32_t level = 0; level < count; ++level) {
    // Depth 0 means one slice. A BC1 chain of 3 levels from 4 x 4 takes one 8-byte block at each
    // level, 24 bytes in all.
    total += (uint64_t{depth} + 1) * TextureLevelSize(format, width, height);
    width = HalfAtLeastOne(width);
    height = HalfAtLeastOne(height);
    depth /= 2;
  }
  return total;
}

}  // namespace zyn
