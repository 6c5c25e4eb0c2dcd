#pragma once
// Texels on their way into a substituted texture: uncompressed texels converted channel by
// channel with the source record's scales, and S3TC blocks decoded in software.
//
//   zyn::ConvertTexels(destination, source, count, sourceFormat, target.format);
//   zyn::DecodeCompressedBlocks(piece, offset, bytes, width, height, target.format, {memory, size, pitch}, format);

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Memory texels are written into, with the bytes between its rows' starts.
struct TexelDestination {
  uint8_t* bytes;
  size_t size;
  uint32_t rowPitch;
};

/// Converts `count` texels of the source format into the destination format (2- or 4-byte
/// texels; any other destination size writes nothing). An unconvertible source format is fatal.
void ConvertTexels(void* destination, const void* source, uint32_t count, uint32_t sourceFormat,
                   uint32_t destinationFormat);

/// Decodes the blocks of a level's byte range [offset, offset + count) that lie whole in it:
/// `source` holds the range's bytes. Blocks are placed by the level's blocks per row, and
/// texels outside the level or the destination are not written. The destination holds
/// A8R8G8B8 texels, or 2-byte texels of any other format.
void DecodeCompressedBlocks(const uint8_t* source, uint32_t offset, uint32_t count, uint32_t width, uint32_t height,
                            uint32_t destinationFormat, const TexelDestination& destination, uint32_t sourceFormat);

}  // namespace zyn
