/*
 * Maps a Direct3D 9 format code to the block its texels are kept in, from which row and level
 * sizes follow.
 */
#include "platform/d3d/Formats9.h"

namespace platform::d3d {
namespace {

constexpr uint32_t kCompressedBlockWidth = 4;
constexpr uint32_t kDxt1BlockBytes = 8;
constexpr uint32_t kDxtBlockBytes = 16;
constexpr uint32_t kUnknownTexelBytes = 4;

}  // namespace

FormatBlock9 GetFormatBlock9(uint32_t format) {
  switch (format) {
    case kFormat9Dxt1: return {kCompressedBlockWidth, kDxt1BlockBytes};
    case kFormat9Dxt2:
    case kFormat9Dxt3:
    case kFormat9Dxt4:
    case kFormat9Dxt5: return {kCompressedBlockWidth, kDxtBlockBytes};
    case kFormat9A8: return {1, 1};
    case kFormat9R5G6B5:
    case kFormat9X1R5G5B5:
    case kFormat9A1R5G5B5:
    case kFormat9A4R4G4B4:
    case kFormat9A8L8:
    case kFormat9R16F:
    case kFormat9D16:
    case kFormat9Df16: return {1, 2};
    case kFormat9A16B16G16R16:
    case kFormat9A16B16G16R16F: return {1, 8};
    // Four bytes is the true texel size of kFormat9A8R8G8B8, kFormat9D24S8 or kFormat9R32F;
    // unlisted codes share it, so the block size is never zero.
    default: return {1, kUnknownTexelBytes};
  }
}

}  // namespace platform::d3d
