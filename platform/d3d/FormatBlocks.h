#pragma once
// How many bytes the recording device keeps per pixel block of a DXGI format, so that
// textures keep their bytes with the pitches a caller expects.

#include <cstdint>

namespace platform::d3d {

/// DXGI format numbers the stand-in itself needs.
constexpr uint32_t kFormatR32G32B32A32Float = 2;
constexpr uint32_t kFormatR16G16B16A16Unorm = 11;
constexpr uint32_t kFormatR8G8B8A8Unorm = 28;
constexpr uint32_t kFormatR24G8Typeless = 44;
constexpr uint32_t kFormatB8G8R8A8Unorm = 87;

struct FormatBlock {
  uint32_t blockWidth;     // pixels per block side (4 for block-compressed formats, else 1)
  uint32_t bytesPerBlock;
};

/// The block of a format (4 bytes per pixel for formats the table does not know).
FormatBlock GetFormatBlock(uint32_t format);
/// Bytes of one row of blocks of a level of the given width.
uint32_t RowPitchOf(uint32_t format, uint32_t width);
/// Rows of blocks of a level of the given height.
uint32_t BlockRowsOf(uint32_t format, uint32_t height);

}  // namespace platform::d3d
