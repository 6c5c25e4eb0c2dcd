#pragma once
// The stored layout of CDRM containers: a header, a table of blocks, extra bytes, then the
// blocks (stored or zlib-packed), each but the last padded to 16 bytes in and out.
// Containers may follow one another in one file, joined by a "NEXT" marker.

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kCdrmMagic = 0x4D524443;  // "CDRM"
inline constexpr uint32_t kCdrmNextMagic = 0x5458454E;  // "NEXT"
/// Most blocks one container may list.
inline constexpr uint32_t kCdrmMaxBlocks = 0x4000;
/// Largest input and output of one job group (and so of one block, with its padding).
inline constexpr uint32_t kCdrmGroupLimit = 0x40000;

enum CdrmBlockType : uint8_t {
  kCdrmStored = 0,
  kCdrmStoredAlt = 1,
  kCdrmZlib = 2,
  kCdrmUnsupportedCodec = 3,  // a codec this program does not carry
};

struct CdrmHeader {
  uint32_t magic;
  uint32_t unused;
  uint32_t blockCount;
  uint32_t extraSize;  // bytes after the table that are skipped
};
static_assert(sizeof(CdrmHeader) == 16);

struct CdrmBlockEntry {
  uint32_t typeAndUnpackedSize;  // bits 0-7 type, bits 8-31 unpacked size
  uint32_t packedSize;

  uint8_t Type() const { return static_cast<uint8_t>(typeAndUnpackedSize & 0xFF); }
  uint32_t UnpackedSize() const { return typeAndUnpackedSize >> 8; }
};
static_assert(sizeof(CdrmBlockEntry) == 8);

struct CdrmNextMarker {
  uint32_t magic;  // kCdrmNextMagic
  uint32_t count;  // from the marker's first byte to the next container's header
};
static_assert(sizeof(CdrmNextMarker) == 8);

/// The bytes that pad `size` to the blocks' 16-byte alignment.
constexpr uint32_t CdrmPadding(uint32_t size) { return (16 - (size & 15)) & 15; }

}  // namespace zyn
