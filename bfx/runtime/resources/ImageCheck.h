#pragma once
// The checks an image passes before it is added, run on the bytes as stored, changing
// none: images come from files, so every length is measured against the bytes the holder
// actually has, and every chunk header and body must lie inside the payload.
//
//   if (bfx::CheckImage(image, bytesRead) != bfx::ImageVerdict::kAccepted) return nullptr;

#include <cstddef>
#include <cstdint>

namespace bfx {

enum class ImageVerdict {
  kAccepted,
  kMisaligned,        // null, or not on a 4-byte boundary
  kShorterThanHeader, // the holder has fewer bytes than a header
  kPoisoned,          // the byte-order word is the poison marker, in either order
  kWrongVersion,
  kAlreadyAdded,      // flags bit 0 set
  kPayloadPastHolder, // the stated payload is longer than the holder's bytes after the header
  kChecksumMismatch,
  kChunkPastEnd,      // a chunk header or body reaches past the payload
};

/// The payload's words read big-endian and summed modulo 2^32; a trailing part of fewer
/// than 4 bytes is not counted.
uint32_t ImageChecksum(const uint8_t* payload, size_t length);

/// Whether the image at `image`, of which the holder has `holderLength` bytes, may be added.
ImageVerdict CheckImage(const void* image, size_t holderLength);

/// True when the chunks of a payload, their words read in the stated order, follow one
/// another each wholly inside it and end exactly at its end.
bool ChunksFit(const uint8_t* payload, size_t length, bool swapped);

}  // namespace bfx
