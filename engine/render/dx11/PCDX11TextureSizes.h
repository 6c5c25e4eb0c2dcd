#pragma once
// Bytes of texture rows, levels and whole chains by DXGI format: block-compressed formats
// count 4 x 4 blocks, the others whole pixels. Unknown formats have no size (0).
//
//   uint64_t bytes = zyn::TextureDataSize(256, 256, 0, 9, 71);   // a BC1 chain of 9 levels

#include <cstdint>

namespace zyn {

/// DXGI formats of block-compressed texels.
constexpr uint32_t kFormatBC1 = 71;
constexpr uint32_t kFormatBC2 = 74;
constexpr uint32_t kFormatBC3 = 77;

/// Bytes of one row of pixels (or of 4 x 4 blocks) of a level `width` pixels wide.
uint64_t TextureRowPitch(uint32_t format, uint32_t width);
/// Bytes of one level of `width` x `height` pixels (one slice).
uint64_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height);
/// Bytes of `count` levels from the given size down, each of (depth + 1) slices, halving
/// width, height and depth (none below 1, depth not below 0) from level to level.
uint64_t TextureDataSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t count, uint32_t format);

}  // namespace zyn
