#pragma once
// The framing of a navigation data image as the host loads it: a 24-byte header, then a
// payload of chunks, each a 12-byte header and a body that the module registered for its id
// reads. Words are 32-bit, in the image's byte order except the flags word, which is always
// in the machine's.
//
//   const bfx::ImageHeader* header = static_cast<const bfx::ImageHeader*>(image);
//   const uint8_t* payload = static_cast<const uint8_t*>(image) + sizeof(bfx::ImageHeader);

#include <cstddef>
#include <cstdint>

namespace bfx {

struct ImageHeader {
  uint32_t byteOrder;   // 0: machine order; anything else: the opposite order
  uint32_t version;     // kImageVersion
  uint32_t payloadLength;
  uint32_t checksum;    // the payload's big-endian words summed
  uint32_t flags;       // kImageAdded; never byte-swapped
  uint32_t reserved;
};
static_assert(sizeof(ImageHeader) == 24);
static_assert(offsetof(ImageHeader, version) == 4);
static_assert(offsetof(ImageHeader, payloadLength) == 8);
static_assert(offsetof(ImageHeader, checksum) == 12);
static_assert(offsetof(ImageHeader, flags) == 16);
static_assert(offsetof(ImageHeader, reserved) == 20);

struct ChunkHeader {
  uint32_t id;     // selects the handler
  uint32_t size;   // body bytes after this header
  uint32_t flags;  // 0: dispatched; anything else: skipped
};
static_assert(sizeof(ChunkHeader) == 12);
static_assert(offsetof(ChunkHeader, size) == 4);
static_assert(offsetof(ChunkHeader, flags) == 8);

/// The only image version read.
inline constexpr uint32_t kImageVersion = 2;
/// A byte-order word that marks an image not to be used (in either byte order).
inline constexpr uint32_t kPoisonedImage = 0xBADBADBA;
/// Flags bit set in place once an image has been added.
inline constexpr uint32_t kImageAdded = 1u << 0;
/// An image starts on a 4-byte boundary.
inline constexpr uintptr_t kImageAlignment = 4;

/// The chunk ids of the planner modules.
inline constexpr uint32_t kPlannerChunkId = 0x10000;
inline constexpr uint32_t kPlanner3DChunkId = 0x20000;

}  // namespace bfx
